// The printer device: a file or device named by KORVELIN_PRINTER, or the CUPS
// spooler through `lp`.
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/internal/core.h"
#include "platform/native/spawn.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum { ST_READY = 0x90, ST_OFF = 0x30, ST_OFFLINE = 0x00 };

// --- Running the spooler's commands (no shell) -----------------------------------

bool find_on_path(const char* name)
{
    return !native::find_program(name).empty();
}

// A query that takes longer is a spooler that does not answer: the print
// dialog waits for it.
const int SPOOLER_QUERY_TIMEOUT_S = 10;
// What lp may take to hand the job over once it has all of it.
const int SPOOLER_SUBMIT_TIMEOUT_MS = 60000;

// Runs a spooler command without a shell and collects its standard output
// (its complaints go to the null device). Returns its exit status, or -1
// when it could not run.
int capture(std::initializer_list<const char*> args, std::string* out)
{
    std::vector<const char*> argv(args);
    argv.push_back(nullptr);
    return run_program_output(argv.data(), out, false, SPOOLER_QUERY_TIMEOUT_S);
}

std::string spooler_destination()
{
    for (const char* var : {"LPDEST", "PRINTER"}) {
        const char* v = std::getenv(var);
        if (v != nullptr && *v != '\0') return v;
    }
    std::string out;
    if (capture({"lpstat", "-d"}, &out) != 0) return "";
    // "system default destination: NAME"
    const char* key = "destination: ";
    size_t at = out.find(key);
    if (at == std::string::npos) return "";
    std::string name = out.substr(at + std::strlen(key));
    size_t end = name.find_first_of(" \t\r\n");
    if (end != std::string::npos) name.resize(end);
    return name;
}

// Asking the spooler costs two processes, and the status is asked before
// every line: an answer stands for a second.
struct SpoolerCache {
    bool have = false;
    int32_t tick = 0;
    int status = ST_OFF;
};
SpoolerCache g_spooler;

int ask_spooler();

int spooler_status()
{
    int32_t now = bios_ticks();
    int32_t age = now - g_spooler.tick;
    if (g_spooler.have && age >= 0 && age < 18) return g_spooler.status;
    g_spooler.status = ask_spooler();
    g_spooler.tick = now;
    g_spooler.have = true;
    return g_spooler.status;
}

// Why there is nowhere to print, when that is so: no printer state to wait
// out but a setting to make. Empty when there is a destination.
std::string g_missing;

int ask_spooler()
{
    g_missing.clear();
    if (!find_on_path("lp") || !find_on_path("lpstat")) {
        g_missing = "KORVELIN_PRINTER is not set and there is no print spooler "
                    "(CUPS's lp and lpstat are not on PATH)";
        return ST_OFF;
    }
    std::string dest = spooler_destination();
    if (dest.empty()) {
        g_missing = "the print spooler has no default destination (set LPDEST or PRINTER, "
                    "choose one with lpoptions -d, or set KORVELIN_PRINTER to a file)";
        return ST_OFF;
    }
    std::string out;
    if (capture({"lpstat", "-p", dest.c_str()}, &out) != 0) {
        g_missing = "the print spooler has no destination \"" + dest + "\" (or is not running)";
        return ST_OFF;
    }
    if (out.find("disabled") != std::string::npos) return ST_OFFLINE;
    return ST_READY;
}

const char* device_path()
{
    const char* p = std::getenv("KORVELIN_PRINTER");
    return (p != nullptr && *p != '\0') ? p : nullptr;
}

int device_status(const char* path)
{
    g_missing.clear();
    auto missing = [path](const char* why) {
        g_missing = std::string("KORVELIN_PRINTER names ") + path + ", " + why;
        return ST_OFF;
    };
    struct stat st;
    if (stat(path, &st) == 0) {
        if (S_ISDIR(st.st_mode)) return missing("a directory");
        // A FIFO would block the program until someone reads it.
        if (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode))
            return missing("neither a file nor a character device");
        if (access(path, W_OK) != 0) return missing(strerror(errno));
        return ST_READY;
    }
    // Not there yet: a file that can be created counts as ready.
    std::string dir(path);
    size_t slash = dir.rfind('/');
    dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : dir.substr(0, slash));
    if (access(dir.c_str(), W_OK) != 0)
        return missing(
            (std::string("which cannot be made: ") + dir + ": " + strerror(errno)).c_str());
    return ST_READY;
}

// --- The job stream ---------------------------------------------------------------

struct Job {
    FILE* f = nullptr;
    pid_t pid = -1; // the lp process, when spooling
    bool failed = false;
    struct sigaction old_pipe {};
};

Job g_job;

// The print device: a character device, or a file that collects the jobs,
// appended to. A job that fails in a file is cut off again, so the file
// keeps the jobs before it whole and no piece of this one.
struct Device {
    int fd = -1;
    bool regular = false;
    off_t start = 0;
    bool failed = false;
};

ssize_t device_write(void* cookie, const char* data, size_t n)
{
    Device* d = static_cast<Device*>(cookie);
    size_t done = 0;
    while (done < n) {
        ssize_t w = ::write(d->fd, data + done, n - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            d->failed = true;
            return done ? (ssize_t)done : -1;
        }
        done += (size_t)w;
    }
    return (ssize_t)n;
}

int device_close(void* cookie)
{
    Device* d = static_cast<Device*>(cookie);
    if (d->regular && !d->failed && fsync(d->fd) != 0) d->failed = true;
    if (d->regular && d->failed) {
        if (ftruncate(d->fd, d->start) == 0) fsync(d->fd);
    }
    bool ok = close(d->fd) == 0 && !d->failed;
    delete d;
    return ok ? 0 : -1;
}

FILE* open_device(const char* path)
{
    int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode))) {
        close(fd);
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    Device* d = new Device;
    d->fd = fd;
    d->regular = S_ISREG(st.st_mode);
    d->start = st.st_size;
    cookie_io_functions_t io{};
    io.write = device_write;
    io.close = device_close;
    FILE* f = fopencookie(d, "w", io);
    if (!f) {
        close(fd);
        delete d;
    }
    return f;
}

bool open_job()
{
    if (g_job.f != nullptr) return true;
    g_job.failed = false;
    if (const char* path = device_path()) {
        g_job.f = open_device(path);
        return g_job.f != nullptr;
    }
    std::string dest = spooler_destination();
    if (dest.empty()) return false;
    const std::string lp = native::find_program("lp");
    if (lp.empty()) return false;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    // Text for the spooler to lay out in pages (print() sends it UTF-8).
    const char* argv[] = {"lp", "-s",         "-o",   "document-format=text/plain",
                          "-d", dest.c_str(), nullptr};
    const pid_t pid = native::spawn(lp, argv, fds[0], -1, -1);
    close(fds[0]);
    if (pid < 0) {
        close(fds[1]);
        return false;
    }
    g_job.f = fdopen(fds[1], "wb");
    if (g_job.f == nullptr) {
        close(fds[1]);
        native::wait_child(pid, "lp", -1, nullptr, SPOOLER_SUBMIT_TIMEOUT_MS);
        return false;
    }
    g_job.pid = pid;
    // lp going away must not take the program with it.
    struct sigaction ign {};
    ign.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ign, &g_job.old_pipe);
    return true;
}

} // namespace

namespace core {

bool port_spooled()
{
    return device_path() == nullptr;
}

const char* port_missing()
{
    return g_missing.empty() ? nullptr : g_missing.c_str();
}

int port_status()
{
    if (const char* path = device_path()) return device_status(path);
    return spooler_status();
}

int port_write(const char* bytes, size_t n)
{
    if (!open_job()) return 0;
    if (std::fwrite(bytes, 1, n, g_job.f) != n) g_job.failed = true;
    return g_job.failed ? 0 : 1;
}

int port_flush()
{
    if (g_job.f == nullptr) return 1;
    if (std::fflush(g_job.f) != 0) g_job.failed = true;
    return g_job.failed ? 0 : 1;
}

int port_close()
{
    if (g_job.f == nullptr) return 1;
    bool ok = std::fclose(g_job.f) == 0 && !g_job.failed;
    g_job.f = nullptr;
    if (g_job.pid > 0) {
        ok = native::wait_child(g_job.pid, "lp", -1, nullptr, SPOOLER_SUBMIT_TIMEOUT_MS) == 0 && ok;
        g_job.pid = -1;
        sigaction(SIGPIPE, &g_job.old_pipe, nullptr);
    }
    return ok ? 1 : 0;
}

void port_reset()
{
    g_spooler = SpoolerCache();
}

} // namespace core
