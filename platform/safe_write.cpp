// Whole-or-nothing file writing; see safe_write.h.
#include "platform/safe_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

// Bytes pass through a fixed buffer into a temporary beside the target, and a rename then gives
// the finished file its name. The first error sticks and stops later writes, so a caller may check
// the commit alone. While a temporary exists, its path sits in a process-wide table, which the
// exit and signal clean-up reads to unlink what is left. A batch finishes all its files before it
// renames the first.
const char SAFE_WRITE_MARK[] = ".korv-";

namespace {

// The temporaries open now, for the exit handler and the signal handlers.
// A slot's path is complete before it is marked in use.
const int SLOTS = SafeWriteBatch::MAX_OPEN;
// Sized like the path buffer in open, so a registered path is never cut short.
char g_paths[SLOTS][4096 + 24];
volatile sig_atomic_t g_used[SLOTS];

// The flag is set last, so a signal handler running in between never unlinks a half-copied path.
// Returns -1 when the table is full.
int take_slot(const char* path)
{
    for (int i = 0; i < SLOTS; i++)
        if (!g_used[i]) {
            std::snprintf(g_paths[i], sizeof g_paths[i], "%s", path);
            g_used[i] = 1;
            return i;
        }
    return -1;
}

// Clears only the flag, after which the path may be overwritten, so callers unlink or rename
// first.
void give_slot(int i)
{
    if (i >= 0) g_used[i] = 0;
}

// A write may take fewer bytes than asked; the loop goes on from where it stopped.
bool write_all(int fd, const unsigned char* p, size_t n)
{
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // Without this a zero return would loop for good; such a return need not set errno, so it
        // is set here.
        if (w == 0) {
            errno = EIO;
            return false;
        }
        p += w;
        n -= (size_t)w;
    }
    return true;
}

// Exactly six characters must follow the prefix. An empty prefix matches nothing, or every
// six-character name would count.
bool stale_name(const char* name, const char* prefix)
{
    size_t n = std::strlen(prefix);
    return prefix[0] && std::strncmp(name, prefix, n) == 0 && std::strlen(name) == n + 6;
}

// ".NAME.korv-" and six characters.
bool our_name(const char* name)
{
    // Here m is 6, so the shortest match has 14 characters: ".a.korv-abc123" has the mark at index
    // 2.
    const size_t n = std::strlen(name), m = sizeof SAFE_WRITE_MARK - 1;
    return name[0] == '.' && n > m + 7 && std::strncmp(name + n - 6 - m, SAFE_WRITE_MARK, m) == 0;
}

} // namespace

SafeWrite::~SafeWrite()
{
    discard();
}

bool SafeWrite::open(const char* target)
{
    // Reuse drops an unfinished temporary first. That leaves ECANCELED in err_, so the reset must
    // come after it.
    discard();
    err_ = 0;
    used_ = 0;
    if (!target || !*target || std::strlen(target) >= sizeof target_) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::snprintf(target_, sizeof target_, "%s", target);
    const char* slash = std::strrchr(target, '/');
    // For "out/a.txt" this is 4, giving "out/.a.txt.korv-" and six characters; without a slash it
    // is 0. Staying in one directory keeps the rename within one file system.
    const int dirlen = slash ? (int)(slash - target + 1) : 0;
    static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static unsigned long counter = 0;
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    unsigned long v0 = (unsigned long)getpid() * 2654435761u ^ (unsigned long)ts.tv_nsec;
    for (int attempt = 0; attempt < 100; attempt++) {
        // The counter moves on at each attempt, so a name already taken leads to a different one.
        // Digits come out lowest first: 37 gives "bbaaaa".
        unsigned long v = v0 + 7919 * counter++;
        char tail[7];
        for (int i = 0; i < 6; i++) {
            tail[i] = digits[v % 36];
            v /= 36;
        }
        tail[6] = 0;
        char path[sizeof target_ + 24];
        // Named after the target, so that whoever finds it knows what it was.
        std::snprintf(path, sizeof path, "%.*s.%s%s%s", dirlen, target, target + dirlen,
                      SAFE_WRITE_MARK, tail);
        // The ending signals wait while the file exists unregistered: one
        // delivered as open returns would leave it behind.
        sigset_t ends, before;
        sigemptyset(&ends);
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&ends, sig);
        pthread_sigmask(SIG_BLOCK, &ends, &before);
        int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // Kept because the calls before the EEXIST test may change errno.
        const int e = errno;
        slot_ = fd < 0 ? -1 : take_slot(path);
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        errno = e;
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        // With no slot the clean-up could not find the file, so it is given up at once.
        if (slot_ < 0) {
            ::unlink(path);
            ::close(fd);
            errno = EMFILE;
            return false;
        }
        fd_ = fd;
        return true;
    }
    errno = EEXIST;
    return false;
}

bool SafeWrite::flush()
{
    if (err_) return false;
    // EIO stands in for a zero errno, so a failure always leaves err_ set.
    if (used_ && !write_all(fd_, buf_, used_)) err_ = errno ? errno : EIO;
    used_ = 0;
    return !err_;
}

bool SafeWrite::write(const void* data, size_t n)
{
    if (fd_ < 0 || err_) return false;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    // Older bytes go out first to keep the order. With 8000 buffered, 300 more exceed 8192: the
    // 8000 are written and the 300 start the buffer afresh. A block of 8192 or more then skips the
    // buffer.
    if (used_ + n > sizeof buf_) {
        if (!flush()) return false;
        if (n >= sizeof buf_) {
            if (!write_all(fd_, p, n)) err_ = errno ? errno : EIO;
            return !err_;
        }
    }
    std::memcpy(buf_ + used_, p, n);
    used_ += n;
    return true;
}

bool SafeWrite::put(int byte)
{
    unsigned char b = (unsigned char)byte;
    return write(&b, 1);
}

ssize_t SafeWrite::stream_write(void* cookie, const char* data, size_t n)
{
    SafeWrite* w = static_cast<SafeWrite*>(cookie);
    if (!w->write(data, n)) {
        // A refusal with err_ still zero means that no file is open.
        errno = w->err_ ? w->err_ : EBADF;
        return -1;
    }
    return (ssize_t)n;
}

// Bytes wait in stdio's own buffer before they reach buf_, so a direct write made between stream
// writes can land ahead of them.
FILE* SafeWrite::stream()
{
    if (fd_ < 0) return nullptr;
    if (!stream_) {
        cookie_io_functions_t io{};
        io.write = &SafeWrite::stream_write;
        stream_ = fopencookie(this, "w", io);
    }
    return stream_;
}

bool SafeWrite::close_stream()
{
    if (!stream_) return true;
    FILE* s = stream_;
    // The error flag is read before fclose ends the stream. fclose pushes the last bytes through
    // stream_write, so flush has to come after this method.
    bool ok = std::ferror(s) == 0;
    ok = std::fclose(s) == 0 && ok;
    stream_ = nullptr;
    if (!ok && !err_) err_ = EIO;
    return ok;
}

bool SafeWrite::write_out()
{
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    close_stream();
    if (!flush()) {
        errno = err_;
        return false;
    }
#if defined(__linux__) && defined(SYNC_FILE_RANGE_WRITE)
    // Only a start, where Linux offers one: the sync that follows is what
    // is checked.
    if (sync_) sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    return true;
}

bool SafeWrite::finish()
{
    // Already closed, with the temporary and its slot still held: commit after a batch's finish
    // goes straight to the rename.
    if (finished_) return true;
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    close_stream();
    flush();
    // The data are on the disk before the name points at them.
    if (sync_ && !err_ && ::fsync(fd_) != 0 && errno != EINVAL) err_ = errno;
    if (::close(fd_) != 0 && !err_) err_ = errno ? errno : EIO;
    fd_ = -1;
    if (err_) {
        ::unlink(g_paths[slot_]);
        give_slot(slot_);
        slot_ = -1;
        errno = err_;
        return false;
    }
    finished_ = true;
    return true;
}

bool SafeWrite::commit()
{
    if (!finish()) return false;
    // The slot is given back below, so a later discard or the destructor must find nothing to
    // drop.
    finished_ = false;
    const char* tmp = g_paths[slot_];
    if (::rename(tmp, target_) != 0) {
        err_ = errno;
        ::unlink(tmp);
    }
    give_slot(slot_);
    slot_ = -1;
    errno = err_;
    return err_ == 0;
}

bool SafeWrite::commit_new(const char* name)
{
    // After EEXIST finished_ stays true, so a retry with another name goes straight to the link.
    if (!finish()) return false;
    const char* tmp = g_paths[slot_];
    // A hard link takes the name only when nothing has it (a dangling link
    // included). A file system without links (EPERM, EMLINK, ENOSYS ...)
    // gets a rename after a look.
    int r = ::link(tmp, name);
    if (r == 0) {
        ::unlink(tmp);
    } else if (errno != EEXIST) {
        struct stat st;
        // lstat does not follow links, so a dangling one also counts as taken.
        if (::lstat(name, &st) == 0)
            errno = EEXIST;
        else
            r = ::rename(tmp, name);
    }
    if (r != 0) {
        if (errno == EEXIST) return false; // the temporary stays for another name
        err_ = errno;
        discard();
        errno = err_;
        return false;
    }
    finished_ = false;
    give_slot(slot_);
    slot_ = -1;
    return true;
}

void SafeWrite::discard()
{
    // slot_ is valid only while a file is open or finished; past this test it can be used as an
    // index.
    if (fd_ < 0 && !finished_) return;
    const int e = errno;
    // Set before the stream closes, so that write refuses the bytes stdio still holds.
    err_ = err_ ? err_ : ECANCELED;
    if (fd_ >= 0) {
        close_stream();
        ::close(fd_);
        fd_ = -1;
    }
    finished_ = false;
    ::unlink(g_paths[slot_]);
    give_slot(slot_);
    slot_ = -1;
    errno = e;
}

void safe_write_remove_open()
{
    for (int i = 0; i < SLOTS; i++)
        if (g_used[i]) {
            ::unlink(g_paths[i]);
            g_used[i] = 0;
        }
}

bool SafeWriteBatch::add(const char* target, const void* data, size_t n)
{
    std::unique_ptr<SafeWrite> w(new SafeWrite);
    const bool ok = w->open(target) && w->write(data, n) && w->write_out();
    if (!ok) {
        // The first failure is kept, and it makes the whole batch fail even if later files are
        // added without error.
        if (!err_) err_ = errno ? errno : EIO, failed_ = target ? target : "";
        w->discard();
        errno = err_;
        return false;
    }
    files_.push_back(std::move(w));
    return true;
}

// A failed finish leaves all targets alone. A failed rename stops the loop, but files renamed
// before it keep their new contents.
bool SafeWriteBatch::commit(std::string& failed)
{
    failed = failed_;
    bool ok = err_ == 0;
    for (size_t i = 0; ok && i < files_.size(); ++i)
        if (!files_[i]->finish()) {
            err_ = errno, failed = files_[i]->target_name();
            ok = false;
        }
    for (size_t i = 0; ok && i < files_.size(); ++i)
        if (!files_[i]->commit()) {
            err_ = errno, failed = files_[i]->target_name();
            ok = false;
        }
    // Saved because destroying the files may change errno; clearing err_ lets the batch be used
    // again.
    const int e = err_;
    discard();
    err_ = 0;
    errno = e;
    return ok;
}

bool safe_write_whole(const char* target, const void* data, size_t n, bool sync)
{
    SafeWrite w;
    if (!w.open(target)) return false;
    if (!sync) w.scratch();
    w.write(data, n); // a failure shows in commit, with its errno
    return w.commit();
}

namespace {

void (*g_also)() = nullptr;

void remove_at_end()
{
    safe_write_remove_open();
    if (g_also) g_also();
}

void on_end_signal(int sig)
{
    remove_at_end();
    // With the default action restored, raising the signal again ends the process by that signal,
    // which its parent can see.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

} // namespace

void safe_write_clean_on_exit(void (*also)())
{
    // A repeated call replaces the extra function but does not register the exit handler twice.
    static bool registered = false;
    g_also = also;
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) std::signal(sig, on_end_signal);
    if (!registered) std::atexit(remove_at_end);
    registered = true;
}

int safe_write_remove_stale(const char* dir, const char* other_prefix)
{
    DIR* d = opendir(dir && *dir ? dir : ".");
    if (!d) return 0;
    int fd = dirfd(d);
    int removed = 0;
    while (dirent* e = readdir(d)) {
        if (!our_name(e->d_name) && !(other_prefix && stale_name(e->d_name, other_prefix)))
            continue;
        struct stat st;
        // Links are not followed and so are not regular files; they stay, as directories do.
        if (fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (unlinkat(fd, e->d_name, 0) == 0) removed++;
    }
    closedir(d);
    return removed;
}
