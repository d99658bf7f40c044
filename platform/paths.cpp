// The places of the database, the working directory and the tools.
#include "platform/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/dos.h"
#include "platform/workdir.h"

namespace {

struct Place {
    std::string what, dir;
};

std::string db_dir;          // empty: the current directory
std::vector<Place> looked;   // where the database was looked for
std::string work_dir;        // absolute, once chosen
bool per_user = false;       // the instance's own, not shared
std::string start_dir;       // the current directory at the start
bool start_writable = false; // ... and it may take dumps

std::string cwd()
{
    char buf[PATH_MAX];
    return getcwd(buf, sizeof buf) ? std::string(buf) : std::string(".");
}

std::string absolute(const std::string& p)
{
    if (p.empty() || p[0] == '/') return p;
    return cwd() + "/" + p;
}

// The same directory, links and dots resolved; itself when it does not exist.
std::string canonical(const std::string& p)
{
    char buf[PATH_MAX];
    return realpath(p.c_str(), buf) ? std::string(buf) : p;
}

bool holds_db(const std::string& dir)
{
    struct stat st;
    return stat((dir + "/index.dbm").c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The directories an installed program keeps its data in, most local first.
std::vector<std::string> installed_dirs()
{
    std::string here = program_dir();
    std::vector<std::string> dirs = {here + "../share/korvelin"};
#ifdef KORVELIN_INSTALL_DATADIR
    dirs.push_back(KORVELIN_INSTALL_DATADIR);
#endif
    return dirs;
}

bool make_dirs(const std::string& path)
{
    std::string so_far;
    size_t at = 0;
    while (at != std::string::npos) {
        at = path.find('/', at + 1);
        so_far = path.substr(0, at);
        if (so_far.empty()) continue;
        if (mkdir(so_far.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The user's home: $HOME, else the account's; none when it is not a
// directory there is.
std::string home_dir()
{
    const char* home = getenv("HOME");
    if (!(home && *home)) {
        struct passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    struct stat st;
    if (!(home && home[0] == '/' && stat(home, &st) == 0 && S_ISDIR(st.st_mode))) return "";
    std::string h = home;
    while (h.size() > 1 && h.back() == '/') h.pop_back();
    return h;
}

std::string config_home(const std::string& home)
{
    const char* xdg = getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    return home.empty() ? "" : home + "/.config";
}

// The pictures directory that user-dirs.dirs names (read here: asked, the
// desktop's tool answers the home when none is named), else ~/Pictures.
std::string pictures_dir(const std::string& home)
{
    const std::string fallback = home + "/Pictures";
    const std::string conf = config_home(home);
    FILE* f = conf.empty() ? nullptr : fopen((conf + "/user-dirs.dirs").c_str(), "r");
    if (!f) return fallback;
    std::string found;
    char line[4096];
    while (fgets(line, sizeof line, f)) {
        std::string l = line;
        while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
        const std::string key = "XDG_PICTURES_DIR=\"";
        if (l.compare(0, key.size(), key) != 0 || l.size() < key.size() + 1 || l.back() != '"')
            continue;
        std::string v = l.substr(key.size(), l.size() - key.size() - 1);
        // Only "$HOME/..." or an absolute path are allowed there.
        if (v.compare(0, 5, "$HOME") == 0 && (v.size() == 5 || v[5] == '/'))
            v = home + v.substr(5);
        else if (v.empty() || v[0] != '/')
            continue;
        while (v.size() > 1 && v.back() == '/') v.pop_back();
        found = v;
    }
    fclose(f);
    // Named as the home itself, it is switched off.
    return found.empty() || found == home ? fallback : found;
}

// Makes the directories from `base` down to `dir`, and accepts each only
// when it is this user's and nobody else can write into it: another user
// could otherwise plant links or files among the dumps.
bool make_private_dirs(const std::string& base, const std::string& dir, std::string* error)
{
    if (!make_dirs(base)) {
        *error = "cannot make the directory " + base + ": " + strerror(errno);
        return false;
    }
    for (size_t at = base.size(); at != std::string::npos && at < dir.size();) {
        at = dir.find('/', at + 1);
        const std::string d = dir.substr(0, at);
        struct stat st;
        if (mkdir(d.c_str(), 0700) != 0 && errno != EEXIST) {
            *error = "cannot make the directory " + d + ": " + strerror(errno);
            return false;
        }
        if (stat(d.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            *error = "cannot make the directory " + d + ": " + strerror(errno ? errno : ENOTDIR);
            return false;
        }
        if (st.st_uid != geteuid()) {
            *error = "the directory " + d + " belongs to another user: not used";
            return false;
        }
        // Group-writable is the user's own where the group is the user's
        // (a private group, as many systems give each user).
        if ((st.st_mode & 002) || ((st.st_mode & 020) && st.st_gid != getegid())) {
            *error = "other users can write into the directory " + d + ": not used";
            return false;
        }
    }
    return true;
}

void choose_db(const char* db)
{
    looked.clear();
    const char* env = getenv("KORVELIN_DB");
    if (db && *db) {
        looked.push_back({"--db", absolute(db)});
    } else if (env && *env) {
        looked.push_back({"KORVELIN_DB", absolute(env)});
    } else {
        looked.push_back({"the current directory", cwd()});
        // A build tree keeps the database beside the program.
        looked.push_back({"beside the program", canonical(program_dir())});
        for (const std::string& d : installed_dirs()) looked.push_back({"installed", canonical(d)});
    }
    db_dir = looked[0].dir;
    for (const Place& p : looked)
        if (holds_db(p.dir)) {
            db_dir = p.dir;
            break;
        }
}

} // namespace

bool paths_setup(const char* db, const char* dir, std::string* error)
{
    choose_db(db);
    // Said now, not first at the first search.
    if (!holds_db(db_dir)) {
        if (looked.size() == 1)
            fprintf(stderr, "korvelin: %s names %s, which holds no database (no index.dbm there)\n",
                    looked[0].what.c_str(), db_dir.c_str());
        else
            paths_report_missing_db();
    }
    per_user = false;
    work_dir.clear();
    std::string here = canonical(cwd());
    bool here_installed = false;
    for (const std::string& d : installed_dirs()) here_installed |= canonical(d) == here;
    if (dir && *dir) {
        work_dir = absolute(dir);
    } else if (holds_db(here) && canonical(db_dir) == here && !here_installed) {
        work_dir = here;
        // A database on a disk that cannot be written (a CD, a read-only
        // share) is read from there, its working files go to the per-user
        // directory.
        if (access(here.c_str(), W_OK | X_OK) != 0) {
            fprintf(stderr, "korvelin: cannot write into %s: %s\n", here.c_str(), strerror(errno));
            work_dir.clear();
        }
    }
    start_dir = here;
    start_writable = !here_installed && access(here.c_str(), W_OK | X_OK) == 0;
    if (work_dir.empty()) {
        // Nothing shared on purpose: a directory of this instance's own.
        per_user = true;
        workdir_remove_abandoned();
        if (!workdir_make(&work_dir, error)) return false;
    }
    if (!make_dirs(work_dir)) {
        *error = "cannot make the directory " + work_dir + ": " + strerror(errno);
        return false;
    }
    if (access(work_dir.c_str(), W_OK | X_OK) != 0) {
        *error = "cannot write into " + work_dir + ": " + strerror(errno);
        return false;
    }
    return true;
}

bool paths_enter(std::string* error)
{
    if (work_dir.empty() || chdir(work_dir.c_str()) == 0) return true;
    *error = "cannot work in " + work_dir + ": " + strerror(errno);
    return false;
}

bool paths_work_is_per_user()
{
    return per_user;
}

const std::string& paths_work_dir()
{
    return work_dir;
}

bool paths_dump_dir(std::string* dir, std::string* error)
{
    if (!per_user) {
        // Before any setup (a test in process): where the program works.
        *dir = work_dir.empty() ? cwd() : work_dir;
        return true;
    }
    const std::string home = home_dir();
    if (home.empty()) {
        if (start_writable) {
            *dir = start_dir;
            return true;
        }
        *error = "no home, and the current directory cannot take them";
        return false;
    }
    const std::string pics = pictures_dir(home);
    *dir = pics + "/korvelin";
    const bool under_home = pics.compare(0, home.size() + 1, home + "/") == 0;
    return make_private_dirs(under_home ? home : pics, *dir, error);
}

std::string paths_config_dir()
{
    const std::string conf = config_home(home_dir());
    return conf.empty() ? conf : conf + "/korvelin";
}

void paths_use_db(const std::string& dir)
{
    db_dir = dir;
}

std::string paths_db_file(const char* name)
{
    return db_dir.empty() ? std::string(name) : db_dir + "/" + name;
}

void paths_report_missing_db()
{
    fprintf(stderr, "korvelin: no database (index.dbm) in any of the places looked at:\n");
    if (looked.empty()) fprintf(stderr, "  the current directory: %s\n", cwd().c_str());
    for (const Place& p : looked) fprintf(stderr, "  %s: %s\n", p.what.c_str(), p.dir.c_str());
    fprintf(stderr, "korvelin: name one with --db DIR or KORVELIN_DB\n");
}

std::string paths_tool(const char* name)
{
    std::string here = program_dir();
    std::vector<std::string> places = {here + name, here + "../libexec/korvelin/" + name};
#ifdef KORVELIN_INSTALL_LIBEXECDIR
    places.push_back(std::string(KORVELIN_INSTALL_LIBEXECDIR) + "/" + name);
#endif
    for (const std::string& p : places)
        if (access(p.c_str(), X_OK) == 0) return p;
    return name;
}
