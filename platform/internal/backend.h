// What a backend provides: the few things that differ between the host the
// program runs on. The build links exactly one backend (platform/native/:
// an SDL2 window on a POSIX system; platform/web/: a browser page), and the
// rest of platform/ is shared and asks only for what is declared here. A
// new backend is a directory of files that define every function below.
//
// Shared with every backend, in the core (core.h): the clock and the waits
// built on backend_wait, the key queue, the mouse driver, the script, the
// frame's changed rows and the cursor over them (FrameRows), the speaker's
// record, the printer's scripted status, the tool lookup and timeouts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace core {

// --- Presenting frames and taking input ---------------------------------------
// The window (or page) shows the raster and turns its events into keys and
// mouse driver input (key_push, mouse_input, input_came).
bool display_open();                              // false when no window can be opened
const char* display_error();                      // why it could not, in the host's words
void display_options(int scale, bool fullscreen); // before display_open; scale 0: largest
bool display_is_open();
void display_title(const char* title); // the window's (the page's) title
// The compound and phase chosen now: an entry id, or (entry empty) a list
// name and phase number; the page names them in its address.
void display_chosen(const char* entry, const char* name, int phase);
// An address the page was sent to (a link, Back or Forward, a reload):
// the choice it names, taken once; false when none is waiting.
bool display_take_link(std::string* entry, std::string* name, int* phase);
// The clipboard's text from now on (UTF-8): the window's or the page's.
void display_clipboard(const char* utf8);
// A text field takes typed keys from now on, or no longer: a page on a
// touch screen brings up the device's keyboard for it.
void display_text_field(bool active);
// Takes in the events that came and shows a new frame when one is due
// (ShownFrame::due), at most at the host's frame rate.
void display_pump();
void display_warp(int x, int y); // the driver moved the pointer
int display_kbflags();           // the keyboard flags as they are now

// --- The wait -----------------------------------------------------------------
// Shows what changed, then blocks until an event came from the window, or
// `timeout_us` passed (-1: no deadline), or a signal arrived (guard.h), and
// takes in what came. It may return early. With no window open it still
// blocks (headless in real time) and still ends at a signal.
void backend_wait(int64_t timeout_us);

// --- Sound --------------------------------------------------------------------
// The speaker plays `hz` from now on (0: silent). The core keeps the record.
void sound_tone(unsigned hz);
void sound_close(); // at exit
// Microseconds until an idle audio device is due to close (-1: none to
// close); sound_check closes it when due. The waits wake for it.
int64_t sound_idle_us();
void sound_check();

// --- The printer ----------------------------------------------------------------
// The first port's device as the host has it; the core answers from the
// scripted status instead when a test sets one, and gives the other ports
// "off". The job functions are those of printer.h.
int port_status();
const char* port_missing(); // as printer_missing
bool port_spooled();        // as printer_spooled
int port_write(const char* bytes, size_t n);
int port_flush();
int port_close();
void port_reset(); // forgets what was learnt of the device (tests)

// --- Running a program ----------------------------------------------------------
// Runs `path` (searched on PATH when it has no '/') with `argv`, without a
// shell, in a process that does not outlive the program, and waits at most
// `timeout_ms` for it. Its standard output goes into `output` (with its
// standard error when `errors`), or with output nullptr both go to the null
// device (its standard error to the program's when `errors`). Returns its exit status, 128 + the signal that ended it (SIGKILL
// at the timeout, after a line on standard error naming it), or -1 when it
// could not be started.
int program_run(const std::string& path, const char* const argv[], std::string* output, bool errors,
                int timeout_ms);

// --- Memory ---------------------------------------------------------------------
// Bytes the program could still allocate (farcoreleft).
unsigned long memory_free();

} // namespace core
