// Start-up of the platform: which display, which clock, which script; the
// pump every poll goes through; the controls tests use in process.
#include "platform/platform.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/dos.h"
#include "platform/guard.h"
#include "platform/internal/core.h"
#include "platform/graphics.h"

namespace core {

bool headless = true;
bool scripted = false;

bool fake_memory = false, fake_disk = false;
unsigned long fake_memory_bytes = 0;
unsigned long long fake_disk_bytes = 0;

void pace_start();

void fail(const char* message)
{
    fprintf(stderr, "korvelin: %s\n", message);
    exit(1);
}

void pump()
{
    static bool busy = false;
    guard_poll(); // a signal ends the program here, through its exit handlers
    if (busy) return;
    struct Guard {
        Guard() { busy = true; }
        ~Guard() { busy = false; } // the script's end may leave by an exception
    } guard;
    if (display_is_open()) display_pump();
    if (virtual_clock) script_step();
}

static bool parse_bytes(const char* s, unsigned long long* out)
{
    if (!s || !*s) return false;
    char* end = nullptr;
    unsigned long long v = strtoull(s, &end, 10);
    if (*end || s[0] == '-') return false;
    *out = v;
    return true;
}

} // namespace core

void platform_init()
{
    using namespace core;
    const char* video = getenv("KORVELIN_VIDEO");
    if (!video || !*video || strcmp(video, "sdl") == 0)
        headless = false;
    else if (strcmp(video, "headless") == 0)
        headless = true;
    else
        fail("KORVELIN_VIDEO must be 'sdl' or 'headless'");

    if (headless) {
        unsigned long long v;
        if (parse_bytes(getenv("KORVELIN_FREE_MEMORY"), &v)) {
            fake_memory = true;
            fake_memory_bytes = (unsigned long)v;
        }
        if (parse_bytes(getenv("KORVELIN_FREE_DISK"), &v)) {
            fake_disk = true;
            fake_disk_bytes = v;
        }
    }

    const char* script = getenv("KORVELIN_SCRIPT");
    std::vector<Command> cmds;
    if (script && *script) {
        // A regular file of at most MAX_SCRIPT bytes: a FIFO would block, a
        // device never end, a directory reads as nothing.
        const long MAX_SCRIPT = 1 << 20;
        FILE* in = dos_open_regular(script);
        if (!in) {
            fprintf(stderr, "korvelin: cannot read the script %s: %s\n", script,
                    errno == EINVAL ? "not a regular file" : strerror(errno));
            guard_end();
            _exit(2);
        }
        std::string text;
        char buf[65536];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, in)) > 0 && (long)text.size() <= MAX_SCRIPT)
            text.append(buf, n);
        const bool bad = ferror(in) != 0;
        fclose(in);
        if (bad || (long)text.size() > MAX_SCRIPT) {
            fprintf(stderr, "korvelin: the script %s %s\n", script,
                    bad ? "cannot be read" : "is larger than 1 MB");
            guard_end();
            _exit(2);
        }
        std::string error;
        if (!script_parse(text, &cmds, &error)) {
            fprintf(stderr, "korvelin: %s: %s\n", script, error.c_str());
            guard_end();
            _exit(2);
        }
        scripted = true;
        virtual_clock = true;
        virtual_us = VIRTUAL_START_US;
    }

    // The handlers the program put in place for its start go while the
    // window opens (see below).
    guard_hold_signals();
    if (!headless && !display_open()) {
        std::string why = std::string("no display to open a window on: ") + display_error() +
                          " (set KORVELIN_VIDEO=headless to run without one)";
        fail(why.c_str());
    }
    // After the window: SDL's own handlers (which wake its event wait with a
    // quit) are kept and called from ours.
    guard_signals();

    if (scripted) {
        script_on_end = nullptr;
        script_start(std::move(cmds));
        pace_start();
    }
}

void platform_window(int scale, bool fullscreen)
{
    core::display_options(scale, fullscreen);
}

static std::string g_title = "KORVELIN";

void platform_title(const char* text)
{
    g_title = std::string("KORVELIN") + (text && *text ? std::string(" - ") + text : "");
    if (core::display_is_open()) core::display_title(g_title.c_str());
}

void platform_chosen(const std::string& entry, const std::string& name, int phase)
{
    if (core::display_is_open()) core::display_chosen(entry.c_str(), name.c_str(), phase);
}

bool platform_take_link(std::string* entry, std::string* name, int* phase)
{
    core::idle_poll();
    return core::display_is_open() && core::display_take_link(entry, name, phase);
}

static std::string g_clipboard;

void platform_clipboard(const std::string& utf8)
{
    g_clipboard = utf8;
    if (core::display_is_open()) core::display_clipboard(utf8.c_str());
}

const std::string& platform_test_clipboard()
{
    return g_clipboard;
}

void platform_text_field(bool active)
{
    if (core::display_is_open()) core::display_text_field(active);
}

const std::string& platform_title_now()
{
    return g_title;
}

void platform_pump()
{
    core::pump();
}
bool platform_headless()
{
    return core::headless;
}
bool platform_scripted()
{
    return core::scripted;
}

void platform_test_reset()
{
    using namespace core;
    headless = true;
    scripted = false;
    virtual_clock = true;
    virtual_us = VIRTUAL_START_US;
    script_stop();
    script_on_end = nullptr;
    key_clear();
    drop_reset();
    kbflags = 0;
    mouse_reset_all();
    sound_reset();
    fake_memory = fake_disk = false;
    input_came();
    closegraph();
}

void platform_test_script(const std::string& text, void (*on_end)(), void (*on_error)(const char*))
{
    std::vector<core::Command> cmds;
    std::string error;
    if (!core::script_parse(text, &cmds, &error)) {
        if (on_error) on_error(error.c_str());
        return;
    }
    core::input_came();
    core::virtual_clock = true;
    core::script_on_end = on_end;
    core::script_start(std::move(cmds));
}

void platform_test_key(int code)
{
    core::key_push(code);
}
void platform_test_flags(int kbflags)
{
    core::input_came();
    core::kbflags = kbflags;
}

void platform_test_mouse(int x, int y, int buttons)
{
    core::mouse_input(x, y, buttons);
}

void platform_test_advance_ms(uint32_t ms)
{
    core::input_came();
    core::advance((uint64_t)ms * 1000);
}

void platform_test_set_ticks(int32_t ticks)
{
    core::input_came();
    uint32_t t = (uint32_t)ticks % core::TICKS_PER_DAY;
    core::virtual_us = core::us_of_tick(t);
}

void platform_test_free(unsigned long memory, unsigned long long disk)
{
    core::fake_memory = core::fake_disk = true;
    core::fake_memory_bytes = memory;
    core::fake_disk_bytes = disk;
}
