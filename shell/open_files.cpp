// Importing the files named on the command line through dbm.
#include "shell/open_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/dos.h"
#include "platform/guard.h"
#include "platform/safe_write.h"

namespace {

const char PREFIX[] = "korvelin-"; // and the six characters of mkdtemp
std::string g_temp;                // the temporary directory, removed at the end
// Held open, locked, for as long as the temporary directory is in use: by
// the program and by the importer it runs, which inherits it.
int g_lock = -1;
// Those of earlier imports still in use (files dropped on the window open
// in a new one while the one before is open), with their locks.
std::vector<std::pair<std::string, int>> g_earlier;

int remove_entry(const char* path, const struct stat*, int, struct FTW*)
{
    return remove(path);
}

void remove_tree(const std::string& dir)
{
    nftw(dir.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

void remove_temp()
{
    if (!g_temp.empty()) remove_tree(g_temp);
    g_temp.clear();
    for (const auto& e : g_earlier) remove_tree(e.first);
    g_earlier.clear();
}

std::string temp_base()
{
    const char* tmpdir = getenv("TMPDIR");
    return tmpdir && *tmpdir ? tmpdir : "/tmp";
}

bool temp_name(const char* name)
{
    const size_t n = sizeof PREFIX - 1;
    if (strncmp(name, PREFIX, n) != 0 || strlen(name) != n + 6) return false;
    for (const char* p = name + n; *p; p++)
        if (!isalnum((unsigned char)*p)) return false;
    return true;
}

// The lock is made under another name and put in place locked, so that a
// start looking for abandoned directories never finds it unlocked while
// its directory is being used.
bool take_lock(const std::string& dir)
{
    std::string name = dir + "/.lock-XXXXXX";
    std::vector<char> buf(name.begin(), name.end());
    buf.push_back(0);
    int fd = mkstemp(buf.data());
    if (fd < 0) return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || rename(buf.data(), (dir + "/lock").c_str()) != 0) {
        unlink(buf.data());
        close(fd);
        return false;
    }
    g_lock = fd;
    return true;
}

// One of ours that nobody uses: a directory of ours alone whose lock can
// be taken, or, from before a lock was made, untouched for a day.
bool abandoned(int base, const char* name)
{
    struct stat st;
    if (fstatat(base, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != geteuid() || (st.st_mode & 077) != 0)
        return false;
    int dir = openat(base, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) return false;
    int fd = openat(dir, "lock", O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    close(dir);
    if (fd < 0) return errno == ENOENT && st.st_mtime < time(nullptr) - 24 * 3600;
    struct stat ls;
    bool free = fstat(fd, &ls) == 0 && S_ISREG(ls.st_mode) && ls.st_uid == geteuid() &&
                flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    return free;
}

std::string absolute(const std::string& p)
{
    if (!p.empty() && p[0] == '/') return p;
    char buf[4096];
    return std::string(getcwd(buf, sizeof buf) ? buf : ".") + "/" + p;
}

} // namespace

int remove_abandoned_imports()
{
    const std::string base = temp_base();
    DIR* d = opendir(base.c_str());
    if (!d) return 0;
    int removed = 0;
    std::vector<std::string> names;
    for (struct dirent* e; (e = readdir(d));)
        if (temp_name(e->d_name)) names.push_back(e->d_name);
    for (const std::string& n : names)
        if (base + "/" + n != g_temp && abandoned(dirfd(d), n.c_str())) {
            remove_tree(base + "/" + n);
            removed++;
        }
    closedir(d);
    return removed;
}

Imported import_files(const std::vector<std::string>& files)
{
    Imported r;
    if (!g_temp.empty()) g_earlier.emplace_back(g_temp, g_lock);
    g_temp.clear();
    g_lock = -1;
    std::string templ = temp_base() + "/" + PREFIX + "XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back(0);
    if (!mkdtemp(buf.data())) {
        r.error = "cannot make a temporary directory in " + temp_base() + ": " + strerror(errno);
        return r;
    }
    g_temp = buf.data();
    static const bool registered = (guard_at_end(remove_temp), true);
    (void)registered;
    if (!take_lock(g_temp)) {
        r.error = "cannot lock the temporary directory " + g_temp + ": " + strerror(errno);
        return r;
    }
    const std::string src = g_temp + "/src", db = g_temp + "/db";
    mkdir(src.c_str(), 0700);
    mkdir(db.c_str(), 0700);

    // The names go in a list file, one after another ended by a NUL: no
    // limit on their number or length, and any byte in them.
    const std::string list = g_temp + "/files";
    std::string names;
    for (const std::string& f : files) names += absolute(f) + '\0';
    SafeWrite listing;
    if (!listing.open(list.c_str()) || !listing.write(names.data(), names.size()) ||
        !listing.commit()) {
        r.error = "cannot write " + list + ": " + strerror(errno);
        return r;
    }
    // Quiet: the warnings are not the program's to show, and a file of a
    // defect on each line would fill the memory with them.
    const char* argv[] = {"dbm", "import", "--quiet", "--from", list.c_str(), src.c_str(), nullptr};
    std::string out;
    int status = run_program_output(argv, &out);
    guard_poll();
    if (status < 0) {
        r.error = "cannot run dbm, the importer";
        return r;
    }
    // The importer names each file it refuses, and why, on a line of its
    // own (a name's control characters escaped), and each it imported.
    std::vector<std::string> imported;
    std::istringstream lines(out);
    for (std::string l; std::getline(lines, l);) {
        const size_t arrow = l.find(" -> ");
        if (l.compare(0, 8, "refused ") == 0)
            r.refused.push_back(l.substr(8));
        else if (arrow != std::string::npos && l[0] == '/')
            imported.push_back(l.substr(0, arrow));
    }
    if (status != 0 && r.refused.empty()) {
        r.error = "dbm import failed: " + out;
        return r;
    }

    const char* build[] = {"dbm", "build", src.c_str(), db.c_str(), nullptr};
    status = run_program_output(build, &out);
    if (status != 0) {
        // The database opens all the same, without compounds, and says
        // why each file is not in it.
        std::string why = out.substr(0, out.find('\n'));
        const size_t at = why.find(src);
        if (at != std::string::npos) why.erase(at, src.size() + 1);
        for (const std::string& f : imported)
            r.refused.push_back(f + ": the database could not be built: " + why);
        SafeWrite empty;
        if (!empty.open((db + "/index.dbm").c_str()) || !empty.commit()) {
            r.error = "cannot write " + db + "/index.dbm: " + strerror(errno);
            return r;
        }
    }
    r.db = db;
    r.ok = true;
    return r;
}

void release_import(const Imported& r)
{
    // A failed import has no database named: it is the latest one.
    auto mine = [&r](const std::string& dir) {
        return !dir.empty() && (r.db.empty() ? !r.ok && dir == g_temp : r.db == dir + "/db");
    };
    if (mine(g_temp)) {
        remove_tree(g_temp);
        if (g_lock >= 0) close(g_lock);
        g_temp.clear();
        g_lock = -1;
    }
    for (size_t i = 0; i < g_earlier.size(); i++)
        if (mine(g_earlier[i].first)) {
            remove_tree(g_earlier[i].first);
            if (g_earlier[i].second >= 0) close(g_earlier[i].second);
            g_earlier.erase(g_earlier.begin() + (long)i);
            break;
        }
}

bool write_refusals(const std::vector<std::string>& refused, const char* name)
{
    const size_t WIDTH = 36; // characters a pane line shows
    std::string text = "Not imported:\n";
    for (const std::string& entry : refused) {
        size_t colon = entry.find(": ");
        std::string file = entry.substr(0, colon),
                    why = colon == std::string::npos ? "" : entry.substr(colon + 2);
        size_t slash = file.rfind('/');
        text += "\n" + (slash == std::string::npos ? file : file.substr(slash + 1)) + "\n";
        // The reason in words, wrapped, two spaces in.
        std::string row;
        std::istringstream words(why);
        for (std::string w; words >> w;) {
            if (!row.empty() && row.size() + 1 + w.size() > WIDTH - 2) {
                text += "  " + row + "\n";
                row.clear();
            }
            row += (row.empty() ? "" : " ") + w;
        }
        if (!row.empty()) text += "  " + row + "\n";
    }
    SafeWrite out;
    return out.open(name) && out.write(text.data(), text.size()) && out.commit();
}
