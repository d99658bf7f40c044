// A downloaded file opened the way `korvelin FILE.mcif` opens it: its name
// and its bytes through dbm import into a source tree, dbm build into a
// database, and the program's search and extraction of what was built.
// The input is the file's name, a NUL, then its contents. A file the
// importer keeps must build, and a database dbm built must extract.
#include "platform/dos.h"
#include "search/search.h"
#include "shell/global.h"
#include "tools/dbm.h"

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_common.h"
#include "fuzz_critical.h"
#include "tests/support/viewer.h"

namespace {

int remove_entry(const char* path, const struct stat*, int, struct FTW*)
{
    return std::remove(path);
}

void remove_tree(const char* dir)
{
    nftw(dir, remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

int run(std::vector<std::string> args, int (*command)(int, char**))
{
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    return command(int(args.size()), argv.data());
}

void setup_once()
{
    static bool done = false;
    if (done) return;
    done = true;
    fuzz_enter_temp_dir();
    open_headless_screen_once();
    fuzz_catch_critical();
    // The importer's lines for each file: not wanted at fuzzing speed.
    if (!freopen("/dev/null", "w", stdout)) abort();
}

// The program's first compound of the built database, extracted.
void open_built()
{
    if (chdir("db") != 0) abort();
    char result[64];
    open_index();
    if (find_all(result)) {
        rek r = rektmp;
        int phase = 1;
        for (int k = 0; k < MIF_COUNT; k++)
            if (r.mifs[k].numer) {
                phase = k + 1;
                break;
            }
        try {
            unpack(r.nazwa_cif, phase);
        } catch (const FuzzCritical&) {
            __builtin_trap(); // dbm built what the program cannot extract
        }
        fuzz_drop_keys();
    }
    close_index();
    if (chdir("..") != 0) abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    setup_once();
    const uint8_t* nul = static_cast<const uint8_t*>(memchr(data, 0, size));
    std::string name(reinterpret_cast<const char*>(data), nul ? size_t(nul - data) : 0);
    const uint8_t* body = nul ? nul + 1 : data;
    // A name of one folder entry: the rest of its bytes are the fuzzer's.
    if (name.size() > 200) name.resize(200);
    for (char& c : name)
        if (c == '/') c = '_';
    if (name.empty() || name == "." || name == "..") name = "x.mcif";
    for (const char* d : {"in", "src", "db"}) remove_tree(d);
    mkdir("in", 0700);
    const std::string file = "in/" + name;
    fuzz_write(file.c_str(), body, size_t(data + size - body));

    const int imported = run({"import", file, "src"}, dbm_import);
    struct stat st;
    if (stat("src", &st) != 0) return 0;
    const int built = run({"dbm", "build", "src", "db"}, dbm_main);
    if (imported == 0 && built != 0) __builtin_trap(); // a file kept sank the build
    if (built == 0) open_built();
    return 0;
}
