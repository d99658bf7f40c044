// Helpers shared by the fuzz targets.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

// Moves the process into a fresh directory of its own, once: the readers
// take fixed file names in the current directory.
inline void fuzz_enter_temp_dir()
{
    static bool done = false;
    if (done) return;
    done = true;
    const char* t = getenv("TMPDIR");
    std::string tmpl = std::string(t && *t ? t : "/tmp") + "/korv-fuzz-XXXXXX";
    char* d = mkdtemp(&tmpl[0]);
    if (!d || chdir(d) != 0) {
        perror("fuzz temp dir");
        abort();
    }
}

inline void fuzz_write(const char* name, const void* p, size_t n)
{
    FILE* f = fopen(name, "wb");
    if (!f) abort();
    if (n && fwrite(p, 1, n, f) != n) abort();
    fclose(f);
}
