// DOS services on POSIX: disk space, the command interpreter, running a
// program (through the backend), temporary names, files, and closing the
// program's streams.
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/dos.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "platform/internal/core.h"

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

// How long a program may take: KORVELIN_TOOL_TIMEOUT seconds when set (tests
// shorten it), else `seconds`.
int timeout_ms(int seconds)
{
    const char* t = getenv("KORVELIN_TOOL_TIMEOUT");
    int s = t && *t ? atoi(t) : 0;
    return (s > 0 && s < 86400 ? s : seconds) * 1000;
}

// A tool installed with the program comes before one on PATH.
std::string tool_path(const char* name)
{
    return strchr(name, '/') ? std::string(name) : paths_tool(name);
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
    return core::program_run(tool_path(argv[0]), argv, nullptr, true,
                             timeout_ms(RUN_PROGRAM_TIMEOUT_S));
}

int run_program_output(const char* const argv[], std::string* output, bool errors, int timeout_s)
{
    output->clear();
    if (!argv || !argv[0] || !*argv[0]) return -1;
    return core::program_run(tool_path(argv[0]), argv, output, errors,
                             timeout_ms(timeout_s > 0 ? timeout_s : RUN_OUTPUT_TIMEOUT_S));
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
