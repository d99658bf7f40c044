// Programs in the page: there are no processes, so the one program KORVELIN
// runs, catalog, is linked in and called in place.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/web/web.h"
#include "tools/catalog.h"

int web_run_program(const char* const argv[])
{
    const char* name = std::strrchr(argv[0], '/');
    name = name ? name + 1 : argv[0];
    if (std::strcmp(name, "catalog") != 0) return -1;
    std::vector<std::string> args;
    for (int i = 0; argv[i]; i++) args.push_back(argv[i]);
    std::vector<char*> v;
    for (std::string& a : args) v.push_back(&a[0]);
    v.push_back(nullptr);
    // Its messages go to the page's console (a spawned one's go nowhere).
    std::fflush(stdout);
    return catalog_main((int)args.size(), v.data());
}
