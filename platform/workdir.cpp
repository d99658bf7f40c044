// An instance's own working directory; see workdir.h.
#include "platform/workdir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/guard.h"

namespace {

const char PREFIX[] = "korvelin-work-"; // then the pid, '-' and mkdtemp's six characters
std::string g_dir;                      // ours, removed at the end
int g_lock = -1;

// Removes what `fd` (a directory) holds, links as links, never followed;
// but `keep`, where given.
void empty_dir(int fd, const char* keep = nullptr)
{
    DIR* d = fdopendir(fd);
    if (!d) {
        close(fd);
        return;
    }
    std::vector<std::string> names;
    for (struct dirent* e; (e = readdir(d));)
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
    for (const std::string& n : names) {
        if (keep && n == keep) continue;
        if (unlinkat(dirfd(d), n.c_str(), 0) == 0) continue;
        int sub = openat(dirfd(d), n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub < 0) continue;
        empty_dir(sub);
        unlinkat(dirfd(d), n.c_str(), AT_REMOVEDIR);
    }
    closedir(d);
}

// The lock goes last: a kill midway leaves it, so that the directory is
// taken for an abandoned one, never for one being made.
void remove_dir(const std::string& dir)
{
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    empty_dir(fd, "lock");
    unlink((dir + "/lock").c_str());
    rmdir(dir.c_str());
}

void remove_ours()
{
    if (g_dir.empty()) return;
    remove_dir(g_dir);
    g_dir.clear();
    if (g_lock >= 0) close(g_lock);
    g_lock = -1;
}

bool ours_and_closed(const struct stat& st)
{
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

// "korvelin-work-", digits, '-', six letters or digits.
bool our_name(const char* name)
{
    const size_t n = sizeof PREFIX - 1;
    if (strncmp(name, PREFIX, n) != 0) return false;
    const char* p = name + n;
    const char* digits = p;
    while (isdigit((unsigned char)*p)) p++;
    if (p == digits || *p != '-' || strlen(p + 1) != 6) return false;
    for (p++; *p; p++)
        if (!isalnum((unsigned char)*p)) return false;
    return true;
}

} // namespace

std::string workdir_base()
{
    // The runtime directory only when it is what it should be: the user's,
    // closed to everyone else.
    const char* run = getenv("XDG_RUNTIME_DIR");
    struct stat st;
    if (run && run[0] == '/' && stat(run, &st) == 0 && ours_and_closed(st)) return run;
    const char* tmp = getenv("TMPDIR");
    return tmp && tmp[0] == '/' ? tmp : "/tmp";
}

// The lock is made under another name and put in place locked, so that a
// start looking for abandoned directories never finds it unlocked while the
// directory is in use.
int private_dir_lock(const std::string& dir, bool inherited)
{
    std::string name = dir + "/.lock-XXXXXX";
    std::vector<char> buf(name.begin(), name.end());
    buf.push_back(0);
    int fd = mkostemp(buf.data(), inherited ? 0 : O_CLOEXEC);
    if (fd < 0) return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || rename(buf.data(), (dir + "/lock").c_str()) != 0) {
        const int e = errno;
        unlink(buf.data());
        close(fd);
        errno = e;
        return -1;
    }
    return fd;
}

namespace {

// What a kill leaves between making a directory and putting its lock in
// place, or between removing the lock and the directory: no lock, and
// nothing but lock files in the making that nobody holds. Those go, and the
// directory with them: rmdir takes only an empty one, and a maker whose
// directory went makes another (private_dir_make).
bool remove_unlocked_empty(int base, const char* name, int dir)
{
    DIR* d = fdopendir(dir);
    if (!d) {
        close(dir);
        return false;
    }
    std::vector<std::string> names;
    std::vector<int> held;
    bool empty = true;
    for (struct dirent* e; empty && (e = readdir(d));) {
        const char* n = e->d_name;
        if (strcmp(n, ".") == 0 || strcmp(n, "..") == 0) continue;
        const int fd = strncmp(n, ".lock-", 6) == 0
                           ? openat(dirfd(d), n, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK)
                           : -1;
        struct stat ls;
        empty = fd >= 0 && fstat(fd, &ls) == 0 && S_ISREG(ls.st_mode) &&
                flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (fd >= 0) held.push_back(fd);
        names.push_back(n);
    }
    // Held while they go: a maker that locks one now has lost it already.
    if (empty)
        for (const std::string& n : names) unlinkat(dirfd(d), n.c_str(), 0);
    for (int fd : held) close(fd);
    closedir(d);
    return empty && unlinkat(base, name, AT_REMOVEDIR) == 0;
}

} // namespace

bool private_dir_abandoned(int base, const char* name, long unlocked_age)
{
    struct stat st;
    if (fstatat(base, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !ours_and_closed(st)) return false;
    int dir = openat(base, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) return false;
    int fd = openat(dir, "lock", O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) {
            close(dir);
            return false;
        }
        // One an older program made without a lock waits its age out.
        return remove_unlocked_empty(base, name, dir) || st.st_mtime < time(nullptr) - unlocked_age;
    }
    close(dir);
    struct stat ls;
    bool free = fstat(fd, &ls) == 0 && S_ISREG(ls.st_mode) && ls.st_uid == geteuid() &&
                flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    return free;
}

int workdir_remove_abandoned()
{
    const std::string base = workdir_base();
    DIR* d = opendir(base.c_str());
    if (!d) return 0;
    std::vector<std::string> names;
    for (struct dirent* e; (e = readdir(d));)
        if (our_name(e->d_name)) names.push_back(e->d_name);
    int removed = 0;
    for (const std::string& n : names)
        // one never locked is one being made, or whose maker died before it
        // locked it: an hour old, it is left over
        if (base + "/" + n != g_dir && private_dir_abandoned(dirfd(d), n.c_str(), 3600)) {
            remove_dir(base + "/" + n);
            removed++;
        }
    closedir(d);
    return removed;
}

int private_dir_make(std::string& templ, bool inherited)
{
    for (int tries = 0;; ++tries) {
        std::vector<char> buf(templ.begin(), templ.end());
        buf.push_back(0);
        if (!mkdtemp(buf.data())) return -1;
        const int fd = private_dir_lock(buf.data(), inherited);
        if (fd >= 0) {
            templ = buf.data();
            return fd;
        }
        // A start's sweep took it, not yet locked, for one a kill left.
        const int e = errno;
        rmdir(buf.data());
        if (tries == 8 || (e != ENOENT && e != EWOULDBLOCK)) {
            templ = buf.data();
            errno = e;
            return -1;
        }
    }
}

bool workdir_make(std::string* dir, std::string* error)
{
    const std::string base = workdir_base();
    const std::string templ = base + "/" + PREFIX + std::to_string(getpid()) + "-XXXXXX";
    std::string made = templ;
    g_lock = private_dir_make(made, false);
    if (g_lock < 0) {
        *error = made == templ
                     ? "cannot make a working directory in " + base + ": " + strerror(errno)
                     : "cannot lock the working directory " + made + ": " + strerror(errno);
        return false;
    }
    g_dir = made;
    guard_at_end(remove_ours);
    *dir = g_dir;
    return true;
}
