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
 *   KORV_FAULT_PARENT  with KORV_FAULT_SIGNAL: the signal goes to the parent
 *                      process, and this one waits (up to 20 s) to be ended
 *                      by it before it writes on
 *   KORV_FAULT_PIDFILE the process that fired writes its pid there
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

static int g_fired;

static void note_pid(void)
{
    const char* f = getenv("KORV_FAULT_PIDFILE");
    if (!f || !*f) return;
    FILE* o = fopen(f, "w");
    if (!o) return;
    fprintf(o, "%d\n", (int)getpid());
    fclose(o);
}

/* 0: the call goes on as if nothing happened; -1: it fails. */
static int fault(void)
{
    if (g_signal && getenv("KORV_FAULT_PARENT")) {
        if (!g_fired) {
            g_fired = 1;
            note_pid();
            kill(getppid(), g_signal);
            for (int i = 0; i < 200; i++) usleep(100000);
        }
        return 0;
    }
    if (g_signal) {
        if (!g_fired) note_pid();
        g_fired = 1;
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
    if (room <= 0 && fault() < 0) return -1;
    if (room <= 0) return real_write(fd, buf, n);
    if ((long long)n > room) n = (size_t)room;
    ssize_t w = real_write(fd, buf, n);
    if (w > 0) g_written += w;
    return w;
}

int fsync(int fd)
{
    setup();
    if (strcmp(g_op, "fsync") == 0 && watched(fd) && fault() < 0) return -1;
    return real_fsync(fd);
}

int close(int fd)
{
    setup();
    if (strcmp(g_op, "close") == 0 && watched(fd) && fault() < 0) {
        real_close(fd);
        return -1;
    }
    return real_close(fd);
}
