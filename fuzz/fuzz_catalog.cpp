// catalog's archive reading: listing and extracting the members of a
// kelp.dbm of any bytes, through the whole command in process.
#include "tools/catalog.h"

#include <dirent.h>

#include <vector>

#include "fuzz/fuzz_common.h"

namespace {

int catalog(std::vector<const char*> args)
{
    args.insert(args.begin(), "catalog");
    args.push_back(nullptr);
    return catalog_main(int(args.size() - 1), const_cast<char**>(args.data()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_enter_temp_dir();
    fuzz_write("kelp.dbm", data, size);
    catalog({"-l", "kelp.dbm"});
    catalog({"-o", "kelp.dbm", "fe2o3.c0", "fe2o3.m1", "fe2o3.ref", "../x", "mno.c0"});
    // Whatever was extracted goes, so that every run starts alike; a
    // temporary file left behind is a fault.
    if (DIR* d = opendir(".")) {
        while (dirent* e = readdir(d)) {
            if (strncmp(e->d_name, ".catalog-", 9) == 0) __builtin_trap();
            if (e->d_name[0] != '.' && strcmp(e->d_name, "kelp.dbm") != 0) unlink(e->d_name);
        }
        closedir(d);
    }
    return 0;
}
