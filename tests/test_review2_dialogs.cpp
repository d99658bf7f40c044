// The list box's four paging buttons, the zone above its rows and a second
// showing after scrolling, driven by scripted input in process.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "widgets/gui.h"

namespace {

void script_end()
{
    throw std::runtime_error("script ended");
}
void script_error(const char* m)
{
    throw std::runtime_error(m);
}

const int LX = 120, LY = 90;

class PagingButtons : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform_test_reset();
        int gd = VGA, gm = VGAHI;
        initgraph(&gd, &gm, "");
        the_mouse.init();
        the_mouse.arm();
        platform_test_mouse(600, 450, 0);
        setfillstyle(SOLID_FILL, GREEN);
        bar(0, 0, getmaxx(), getmaxy());
        // Ten options, three rows, the window moved to option 4 (rows 4..6).
        lb.reset(new listbox);
        lb->init(LX, LY, 3, 1);
        char t[16];
        for (int i = 0; i < 10; i++) {
            snprintf(t, sizeof t, "Entry%d", i);
            lb->append_item(t);
        }
        lb->show();
        lb->reactivate();
        lb->set_highlight_position(4);
    }

    // Runs the script and polls the list until it reports an action.
    int poll(const std::string& script)
    {
        platform_test_script(script, script_end, script_error);
        try {
            for (int i = 0; i < 100000; i++)
                if (lb->tracklist()) return 1;
        } catch (const std::runtime_error&) {
        }
        return 0;
    }

    int row_bg(int r) { return (int)getpixel(LX + 11, LY + 11 + 13 * r); }

    std::unique_ptr<listbox> lb;
};

TEST_F(PagingButtons, EachButtonDoesItsOwnStepAndLeavesTypedKeys)
{
    struct Case {
        const char* name;
        Button* listbox::*button;
        int current, top;
    } cases[] = {
        {"line up", &listbox::up, 3, 3}, // from the top row: the window moves
        {"page up", &listbox::pup, 1, 1},
        {"page down", &listbox::pdown, 9, 7}, // stops with the last option in the last row
        {"line down", &listbox::down, 5, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ASSERT_EQ(lb->index_at_top, 4);
        Button* b = lb.get()->*c.button;
        ASSERT_NE(b, nullptr);
        int bx = b->Getx() + b->Getw() / 2, by = b->Gety() + b->Geth() / 2;
        char s[160];
        // A key typed while the button is held stays for the owner.
        snprintf(s, sizeof s, "move %d %d\npress\nkey a\nwait 2\nrelease\nwait 5\n", bx, by);
        EXPECT_EQ(poll(s), 1);
        EXPECT_EQ(lb->is_current_index(), c.current);
        EXPECT_EQ(lb->index_at_top, c.top);
        for (int r = 0; r < 3; r++)
            EXPECT_EQ(row_bg(r), c.top + r == c.current ? BLUE : WHITE) << "row " << r;
        ASSERT_TRUE(kbhit());
        EXPECT_EQ(getch(), 'a');
    }
}

TEST_F(PagingButtons, HoldingAboveTheRowsScrollsAtTheRepeatPaceToTheTop)
{
    // From the window at option 4: a row at the press, the next 5 ticks
    // later, then a row a tick.
    struct Case {
        int hold_ticks, top;
    } cases[] = {{2, 3}, {5, 2}, {6, 1}, {7, 0}, {30, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hold_ticks);
        SetUp();
        ASSERT_EQ(lb->index_at_top, 4);
        // Inside the frame, above the rows' rectangle.
        char s[160];
        snprintf(s, sizeof s, "move %d %d\npress\nwait %d\nrelease\nwait 20\n", LX + 30, LY + 5,
                 c.hold_ticks);
        platform_test_script(s, script_end, script_error);
        try {
            while (!the_mouse.LBP()) platform_wait(0);
            lb->tracklist();
        } catch (const std::runtime_error&) {
        }
        EXPECT_FALSE(the_mouse.LBP());
        EXPECT_EQ(lb->index_at_top, c.top);
        EXPECT_EQ(lb->is_current_index(), c.top);
        EXPECT_EQ(row_bg(0), BLUE);
        EXPECT_EQ(row_bg(1), WHITE);
    }
}

TEST_F(PagingButtons, ShownAgainAfterScrollingStartsFromTheTopInsideItsFrame)
{
    // The window stands at option 4; hidden and shown again, the list starts
    // over at option 0 in its first row.
    lb->hide();
    ASSERT_EQ(getpixel(LX + 11, LY + 11), (unsigned)GREEN);
    lb->show();
    EXPECT_EQ(lb->index_at_top, 0);
    EXPECT_EQ(lb->is_current_index(), 0);
    EXPECT_EQ(lb->listroot->entry->Gety(), LY + 10);
    EXPECT_EQ(row_bg(0), BLUE);
    EXPECT_EQ(row_bg(1), WHITE);
    EXPECT_EQ(row_bg(2), WHITE);
    // Nothing of the rows lands above the frame.
    for (int y = LY - 45; y < LY; y++) EXPECT_EQ(getpixel(LX + 30, y), (unsigned)GREEN) << y;
    platform_test_key(0x150); // Down
    EXPECT_EQ(lb->tracklist(), 1);
    EXPECT_EQ(lb->is_current_index(), 1);
    EXPECT_EQ(row_bg(1), BLUE);
}

} // namespace
