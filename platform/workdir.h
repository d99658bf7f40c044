// A working directory of one instance's own, for when no directory is
// shared on purpose: several windows at once each keep their cryst.out,
// magne.out and refer.out apart, and no lock turns the second away.
//
// It is made under $XDG_RUNTIME_DIR (when that is the user's and closed to
// others), else the temporary directory ($TMPDIR, else /tmp), as
// "korvelin-work-PID-XXXXXX", mode 0700, holding a locked file "lock" for
// as long as the instance lives. It goes at exit, at a signal and at the
// script's end (guard_at_end). A start removes those a dead instance of the
// same user left: named so, the user's own, closed to others, and with a
// lock nobody holds.
#pragma once

#include <string>

// Makes the directory and arranges its removal. false with the reason.
bool workdir_make(std::string* dir, std::string* error);
// Removes the abandoned directories; returns how many went.
int workdir_remove_abandoned();
// Where they are made.
std::string workdir_base();

// The same lock and sweep for other directories of one instance's own (the
// imports' temporary database). A file "lock" is put in `dir` already
// locked; returns its descriptor, to hold while the directory is in use, or
// -1 (errno set). `inherited`: programs run meanwhile hold it too.
int private_dir_lock(const std::string& dir, bool inherited);
// A new directory from the mkdtemp template `templ` (named there), with its
// lock as private_dir_lock puts it; the lock's descriptor, or -1 (errno set;
// `templ` unchanged when no directory could be made). One that a sweep
// removes before its lock is in place is made again.
int private_dir_make(std::string& templ, bool inherited);
// Whether `name` in the directory `base` was left by an instance that is
// gone: the user's, closed to others, and with a lock nobody holds; or
// without a lock and holding nothing but lock files in the making nobody
// holds (what a kill leaves as the directory is made or removed; removed
// here at once); or, made but never locked by an older program, untouched
// for `unlocked_age` seconds.
bool private_dir_abandoned(int base, const char* name, long unlocked_age);
