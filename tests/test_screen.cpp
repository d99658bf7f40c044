// The screen mode object: every mode it offers, what each leaves behind,
// and the whole-screen fill under an armed and an unarmed mouse.
#include <gtest/gtest.h>

#include "platform/internal/core.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/raster.h"
#include "widgets/gui.h"

namespace {

class ScreenModes : public ::testing::Test {
protected:
    void SetUp() override { platform_test_reset(); }
    Screen screen;
};

TEST_F(ScreenModes, EachModeSizesClearsAndLeavesTheMouseReset)
{
    struct Case {
        const char* name;
        int (Screen::*op)();
        int maxx, maxy, colors;
    };
    const Case cases[] = {
        {"VGA_480_16", &Screen::VGA_480_16, 639, 479, 16},
        {"VGA_350_16", &Screen::VGA_350_16, 639, 349, 16},
        {"VGA_200_16", &Screen::VGA_200_16, 639, 199, 16},
        {"VGA_200_256", &Screen::VGA_200_256, 319, 199, 256},
        {"VGA_480_16 again", &Screen::VGA_480_16, 639, 479, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What the previous mode left: a drawn screen and an armed mouse.
        if (raster_graphics_on()) {
            setfillstyle(SOLID_FILL, 5);
            bar(0, 0, getmaxx(), getmaxy());
        }
        the_mouse.arm();
        EXPECT_EQ((screen.*c.op)(), 1);
        EXPECT_EQ(getmaxx(), c.maxx);
        EXPECT_EQ(getmaxy(), c.maxy);
        EXPECT_EQ(raster_colors(), c.colors);
        EXPECT_EQ(graphics_initialized, 1);
        const uint8_t* px = raster_pixels();
        int n = raster_width() * raster_height();
        ASSERT_EQ(n, (c.maxx + 1) * (c.maxy + 1));
        int nonzero = 0;
        for (int i = 0; i < n; i++) nonzero += px[i] != 0;
        EXPECT_EQ(nonzero, 0) << "the screen is cleared";
        EXPECT_EQ(the_mouse.disabled, 1);
        EXPECT_EQ(the_mouse.shown, 0);
        EXPECT_EQ(the_mouse.handler_installed, 0);
        EXPECT_FALSE(core::mouse_cursor_visible());
    }
    // The flags are never set back.
    EXPECT_EQ(color_16, 1);
    EXPECT_EQ(color_256, 1);
}

TEST_F(ScreenModes, FillPaintsEveryPixelAndKeepsTheCursorAsItWas)
{
    screen.VGA_480_16();
    for (int armed = 0; armed < 2; armed++) {
        SCOPED_TRACE(armed ? "armed" : "unarmed");
        if (armed) the_mouse.arm();
        screen.fill(3);
        int n = raster_width() * raster_height(), threes = 0;
        for (int i = 0; i < n; i++) threes += raster_pixels()[i] == 3;
        EXPECT_EQ(threes, n);
        EXPECT_EQ(core::mouse_cursor_visible(), armed == 1);
    }
    // Only the low four bits of the colour count in 16 colours.
    screen.fill(0x1C);
    EXPECT_EQ(getpixel(0, 0), 12u);
    EXPECT_EQ(getpixel(639, 479), 12u);
}

} // namespace
