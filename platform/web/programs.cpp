// Programs in the page: there are no processes, so the one program KORVELIN
// runs there, catalog, is linked in and called in place (it cannot hang on
// a pipe or outlive the page; the timeout has nothing to end).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/internal/core.h"
#include "tools/catalog.h"

namespace core {

int program_run(const std::string& path, const char* const argv[], std::string* output, bool, int)
{
    // No command line to import from, and no spooler: only catalog, whose
    // output is not asked for.
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name != "catalog" || output) {
        errno = ENOENT;
        return -1;
    }
    std::vector<std::string> args;
    for (int i = 0; argv[i]; i++) args.push_back(argv[i]);
    std::vector<char*> v;
    for (std::string& a : args) v.push_back(&a[0]);
    v.push_back(nullptr);
    // Its messages go to the page's console (a spawned one's go nowhere).
    std::fflush(stdout);
    return catalog_main((int)args.size(), v.data());
}

} // namespace core
