// The page's canvas as the window: the raster through the palette, with the
// mouse cursor drawn over the shown picture (never into the raster), the
// page's key and mouse events as DOS keys and mouse driver input, and the
// wait in the browser's event loop.
//
// The page (pre.js) queues its events; each poll takes them in order, but a
// change of the buttons or of the shift keys stands for a moment before
// what follows, so that a press and release that both came between two
// polls are both seen, and nothing after a key is taken until the key is
// read.
#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/bios.h"
#include "platform/internal/core.h"
#include "platform/paths.h"
#include "platform/raster.h"

// clang-format off
EM_JS(int, web_page_present, (), {
    return typeof document !== 'undefined' && !!Module.korvelinCanvas && Module.korvelinCanvas() ? 1 : 0;
});
EM_JS(void, web_page_start, (), { Module.korvelinStart(); });
EM_JS(void, web_set_title, (const char* t), {
    if (typeof document !== 'undefined') document.title = UTF8ToString(t);
});
EM_JS(int, web_take_event, (int* out), {
    var e = Module.korvelinEvents && Module.korvelinEvents.shift();
    if (!e) return 0;
    for (var i = 0; i < 4; i++) HEAP32[(out >> 2) + i] = e[i] | 0;
    return 1;
});
EM_JS(int, web_events_queued, (), { return Module.korvelinEvents ? Module.korvelinEvents.length : 0; });
// Gives the browser its turn until the page queues an event or `ms` pass
// (ms < 0: no deadline). ASYNCIFY unwinds to the browser's event loop here
// (web_link.cmake names it as an import that sleeps). The program goes on
// in the timer's own task when the deadline passes (a blink costs one task,
// not two), and in a task of its own after an event, never inside the
// page's event handler. The functions are made once: a wait leaves no
// garbage but what the unwinding itself makes.
EM_JS(void, web_wait_event, (int ms), {
    var w = Module.korvelinWait;
    if (!w) {
        w = Module.korvelinWait = {ms: 0, timer: null, wakeUp: null};
        w.resume = function()
        {
            var f = w.wakeUp;
            if (!f) return;
            w.wakeUp = null;
            w.timer = null;
            Module.korvelinWake = null;
            runtimeKeepalivePop();
            callUserCallback(f);
        };
        w.event = function()
        {
            if (!w.wakeUp) return;
            if (w.timer !== null) clearTimeout(w.timer);
            w.timer = setTimeout(w.resume, 0);
            Module.korvelinWake = null;
        };
        w.sleep = function(wakeUp)
        {
            w.wakeUp = wakeUp;
            runtimeKeepalivePush();
            Module.korvelinWake = w.event;
            w.timer = w.ms >= 0 ? setTimeout(w.resume, w.ms) : null;
        };
    }
    w.ms = ms;
    Asyncify.handleSleep(w.sleep);
});
// Rows top .. top + rows - 1 of the 640-wide picture onto the canvas.
EM_JS(void, web_show, (const uint8_t* rgba, int w, int top, int rows), {
    Module.korvelinShow(HEAPU8.subarray(rgba + top * w * 4, rgba + (top + rows) * w * 4), w, top, rows);
});
EM_JS(void, web_chosen, (const char* entry, const char* name, int phase), {
    if (Module.korvelinChosen) Module.korvelinChosen(UTF8ToString(entry), UTF8ToString(name), phase);
});
// The address's choice the page holds: its entry and name into the
// buffers (at most n bytes each), its phase returned; -1 when none.
EM_JS(int, web_link, (char* entry, char* name, int n), {
    var l = Module.korvelinLink;
    if (!l) return -1;
    stringToUTF8(l.entry || "", entry, n);
    stringToUTF8(l.name || "", name, n);
    return l.phase | 0;
});
// The files of the page's oldest drop not yet taken: how many (0: none).
EM_JS(int, web_drop_take, (), {
    var d = Module.korvelinDrops && Module.korvelinDrops.shift();
    Module.korvelinDrop = d || [];
    return Module.korvelinDrop.length;
});
// Its file i's name into buf when it fits in n bytes; its length returned.
EM_JS(int, web_drop_name, (int i, char* buf, int n), {
    var s = Module.korvelinDrop[i], len = lengthBytesUTF8(s);
    if (len < n) stringToUTF8(s, buf, n);
    return len;
});
EM_JS(void, web_clipboard, (const char* text), {
    if (Module.korvelinCopy) Module.korvelinCopy(UTF8ToString(text));
});
EM_JS(void, web_text_field, (int active), {
    if (Module.korvelinTextField) Module.korvelinTextField(!!active);
});
// clang-format on

namespace core {

namespace {

const int W = 640, H = 480;

// Emscripten starts with a umask of 0777, which would leave every file the
// program writes unreadable: the usual one, before anything is written.
const int umask_set = (umask(022), 0);

bool page_open = false;
std::string bundled_db; // the page's own database's index, as the program started
double last_present = -1e9;

int flags = 0; // the shift keys as the page last told
int buttons = 0;
int pointer_x = 0, pointer_y = 0;

// The kinds of queued page events (pre.js sends the same numbers).
enum {
    EV_KEY = 1,
    EV_FLAGS = 2,
    EV_MOVE = 3,
    EV_BUTTONS = 4,
    EV_WHEEL = 5,
    EV_LINK = 6,
    EV_DROP = 7
};

// The choice an address asks for, until the main screen takes it; till
// then an Esc now and then leaves the dialogs open (a few at most).
bool link_waiting = false;
std::string link_entry, link_name;
int link_phase = 0;
double link_esc_at = 0;
int link_escs = 0;
const double LINK_ESC_MS = 300;

// The page's files (dropped on it, or chosen with its button) are in its
// memory by now: they come to the program as files dropped on a window.
void take_drop()
{
    const int n = web_drop_take();
    if (n <= 0) return;
    // The newer wish: an address's choice not yet opened would be looked
    // for in the imported files instead of the database it names.
    link_waiting = false;
    drop_begin();
    std::string name(256, '\0');
    for (int i = 0; i < n; i++) {
        int len = web_drop_name(i, &name[0], (int)name.size());
        if (len >= (int)name.size()) {
            name.assign((size_t)len + 1, '\0');
            web_drop_name(i, &name[0], (int)name.size());
        }
        drop_file(name.c_str());
    }
    drop_complete();
}

// What the canvas shows, as RGBA bytes: a repaint converts and hands over
// only the rows that changed (a blinking text cursor is a few rows, not the
// screen).
uint32_t frame[W * H];
FrameRows rows(FrameRows::RGBA_BYTES);

void paint()
{
    rows.begin(false);
    if (rows.y0() < rows.y1()) {
        rows.draw(frame + (size_t)rows.y0() * W, W, 1);
        web_show(reinterpret_cast<const uint8_t*>(frame), W, rows.y0(), rows.y1() - rows.y0());
    }
    rows.shown();
}

int clamp(int v, int hi)
{
    return v < 0 ? 0 : v > hi ? hi : v;
}

double key_given = 0;  // when the last key was handed over
uint64_t key_mark = 0; // keys_read then
bool key_unread = false;
// A shift key's change holds back what follows for a moment: the page gets
// Alt and its letter at once, but the program must first see Alt held with
// no key waiting, as under a person's fingers.
const double FLAGS_LEAD_MS = 20;
double flags_changed = -1e9;

// Takes in queued page events in order. A button change waits in the
// core's pointer queue until the last one has stood for a moment, and what
// follows it waits with it. What follows a key waits until the program has
// read it (or for a second), so that a shift key released after a letter is
// still down when the letter is read.
void take_events()
{
    int e[4];
    if (link_waiting && link_escs < 4 && emscripten_get_now() >= link_esc_at) {
        key_push(27);
        link_escs++;
        link_esc_at = emscripten_get_now() + LINK_ESC_MS;
    }
    for (;;) {
        double now = emscripten_get_now();
        pointer_take(now);
        if (pointer_held_ms(now) >= 0) return;
        if (now - flags_changed < FLAGS_LEAD_MS) return;
        if (key_unread && keys_read == key_mark && now - key_given < 1000) return;
        key_unread = false;
        if (!web_take_event(e)) return;
        if (scripted) continue; // a scripted demo takes no input from the person watching
        switch (e[0]) {
        case EV_KEY:
            key_push(e[1]);
            key_given = now;
            key_mark = keys_read;
            key_unread = true;
            break;
        case EV_FLAGS:
            input_came();
            flags = e[1];
            flags_changed = now;
            return;
        case EV_MOVE:
        case EV_BUTTONS:
            pointer_x = clamp(e[1], W - 1);
            pointer_y = clamp(e[2], H - 1);
            if (e[0] == EV_BUTTONS) buttons = e[3] & 7;
            pointer_event(pointer_x, pointer_y, buttons, now);
            break;
        case EV_LINK: {
            char entry[64], name[64];
            int phase = web_link(entry, name, (int)sizeof entry);
            if (phase < 0) break;
            link_waiting = true;
            link_entry = entry;
            link_name = name;
            link_phase = phase;
            link_esc_at = now + LINK_ESC_MS;
            link_escs = 0;
            input_came();
            break;
        }
        case EV_DROP: take_drop(); break;
        case EV_WHEEL:
            // Notches, down positive: each an Up or Down key marked as the
            // wheel's, at the pointer's place.
            pointer_x = clamp(e[1], W - 1);
            pointer_y = clamp(e[2], H - 1);
            pointer_event(pointer_x, pointer_y, buttons, now);
            for (int n = e[3]; n > 0; n--) key_push_wheel(0x150);
            for (int n = e[3]; n < 0; n++) key_push_wheel(0x148);
            break;
        default: break;
        }
    }
}

} // namespace

// The page sizes its canvas itself: no window options, and the canvas is
// always there to open.
void display_options(int, bool) {}

void display_chosen(const char* entry, const char* name, int phase)
{
    // A compound of files the person imported is no link: a reload or a
    // link opens the page's own database, which does not have it.
    if (paths_db_file("index.dbm") != bundled_db)
        web_chosen("", "", 0);
    else
        web_chosen(entry, name, phase);
}

bool display_take_link(std::string* entry, std::string* name, int* phase)
{
    if (!link_waiting) return false;
    link_waiting = false;
    *entry = link_entry;
    *name = link_name;
    *phase = link_phase;
    return true;
}

void display_clipboard(const char* utf8)
{
    web_clipboard(utf8);
}

void display_text_field(bool active)
{
    web_text_field(active ? 1 : 0);
}

void display_title(const char* title)
{
    web_set_title(title);
}

const char* display_error()
{
    return "the page has no canvas";
}

bool display_open()
{
    (void)umask_set;
    if (!web_page_present()) return false;
    page_open = true;
    bundled_db = paths_db_file("index.dbm");
    web_page_start();
    paint();
    return true;
}

bool display_is_open()
{
    return page_open;
}

void display_pump()
{
    if (!page_open) return;
    take_events();
    // A new picture at most about 60 times a second, and only when
    // something shown changed.
    double now = emscripten_get_now();
    if (now - last_present >= 16.667 && rows.frame.due()) {
        last_present = now;
        paint();
    }
}

// How long the queued events are held back (see take_events): -1 when none
// is queued, 0 when one is due now.
static double held_ms()
{
    double now = emscripten_get_now(), left = pointer_held_ms(now);
    if (left < 0 && web_events_queued()) {
        left = 0;
        if (now - flags_changed < FLAGS_LEAD_MS) left = flags_changed + FLAGS_LEAD_MS - now;
        if (key_unread && keys_read == key_mark && now - key_given < 1000)
            left = std::max(left, key_given + 1000 - now);
    }
    // A link's next Esc is due.
    if (link_waiting && link_escs < 4) {
        double esc = std::max(0.0, link_esc_at - now);
        left = left < 0 ? esc : std::min(left, esc);
    }
    return left;
}

// Shows what changed, then gives the browser its turn until the page has an
// event for the program, a held-back event falls due, or the timeout passes
// (timeout_us < 0: none). Idle, the program costs the page nothing. Without
// the page (under node) it sleeps in node's event loop, which a signal ends
// with the process.
void backend_wait(int64_t timeout_us)
{
    if (!page_open) {
        emscripten_sleep(timeout_us < 0 ? 1000 : (unsigned)((timeout_us + 999) / 1000));
        return;
    }
    if (rows.frame.due()) {
        last_present = emscripten_get_now();
        paint();
    }
    double ms = timeout_us < 0 ? -1 : (double)timeout_us / 1000;
    double held = held_ms();
    if (held >= 0 && (ms < 0 || held < ms)) ms = held;
    web_wait_event(ms < 0 ? -1 : (int)std::ceil(ms));
    take_events();
}

// The page cannot move the person's pointer: the driver's position holds
// until the pointer next moves.
void display_warp(int, int) {}

int display_kbflags()
{
    if (!page_open || scripted) return kbflags;
    return flags;
}

} // namespace core
