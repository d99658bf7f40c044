// The mouse driver: position, buttons, the cursor's visibility and shape on
// a 640 x 480 grid, and the event routine. Input arrives from the window,
// the script or the tests through mouse_input.
#include <algorithm>
#include <cstring>
#include <deque>

#include "platform/internal/core.h"
#include "platform/mousedrv.h"

namespace core {

uint32_t mouse_cursor_generation = 0;

namespace {

// The driver's own arrow, shown until a program sets a shape.
const uint16_t DEFAULT_MASKS[32] = {
    0x9FFF, 0x8FFF, 0x87FF, 0x83FF, 0x81FF, 0x80FF, 0x807F, 0x803F, 0x801F, 0x803F, 0x80FF,
    0x887F, 0x987F, 0xFC3F, 0xFC3F, 0xFE7F, 0x0000, 0x2000, 0x3000, 0x3800, 0x3C00, 0x3E00,
    0x3F00, 0x3F80, 0x3FC0, 0x3E00, 0x3600, 0x2300, 0x0300, 0x0180, 0x0180, 0x0000,
};

struct Driver {
    int x, y, buttons;
    int hide_level; // 0 shown, below 0 hidden
    int minx, maxx, miny, maxy;
    uint16_t masks[32];
    int hot_col, hot_row;
    bool cond_on;
    int cx1, cy1, cx2, cy2;
    int event_mask;
    void (*routine)();
    bool enabled;
    // What the last status call reported, to tell a busy loop from news.
    int seen_x, seen_y, seen_buttons;
};
Driver d;

int clamp(int v, int lo, int hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

void touch()
{
    mouse_cursor_generation++;
}

void reset()
{
    int buttons = d.buttons;
    std::memset(&d, 0, sizeof d);
    d.buttons = buttons;
    d.x = 320;
    d.y = 240;
    d.hide_level = -1;
    d.maxx = 639;
    d.maxy = 479;
    std::memcpy(d.masks, DEFAULT_MASKS, sizeof d.masks);
    d.hot_col = 2;
    d.hot_row = 1;
    d.enabled = true;
    d.seen_x = d.seen_y = d.seen_buttons = -1;
    touch();
}

} // namespace

void mouse_reset_all()
{
    pointer_clear();
    d.buttons = 0;
    reset();
}

void mouse_input(int x, int y, int buttons)
{
    input_came();
    x = clamp(x, d.minx, d.maxx);
    y = clamp(y, d.miny, d.maxy);
    int events = 0;
    if (x != d.x || y != d.y) events |= 1;
    int pressed = buttons & ~d.buttons, released = d.buttons & ~buttons;
    if (pressed & 1) events |= 2;
    if (released & 1) events |= 4;
    if (pressed & 2) events |= 8;
    if (released & 2) events |= 16;
    d.x = x;
    d.y = y;
    d.buttons = buttons;
    if ((events & d.event_mask) && d.routine && d.enabled && !in_event_routine) {
        in_event_routine = true;
        d.routine();
        in_event_routine = false;
    }
}

namespace {

struct PointerEvent {
    int x, y, buttons;
};
std::deque<PointerEvent> pointer_queue;
double buttons_changed_at = -1e300; // when the last change was taken in

} // namespace

void pointer_event(int x, int y, int buttons, double now_ms)
{
    pointer_queue.push_back({x, y, buttons});
    pointer_take(now_ms);
}

void pointer_take(double now_ms)
{
    while (!pointer_queue.empty()) {
        const PointerEvent e = pointer_queue.front();
        bool change = e.buttons != d.buttons;
        if (change && now_ms - buttons_changed_at < POINTER_HOLD_MS) return;
        pointer_queue.pop_front();
        if (change) buttons_changed_at = now_ms;
        mouse_input(e.x, e.y, e.buttons);
    }
}

double pointer_held_ms(double now_ms)
{
    if (pointer_queue.empty()) return -1;
    return std::max(0.0, buttons_changed_at + POINTER_HOLD_MS - now_ms);
}

void pointer_clear()
{
    pointer_queue.clear();
    buttons_changed_at = -1e300;
}

void mouse_position(int* x, int* y, int* buttons)
{
    *x = d.x;
    *y = d.y;
    *buttons = d.buttons;
}

bool mouse_cursor_visible()
{
    if (d.hide_level < 0 || !d.enabled) return false;
    if (d.cond_on) {
        // Hidden while any part of the 16 x 16 image is inside the area.
        int left = d.x - d.hot_col, top = d.y - d.hot_row;
        if (left <= d.cx2 && left + 15 >= d.cx1 && top <= d.cy2 && top + 15 >= d.cy1) return false;
    }
    return true;
}

const uint16_t* mouse_cursor_masks()
{
    return d.masks;
}

void mouse_cursor_hotspot(int* col, int* row)
{
    *col = d.hot_col;
    *row = d.hot_row;
}

} // namespace core

void mouse_driver(MouseRegs& r)
{
    using namespace core;
    switch (r.ax & 0xFFFF) {
    case 0x00:
        reset();
        r.ax = -1;
        r.bx = 2;
        break;
    case 0x01:
        if (d.hide_level < 0) d.hide_level++;
        d.cond_on = false;
        touch();
        break;
    case 0x02:
        d.hide_level--;
        touch();
        break;
    case 0x03: {
        // A poll: news is a moved pointer or changed buttons.
        idle_poll();
        bool news = d.x != d.seen_x || d.y != d.seen_y || d.buttons != d.seen_buttons;
        if (!news) quiet_poll("mouse status");
        d.seen_x = d.x;
        d.seen_y = d.y;
        d.seen_buttons = d.buttons;
        r.bx = d.buttons;
        r.cx = d.x;
        r.dx = d.y;
        break;
    }
    case 0x04:
        d.x = clamp(r.cx, d.minx, d.maxx);
        d.y = clamp(r.dx, d.miny, d.maxy);
        display_warp(d.x, d.y);
        touch();
        break;
    case 0x07:
    case 0x08: {
        int lo = r.cx < r.dx ? r.cx : r.dx, hi = r.cx < r.dx ? r.dx : r.cx;
        if ((r.ax & 0xFFFF) == 0x07) {
            d.minx = clamp(lo, 0, 639);
            d.maxx = clamp(hi, 0, 639);
            d.x = clamp(d.x, d.minx, d.maxx);
        } else {
            d.miny = clamp(lo, 0, 479);
            d.maxy = clamp(hi, 0, 479);
            d.y = clamp(d.y, d.miny, d.maxy);
        }
        touch();
        break;
    }
    case 0x09:
        if (r.masks) std::memcpy(d.masks, r.masks, sizeof d.masks);
        d.hot_col = r.bx;
        d.hot_row = r.cx;
        touch();
        break;
    case 0x10:
        d.cond_on = true;
        d.cx1 = r.cx < r.si ? r.cx : r.si;
        d.cx2 = r.cx < r.si ? r.si : r.cx;
        d.cy1 = r.dx < r.di ? r.dx : r.di;
        d.cy2 = r.dx < r.di ? r.di : r.dx;
        touch();
        break;
    case 0x14: {
        int mask = r.cx;
        void (*routine)() = r.routine;
        r.cx = d.event_mask;
        r.routine = d.routine;
        d.event_mask = mask;
        d.routine = routine;
        break;
    }
    case 0x1F:
        d.enabled = false;
        touch();
        break;
    case 0x20:
        d.enabled = true;
        touch();
        break;
    default: break; // functions the program does not use leave the registers alone
    }
}
