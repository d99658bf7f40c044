// The working directory's lock and the signal handling; see guard.h.
#include "platform/guard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "platform/safe_write.h"

namespace {

volatile sig_atomic_t g_signal = 0;
volatile pid_t g_child = -1;
int g_lock_fd = -1;
const int SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction g_ours, g_before[3];
bool g_installed = false;
void (*g_at_end[8])() = {};
int g_wake[2] = {-1, -1}; // written by the handler, watched by a wait

void on_signal(int sig)
{
    if (!g_signal) {
        g_signal = sig;
        // Only async-signal-safe calls here; the exit handlers run from the
        // next poll.
        const pid_t child = g_child;
        // Its process group, with its own children; the child alone when
        // it leads none.
        if (child > 0 && kill(-child, SIGTERM) != 0) kill(child, SIGTERM);
        safe_write_remove_open();
    }
    // A wait without a window wakes up.
    if (g_wake[1] >= 0) {
        const int saved = errno;
        const char b = 1;
        ssize_t w = write(g_wake[1], &b, 1);
        (void)w; // full: a wake-up is already there
        errno = saved;
    }
    // A window waiting for its next event must wake up: the handler the
    // window's library had (if any) turns a SIGTERM into its quit event,
    // which the display answers through guard_poll. It puts itself back in
    // place: ours goes back after it.
    const struct sigaction& before = g_before[1];
    if (!(before.sa_flags & SA_SIGINFO) && before.sa_handler != SIG_DFL &&
        before.sa_handler != SIG_IGN && before.sa_handler != on_signal) {
        before.sa_handler(SIGTERM);
        sigaction(SIGTERM, &g_ours, nullptr);
        sigaction(sig, &g_ours, nullptr);
    }
}

} // namespace

void guard_signals()
{
    g_ours = {};
    g_ours.sa_handler = on_signal;
    sigemptyset(&g_ours.sa_mask);
    for (int sig : SIGNALS) sigaddset(&g_ours.sa_mask, sig);
    g_ours.sa_flags = 0; // no restart: a wait for the tool comes back at once
    if (g_wake[0] < 0 && pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) g_wake[0] = g_wake[1] = -1;
    for (int i = 0; i < 3; i++) sigaction(SIGNALS[i], &g_ours, &g_before[i]);
    g_installed = true;
    sigprocmask(SIG_UNBLOCK, &g_ours.sa_mask, nullptr);
}

void guard_hold_signals()
{
    if (!g_installed) return;
    sigset_t held;
    sigemptyset(&held);
    for (int sig : SIGNALS) sigaddset(&held, sig);
    sigprocmask(SIG_BLOCK, &held, nullptr);
    for (int i = 0; i < 3; i++) sigaction(SIGNALS[i], &g_before[i], nullptr);
    g_installed = false;
}

void guard_end()
{
    for (auto& fn : g_at_end) {
        void (*run)() = fn;
        fn = nullptr;
        if (run) run();
    }
}

void guard_at_end(void (*fn)())
{
    static const bool registered = std::atexit(guard_end) == 0;
    (void)registered;
    for (auto& slot : g_at_end)
        if (!slot) {
            slot = fn;
            return;
        }
}

void guard_poll()
{
    if (g_signal) std::exit(128 + g_signal);
}

int guard_wake_fd()
{
    return g_wake[0];
}

void guard_child(pid_t pid)
{
    g_child = pid;
    // A signal that came while the tool was being started ends it too.
    if (pid > 0 && g_signal && kill(-pid, SIGTERM) != 0) kill(pid, SIGTERM);
}

bool guard_lock_dir()
{
    if (g_lock_fd >= 0) return true;
    int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true; // nothing to lock: nothing another instance could share
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        close(fd);
        return !busy;
    }
    g_lock_fd = fd;
    return true;
}

void guard_remove_stale()
{
    if (g_lock_fd >= 0) safe_write_remove_stale(".", ".catalog-");
}
