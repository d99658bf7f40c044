/* Fault injection for the writers, loaded with LD_PRELOAD into the program
 * and the tools it runs. Every write(), fsync() and close() on a file whose
 * path contains KORV_FAULT_PATH counts; once KORV_FAULT_AFTER bytes have been
 * written to such files (0 when unset), the chosen call fails:
 *
 *   KORV_FAULT_PATH    substring of the file's path (required)
 *   KORV_FAULT_ERRNO   ENOSPC (default) or EIO
 *   KORV_FAULT_OP      write (default), fsync or close
 *   KORV_FAULT_SIGNAL  instead of failing, the process sends itself this
 *                      signal (a number), as a kill at that moment would
 *   KORV_FAULT_PROG    only in the process of this name (default any)
 *
 * The first write that crosses the limit writes the part below it, as a disk
 * filling up does. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static ssize_t (*real_write)(int, const void*, size_t);
static int (*real_fsync)(int);
static int (*real_close)(int);
static const char* g_path;
static const char* g_op = "write";
static int g_errno = ENOSPC;
static int g_signal;
static long long g_after;
static long long g_written;
static int g_ready;

static void setup(void)
{
    if (g_ready) return;
    real_write = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    real_fsync = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    real_close = (int (*)(int))dlsym(RTLD_NEXT, "close");
    const char* prog = getenv("KORV_FAULT_PROG");
    if (!prog || !*prog || strcmp(prog, program_invocation_short_name) == 0) {
        g_path = getenv("KORV_FAULT_PATH");
        if (g_path && !*g_path) g_path = NULL;
    }
    const char* e = getenv("KORV_FAULT_ERRNO");
    if (e && strcmp(e, "EIO") == 0) g_errno = EIO;
    const char* op = getenv("KORV_FAULT_OP");
    if (op && *op) g_op = op;
    const char* a = getenv("KORV_FAULT_AFTER");
    if (a) g_after = atoll(a);
    const char* s = getenv("KORV_FAULT_SIGNAL");
    if (s) g_signal = atoi(s);
    g_ready = 1;
}

static int watched(int fd)
{
    if (!g_path || fd < 0) return 0;
    char link[64], path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0) return 0;
    path[n] = 0;
    return strstr(path, g_path) != NULL;
}

static int fault(void)
{
    if (g_signal) {
        kill(getpid(), g_signal);
        /* A caught signal comes back here: the call then fails. */
    }
    errno = g_errno;
    return -1;
}

ssize_t write(int fd, const void* buf, size_t n)
{
    setup();
    if (strcmp(g_op, "write") != 0 || !watched(fd)) return real_write(fd, buf, n);
    long long room = g_after - g_written;
    if (room <= 0) return fault();
    if ((long long)n > room) n = (size_t)room;
    ssize_t w = real_write(fd, buf, n);
    if (w > 0) g_written += w;
    return w;
}

int fsync(int fd)
{
    setup();
    if (strcmp(g_op, "fsync") == 0 && watched(fd)) return fault();
    return real_fsync(fd);
}

int close(int fd)
{
    setup();
    if (strcmp(g_op, "close") == 0 && watched(fd)) {
        real_close(fd);
        return fault();
    }
    return real_close(fd);
}
