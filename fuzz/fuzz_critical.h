// For the targets that reach the program's critical errors and its tools.
// A critical error ends the process, and the extraction runs catalog as a
// process: through the hooks the program has for runs in process, a
// critical error comes back to the target as an exception and catalog runs
// through catalog_main in the same process, with its coverage counted.
#pragma once

#include <cstring>

#include "platform/dos.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "shell/error.h"
#include "tools/catalog.h"

struct FuzzCritical {
    const char* text;
};

// error(level, text): a critical error throws; a notice is drawn and closed
// at once by a key, which fuzz_drop_keys takes away after.
inline void fuzz_error(int level, const char* text)
{
    if (level == 1) throw FuzzCritical{text};
    platform_test_key(KEY_ENTER);
}

// run_program(argv): catalog through catalog_main, anything else refused.
inline int fuzz_run_program(const char* const argv[])
{
    if (std::strcmp(argv[0], "catalog") != 0) return -1;
    int argc = 0;
    while (argv[argc]) argc++;
    return catalog_main(argc, const_cast<char**>(argv));
}

inline void fuzz_catch_critical()
{
    error_set_hook(fuzz_error);
    platform_test_programs(fuzz_run_program);
}

// The keys a notice left for whoever reads the keyboard next.
inline void fuzz_drop_keys()
{
    while (kbhit()) getch();
}
