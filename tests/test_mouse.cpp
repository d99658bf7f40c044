// The mouse object: showing and hiding, polling, movement, double clicks
// and cursor shapes, against the platform's mouse driver.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/internal/core.h"
#include "platform/mousedrv.h"
#include "platform/platform.h"
#include "widgets/gui.h"

namespace {

// Feeds invented pointer positions, buttons and tick counts to the mouse driver and compares what
// the_mouse reports with what the driver itself shows. Position and button results come from
// polling, so a new driver state stays unknown to the object until a call polls it; presses for
// double clicks are instead recorded by a handler that works only between arm() and unarm(). The
// object is a global shared by the tests, so SetUp has to bring both the platform and the object
// back to a known state.
class Mouse : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform_test_reset();
        screen.VGA_480_16(); // resets the mouse as every mode switch does
    }
    Screen screen;
};

bool cursor_on_screen()
{
    // Asks the driver's side, so the tests can tell a wrong shown flag from a wrong cursor.
    return core::mouse_cursor_visible();
}

TEST_F(Mouse, ModeSwitchLeavesItHiddenAndUnarmedUntilArm)
{
    EXPECT_EQ(the_mouse.init(), -1);
    EXPECT_EQ(the_mouse.m2, 2);
    EXPECT_EQ(the_mouse.disabled, 1);
    the_mouse.show(); // unarmed: nothing
    EXPECT_EQ(the_mouse.shown, 0);
    EXPECT_FALSE(cursor_on_screen());
    // arm() installs the handler and also shows the cursor; no further show() is needed.
    the_mouse.arm();
    EXPECT_EQ(the_mouse.shown, 1);
    EXPECT_TRUE(cursor_on_screen());
    EXPECT_EQ(the_mouse.handler_installed, 1);
    EXPECT_EQ(the_mouse.eventMask, 2);
    the_mouse.unarm();
    EXPECT_FALSE(cursor_on_screen());
    EXPECT_EQ(the_mouse.handler_installed, 0);
}

TEST_F(Mouse, ShowAndHideDoNotNest)
{
    the_mouse.arm();
    // The driver counts its calls; the object makes at most one of each.
    the_mouse.show();
    the_mouse.show();
    the_mouse.hide();
    EXPECT_FALSE(cursor_on_screen());
    // If this second hide reached the driver, its count would drop twice and the single show that
    // follows would leave the cursor hidden.
    the_mouse.hide();
    the_mouse.show();
    EXPECT_TRUE(cursor_on_screen());
    // conditional_off hides it inside the area until the next show call.
    platform_test_mouse(100, 100, 0);
    the_mouse.conditional_off(90, 90, 120, 120);
    EXPECT_FALSE(cursor_on_screen());
    platform_test_mouse(300, 300, 0);
    EXPECT_TRUE(cursor_on_screen());
    platform_test_mouse(100, 100, 0);
    // The pointer is inside the old area again. Hiding first makes the following show a real
    // change, and that show ends the area.
    the_mouse.hide();
    the_mouse.show();
    EXPECT_TRUE(cursor_on_screen());
}

TEST_F(Mouse, ButtonsAndPosition)
{
    struct Case {
        int buttons, lbp, rbp;
    };
    // The whole button value is compared, not one bit: 3 (both buttons) and 5 (left plus a third)
    // count as neither a left nor a right press.
    const Case cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 0, 0}, {5, 0, 0}};
    for (const Case& c : cases) {
        platform_test_mouse(123, 45, c.buttons);
        EXPECT_EQ(the_mouse.LBP(), c.lbp) << c.buttons;
        EXPECT_EQ(the_mouse.RBP(), c.rbp) << c.buttons;
        EXPECT_EQ(the_mouse.button, c.buttons);
    }
    // Nothing but LBP() and RBP() was called in the loop, so their polling is what filled in the
    // position.
    EXPECT_EQ(_MX, 123);
    EXPECT_EQ(_MY, 45);
    the_mouse.position(600, 400);
    EXPECT_EQ(the_mouse.mousex(), 600);
    EXPECT_EQ(the_mouse.mousey(), 400);
    the_mouse.set_hor_bounds(10, 200);
    the_mouse.set_ver_bounds(20, 100);
    // Both axes are clamped: 639 comes down to the right bound 200, and 0 goes up to the top bound
    // 20.
    platform_test_mouse(639, 0, 0);
    EXPECT_EQ(the_mouse.mx(), 200);
    EXPECT_EQ(the_mouse.my(), 20);
}

TEST_F(Mouse, XIsHalvedIn320ColumnModes)
{
    screen.VGA_200_256();
    platform_test_mouse(639, 199, 0);
    EXPECT_EQ(the_mouse.mousex(), 319);
    // An odd position rounds down: 101 / 2 gives 50.
    platform_test_mouse(101, 0, 0);
    the_mouse.get_status();
    EXPECT_EQ(_MX, 50);
    screen.VGA_480_16();
    platform_test_mouse(639, 0, 0);
    EXPECT_EQ(the_mouse.mousex(), 639);
}

TEST_F(Mouse, MovedComparesTheLastPollWithTheReference)
{
    platform_test_mouse(50, 60, 0);
    the_mouse.get_status();
    the_mouse.set();
    EXPECT_EQ(the_mouse.moved(), 0);
    platform_test_mouse(55, 52, 0);
    EXPECT_EQ(the_mouse.moved(), 0) << "no poll yet";
    the_mouse.get_status();
    EXPECT_EQ(the_mouse.moved(), 1);
    // Offsets are the new poll minus the reference: 55 - 50 = 5 and 52 - 60 = -8.
    EXPECT_EQ(the_mouse.moved_x(), 5);
    EXPECT_EQ(the_mouse.moved_y(), -8);
    // The call that answered 1 also made the new position the reference, so asking again finds no
    // movement.
    EXPECT_EQ(the_mouse.moved(), 0);
    EXPECT_EQ(the_mouse.moved_x(), 5) << "kept from the last movement";
}

TEST_F(Mouse, DoubleClickIsTwoPressesLessThanTenTicksApart)
{
    struct Case {
        int32_t first, second;
        int doubled;
    };
    // Gaps of 9 and 10 ticks stand on either side of the limit. The PC timer counts 1573040 ticks
    // a day, so the last pair is 5 + 3 = 8 ticks apart although plain subtraction gives -1573032.
    const Case cases[] = {
        {1000, 1009, 1},
        {1000, 1010, 0},
        {1573035, 3, 1}, // the count restarted at midnight in between
    };
    for (const Case& c : cases) {
        // Arming anew keeps the cases apart; otherwise the press at 1009 could pair with the next
        // case's first press at 1000.
        the_mouse.arm();
        platform_test_set_ticks(c.first);
        platform_test_mouse(10, 10, 1);
        platform_test_mouse(10, 10, 0);
        EXPECT_EQ(the_mouse.thistick, c.first);
        EXPECT_EQ(the_mouse.LBDCLK(), 0) << "the first press after arming is single";
        platform_test_set_ticks(c.second);
        platform_test_mouse(10, 10, 1);
        platform_test_mouse(10, 10, 0);
        EXPECT_EQ(the_mouse.previoustick, c.second);
        EXPECT_EQ(the_mouse.LBDCLK(), c.doubled) << c.first << " " << c.second;
        // Reading a double click uses it up.
        EXPECT_EQ(the_mouse.LBDCLK(), 0);
        the_mouse.unarm();
    }
    // Unarmed, presses are not seen.
    platform_test_set_ticks(5000);
    platform_test_mouse(10, 10, 1);
    EXPECT_NE(the_mouse.thistick, 5000);
}

TEST_F(Mouse, ChangetoSetsAShapeOnlyWhenItIsNewAndKnown)
{
    // The layout is that of driver function 9: 16 words of screen mask, then 16 of cursor mask,
    // one word a row.
    const uint16_t arrow[32] = {
        0x9FFF, 0x8FFF, 0x87FF, 0x83FF, 0x81FF, 0x80FF, 0x807F, 0x803F, 0x801F, 0x803F, 0x80FF,
        0x887F, 0x987F, 0xFC3F, 0xFC3F, 0xFE7F, 0x0000, 0x2000, 0x3000, 0x3800, 0x3C00, 0x3E00,
        0x3F00, 0x3F80, 0x3FC0, 0x3E00, 0x3600, 0x2300, 0x0300, 0x0180, 0x0180, 0x0000,
    };
    EXPECT_EQ(the_mouse.getcurrent(), 0);
    the_mouse.changeto(1);
    EXPECT_EQ(the_mouse.getcurrent(), 1);
    the_mouse.changeto(5);
    EXPECT_EQ(memcmp(core::mouse_cursor_masks(), arrow, sizeof arrow), 0);
    int col, row;
    core::mouse_cursor_hotspot(&col, &row);
    EXPECT_EQ(col, 2);
    EXPECT_EQ(row, 1);

    // Every other shape differs from the arrow and has its own hot spot.
    const int hot[17][2] = {{0, 0}, {7, 0}, {7, 7}, {1, 14}, {7, 8},  {2, 1},
                            {5, 0}, {0, 0}, {7, 7}, {7, 7},  {7, 11}, {2, 14},
                            {0, 2}, {0, 9}, {8, 7}, {7, 7},  {1, 8}};
    // Entry 0 of the table is a filler so that the kind can be the index.
    for (int k = 1; k <= 16; k++) {
        the_mouse.changeto(k);
        core::mouse_cursor_hotspot(&col, &row);
        EXPECT_EQ(col, hot[k][0]) << k;
        EXPECT_EQ(row, hot[k][1]) << k;
        if (k != 5) {
            EXPECT_NE(memcmp(core::mouse_cursor_masks(), arrow, sizeof arrow), 0) << k;
        }
    }

    // A shape set behind the object's back stays while changeto is asked
    // for the current kind or a kind that does not exist.
    the_mouse.changeto(5);
    // Blank masks differ from the arrow, so a changeto that wrongly reached the driver would show
    // up in the comparison.
    uint16_t other[32] = {};
    MouseRegs r{};
    r.ax = 9;
    r.bx = 3;
    r.cx = 4;
    r.masks = other;
    mouse_driver(r);
    // 5 is the current kind; 0 and 17 lie just outside the known range 1 to 16.
    for (int k : {5, 0, 17, -1}) {
        the_mouse.changeto(k);
        EXPECT_EQ(memcmp(core::mouse_cursor_masks(), other, sizeof other), 0) << k;
        EXPECT_EQ(the_mouse.getcurrent(), 5);
    }
}

// A window's move, press and release that all came at once: the press is
// seen where it happened and stands for a moment before the release and
// the moves after it, which then follow in order.
TEST_F(Mouse, AClickThatCameAtOnceIsAPressWhereItHappenedThenARelease)
{
    the_mouse.arm();
    double t = 1000;
    core::pointer_event(300, 300, 0, t);
    core::pointer_event(20, 5, 0, t);
    core::pointer_event(20, 5, 1, t);
    core::pointer_event(20, 5, 0, t);
    core::pointer_event(400, 200, 0, t);
    EXPECT_TRUE(the_mouse.LBP());
    EXPECT_EQ(the_mouse.mx(), 20);
    EXPECT_EQ(the_mouse.my(), 5);
    EXPECT_DOUBLE_EQ(core::pointer_held_ms(t + 10), core::POINTER_HOLD_MS - 10);
    core::pointer_take(t + core::POINTER_HOLD_MS - 1);
    EXPECT_TRUE(the_mouse.LBP());
    core::pointer_take(t + core::POINTER_HOLD_MS);
    EXPECT_FALSE(the_mouse.LBP());
    EXPECT_EQ(the_mouse.mx(), 400);
    EXPECT_EQ(core::pointer_held_ms(t + core::POINTER_HOLD_MS), -1);
    // A press long after the last change is taken at once.
    core::pointer_event(50, 60, 1, t + 500);
    EXPECT_TRUE(the_mouse.LBP());
    EXPECT_EQ(the_mouse.mx(), 50);
}

} // namespace
