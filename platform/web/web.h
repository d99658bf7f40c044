// What the shared platform code asks of the web backend where the page
// differs from a POSIX system. Only platform/ includes this.
#pragma once

// Runs a program the way run_program does, inside this process: only
// catalog is known. Its exit status, or -1 for any other program.
int web_run_program(const char* const argv[]);

// Bytes the program's heap can still grow by: the wasm memory's limit less
// what is in use (there is no /proc/meminfo).
unsigned long web_heap_free();
