// State shared by the platform's own modules (clock, input, mouse driver,
// script, frames, sound, DOS services, heap) and its backends; what a
// backend provides is in backend.h. Only platform/ and its tests include
// this.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/internal/backend.h"

namespace core {

// --- Clock ------------------------------------------------------------------
// Virtual time is kept in microseconds since midnight (it may run past a day;
// the tick count wraps). Real time is read from the system clock.
extern bool virtual_clock;
extern uint64_t virtual_us;

constexpr uint32_t TICKS_PER_DAY = 1573040;
// A fixed starting time for scripted sessions and tests: 12:00.
constexpr uint64_t VIRTUAL_START_US = 12ull * 3600 * 1000000;
// The small step of virtual time each poll lets pass.
constexpr uint64_t POLL_STEP_US = 1000;

uint32_t ticks_at(uint64_t us);      // tick count of a time since midnight
uint64_t us_of_tick(uint64_t ticks); // earliest time with that tick count
uint64_t tick_us();                  // length of one tick, rounded up
uint64_t now_us();                   // virtual or real time since midnight

// Lets `us` of virtual time pass, taking in the script's commands on the way.
// In the window a scripted session is paced to real time here.
void advance(uint64_t us);
// A poll: in real time takes in what happened, in virtual time lets a poll
// step pass. Polls never sleep: loops wait with wait_ticks.
void idle_poll();
// platform_wait: until input came since the previous wait returned, or
// `ticks` tick boundaries have passed (0: no deadline).
void wait_ticks(int ticks, const char* what); // `what` names it in quiet_poll
extern uint64_t input_generation;             // bumped by every input
// A poll found nothing in a session where nothing can ever come (virtual
// clock, no script, no window: a test in process that forgot an input):
// after ten virtual minutes of that, say so and end rather than hang.
void quiet_poll(const char* what);
void input_came();            // any input: resets that count, wakes a wait
void pace_start();            // a scripted session starts now
extern bool in_event_routine; // the mouse event routine is running

// --- Keyboard ---------------------------------------------------------------
// Queue entries are a character (0..255) or 0x100 | scan code.
void key_push(int code);
void key_push_wheel(int code); // Up or Down from the mouse wheel
void key_clear();
bool key_waiting();
// Number of keys read (a whole key: both bytes of an extended one) so far.
extern uint64_t keys_read;
extern int kbflags; // the flags as scripts and tests set them

// --- Files dropped on the window ---------------------------------------------
// As SDL delivers them: a drop begins, names its files, completes; a name
// without a beginning starts a drop. A completed drop wakes a wait.
void drop_begin();
void drop_file(const char* name);
void drop_complete();
void drop_reset(); // none under way or waiting (tests)

// --- Mouse ------------------------------------------------------------------
void mouse_reset_all();
// The pointer moved to (x, y) on the 640 x 480 grid / buttons changed.
void mouse_input(int x, int y, int buttons);
void mouse_position(int* x, int* y, int* buttons);
bool mouse_cursor_visible();
const uint16_t* mouse_cursor_masks(); // 32 words
void mouse_cursor_hotspot(int* col, int* row);
extern uint32_t mouse_cursor_generation; // bumped when the cursor shows, hides or changes shape
// A window's pointer events, taken in order: each change of the buttons
// stays for at least POINTER_HOLD_MS of the program's time before the next
// one (and the moves after it) is taken, so that a click whose press and
// release came between two polls is still a press where it happened, then a
// release. `now_ms` is the backend's own clock.
constexpr double POINTER_HOLD_MS = 40;
void pointer_event(int x, int y, int buttons, double now_ms);
void pointer_take(double now_ms);      // takes in what is due
double pointer_held_ms(double now_ms); // -1: nothing queued; else ms until the next is due
void pointer_clear();

// --- Script -----------------------------------------------------------------
struct Command {
    enum Kind { KEY, FLAG, MOVE, PRESS, RELEASE, SHOT, DROP, END } kind;
    int line = 0;
    uint32_t gap_ticks = 0;         // ticks after the previous command
    int code = 0;                   // KEY: key code; FLAG: mask
    bool on = false;                // FLAG: down or up
    bool hold_alt = false;          // KEY: Alt is held until the key is read
    int x = 0, y = 0;               // MOVE
    std::string file;               // SHOT
    std::vector<std::string> files; // DROP
};
// Parses the whole text; on a bad line returns false with the message.
bool script_parse(const std::string& text, std::vector<Command>* out, std::string* error);
void script_start(std::vector<Command> commands);
void script_stop();
bool script_active();
// Runs the commands that are due at the current virtual time.
void script_step();
extern void (*script_on_end)(); // nullptr: end the process

// --- Frames ---------------------------------------------------------------------
// What the last frame of either backend showed (present.cpp): a new frame is
// due once the raster changed, or the cursor moved, showed, hid or changed
// shape, or the whole window was marked dirty (resized, uncovered).
struct ShownFrame {
    bool dirty = true;
    uint32_t generation = 0, cursor_generation = 0;
    int cursor_x = -1, cursor_y = -1;
    bool cursor = false;
    void shown(); // the raster and the cursor as they are now
    bool due() const;
};
// The raster as a frame shows it (present.cpp): its pixels while a graphics
// mode is on and has a picture, and the colours they stand for, each entry
// the mode does not use black.
struct ShownPicture {
    bool graphics = false;
    const uint8_t* px = nullptr;
    int rw = 0, rh = 0;
    uint8_t rgb[256][3] = {};
};
ShownPicture shown_picture();

// The part of a frame to draw, shared by the backends: which grid rows
// changed since the last frame (the raster's rows, the cursor's old and new
// place), and the drawing of them with the cursor over the picture (never
// into the raster). A backend calls begin, draws the band into its own
// pixels with draw, hands them to the host, then calls shown.
class FrameRows {
public:
    // Pixel layout of the backend's 32-bit pixels: 0xAARRGGBB, or bytes
    // R, G, B, A in memory (0xAABBGGRR on a little-endian host).
    enum Order { ARGB, RGBA_BYTES };
    explicit FrameRows(Order order) : order_(order) {}
    // Takes the picture as it is now and picks the rows: all of them when
    // `whole` (the host lost its picture, or it is not drawn at a whole
    // scale) or the mode, size or colours changed, else those that changed.
    void begin(bool whole);
    int y0() const { return y0_; } // rows [y0, y1) to draw; none when y0 >= y1
    int y1() const { return y1_; }
    bool full() const { return full_; }
    // Rows [y0, y1) into `out` (grid row y0 first, rows of pixels `pitch`
    // apart, each grid pixel a `scale` x `scale` block), the cursor included.
    void draw(uint32_t* out, int pitch, int scale) const;
    // What was drawn is now shown.
    void shown();
    ShownFrame frame; // what the last shown frame showed

private:
    void cursor_rows(int* top, int* bottom) const;
    Order order_;
    ShownPicture pic_;
    uint32_t lut_[256] = {};
    int y0_ = 0, y1_ = 0;
    bool full_ = true;
    std::vector<uint8_t> shown_raster_;
    int shown_rw_ = 0, shown_rh_ = 0;
    bool shown_graphics_ = false;
    uint32_t shown_lut_[256] = {};
    int shown_cursor_top_ = 0, shown_cursor_bottom_ = 0; // grid rows [top, bottom)
};

// --- Sound ------------------------------------------------------------------
void sound_reset(); // silent, the record emptied (tests)

// --- Everything -------------------------------------------------------------
extern bool headless, scripted;
// Free memory and disk space to report instead of the real figures.
extern bool fake_memory, fake_disk;
extern unsigned long fake_memory_bytes;
extern unsigned long long fake_disk_bytes;
void pump();                                 // platform_pump without re-entry
[[noreturn]] void fail(const char* message); // one line on stderr, exit 1

} // namespace core
