// catalog's archive reading: listing and extracting the members of a
// kelp.dbm of any bytes. The tool's own source is compiled in with its
// entry point renamed.
#define main catalog_main
#include "tools/catalog.cpp"
#undef main

#include <dirent.h>

#include "fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_enter_temp_dir();
    fuzz_write("kelp.dbm", data, size);
    list("kelp.dbm");
    std::vector<const char*> names = {"fe2o3.c0", "fe2o3.m1", "fe2o3.ref", "../x", "mno.c0"};
    extract("kelp.dbm", names);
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
