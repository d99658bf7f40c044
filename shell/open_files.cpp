// Importing the files named on the command line through dbm.
#include "shell/open_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/dos.h"
#include "platform/guard.h"
#include "platform/safe_write.h"
#include "platform/shown_name.h"
#include "platform/workdir.h"

namespace {

const char PREFIX[] = "korvelin-"; // and the six characters of mkdtemp
std::string g_temp;                // the temporary directory, removed at the end
// Held open, locked, for as long as the temporary directory is in use: by
// the program and by the importer it runs, which inherits it.
int g_lock = -1;
// Those of earlier imports still in use (files dropped on the window open
// in a new one while the one before is open), with their locks.
std::vector<std::pair<std::string, int>> g_earlier;

// All but the directory and its lock, which go last: a start killed while
// it removes one of the directories killed runs left leaves it with its
// lock, so that the next start takes it for abandoned again. The source
// tree is first put out of the way, so that what is left of it mid-way is
// never taken for a tree.
int remove_inside(const char* path, const struct stat*, int, struct FTW* at)
{
    if (at->level == 0 || (at->level == 1 && strcmp(path + at->base, "lock") == 0)) return 0;
    return remove(path);
}

void remove_import(const std::string& dir)
{
    rename((dir + "/src").c_str(), (dir + "/src.gone").c_str());
    nftw(dir.c_str(), remove_inside, 16, FTW_DEPTH | FTW_PHYS);
    unlink((dir + "/lock").c_str());
    rmdir(dir.c_str());
}

void remove_temp()
{
    if (!g_temp.empty()) remove_import(g_temp);
    g_temp.clear();
    for (const auto& e : g_earlier) remove_import(e.first);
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

std::string absolute(const std::string& p)
{
    if (!p.empty() && p[0] == '/') return p;
    char buf[4096];
    return std::string(getcwd(buf, sizeof buf) ? buf : ".") + "/" + p;
}

// The importer's list of refusals ("| NAME | REASON |" rows, a '|' of the
// name as "\\|"), read a row at a time. It names a file by its last part:
// the full name is taken back from the names given where one ends so.
void read_refusals(const std::string& listed, const std::vector<std::string>& given,
                   std::vector<Refusal>& refused)
{
    std::multimap<std::string, std::string> full;
    for (const std::string& f : given) {
        const std::string a = shown_name(absolute(f));
        full.emplace(a.substr(a.rfind('/') + 1), a);
    }
    std::ifstream in(listed);
    bool rows = false;
    for (std::string l; std::getline(in, l);) {
        if (!rows) {
            rows = l == "|---|---|";
            continue;
        }
        if (l.compare(0, 2, "| ") != 0) continue;
        // A reason may carry a line end (a file's name quoted in it, as
        // it is): the row goes on to the line that closes it.
        auto closed = [&l] { return l.size() >= 6 && l.compare(l.size() - 2, 2, " |") == 0; };
        for (std::string more; !closed() && l.size() < 65536 && std::getline(in, more);)
            l += "\n" + more;
        if (!closed()) continue;
        std::string name;
        size_t i = 2;
        for (; i < l.size() && l[i] != '|'; i++) {
            if (l[i] == '\\' && i + 1 < l.size()) {
                if (l[i + 1] != '|') name += l[i];
                i++;
            }
            name += l[i];
        }
        if (i >= l.size() - 1 || name.empty() || name.back() != ' ') continue;
        name.pop_back();
        std::string why = l.substr(i + 1, l.size() - 2 - (i + 1));
        if (!why.empty() && why[0] == ' ') why.erase(0, 1);
        if (why.empty()) continue; // "(none)"
        auto it = full.find(name);
        if (it != full.end()) {
            name = it->second;
            full.erase(it);
        }
        for (size_t at = 0; at < why.size(); at++)
            if ((unsigned char)why[at] < 0x20 || why[at] == 0x7f) {
                char b[8];
                snprintf(b, sizeof b, "\\%03o", (unsigned char)why[at]);
                why.replace(at, 1, why[at] == '\n' ? "\\n" : why[at] == '\t' ? "\\t" : b);
            }
        refused.push_back({name, why});
    }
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
        // one never locked, from before its lock was made: a day untouched
        if (base + "/" + n != g_temp && private_dir_abandoned(dirfd(d), n.c_str(), 24 * 3600)) {
            remove_import(base + "/" + n);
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
    const std::string templ = temp_base() + "/" + PREFIX + "XXXXXX";
    std::string made = templ;
    // the importer it runs inherits the lock
    g_lock = private_dir_make(made, true);
    if (g_lock < 0) {
        r.error =
            made == templ
                ? "cannot make a temporary directory in " + temp_base() + ": " + strerror(errno)
                : "cannot lock the temporary directory " + made + ": " + strerror(errno);
        return r;
    }
    g_temp = made;
    static const bool registered = (guard_at_end(remove_temp), true);
    (void)registered;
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
    // Quiet: the warnings are not the program's to show. The refusals are
    // read from the list the importer writes, a row at a time; of its
    // output (a line a file, its standard error with it) only the names
    // written matter, when the database cannot be built, and the last other
    // line, which says why when the importer fails as a whole.
    const std::string listed = g_temp + "/refused.md";
    const char* argv[] = {"dbm",    "import",     "--quiet",   "--refused", listed.c_str(),
                          "--from", list.c_str(), src.c_str(), nullptr};
    std::string out;
    int status = run_program_output(argv, &out);
    guard_poll();
    if (status < 0) {
        r.error = "cannot run dbm, the importer";
        return r;
    }
    std::vector<std::string> imported;
    std::string last_said;
    {
        // "NAME -> FOLDER phase ...", the folder one of the tree's: a name
        // holding " -> " stays whole.
        const std::string into = " -> " + shown_name(src) + "/";
        size_t at = 0;
        for (size_t end; at < out.size(); at = end + 1) {
            end = out.find('\n', at);
            if (end == std::string::npos) end = out.size();
            const size_t arrow = out.find(into, at);
            if (arrow < end && out[at] == '/')
                imported.push_back(out.substr(at, arrow - at));
            else if (end > at)
                last_said = out.substr(at, end - at);
        }
        out.clear();
        out.shrink_to_fit();
    }
    read_refusals(listed, files, r.refused);
    if (status != 0 && r.refused.empty()) {
        r.error = "dbm import failed with status " + std::to_string(status);
        if (!last_said.empty()) r.error += ": " + shown_name(last_said);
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
            r.refused.push_back({f, "the database could not be built: " + why});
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
        remove_import(g_temp);
        if (g_lock >= 0) close(g_lock);
        g_temp.clear();
        g_lock = -1;
    }
    for (size_t i = 0; i < g_earlier.size(); i++)
        if (mine(g_earlier[i].first)) {
            remove_import(g_earlier[i].first);
            if (g_earlier[i].second >= 0) close(g_earlier[i].second);
            g_earlier.erase(g_earlier.begin() + (long)i);
            break;
        }
}

bool write_refusals(const std::vector<Refusal>& refused, const char* name)
{
    const size_t WIDTH = 36; // characters a pane line shows
    std::string text = "Not imported:\n";
    for (const Refusal& entry : refused) {
        const std::string& file = entry.file;
        const std::string& why = entry.why;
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
