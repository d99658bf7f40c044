// The working directory's lock and the signal handling; see guard.h.
#include "platform/guard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <initializer_list>

#include "platform/safe_write.h"

namespace {

volatile sig_atomic_t g_signal = 0;
volatile pid_t g_child = -1;
int g_lock_fd = -1;

void on_signal(int sig)
{
    if (g_signal) return;
    g_signal = sig;
    // Only async-signal-safe calls here; the exit handlers run from the
    // next poll.
    const pid_t child = g_child;
    if (child > 0) kill(child, SIGTERM);
    safe_write_remove_open();
}

} // namespace

void guard_signals()
{
    struct sigaction sa {};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0; // no restart: a wait for the tool comes back at once
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
}

void guard_poll()
{
    if (g_signal) std::exit(128 + g_signal);
}

void guard_child(pid_t pid)
{
    g_child = pid;
    // A signal that came while the tool was being started ends it too.
    if (pid > 0 && g_signal) kill(pid, SIGTERM);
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
