// Free memory on Linux: what the system can still give without swapping.
#include <cstdio>

#include "platform/internal/core.h"

namespace core {

unsigned long memory_free()
{
    FILE* f = fopen("/proc/meminfo", "r");
    unsigned long kb = 0;
    if (f) {
        char line[128];
        while (fgets(line, sizeof line, f))
            if (sscanf(line, "MemAvailable: %lu kB", &kb) == 1) break;
        fclose(f);
    }
    return kb * 1024;
}

} // namespace core
