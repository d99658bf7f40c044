// The language's allocation operators, replaced by guarded blocks so that
// farheapcheck can walk every live block and find overwritten guards; and
// the free memory figure (the backend's).
//
// Each block is [header | the caller's bytes | trailing guard]. Headers are
// linked in a list of live blocks. A block whose guards are broken when it is
// deleted is left alone (not freed) and marks the heap corrupt for good.
// This works under AddressSanitizer too: the blocks come from malloc, which
// it still watches; the guards catch what falls inside a block's slack.
#include <pthread.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/dos.h"
#include "platform/internal/core.h"

namespace {

const uint64_t LIVE = 0x4b4f52564c495645ull;  // header of a live block
const uint64_t FREED = 0x46524545444b4f52ull; // header after delete
const uint64_t TAIL = 0x5441494c47554152ull;  // guard after the bytes

struct alignas(16) Block {
    uint64_t magic;
    size_t size;
    Block* prev;
    Block* next;
};

Block root = {0, 0, &root, &root};
size_t live_blocks = 0;
bool corrupt = false;
pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;

struct Locked {
    Locked() { pthread_mutex_lock(&lock); }
    ~Locked() { pthread_mutex_unlock(&lock); }
};

bool tail_ok(const Block* b)
{
    uint64_t t;
    std::memcpy(&t, reinterpret_cast<const char*>(b + 1) + b->size, sizeof t);
    return t == TAIL;
}

bool block_ok(const Block* b)
{
    return b->magic == LIVE && b->prev->next == b && b->next->prev == b && tail_ok(b);
}

void* allocate(size_t size)
{
    for (;;) {
        if (size <= SIZE_MAX - sizeof(Block) - sizeof(TAIL)) {
            Block* b = static_cast<Block*>(std::malloc(sizeof(Block) + size + sizeof(TAIL)));
            if (b) {
                b->magic = LIVE;
                b->size = size;
                std::memcpy(reinterpret_cast<char*>(b + 1) + size, &TAIL, sizeof TAIL);
                Locked l;
                b->prev = root.prev;
                b->next = &root;
                root.prev->next = b;
                root.prev = b;
                live_blocks++;
                return b + 1;
            }
        }
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void release(void* p)
{
    if (!p) return;
    Block* b = static_cast<Block*>(p) - 1;
    {
        Locked l;
        if (!block_ok(b)) {
            corrupt = true;
            return;
        }
        b->prev->next = b->next;
        b->next->prev = b->prev;
        b->magic = FREED;
        live_blocks--;
    }
    std::free(b);
}

} // namespace

void* operator new(size_t size)
{
    return allocate(size);
}
void* operator new[](size_t size)
{
    return allocate(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept
{
    release(p);
}
void operator delete[](void* p) noexcept
{
    release(p);
}
void operator delete(void* p, size_t) noexcept
{
    release(p);
}
void operator delete[](void* p, size_t) noexcept
{
    release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    release(p);
}

int farheapcheck()
{
    Locked l;
    if (corrupt) return _HEAPCORRUPT;
    size_t seen = 0;
    for (Block* b = root.next; b != &root; b = b->next) {
        // A broken link could make a cycle: never walk more than there are.
        if (++seen > live_blocks || !block_ok(b)) return _HEAPCORRUPT;
    }
    if (seen != live_blocks) return _HEAPCORRUPT;
    return seen ? _HEAPOK : _HEAPEMPTY;
}

unsigned long farcoreleft()
{
    return core::fake_memory ? core::fake_memory_bytes : core::memory_free();
}
