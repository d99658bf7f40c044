// The printer device: a file or device named by KORVELIN_PRINTER, or the CUPS
// spooler through `lp`; and the scripted status sequence for tests.
#include "platform/printer.h"

#include "platform/bios.h"
#include "platform/dos.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

enum { ST_READY = 0x90, ST_OFF = 0x30, ST_OFFLINE = 0x00 };

// --- Scripted status ----------------------------------------------------------

struct StatusItem {
    int byte;
    enum { FOREVER, MILLIS, QUERIES } kind;
    long amount;
};

// Progress through the scripted list. An empty items list means no script is in force, and
// printer_status() then asks the real device.
struct StatusScript {
    bool parsed = false;
    std::vector<StatusItem> items;
    size_t cur = 0;
    bool started = false;
    int32_t start_tick = 0;   // first query of the process
    double item_start_ms = 0; // where the current item began
    long queries = 0;         // queries so far
    long item_start_query = 0;
};

StatusScript g_script;

// Accepts a whole string as one non-negative number; trailing characters, overflow and an empty
// string are refused. Base 0 lets strtol read 0x10 as 16.
bool parse_number(const std::string& s, long* out)
{
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || v < 0) return false;
    *out = v;
    return true;
}

// Splits BYTE*TIME at the star after dropping blanks. "0x10*25s" becomes byte 16, MILLIS, 25000;
// "0x00*3" becomes QUERIES, 3; a byte without a star is FOREVER.
bool parse_item(const std::string& text, StatusItem* it)
{
    std::string s;
    for (char c : text)
        if (c != ' ' && c != '\t') s += c;
    size_t star = s.find('*');
    long b;
    if (!parse_number(s.substr(0, star), &b) || b > 255) return false;
    it->byte = (int)b;
    it->kind = StatusItem::FOREVER;
    it->amount = 0;
    if (star == std::string::npos) return true;
    std::string t = s.substr(star + 1);
    long scale = 0;
    // "ms" has to be tested before "s", since both end in s.
    if (t.size() > 2 && t.compare(t.size() - 2, 2, "ms") == 0) {
        scale = 1;
        t.resize(t.size() - 2);
    } else if (t.size() > 1 && t.back() == 's') {
        scale = 1000;
        t.pop_back();
    }
    long n;
    if (!parse_number(t, &n)) return false;
    if (scale) {
        it->kind = StatusItem::MILLIS;
        it->amount = n * scale;
    } else {
        it->kind = StatusItem::QUERIES;
        it->amount = n;
    }
    return true;
}

void parse_script()
{
    g_script.parsed = true;
    const char* env = std::getenv("KORVELIN_PRINTER_STATUS");
    if (env == nullptr) return;
    std::string all(env);
    size_t pos = 0;
    // The <= lets an empty last piece through, so an empty value or a trailing comma reaches
    // parse_item(), fails there and drops the whole list.
    while (pos <= all.size()) {
        size_t comma = all.find(',', pos);
        if (comma == std::string::npos) comma = all.size();
        StatusItem it;
        if (!parse_item(all.substr(pos, comma - pos), &it)) {
            g_script.items.clear();
            return;
        }
        g_script.items.push_back(it);
        pos = comma + 1;
    }
}

double elapsed_ms()
{
    const int32_t day = 1573040;
    int32_t d = bios_ticks() - g_script.start_tick;
    // The tick count restarts at midnight: from 1573000 to 40 the difference is -1572960, and
    // adding a day gives 80 ticks, about 4.4 seconds.
    if (d < 0) d += day; // past midnight
    return d * (65536.0 * 1000.0 / 1193182.0);
}

// Moves past the items that have run out and returns the current byte. Needs a non-empty list. The
// clock starts at the first call, not when the list is parsed.
int scripted_status()
{
    StatusScript& s = g_script;
    if (!s.started) {
        s.started = true;
        s.start_tick = bios_ticks();
    }
    double now = elapsed_ms();
    long q = s.queries++;
    // Stopping before the last item makes it hold for good. One query can pass several items: with
    // "0x10*2s,0x00*2s,0x90" and a first later query at 5 seconds, both timed items are skipped.
    while (s.cur + 1 < s.items.size()) {
        const StatusItem& it = s.items[s.cur];
        if (it.kind == StatusItem::MILLIS && now - s.item_start_ms >= it.amount) {
            // Advances by the item's length, not to now, so a late query does not lengthen the
            // items that follow.
            s.item_start_ms += it.amount;
            s.item_start_query = q;
        } else if (it.kind == StatusItem::QUERIES && q - s.item_start_query >= it.amount) {
            // A counted item has no end time of its own, so the next one is timed from this query.
            // For "0x00*3,0x90", queries 0 to 2 report 0x00 and query 3 moves on.
            s.item_start_ms = now;
            s.item_start_query = q;
        } else {
            break;
        }
        s.cur++;
    }
    return s.items[s.cur].byte;
}

// --- Running the spooler's commands (no shell) -----------------------------------

bool find_on_path(const char* name)
{
    const char* path = std::getenv("PATH");
    if (path == nullptr) path = "/usr/bin:/bin";
    std::string all(path);
    size_t pos = 0;
    while (pos <= all.size()) {
        size_t colon = all.find(':', pos);
        if (colon == std::string::npos) colon = all.size();
        std::string dir = all.substr(pos, colon - pos);
        // An empty PATH entry stands for the current directory.
        if (dir.empty()) dir = ".";
        std::string full = dir + "/" + name;
        if (access(full.c_str(), X_OK) == 0) return true;
        pos = colon + 1;
    }
    return false;
}

// Runs a spooler command without a shell and collects its standard output
// (its complaints go to the null device). Returns its exit status, or -1
// when it could not run.
int capture(std::initializer_list<const char*> args, std::string* out)
{
    std::vector<const char*> argv(args);
    argv.push_back(nullptr);
    return run_program_output(argv.data(), out, false);
}

// The environment wins over the spooler's default and saves starting lpstat. Returns an empty
// string when neither names a destination.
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
    // 18 ticks are about 989 ms. The age turns negative when the tick count restarts at midnight,
    // and the spooler is then asked again. A cached answer leaves g_missing untouched.
    if (g_spooler.have && age >= 0 && age < 18) return g_spooler.status;
    g_spooler.status = ask_spooler();
    g_spooler.tick = now;
    g_spooler.have = true;
    return g_spooler.status;
}

// Why there is nowhere to print, when that is so: no printer state to wait
// out but a setting to make. Empty when there is a destination.
std::string g_missing;

// Checks the commands, then the destination, then its state, stopping at the first failure with
// the reason in g_missing. A disabled destination sets no reason, because it is a state that can
// be waited out.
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

// Judges the path without opening it, so a status query does not create the file. A failure leaves
// its reason in g_missing for printer_missing().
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
    // The directory that would hold the file: "out/job.prn" gives "out", "/job.prn" gives "/", and
    // "job.prn" gives ".".
    dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : dir.substr(0, slash));
    if (access(dir.c_str(), W_OK) != 0)
        return missing(
            (std::string("which cannot be made: ") + dir + ": " + strerror(errno)).c_str());
    return ST_READY;
}

// --- The job stream ---------------------------------------------------------------

struct Job {
    // Non-null exactly while a job is open; the other functions of the stream test this.
    FILE* f = nullptr;
    pid_t pid = -1; // the lp process, when spooling
    // Stays set from the first failed write or flush until the next job opens, so printer_close()
    // reports the loss even when closing succeeds.
    bool failed = false;
    // The SIGPIPE action in force before spooling began, put back by printer_close(). It has
    // meaning only while pid is above 0.
    struct sigaction old_pipe {};
};

Job g_job;

// The print device: a character device, or a file that collects the jobs,
// appended to. A job that fails in a file is cut off again, so the file
// keeps the jobs before it whole and no piece of this one.
struct Device {
    int fd = -1;
    bool regular = false;
    // The file's size before this job, and the length a failed job is cut back to.
    off_t start = 0;
    bool failed = false;
};

// The stream's write hook: continues after short writes and interruptions. An error sets failed,
// which tells device_close() to cut the file.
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
    // Late disk errors may show up only at fsync, so it runs before the job is judged. Character
    // devices are left out, as many do not support it.
    if (d->regular && !d->failed && fsync(d->fd) != 0) d->failed = true;
    if (d->regular && d->failed) {
        // If the file held 1200 bytes and the disk filled up 300 bytes into the job, it goes back
        // to 1200.
        if (ftruncate(d->fd, d->start) == 0) fsync(d->fd);
    }
    // close() stands first in the condition so that the descriptor is released after a failed job
    // too.
    bool ok = close(d->fd) == 0 && !d->failed;
    delete d;
    return ok ? 0 : -1;
}

FILE* open_device(const char* path)
{
    // O_NONBLOCK makes opening a FIFO without a reader fail at once instead of hanging, and
    // O_NOCTTY keeps a terminal device from becoming the controlling one.
    int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    struct stat st;
    // Examines the descriptor itself, so the answer holds for what was really opened, even if the
    // path changed since device_status() looked.
    if (fstat(fd, &st) != 0 || (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode))) {
        close(fd);
        return nullptr;
    }
    // Back to blocking writes: device_write() would take EAGAIN from a busy device for a failure.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    Device* d = new Device;
    d->fd = fd;
    d->regular = S_ISREG(st.st_mode);
    d->start = st.st_size;
    cookie_io_functions_t io{};
    io.write = device_write;
    io.close = device_close;
    FILE* f = fopencookie(d, "w", io);
    // Without a stream device_close() will not run, so the descriptor and the Device are released
    // here.
    if (!f) {
        close(fd);
        delete d;
    }
    return f;
}

// Opens the job's stream unless one is open already. On failure g_job.f stays null, so the next
// write tries again.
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
    int fds[2];
    // Close-on-exec keeps the pipe's write end out of lp. If lp held a copy, it would not see end
    // of input and printer_close() would wait forever. The dup2 onto descriptor 0 clears the flag
    // for the reading end.
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[0], 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    // Raw: the bytes (carriage returns, form feed) reach the printer as written.
    std::vector<std::string> args = {"lp", "-s", "-o", "raw", "-d", dest};
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    int rc = posix_spawnp(&pid, "lp", &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // With the parent's reading end closed, a write after lp has gone fails with EPIPE instead of
    // filling the pipe and blocking.
    close(fds[0]);
    if (rc != 0) {
        close(fds[1]);
        return false;
    }
    g_job.f = fdopen(fds[1], "wb");
    if (g_job.f == nullptr) {
        // Closing the write end gives lp its end of input, so the wait that follows can finish.
        close(fds[1]);
        waitpid(pid, nullptr, 0);
        return false;
    }
    g_job.pid = pid;
    // lp going away must not take the program with it.
    struct sigaction ign {};
    // Set after the spawn, because an ignored signal stays ignored across exec and lp would
    // inherit it. A broken pipe now shows up as a failed write.
    ign.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ign, &g_job.old_pipe);
    return true;
}

} // namespace

// The returned text belongs to g_missing and holds until a later status query changes it.
const char* printer_missing()
{
    // Called to bring g_missing up to date. Under a script this counts as one of its queries.
    printer_status(0);
    if (!g_script.items.empty()) return nullptr; // scripted states are real ones
    return g_missing.empty() ? nullptr : g_missing.c_str();
}

// The order settles which source wins: a script, then the named device, then the spooler.
int printer_status(int lpt)
{
    if (!g_script.parsed) parse_script();
    if (lpt != 0) return ST_OFF;
    if (!g_script.items.empty()) return scripted_status();
    if (const char* path = device_path()) return device_status(path);
    return spooler_status();
}

int printer_write(const char* bytes, size_t n)
{
    if (!open_job()) return 0;
    // Success can mean that the bytes are still in the stream's buffer; a delivery error may first
    // appear in printer_flush() or printer_close(). After a failure the rest of the job returns 0.
    if (std::fwrite(bytes, 1, n, g_job.f) != n) g_job.failed = true;
    return g_job.failed ? 0 : 1;
}

int printer_putc(int c)
{
    char b = (char)c;
    return printer_write(&b, 1);
}

int printer_flush()
{
    if (g_job.f == nullptr) return 1;
    if (std::fflush(g_job.f) != 0) g_job.failed = true;
    return g_job.failed ? 0 : 1;
}

int printer_close()
{
    if (g_job.f == nullptr) return 1;
    // fclose() comes first in the condition so that a failed job is closed as well. It writes out
    // the buffer and, for a spooled job, ends lp's input, which must happen before the wait below.
    bool ok = std::fclose(g_job.f) == 0 && !g_job.failed;
    g_job.f = nullptr;
    if (g_job.pid > 0) {
        int status = 0;
        pid_t r;
        while ((r = waitpid(g_job.pid, &status, 0)) < 0 && errno == EINTR) {}
        ok = ok && r == g_job.pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        g_job.pid = -1;
        // Restored only now, since the last flush inside fclose() can still hit a broken pipe.
        sigaction(SIGPIPE, &g_job.old_pipe, nullptr);
    }
    return ok ? 1 : 0;
}

void printer_test_reset()
{
    printer_close();
    g_script = StatusScript();
    g_spooler = SpoolerCache();
}
