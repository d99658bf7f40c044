// Programs in the page: there are no processes, so the programs KORVELIN
// runs there, catalog and dbm (the importer of the files the person drops or
// chooses), are linked in and called in place (they cannot hang on a pipe or
// outlive the page; the timeout has nothing to end).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/internal/core.h"
#include "tools/catalog.h"
#include "tools/dbm_main.h"

namespace core {

namespace {

// The program's standard output (and error, when `errors`; else they go
// nowhere) into `output`, as a pipe from a child would collect them: both
// descriptors point at a file in memory while it runs.
int run_collected(int (*main_fn)(int, char**), std::vector<char*>& v, std::string* output,
                  bool errors)
{
    char name[] = "/tmp/korvelin-output-XXXXXX";
    const int into = mkstemp(name);
    const int nowhere = errors ? into : open("/dev/null", O_WRONLY);
    if (into < 0 || nowhere < 0) {
        if (into >= 0) close(into);
        if (into >= 0) unlink(name);
        return -1;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    const int out = dup(1), err = dup(2);
    dup2(into, 1);
    dup2(nowhere, 2);
    const int status = main_fn((int)v.size() - 1, v.data());
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(out, 1);
    dup2(err, 2);
    close(out);
    close(err);
    if (nowhere != into) close(nowhere);
    lseek(into, 0, SEEK_SET);
    char buf[65536];
    for (ssize_t n; (n = read(into, buf, sizeof buf)) > 0;) output->append(buf, (size_t)n);
    close(into);
    unlink(name);
    return status;
}

} // namespace

int program_run(const std::string& path, const char* const argv[], std::string* output, bool errors,
                int)
{
    // No spooler: only catalog, whose output is not asked for, and dbm.
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    int (*main_fn)(int, char**) = name == "catalog" ? catalog_main
                                  : name == "dbm"   ? dbm_main
                                                    : nullptr;
    if (!main_fn) {
        errno = ENOENT;
        return -1;
    }
    std::vector<std::string> args;
    for (int i = 0; argv[i]; i++) args.push_back(argv[i]);
    std::vector<char*> v;
    for (std::string& a : args) v.push_back(&a[0]);
    v.push_back(nullptr);
    if (output) return run_collected(main_fn, v, output, errors);
    // Its messages go to the page's console (a spawned one's go nowhere).
    std::fflush(stdout);
    return main_fn((int)args.size(), v.data());
}

} // namespace core
