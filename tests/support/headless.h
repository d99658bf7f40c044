// The headless screen the in-process tests, the benchmarks and the fuzz
// targets draw on: the platform reset (virtual clock, no input queued) and
// the graphics library opened in the program's 640 x 480 x 16 mode.
#pragma once

#include "platform/graphics.h"
#include "platform/platform.h"

inline void open_headless_screen()
{
    platform_test_reset();
    int gd = VGA, gm = VGAHI;
    initgraph(&gd, &gm, "");
}

// Benchmarks and fuzz targets run many times in one process: one screen.
inline void open_headless_screen_once()
{
    static bool done = false;
    if (done) return;
    done = true;
    open_headless_screen();
}
