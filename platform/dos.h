// Stand-ins for the DOS C library services the program uses: the keyboard,
// delays and the speaker, memory and disk queries, temporary names and
// running another program.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <string>

// Keyboard. getch returns a character, or 0 followed (on the next call) by
// the scan code of an extended key. kbhit is a poll: when nothing is waiting
// it sleeps briefly (window) or lets a small step of virtual time pass (script).
int kbhit();
int getch();
// Pushes one character back: the next getch returns it (before the rest of
// an extended key being read). Returns `ch`, or -1 when one is already back.
int ungetch(int ch);

// Waits `ms` milliseconds (virtual milliseconds in a scripted session).
void delay(unsigned ms);

// The PC speaker: a square wave of `hz` until nosound (silent when headless).
void sound(unsigned hz);
void nosound();

// Free memory the program may still allocate, in bytes (the system's
// available memory).
unsigned long farcoreleft();

// Heap consistency of the blocks allocated with the language's operator new:
// every block carries guards; a block written past its end, or deleted with
// broken guards, makes the heap corrupt.
enum { _HEAPEMPTY = 1, _HEAPOK = 2, _HEAPCORRUPT = -1 };
int farheapcheck();

// Free space of the file system holding the current directory. Reported
// with one byte a sector and one sector a cluster, so that
// df_avail * df_bsec * df_sclus is the free space in bytes exactly; figures
// above 2^31 - 1 bytes are reported as 2^31 - 1.
struct dfree {
    unsigned df_avail, df_total, df_bsec, df_sclus;
};
int getdisk();                                 // current drive number, 0 = A (always 2, C)
void getdfree(unsigned char drive, dfree* df); // drive 0 = current, else drive + 1

// The command interpreter: $COMSPEC, else /bin/sh.
const char* comspec();

// Runs a program without a shell: argv[0] is searched where the program's
// tools are installed first (platform/paths.h), then on PATH. Its standard
// input and output are the null device; its standard error is the
// program's, so that the cause of a failure is named there. It does not
// outlive the program: a signal that ends the program ends it too,
// and it is killed after RUN_PROGRAM_TIMEOUT_S seconds (KORVELIN_TOOL_TIMEOUT
// when set), with a line on standard error. Returns its exit status (128 +
// the signal when a signal ended it, 128 + SIGKILL at the timeout), or -1
// when it could not be started.
const int RUN_PROGRAM_TIMEOUT_S = 60;
int run_program(const char* const argv[]);

// The same, with the program's standard output collected into `output`
// instead, and its standard error too unless `errors` is false (then it goes
// to the null device). It may take `timeout_s` seconds, or with 0
// RUN_OUTPUT_TIMEOUT_S: time for the importer to take thousands of files.
const int RUN_OUTPUT_TIMEOUT_S = 600;
int run_program_output(const char* const argv[], std::string* output, bool errors = true,
                       int timeout_s = 0);

// Directory of the running program (with a trailing '/').
const char* program_dir();

// Fills the six trailing X of `templ` so that no file of that name exists in
// the current directory; returns `templ`, or nullptr when none can be made.
char* dos_mktemp(char* templ);

// The current directory, with a trailing '/', for building full paths.
const char* dos_current_dir();

int dos_file_exists(const char* name);
// Opens `name` for reading ("rb") when it is a regular file. Anything else
// (a FIFO would block, a device never end, a directory) gives nullptr with
// errno EINVAL or EISDIR, without waiting.
FILE* dos_open_regular(const char* name);
int dos_unlink(const char* name); // 0 on success, -1 on failure

// Closes every stream the program opened with fopen, fdopen or tmpfile (not
// the standard ones); returns how many. The link routes those calls through
// the platform, which keeps the list.
extern "C" int fcloseall(void);
