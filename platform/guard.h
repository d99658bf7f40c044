// The program's hold on its working directory, and its end on a signal.
#pragma once

#include <sys/types.h>

// SIGINT, SIGTERM and SIGHUP end the program through its exit handlers: the
// handler ends the tool being waited for and removes the temporaries being
// written, and the next poll (or the end of the wait for the tool) calls
// exit(128 + the signal). Installed by platform_init.
void guard_signals();
// Ends the program when a signal came (called by every poll).
void guard_poll();
// The tool being waited for, which a signal ends too, with the process
// group it leads (-1: none).
void guard_child(pid_t pid);
// Puts back the handlers there were before guard_signals, with the signals
// held until guard_signals installs them again: a window's library finds
// the defaults it expects, and a signal meanwhile is not lost.
void guard_hold_signals();

// A clean-up that runs however the program ends: exit, a signal, and the
// script's end, which leaves without the exit handlers.
void guard_at_end(void (*fn)());
// Runs the clean-ups of guard_at_end once (the script's end calls it).
void guard_end();
// Readable once a signal came: a wait with nothing else to watch polls it,
// so that it ends at the signal (-1 before guard_signals).
int guard_wake_fd();

// Takes the advisory lock on the current directory for as long as the
// program runs. false: another instance holds it.
bool guard_lock_dir();

// Removes the temporaries a killed run left in the current directory: the
// program's and catalog's. Only while holding the lock.
void guard_remove_stale();
