// The keyboard: a queue of DOS key codes and the BIOS shift flags.
#include "platform/bios.h"
#include "platform/internal/core.h"
#include "platform/dos.h"
#include "platform/platform.h"

#include <string>
#include <vector>

namespace core {

// A ring like the BIOS type-ahead buffer, roomier (tests queue long runs of
// keys at once). Plain data, so that it outlives every static destructor.
static const int QUEUE = 1024;
static int queue[QUEUE];
static int head = 0, count = 0;
static int pending_scan = -1; // second byte of an extended key being read
static int pushed_back = -1;  // a character given back with ungetch

uint64_t keys_read = 0;
int kbflags = 0;

void key_push(int code)
{
    input_came();
    if (count == QUEUE) return; // a full buffer drops the key, as the BIOS did
    queue[(head + count) % QUEUE] = code;
    count++;
}

// The wheel's keys carry this mark in the queue until they are read.
static const int FROM_WHEEL = 0x200;
static bool last_from_wheel = false;

void key_push_wheel(int code)
{
    key_push(code | FROM_WHEEL);
}

void key_clear()
{
    head = count = 0;
    pending_scan = -1;
    pushed_back = -1;
}

bool key_waiting()
{
    return count > 0 || pending_scan >= 0 || pushed_back >= 0;
}

// Files dropped on the window, as the host delivers them: a drop begins,
// names its files one by one and completes. Only a whole drop is handed on.
// Heap-held so that they outlive every static destructor.
static std::vector<std::string>* dropping = nullptr; // the drop under way
static std::vector<std::string>* dropped = nullptr;  // whole, not yet taken

void drop_begin()
{
    if (!dropping) dropping = new std::vector<std::string>;
    dropping->clear();
}

void drop_file(const char* name)
{
    if (!dropping) drop_begin(); // a host that does not say when a drop begins
    dropping->push_back(name);
}

void drop_complete()
{
    if (!dropping || dropping->empty()) return;
    if (!dropped) dropped = new std::vector<std::string>;
    // A second drop before the program took the first: both open together.
    dropped->insert(dropped->end(), dropping->begin(), dropping->end());
    dropping->clear();
    input_came();
}

void drop_reset()
{
    if (dropping) dropping->clear();
    if (dropped) dropped->clear();
}

} // namespace core

bool platform_take_drop(std::vector<std::string>* files)
{
    core::idle_poll();
    if (!core::dropped || core::dropped->empty()) return false;
    files->swap(*core::dropped);
    core::dropped->clear();
    return true;
}

int kbhit()
{
    core::idle_poll();
    if (core::key_waiting()) return 1;
    core::quiet_poll("kbhit");
    return 0;
}

int getch()
{
    using namespace core;
    if (pushed_back >= 0) {
        int c = pushed_back;
        pushed_back = -1;
        return c;
    }
    if (pending_scan >= 0) {
        int s = pending_scan;
        pending_scan = -1;
        keys_read++;
        return s;
    }
    idle_poll();
    while (count == 0) wait_ticks(0, "getch"); // only a key ends it
    int code = queue[head];
    head = (head + 1) % QUEUE;
    count--;
    last_from_wheel = code & FROM_WHEEL;
    code &= ~FROM_WHEEL;
    if (code & 0x100) {
        pending_scan = code & 0xFF;
        return 0;
    }
    keys_read++;
    return code & 0xFF;
}

bool platform_key_from_wheel()
{
    return core::last_from_wheel;
}

int ungetch(int ch)
{
    if (core::pushed_back >= 0) return -1;
    core::pushed_back = ch & 0xFF;
    return ch & 0xFF;
}

int bios_keyboard_flags()
{
    core::idle_poll();
    return core::display_kbflags();
}
