// printf-style text on the graphics screen, in the current colour and text
// settings. A line holds at most 139 characters; longer output is cut.
#pragma once

#if defined(__GNUC__)
#define KORV_PRINTF(f, a) __attribute__((format(printf, f, a)))
#else
#define KORV_PRINTF(f, a)
#endif

void gprintxy(int x, int y, const char* format, ...) KORV_PRINTF(3, 4);
// Prints at (*px, *py) and leaves them.
void gprintc(int* px, int* py, const char* format, ...) KORV_PRINTF(3, 4);
// Prints at (*px, *py), then steps to the next line: textheight + 2 down
// (horizontal text) or to the right (vertical text).
void gprintf(int* px, int* py, const char* format, ...) KORV_PRINTF(3, 4);
