// Importing the files named on the command line through dbm.
#include "shell/open_files.h"

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/dos.h"
#include "platform/safe_write.h"

namespace {

std::string g_temp; // the temporary directory, removed at exit

int remove_entry(const char* path, const struct stat*, int, struct FTW*)
{
    return remove(path);
}

void remove_temp()
{
    if (!g_temp.empty()) nftw(g_temp.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

std::string absolute(const std::string& p)
{
    if (!p.empty() && p[0] == '/') return p;
    char buf[4096];
    return std::string(getcwd(buf, sizeof buf) ? buf : ".") + "/" + p;
}

} // namespace

Imported import_files(const std::vector<std::string>& files)
{
    Imported r;
    const char* tmpdir = getenv("TMPDIR");
    std::string templ = std::string(tmpdir && *tmpdir ? tmpdir : "/tmp") + "/korvelin-XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back(0);
    if (!mkdtemp(buf.data())) {
        r.error = "cannot make a temporary directory in " + templ.substr(0, templ.rfind('/')) +
                  ": " + strerror(errno);
        return r;
    }
    g_temp = buf.data();
    atexit(remove_temp);
    const std::string src = g_temp + "/src", db = g_temp + "/db";
    mkdir(src.c_str(), 0700);
    mkdir(db.c_str(), 0700);

    std::vector<std::string> args = {"dbm", "import"};
    for (const std::string& f : files) args.push_back(absolute(f));
    args.push_back(src);
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    std::string out;
    int status = run_program_output(argv.data(), &out);
    if (status < 0) {
        r.error = "cannot run dbm, the importer";
        return r;
    }
    // The importer names each file it refuses, and why, on a line of its own.
    std::istringstream lines(out);
    std::string line;
    for (std::string l; std::getline(lines, l);)
        if (l.compare(0, 8, "refused ") == 0) r.refused.push_back(l.substr(8));
    if (status != 0 && r.refused.empty()) {
        r.error = "dbm import failed: " + out;
        return r;
    }

    const char* build[] = {"dbm", "build", src.c_str(), db.c_str(), nullptr};
    status = run_program_output(build, &out);
    if (status != 0) {
        // Nothing was imported: an index without compounds.
        SafeWrite empty;
        if (r.refused.size() < files.size() || !empty.open((db + "/index.dbm").c_str()) ||
            !empty.commit()) {
            r.error = "dbm build failed: " + out;
            return r;
        }
    }
    r.db = db;
    r.ok = true;
    return r;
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
