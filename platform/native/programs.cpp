// Running a program on POSIX: a child in a process group of its own, which
// dies with the program and is killed at its timeout.
#include "platform/native/spawn.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/guard.h"
#include "platform/internal/core.h"

extern char** environ;

namespace native {

std::string find_program(const std::string& name)
{
    if (name.empty()) return "";
    if (name.find('/') != std::string::npos) return name;
    const char* path = std::getenv("PATH");
    std::string all = path ? path : "/usr/bin:/bin";
    size_t pos = 0;
    while (pos <= all.size()) {
        size_t colon = all.find(':', pos);
        if (colon == std::string::npos) colon = all.size();
        std::string dir = all.substr(pos, colon - pos);
        std::string full = (dir.empty() ? "." : dir) + "/" + name;
        if (access(full.c_str(), X_OK) == 0) return full;
        pos = colon + 1;
    }
    return "";
}

pid_t spawn(const std::string& path, const char* const argv[], int in, int out, int err)
{
    // Everything the child needs is made before the fork: after it, the
    // child of a program with threads may only make system calls.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return -1;
    const int null_fd = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null_fd < 0) {
        const int e = errno;
        close(report[0]);
        close(report[1]);
        errno = e;
        return -1;
    }
    const int fds[3] = {in >= 0 ? in : null_fd, out >= 0 ? out : null_fd, err >= 0 ? err : null_fd};
    const pid_t parent = getpid();
    char* const* args = const_cast<char* const*>(argv);
    sigset_t none;
    sigemptyset(&none);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;

    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127); // the program died before that took hold
        // What the program changed for itself is not the child's: the
        // signals it holds back or ignores (a pipe to the spooler).
        sigprocmask(SIG_SETMASK, &none, nullptr);
        sigaction(SIGPIPE, &dfl, nullptr);
        // Each of the three, then the duplicates closed: dup2 clears
        // close-on-exec on the copies only.
        int moved[3];
        for (int i = 0; i < 3; i++) {
            moved[i] = fcntl(fds[i], F_DUPFD_CLOEXEC, 3);
            if (moved[i] < 0) break;
        }
        for (int i = 0; i < 3; i++)
            if (moved[i] < 0 || dup2(moved[i], i) < 0) {
                const int e = errno;
                ssize_t w = write(report[1], &e, sizeof e);
                (void)w;
                _exit(127);
            }
        execve(path.c_str(), args, environ);
        const int e = errno;
        ssize_t w = write(report[1], &e, sizeof e);
        (void)w;
        _exit(127);
    }
    const int fork_errno = errno;
    close(report[1]);
    close(null_fd);
    if (pid < 0) {
        close(report[0]);
        errno = fork_errno;
        return -1;
    }
    setpgid(pid, pid); // either side's call makes the group before the other runs on
    // The report pipe closes at the exec: nothing read means it ran.
    int child_errno = 0;
    ssize_t n;
    while ((n = read(report[0], &child_errno, sizeof child_errno)) < 0 && errno == EINTR) {}
    close(report[0]);
    if (n > 0) {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
        errno = child_errno;
        return -1;
    }
    return pid;
}

namespace {

using Clock = std::chrono::steady_clock;

int ms_until(Clock::time_point t)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t - Clock::now()).count();
    return ms <= 0 ? 0 : (int)std::min<long long>(ms + 1, 1 << 30);
}

int status_of(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

int wait_child(pid_t pid, const char* name, int from, std::string* output, int timeout_ms)
{
    guard_child(pid);
    const auto start = Clock::now();
    auto deadline = start + std::chrono::milliseconds(timeout_ms);
    bool signalled = false, ended = false, timed_out = false;
    int status = 0;
#ifdef SYS_pidfd_open
    int pfd = (int)syscall(SYS_pidfd_open, pid, 0);
#else
    int pfd = -1;
#endif
    for (;;) {
        if (!ended) {
            const pid_t r = waitpid(pid, &status, WNOHANG);
            if (r == pid || (r < 0 && errno == ECHILD)) ended = true;
        }
        if (ended && from < 0) break;
        const int left = ms_until(deadline);
        if (left == 0) {
            timed_out = !ended;
            break;
        }
        struct pollfd p[3];
        int n = 0, at_out = -1, at_wake = -1;
        if (from >= 0) {
            at_out = n;
            p[n++] = {from, POLLIN, 0};
        }
        if (!ended && pfd >= 0) p[n++] = {pfd, POLLIN, 0}; // readable at its end
        const int wake = guard_wake_fd();
        if (!signalled && wake >= 0) {
            at_wake = n;
            p[n++] = {wake, POLLIN, 0};
        }
        // Without a pidfd (an old kernel) the end of the child is looked
        // for every 100 ms.
        const int slice = !ended && pfd < 0 ? std::min(left, 100) : left;
        const int r = poll(p, (nfds_t)n, slice);
        if (r < 0 && errno != EINTR) break;
        if (r <= 0) continue;
        if (at_wake >= 0 && p[at_wake].revents) {
            // The handler passed the signal on to the child: it has two
            // seconds to end before it is killed.
            signalled = true;
            deadline = std::min(deadline, Clock::now() + std::chrono::seconds(2));
        }
        if (at_out >= 0 && p[at_out].revents) {
            char buf[4096];
            const ssize_t got = read(from, buf, sizeof buf);
            if (got > 0)
                output->append(buf, (size_t)got);
            else if (got == 0 || errno != EINTR)
                from = -1; // its end (or a child of its own still holding it open)
        }
    }
    if (pfd >= 0) close(pfd);
    if (!ended) {
        // No end in time (a program that hangs on its input, or one that
        // went on after a signal): killed, with whatever it started.
        if (timed_out && !signalled) {
            const int secs = (int)(timeout_ms / 1000);
            if (secs > 0)
                fprintf(stderr, "korvelin: %s did not finish in %d s and was ended\n", name, secs);
            else
                fprintf(stderr, "korvelin: %s did not finish in %d ms and was ended\n", name,
                        timeout_ms);
        }
        kill(-pid, SIGKILL);
        kill(pid, SIGKILL);
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }
    guard_child(-1);
    guard_poll(); // a signal that ended the program's child ends the program too
    return ended ? status_of(status) : 128 + SIGKILL;
}

} // namespace native

namespace core {

int program_run(const std::string& path, const char* const argv[], std::string* output, bool errors,
                int timeout_ms)
{
    const std::string file = native::find_program(path);
    if (file.empty()) {
        errno = ENOENT;
        return -1;
    }
    int pipe_fds[2] = {-1, -1};
    if (output && pipe2(pipe_fds, O_CLOEXEC) != 0) return -1;
    const int out = output ? pipe_fds[1] : -1;
    const pid_t pid = native::spawn(file, argv, -1, out, errors ? (output ? out : 2) : -1);
    if (output) close(pipe_fds[1]);
    if (pid < 0) {
        if (output) close(pipe_fds[0]);
        return -1;
    }
    const int status =
        native::wait_child(pid, argv[0], output ? pipe_fds[0] : -1, output, timeout_ms);
    if (output) close(pipe_fds[0]);
    return status;
}

} // namespace core
