// The command line: options, the usage, the version.
#include "shell/options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/version.h"

namespace {

const char USAGE[] =
    "Usage: korvelin [OPTION]... [FILE.mcif]...\n"
    "Browse a database of magnetic structures of chemical compounds.\n"
    "\n"
    "  --db DIR       read the database (index.dbm, kelp.dbm) from DIR\n"
    "  --dir DIR      write the working files and picture dumps into DIR\n"
    "  --entry ID     open on the compound and phase of MAGNDATA entry ID\n"
    "  --scale N      show the 640 x 480 screen N times as large\n"
    "                 (default: the one kept from the last run, else the largest\n"
    "                 whole factor that fits the screen)\n"
    "  --fullscreen   start in full screen (Alt+Enter switches)\n"
    "  --no-png       dump pictures as PCX only, without a PNG beside each\n"
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "FILE.mcif...     magnetic CIF files to import into a temporary database,\n"
    "                 which opens with the first compound chosen\n"
    "\n"
    "The database is the first of: --db, $KORVELIN_DB, the current directory,\n"
    "the installed one. Working files and dumps go into --dir, else the current\n"
    "directory when it holds the database; else the working files go into a\n"
    "directory of the instance's own under $XDG_RUNTIME_DIR, the dumps into\n"
    "korvelin/ in the pictures directory (~/Pictures/korvelin).\n"
    "\n"
    "Exit status: 0 File / Exit or the window closed, 1 a critical error,\n"
    "2 a bad command line or a script that ran out or was bad, 3 a corrupted heap.\n";

[[noreturn]] void usage_error(const char* what, const char* arg)
{
    fprintf(stderr, "korvelin: %s '%s'\n%s", what, arg, USAGE);
    exit(2);
}

} // namespace

Options parse_options(int argc, char** argv)
{
    Options o;
    bool only_files = false;
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        if (only_files || a[0] != '-' || strcmp(a, "-") == 0) {
            o.files.push_back(a);
            continue;
        }
        if (strcmp(a, "--") == 0) {
            only_files = true;
            continue;
        }
        // --name=value or --name value.
        std::string name = a;
        const char* value = nullptr;
        size_t eq = name.find('=');
        if (eq != std::string::npos) {
            value = a + eq + 1;
            name.resize(eq);
        }
        auto take = [&]() -> const char* {
            if (value) return value;
            if (i + 1 >= argc) usage_error("a value is needed after", a);
            return argv[++i];
        };
        auto no_value = [&]() {
            if (value) usage_error("no value is taken by", name.c_str());
        };
        if (name == "--help" || name == "-h") {
            no_value();
            fputs(USAGE, stdout);
            exit(0);
        } else if (name == "--version") {
            no_value();
            printf("%s\nMagnetic structures\n%s\n", korvelin_about_line(), korvelin_build());
            exit(0);
        } else if (name == "--db") {
            o.db = take();
            if (!*o.db) usage_error("an empty directory name for", "--db");
        } else if (name == "--dir") {
            o.dir = take();
            if (!*o.dir) usage_error("an empty directory name for", "--dir");
        } else if (name == "--entry") {
            o.entry = take();
            if (!*o.entry) usage_error("an empty entry for", "--entry");
            if (std::strspn(o.entry, "0123456789.") != std::strlen(o.entry))
                usage_error("an entry is whole numbers and dots, such as 1.31, not", o.entry);
        } else if (name == "--scale") {
            const char* v = take();
            char* end = nullptr;
            long n = strtol(v, &end, 10);
            if (!*v || *end || n < 1 || n > 16) usage_error("the scale must be 1 to 16, not", v);
            o.scale = (int)n;
        } else if (name == "--fullscreen") {
            no_value();
            o.fullscreen = true;
        } else if (name == "--no-png") {
            no_value();
            o.png = false;
        } else {
            usage_error("unknown option", a);
        }
    }
    return o;
}
