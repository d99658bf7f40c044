// The wasm heap's free space, for farcoreleft: there is no /proc/meminfo.
#include <emscripten/heap.h>
#include <malloc.h>
#include <unistd.h>

#include "platform/internal/core.h"

namespace core {

unsigned long memory_free()
{
    // Room the memory can still grow into, plus what malloc holds free.
    size_t top = (size_t)sbrk(0);
    size_t max = emscripten_get_heap_max();
    size_t growth = max > top ? max - top : 0;
    struct mallinfo mi = mallinfo();
    return (unsigned long)(growth + (size_t)mi.fordblks);
}

} // namespace core
