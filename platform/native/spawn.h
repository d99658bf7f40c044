// Starting and waiting for a child on POSIX, for the native backend's
// programs and its print spooler. Only platform/native/ includes this.
#pragma once

#include <sys/types.h>

#include <string>

namespace native {

// `name` as a file to run: itself when it has a '/', else the first
// executable of that name on PATH; empty when there is none.
std::string find_program(const std::string& name);

// Starts `path` with `argv` and the environment, without a shell. Its
// standard input, output and error are `in`, `out` and `err` (-1: the null
// device); no other descriptor of the program reaches it. It leads a
// process group of its own (a signal to the program is passed on to the
// group) and is killed when the program dies. Returns its pid, or -1 with
// errno when it could not be started.
pid_t spawn(const std::string& path, const char* const argv[], int in, int out, int err);

// Waits for child `pid` to end, reading `from` (when >= 0) into `output`
// as it comes, for at most `timeout_ms`; then the child's group is killed
// and a line on standard error names `name`. A signal to the program ends
// the child (guard.h) and the wait, the child given two seconds before it
// is killed. Returns its exit status, or 128 + the signal that ended it.
int wait_child(pid_t pid, const char* name, int from, std::string* output, int timeout_ms);

} // namespace native
