// The platform as a whole: which display, which clock, and the scripted
// sessions that tests and demos drive the program with.
//
// Environment:
//   KORVELIN_VIDEO   sdl (default) or headless
//   KORVELIN_SCRIPT  a script file: virtual clock, scripted keys and mouse
//                    (the commands are described below)
//   KORVELIN_FREE_MEMORY, KORVELIN_FREE_DISK  (headless) bytes to report
//     from farcoreleft and getdfree instead of the real figures
//   KORVELIN_TOOL_TIMEOUT  seconds any program the program runs may take
//                    before it is ended and taken as failed (catalog, dbm,
//                    the spooler's queries); when unset each has its own
//                    (platform/dos.h)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Called once at the top of main, before anything else touches the platform.
// Reads the environment; on a bad script line or no display it prints one
// line to standard error and ends the process (status 2 or 1).
void platform_init();

// Window options, set before platform_init: a whole scale factor (0: the
// largest that fits the screen) and whether to start in full screen.
void platform_window(int scale, bool fullscreen);

// The window's title bar: "KORVELIN" and, when `text` is not empty, what
// happened last (a dump's name).
void platform_title(const char* text);
const std::string& platform_title_now(); // the whole title as it is now

// True when the key read last (by getch) came from the mouse wheel: Up for
// a notch away from the user, Down for one towards.
bool platform_key_from_wheel();

// Puts UTF-8 text on the host's clipboard, where the window or the page
// has one; platform_test_clipboard gives what was put there last.
void platform_clipboard(const std::string& utf8);
const std::string& platform_test_clipboard();

// The compound and phase the person chose: an entry id, or (entry empty)
// its list name and phase number. A page names them in its address.
void platform_chosen(const std::string& entry, const std::string& name, int phase);
// The choice an address asks for (a link opened, Back, Forward, a reload),
// once; false when none waits. Until the main screen takes it, the
// program gets Esc now and then, to leave the dialog it is in.
bool platform_take_link(std::string* entry, std::string* name, int* phase);

// A text field reads typed keys from now on (true), or no longer (false).
void platform_text_field(bool active);

// Files dropped on the window since the last call, all of them (several
// dropped at once, or drops the program had not taken yet, come together),
// into `files`; false when none came. A drop wakes platform_wait.
bool platform_take_drop(std::vector<std::string>* files);

// Takes in what happened since the last call: window events, the script's
// next commands, the passing of time. Every input poll (kbhit, mouse status,
// keyboard flags) calls it; code that waits need not. Reading the tick count
// is not a poll: it neither waits nor lets virtual time pass.
void platform_pump();

// --- Waiting -------------------------------------------------------------------
// The one way a polling loop idles. A loop that found nothing to do in a
// pass calls it; it returns when something may have changed for the loop:
//   - input came (a key, the pointer or a button, the keyboard flags) since
//     the previous platform_wait began: then at once, so that after every
//     input the loop, or the loop around an inner one that woke and left,
//     takes one whole look before anything blocks again;
//   - or `ticks` tick boundaries have passed (ticks > 0): the next blink,
//     repeat step or timeout the loop counts in ticks. ticks <= 0: no
//     deadline, only input ends the wait.
// Before it blocks, the window shows the raster as it is now. In real time
// it blocks in the window's event wait; on the virtual clock it lets time
// pass up to the deadline or the script's next input. It may return early
// (a spurious wake-up): loops look again and wait again.
// A backend without threads (a browser) implements it by yielding to its
// event loop until an event or the deadline.
void platform_wait(int ticks);

bool platform_headless();
bool platform_scripted();

// --- For tests in process (headless). ---------------------------------------
// Starts a headless platform with a virtual clock and no script; the raster
// is in text mode until initgraph.
void platform_test_reset();
// Runs the script text on the virtual clock, as KORVELIN_SCRIPT would. When
// it runs out, `on_end` is called instead of ending the process (it must not
// return: throw or longjmp). A bad line calls `on_error` with the message.
void platform_test_script(const std::string& text, void (*on_end)(), void (*on_error)(const char*));
// Direct control of the virtual inputs.
void platform_test_key(int code);      // a character, or 0x100 | scan code for an extended key
void platform_test_flags(int kbflags); // the BIOS keyboard flags
void platform_test_mouse(int x, int y, int buttons); // buttons: bit 0 left, bit 1 right
void platform_test_advance_ms(uint32_t ms);          // virtual time passes
void platform_test_set_ticks(int32_t ticks); // sets the tick count (e.g. just before midnight)
void platform_test_free(unsigned long memory, unsigned long long disk);
// run_program calls `runner` in this process instead of starting the program
// (so that a fuzz target counts the tool's coverage); null, the default:
// programs are started again. run_program_output is not affected.
void platform_test_programs(int (*runner)(const char* const argv[]));
// The sound the speaker makes now (0 when silent), and everything played so
// far since the reset: each sound's frequency, and 0 for each nosound.
unsigned platform_test_sound_hz();
std::vector<unsigned> platform_test_sounds();

// --- Scripts ------------------------------------------------------------------
// One command a line; blank lines and lines starting with '#' are skipped.
//   key K         one key: a printable character, or Enter, Esc, Tab,
//                 Backspace, Space, Up, Down, Left, Right, Home, End, PgUp,
//                 PgDn, Ins, Del, F1 .. F10, Ctrl+Left, Ctrl+Right, Alt+<letter>
//                 (Alt is held from when the key is queued until it is read)
//   type TEXT     each character of the rest of the line as a key
//   alt down | alt up | ctrl down | ctrl up   (a letter key while one is
//                 held comes as Alt+letter, or as its control code)
//   move X Y      the pointer, on the 640 x 480 grid
//   press | release   the left button
//   click X Y     move, press, and one tick later release
//   wait N        the next command comes N ticks later (instead of 1)
//   shot FILE     the raster as an indexed PNG, without the mouse cursor
//   drop FILE...  the files dropped on the window at once, as the window's
//                 drop events deliver them (names from the script's directory)
// The clock is virtual: it starts at 12:00 and moves only by waits, delays
// and input polls (each kbhit, mouse status or keyboard flags read lets 1 ms
// pass; reading the tick count lets none). Commands take effect one tick apart;
// a key is queued only once the previous one was read, or a second after it
// was queued. One second after the last command the session ends: status 2
// and "script ended" on standard error, without the exit handlers. A bad
// line ends the run before it starts: status 2, the line and what is wrong.
