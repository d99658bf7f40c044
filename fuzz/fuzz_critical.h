// For the targets that reach the program's critical errors and its tools.
// A critical error ends the process, and the extraction runs catalog as a
// process: the target is linked with the linker's --wrap for both (their
// C++ names, which the link checks), so that in the fuzzer a critical error
// comes back to the target as an exception and catalog runs in process,
// with its coverage counted.
#pragma once

#include <cstddef>

#include "platform/dos.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "tools/catalog.h"

struct FuzzCritical {
    const char* text;
};

extern "C" {
void __real__Z5erroriPKc(int level, const char* text);

// error(level, text): a notice is drawn and closed at once by a key; a
// critical error throws.
void __wrap__Z5erroriPKc(int level, const char* text)
{
    if (level == 1) throw FuzzCritical{text};
    platform_test_key(KEY_ENTER);
    __real__Z5erroriPKc(level, text);
    while (kbhit()) getch();
}

// run_program(argv): catalog through catalog_main, anything else refused.
int __wrap__Z11run_programPKPKc(const char* const argv[])
{
    if (!argv || !argv[0]) return -1;
    int argc = 0;
    while (argv[argc]) argc++;
    if (__builtin_strcmp(argv[0], "catalog") != 0) return -1;
    return catalog_main(argc, const_cast<char**>(argv));
}
}
