// The platform as a whole: which display, which clock, and the scripted
// sessions that tests and demos drive the program with.
//
// Environment:
//   KORVELIN_VIDEO   sdl (default) or headless
//   KORVELIN_SCRIPT  a script file: virtual clock, scripted keys and mouse
//   KORVELIN_FREE_MEMORY, KORVELIN_FREE_DISK  (headless) bytes to report
//     from farcoreleft and getdfree instead of the real figures
#pragma once

#include <cstdint>
#include <string>

// Called once at the top of main, before anything else touches the platform.
// Reads the environment; on a bad script line or no display it prints one
// line to standard error and ends the process (status 2 or 1).
void platform_init();

// Takes in what happened since the last call: window events, the script's
// next commands, the passing of time. Every poll (kbhit, mouse status,
// bios_ticks) calls it; code that waits need not.
void platform_pump();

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
void platform_test_key(int code);             // a character, or 0x100 | scan code for an extended key
void platform_test_flags(int kbflags);        // the BIOS keyboard flags
void platform_test_mouse(int x, int y, int buttons);  // buttons: bit 0 left, bit 1 right
void platform_test_advance_ms(uint32_t ms);   // virtual time passes
void platform_test_set_ticks(int32_t ticks);  // sets the tick count (e.g. just before midnight)
void platform_test_free(unsigned long memory, unsigned long long disk);
// The sound the speaker makes now (0 when silent), and everything played so far.
unsigned platform_test_sound_hz();
