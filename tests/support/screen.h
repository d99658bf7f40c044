// The headless screens the widget tests start from, and small helpers that
// read their pixels back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/graphics.h"
#include "platform/platform.h"
#include "tests/support/headless.h"
#include "widgets/gui.h"

// A fresh 640 x 480 screen for tests that drive the mouse: the cursor armed
// and parked at (600, 450), away from the widgets, and the whole screen in
// `desk` so that a widget's own pixels stand out.
inline void open_desk(int desk = GREEN)
{
    open_headless_screen();
    the_mouse.init();
    the_mouse.arm();
    platform_test_mouse(600, 450, 0);
    setfillstyle(SOLID_FILL, desk);
    bar(0, 0, getmaxx(), getmaxy());
}

// A fresh 640 x 480 screen in the program's cyan for the menus and dialogs,
// which read the mouse driver themselves: the pointer parked at (600, 400),
// no button down, the mouse object left alone.
inline void open_cyan_screen()
{
    open_headless_screen();
    setfillstyle(SOLID_FILL, CYAN);
    bar(0, 0, getmaxx(), getmaxy());
    platform_test_mouse(600, 400, 0);
}

// A fresh 640 x 480 screen for drawing tests, with the graphics driver
// registered first as the program does.
inline void open_screen()
{
    platform_test_reset();
    registerfarbgidriver(&EGAVGA_driver_far);
    int drv = VGA, mode = VGAHI;
    initgraph(&drv, &mode, "");
}

// How a platform_test_script run ends, as exceptions the test catches: the
// script ran out ("script ended"), or a line of it was wrong.
inline void script_end()
{
    throw std::runtime_error("script ended");
}
inline void script_error(const char* m)
{
    throw std::runtime_error(m);
}

inline int px(int x, int y)
{
    return (int)getpixel(x, y);
}

// Every pixel of the rectangle has colour c.
inline ::testing::AssertionResult all(int l, int t, int r, int b, int c)
{
    for (int y = t; y <= b; y++)
        for (int x = l; x <= r; x++)
            if (px(x, y) != c)
                return ::testing::AssertionFailure()
                       << "(" << x << "," << y << ") is " << px(x, y) << ", not " << c;
    return ::testing::AssertionSuccess();
}

// The pixels of a rectangle, row by row.
inline std::vector<uint8_t> snap(int l, int t, int r, int b)
{
    std::vector<uint8_t> v;
    for (int y = t; y <= b; y++)
        for (int x = l; x <= r; x++) v.push_back((uint8_t)getpixel(x, y));
    return v;
}

// A screen with a pattern the widgets must put back.
inline void paint_pattern()
{
    for (int y = 0; y <= getmaxy(); y++)
        for (int x = 0; x <= getmaxx(); x++) putpixel(x, y, (x / 3 + y / 5) % 16);
}
