// What trackbar hands back to the main loop for each way of leaving the menu
// bar, in process; and the structure commands before any search, in the real
// program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/raster.h"
#include "tests/support/session.h"
#include "widgets/gui.h"

namespace {

struct ScriptEnd {};
[[noreturn]] void script_end()
{
    throw ScriptEnd{};
}
void script_error(const char* msg)
{
    ADD_FAILURE() << msg;
}

std::vector<uint8_t> screen_copy()
{
    const uint8_t* r = raster_pixels();
    return std::vector<uint8_t>(r, r + raster_width() * raster_height());
}

// The program's bar, plus a fifth title whose option has a code from the
// range the bar keeps for itself.
struct Bar {
    pulldown file, search, window, help, odd;
    menubar mb;

    Bar()
    {
        file.init(0, 15, 14, 1, 0, 0);
        file.set_option(0, "&Print", 2);
        file.set_option(1, "-", 0);
        file.set_option(2, "E&xit", 4);
        search.init(0, 15, 14, 1, 0, 0);
        search.set_option(0, "&Compound", 41);
        search.set_option(1, "&Group", 42);
        window.init(0, 15, 14, 1, 0, 0);
        window.set_option(0, "&Cryst text", 10);
        help.init(0, 15, 14, 1, 0, 0);
        help.set_option(0, "&Index", 21);
        help.set_option(1, "&About", 22);
        odd.init(0, 15, 14, 1, 0, 0);
        odd.set_option(0, "&Big", 80);
        mb.init(0, 15, 14, 1);
        mb.set_title(0, "&File", &file);
        mb.set_title(1, "&Search", &search);
        mb.set_title(2, "&Window", &window);
        mb.set_title(3, "&Help", &help);
        mb.set_title(4, "&Odd", &odd); // at x 230
        mb.make_3d();
        mb.display();
    }

    // Polls the bar as the main loop does, then runs trackbar; -1 when the
    // script ran out first.
    int run(const std::string& script)
    {
        platform_test_script(script, script_end, script_error);
        try {
            while (!mb.triggered()) {}
            return mb.trackbar();
        } catch (const ScriptEnd&) {
            return -1;
        }
    }
};

class TrackbarCodes : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform_test_reset();
        int gd = VGA, gm = VGAHI;
        initgraph(&gd, &gm, "");
        setfillstyle(1, 3);
        bar(0, 0, getmaxx(), getmaxy());
        platform_test_mouse(600, 400, 0);
        platform_test_flags(0);
    }
};

// File: Print rows 14..26, divider 26..32, Exit 32..44, all from x 11 to 61.
TEST_F(TrackbarCodes, EachWayOutGivesItsCodeAndPutsTheScreenBack)
{
    struct Case {
        const char* script;
        int code;
    } cases[] = {
        // Opened from the keyboard.
        {"key Alt+F\nkey Esc\n", 255},
        {"key Alt+F\nkey -\n", 255}, // the divider's hot key
        {"key Alt+F\nwait 2\nalt down\nwait 2\nalt up\n", 255},
        {"key Alt+F\nkey x\n", 4},
        {"key Alt+F\nkey Right\nkey Enter\n", 41},
        {"key Alt+F\nkey Left\nkey Left\nkey Enter\n", 21}, // wraps to the last title
        {"key Alt+O\nkey Right\nkey Down\nkey Enter\n", 4}, // wraps to the first
        {"key Alt+F\nwait 2\nclick 400 5\n", 0},            // a press on the bar, on no title
        {"key Alt+F\nwait 2\nclick 70 5\nwait 2\nkey Down\nkey Enter\n", 42},
        {"key Alt+S\nwait 2\nclick 30 38\n", 255}, // a press beside the menu
        // Opened with the mouse.
        {"click 20 5\nwait 2\nkey Esc\n", 127},
        {"click 20 5\nwait 2\nclick 30 29\n", 127}, // released on the divider
        {"click 20 5\nwait 2\nclick 30 38\n", 4},
        {"click 20 5\nwait 2\nkey x\n", 4}, // a hot key leaves the menu open: the bar closes it
        {"click 20 5\nwait 2\nkey Right\nkey Enter\n", 41},
        {"click 20 5\nwait 2\nclick 70 5\nwait 2\nkey Down\nkey Enter\n",
         42}, // a click on another title
        {"move 20 5\npress\nmove 30 20\nmove 30 38\nrelease\n", 4},
        {"move 20 5\npress\nmove 70 5\nmove 70 30\nrelease\n", 42},
        {"move 20 5\npress\nmove 30 20\nmove 300 300\nrelease\n", 127}, // through an option
        {"move 20 5\npress\nmove 300 300\nrelease\n", 255},             // never on an option
        {"click 245 5\nwait 2\nclick 250 20\n", 80}, // a high code is fine from the mouse
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        SetUp();
        Bar b;
        std::vector<uint8_t> before = screen_copy();
        EXPECT_EQ(b.run(c.script), c.code);
        for (pulldown* p : {&b.file, &b.search, &b.window, &b.help, &b.odd})
            EXPECT_EQ(p->is_shown(), 0);
        for (int i = 0; i < b.mb.num_titles; i++)
            EXPECT_EQ(b.mb.titles[i]->is_highlighted(), 0) << i;
        EXPECT_TRUE(screen_copy() == before);
    }
}

TEST_F(TrackbarCodes, AHighCodeChosenFromTheKeyboardIsLost)
{
    // Taken for a mouse event with the button up: 0, and the menu is closed.
    Bar b;
    EXPECT_EQ(b.run("key Alt+O\nkey Enter\n"), 0);
    EXPECT_EQ(b.odd.is_shown(), 0);
}

// --- The structure commands before any search, in the real program --------

} // namespace
