// DOS services on POSIX: disk space, the command interpreter, running a
// program, temporary names, files, and closing the program's streams.
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ctime>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/dos.h"
#include "platform/guard.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "platform/internal/core.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/web.h"
#endif

extern char** environ;

// --- Disk -------------------------------------------------------------------

int getdisk()
{
    return 2;
}

void getdfree(unsigned char, dfree* df)
{
    // Reported in one-byte "sectors", one to a cluster, so that the product
    // of the three figures is the free space exactly; capped at what a
    // signed 32-bit product can hold.
    const unsigned long long CAP = 0x7FFFFFFFull;
    unsigned long long avail = 0, total = 0;
    if (core::fake_disk) {
        avail = total = core::fake_disk_bytes;
    } else {
        struct statvfs st;
        if (statvfs(".", &st) == 0) {
            avail = (unsigned long long)st.f_bavail * st.f_frsize;
            total = (unsigned long long)st.f_blocks * st.f_frsize;
        }
    }
    df->df_avail = (unsigned)(avail < CAP ? avail : CAP);
    df->df_total = (unsigned)(total < CAP ? total : CAP);
    df->df_bsec = 1;
    df->df_sclus = 1;
}

// --- Programs -----------------------------------------------------------------

const char* comspec()
{
    const char* c = getenv("COMSPEC");
    return c && *c ? c : "/bin/sh";
}

const char* program_dir()
{
    static std::string dir;
    if (dir.empty()) {
        char buf[PATH_MAX];
        ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
        if (n > 0) {
            buf[n] = 0;
            std::string p(buf);
            dir = p.substr(0, p.rfind('/') + 1);
        } else {
            dir = "./";
        }
    }
    return dir.c_str();
}

namespace {

// How long a tool may take: KORVELIN_TOOL_TIMEOUT seconds, else a minute.
int tool_timeout_ms()
{
    const char* t = getenv("KORVELIN_TOOL_TIMEOUT");
    int s = t && *t ? atoi(t) : 0;
    return (s > 0 && s < 86400 ? s : 60) * 1000;
}

// Waits for the child until it ends (true, `status` set) or `ms` pass
// (false). A signal to the program (whose handler ends the child) only
// makes the wait go on until the child is gone.
bool wait_for(pid_t pid, int ms, int* status)
{
#ifdef SYS_pidfd_open
    int pfd = (int)syscall(SYS_pidfd_open, pid, 0);
#else
    int pfd = -1;
#endif
    if (pfd < 0) {
        // No pidfd (an old kernel): a plain wait, without the deadline.
        while (waitpid(pid, status, 0) < 0)
            if (errno != EINTR) return true;
        return true;
    }
    struct timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long long gone =
            (now.tv_sec - start.tv_sec) * 1000LL + (now.tv_nsec - start.tv_nsec) / 1000000;
        if (gone >= ms) break;
        struct pollfd p = {pfd, POLLIN, 0};
        int r = poll(&p, 1, (int)(ms - gone));
        if (r > 0) {
            close(pfd);
            while (waitpid(pid, status, 0) < 0)
                if (errno != EINTR) return true;
            return true;
        }
        if (r < 0 && errno != EINTR) break;
    }
    close(pfd);
    return false;
}

int (*test_runner)(const char* const argv[]) = nullptr;

} // namespace

void platform_test_programs(int (*runner)(const char* const argv[]))
{
    test_runner = runner;
}

int run_program(const char* const argv[])
{
    if (!argv || !argv[0] || !*argv[0]) return -1;
    if (test_runner) return test_runner(argv);
#ifdef __EMSCRIPTEN__
    return web_run_program(argv); // no processes in the page
#endif
    std::string path = argv[0];
    bool search = path.find('/') == std::string::npos;
    if (search) {
        // A tool installed with the program comes before one on PATH.
        path = paths_tool(argv[0]);
        search = path.find('/') == std::string::npos;
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    char* const* args = const_cast<char* const*>(argv);
    int rc = search ? posix_spawnp(&pid, path.c_str(), &fa, nullptr, args, environ)
                    : posix_spawn(&pid, path.c_str(), &fa, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) {
        errno = rc;
        return -1;
    }
    guard_child(pid);
    int status = 0;
    const bool done = wait_for(pid, tool_timeout_ms(), &status);
    if (!done) {
        // No answer in time (a tool that hangs on its input): ended, and
        // taken as a failure.
        fprintf(stderr, "korvelin: %s did not finish in %d s and was ended\n", argv[0],
                tool_timeout_ms() / 1000);
        kill(pid, SIGKILL);
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }
    guard_child(-1);
    guard_poll(); // a signal that ended the tool ends the program too
    if (!done) return 128 + SIGKILL;
    if (WIFEXITED(status)) {
        // The C library's spawn reports a failed exec as status 127.
        return WEXITSTATUS(status);
    }
    return 128 + WTERMSIG(status);
}

int run_program_output(const char* const argv[], std::string* output, bool errors)
{
    output->clear();
    if (!argv || !argv[0] || !*argv[0]) return -1;
#ifdef __EMSCRIPTEN__
    return -1; // no processes in the page, and no command line to import from
#else
    std::string path = argv[0];
    if (path.find('/') == std::string::npos) path = paths_tool(argv[0]);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    if (errors)
        posix_spawn_file_actions_adddup2(&fa, fds[1], 2);
    else
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    char* const* args = const_cast<char* const*>(argv);
    int rc = path.find('/') == std::string::npos
                 ? posix_spawnp(&pid, path.c_str(), &fa, nullptr, args, environ)
                 : posix_spawn(&pid, path.c_str(), &fa, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return -1;
    }
    guard_child(pid); // a signal ends the importer with the program
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) != 0) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        output->append(buf, (size_t)n);
    }
    close(fds[0]);
    int status = 0;
    pid_t waited;
    while ((waited = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {}
    guard_child(-1);
    guard_poll(); // a signal that ended the importer ends the program too
    if (waited < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
#endif
}

// --- Files ------------------------------------------------------------------

char* dos_mktemp(char* templ)
{
    size_t n = templ ? strlen(templ) : 0;
    if (n < 6 || strcmp(templ + n - 6, "XXXXXX") != 0) return nullptr;
    // Scripted runs get the same names every time; others mix in the pid.
    static unsigned long counter = 0;
    unsigned long seed = core::scripted ? 0 : (unsigned long)getpid() * 7919;
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 10000; attempt++) {
        unsigned long v = seed + counter++;
        for (int i = 0; i < 6; i++) {
            templ[n - 1 - i] = digits[v % 36];
            v /= 36;
        }
        struct stat st;
        if (lstat(templ, &st) != 0 && errno == ENOENT) return templ;
    }
    return nullptr;
}

const char* dos_current_dir()
{
    static std::string dir;
    char buf[PATH_MAX];
    if (getcwd(buf, sizeof buf)) {
        dir = buf;
        if (dir.empty() || dir.back() != '/') dir += '/';
    } else {
        dir = "./";
    }
    return dir.c_str();
}

int dos_file_exists(const char* name)
{
    struct stat st;
    return name && stat(name, &st) == 0;
}

FILE* dos_open_regular(const char* name)
{
    if (!name) return nullptr;
    int fd = open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int e = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        close(fd);
        errno = e;
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* f = fdopen(fd, "rb");
    if (!f) close(fd);
    return f;
}

int dos_unlink(const char* name)
{
    return name && unlink(name) == 0 ? 0 : -1;
}

// --- Streams ------------------------------------------------------------------
// Every stream the program opens goes through these wrappers (the link maps
// fopen, fdopen, tmpfile and fclose to them), so fcloseall knows which ones
// are the program's. A fixed table: it must work during exit.

extern "C" {
FILE* __real_fopen(const char* path, const char* mode);
FILE* __real_fdopen(int fd, const char* mode);
FILE* __real_tmpfile(void);
int __real_fclose(FILE* f);
}

namespace {
const int MAX_STREAMS = 256;
FILE* streams[MAX_STREAMS];
pthread_mutex_t streams_lock = PTHREAD_MUTEX_INITIALIZER;

FILE* track(FILE* f)
{
    if (!f) return f;
    pthread_mutex_lock(&streams_lock);
    for (FILE*& s : streams)
        if (!s) {
            s = f;
            break;
        }
    pthread_mutex_unlock(&streams_lock);
    return f;
}

void untrack(FILE* f)
{
    pthread_mutex_lock(&streams_lock);
    for (FILE*& s : streams)
        if (s == f) s = nullptr;
    pthread_mutex_unlock(&streams_lock);
}
} // namespace

extern "C" {
FILE* __wrap_fopen(const char* path, const char* mode)
{
    return track(__real_fopen(path, mode));
}
FILE* __wrap_fdopen(int fd, const char* mode)
{
    return track(__real_fdopen(fd, mode));
}
FILE* __wrap_tmpfile(void)
{
    return track(__real_tmpfile());
}
int __wrap_fclose(FILE* f)
{
    untrack(f);
    return __real_fclose(f);
}

int fcloseall(void)
{
    int closed = 0;
    for (;;) {
        FILE* f = nullptr;
        pthread_mutex_lock(&streams_lock);
        for (FILE*& s : streams)
            if (s) {
                f = s;
                s = nullptr;
                break;
            }
        pthread_mutex_unlock(&streams_lock);
        if (!f) break;
        if (__real_fclose(f) == 0) closed++;
    }
    return closed;
}
}
