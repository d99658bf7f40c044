#include "widgets/gprint.h"

#include <cstdarg>
#include <cstdio>

#include "platform/graphics.h"

// One formatted line; vsnprintf cuts what does not fit in the 139 characters.
#define FORMAT_LINE(buf, format)                                                                   \
    char buf[140];                                                                                 \
    do {                                                                                           \
        va_list ap;                                                                                \
        va_start(ap, format);                                                                      \
        vsnprintf(buf, sizeof buf, format, ap);                                                    \
        va_end(ap);                                                                                \
    } while (0)

// No wait for the vertical retrace before printing: our display shows whole
// frames, so there is no tearing to avoid.

void gprintxy(int x, int y, const char* format, ...)
{
    FORMAT_LINE(buf, format);
    outtextxy(x, y, buf);
}

void gprintc(int* px, int* py, const char* format, ...)
{
    FORMAT_LINE(buf, format);
    outtextxy(*px, *py, buf);
}

void gprintf(int* px, int* py, const char* format, ...)
{
    FORMAT_LINE(buf, format);
    textsettingstype ts;
    gettextsettings(&ts);
    outtextxy(*px, *py, buf);
    if (ts.direction == HORIZ_DIR)
        *py += textheight(buf) + 2;
    else if (ts.direction == VERT_DIR)
        *px += textheight(buf) + 2;
}
