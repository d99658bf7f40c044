// The menu bar and its pulldowns in the real program, driven by scripts and
// checked on screenshots; and in process the pulldown's own rules, and what
// trackbar hands back to the main loop for each way of leaving the bar.
#include <gtest/gtest.h>

#include <csetjmp>
#include <string>
#include <vector>

#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/raster.h"
#include "tests/support/session.h"
#include "tests/support/screen.h"
#include "widgets/gui.h"

namespace {

const char* ABOUT_GONE = "wait 40\n"; // the About box stands about 28 ticks

// One menu of the program as it opens under its title.
struct Menu {
    const char* name;
    char letter;       // Alt+letter opens it
    int x;             // title and pulldown left edge
    int title_w;       // title option width
    int w, h;          // pulldown width (widest label + 10) and options' height
    int underline_pos; // hot letter of the first option
};

const Menu MENUS[] = {
    {"File", 'F', 10, 42, 50, 30, 0},
    // Search: its five, a divider and the four searches of the SQLite
    // database below them, in the width of the five.
    {"Search", 'S', 57, 58, 114, 120, 0},
    {"Window", 'W', 120, 58, 106, 60, 0},
    {"Help", 'H', 183, 42, 50, 24, 0},
};

struct Program {
    std::string dir;
    RunResult s;
    Shot shot(const std::string& name) const { return read_shot(dir + "/" + name); }
};

Program run(const std::string& script)
{
    Program r;
    r.dir = make_temp_dir("menus");
    r.s = run_script(r.dir, std::string(ABOUT_GONE) + script);
    return r;
}

// Horizontal and vertical runs of one colour, ends included.
bool hrun(const Shot& s, int x1, int x2, int y, int c)
{
    return s.count(x1, y, x2, y, c) == x2 - x1 + 1;
}
bool vrun(const Shot& s, int x, int y1, int y2, int c)
{
    return s.count(x, y1, x, y2, c) == y2 - y1 + 1;
}

// A raised 3-D option at (x, y) of width w: white top and left, dark grey
// bottom and right, grey face.
void expect_raised(const Shot& s, int x, int y, int w, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_TRUE(hrun(s, x, x + w - 1, y, 15));
    EXPECT_TRUE(vrun(s, x, y, y + 11, 15));
    EXPECT_TRUE(hrun(s, x + 1, x + w, y + 12, 8));
    EXPECT_TRUE(vrun(s, x + w, y + 1, y + 12, 8));
    EXPECT_EQ(s.at(x + w, y), 7); // the corners belong to neither edge
    EXPECT_EQ(s.at(x, y + 12), 7);
}

// An open pulldown with its first option highlighted, as Alt+letter leaves it.
void expect_open(const Shot& s, const Menu& m)
{
    SCOPED_TRACE(m.name);
    const int x = m.x, y = 13, w = m.w, h = m.h;
    // Title raised, text moved left: its hot letter's underline starts at x + 2.
    expect_raised(s, x, 0, m.title_w, "title");
    EXPECT_TRUE(hrun(s, x + 2, x + 10, 10, 0));
    // Frame and the one-pixel shadow.
    EXPECT_TRUE(hrun(s, x, x + w + 2, y, 0));
    EXPECT_TRUE(hrun(s, x, x + w + 2, y + h + 2, 0));
    EXPECT_TRUE(vrun(s, x, y, y + h + 2, 0));
    EXPECT_TRUE(vrun(s, x + w + 2, y, y + h + 2, 0));
    EXPECT_TRUE(hrun(s, x + 3, x + w + 3, y + h + 3, 0));
    EXPECT_TRUE(vrun(s, x + w + 3, y + 3, y + h + 3, 0));
    // The shadow is offset: the corner cells beside it keep the screen.
    EXPECT_NE(s.at(x + 2, y + h + 3), 0);
    EXPECT_NE(s.at(x + w + 3, y + 2), 0);
    // First option raised; its underline one pixel left of the text at x + 4.
    expect_raised(s, x + 1, y + 1, w, "first option");
    int ux = x + 4 - 1 + 8 * m.underline_pos;
    EXPECT_TRUE(hrun(s, ux, ux + 8, y + 1 + 10, 0));
    EXPECT_EQ(s.at(ux - 1, y + 1 + 10), 7);
    // The second option is drawn normal: grey face, text at x + 6.
    EXPECT_EQ(s.count(x + 1, y + 13, x + w, y + 13, 15), 0);
}

TEST(MenuBar, TitlesStandAtTheirPlacesWithUnderlinedHotLetters)
{
    Program r = run("shot bar.png\n");
    Shot s = r.shot("bar.png");
    ASSERT_TRUE(s.ok()) << r.s.err;
    EXPECT_EQ(s.count(0, 0, 639, 12, 15), 0); // nothing raised
    EXPECT_TRUE(hrun(s, 0, 639, 13, 0));
    for (const Menu& m : MENUS) {
        SCOPED_TRACE(m.name);
        // Normal titles: text from x + 5, the hot letter underlined on row 10.
        EXPECT_TRUE(hrun(s, m.x + 4, m.x + 12, 10, 0));
        EXPECT_EQ(s.at(m.x + 3, 10), 7);
        EXPECT_GT(s.count(m.x + 5, 2, m.x + 12, 9, 0), 8); // the letter's glyph
    }
}

TEST(MenuBar, AltLetterOpensEachMenuAndEscRestoresTheScreen)
{
    for (const Menu& m : MENUS) {
        SCOPED_TRACE(m.name);
        std::string k(1, m.letter);
        Program r = run("shot before.png\nkey Alt+" + k +
                        "\nwait 2\nshot open.png\nkey Esc\nwait 2\nshot after.png\n");
        EXPECT_EQ(r.s.status, 2) << r.s.err;
        Shot before = r.shot("before.png"), open = r.shot("open.png"), after = r.shot("after.png");
        ASSERT_TRUE(before.ok() && open.ok() && after.ok());
        expect_open(open, m);
        EXPECT_TRUE(after.px == before.px);
    }
}

TEST(MenuBar, ClickOnATitleLeavesItOpenAsTheKeyboardDoes)
{
    for (const Menu& m : MENUS) {
        SCOPED_TRACE(m.name);
        std::string k(1, m.letter);
        Program key = run("key Alt+" + k + "\nwait 2\nshot open.png\n");
        Program mouse = run("click " + std::to_string(m.x + 8) + " 6\nwait 2\nshot open.png\n");
        Shot a = key.shot("open.png"), b = mouse.shot("open.png");
        ASSERT_TRUE(a.ok() && b.ok()) << mouse.s.err;
        EXPECT_TRUE(a.px == b.px);
    }
}

TEST(MenuBar, CursorKeysMoveBetweenTitlesAndWrap)
{
    Program r = run("key Alt+F\nkey Right\nwait 2\nshot search.png\n"
                    "key Right\nkey Right\nkey Right\nwait 2\nshot file.png\n"
                    "key Left\nwait 2\nshot help.png\nkey Esc\nwait 2\nshot closed.png\n");
    Program fresh = run("shot bar.png\n");
    Shot search = r.shot("search.png"), file = r.shot("file.png"), help = r.shot("help.png");
    Shot closed = r.shot("closed.png"), bar = fresh.shot("bar.png");
    ASSERT_TRUE(search.ok() && file.ok() && help.ok() && closed.ok() && bar.ok()) << r.s.err;
    expect_open(search, MENUS[1]);
    expect_open(file, MENUS[0]);
    expect_open(help, MENUS[3]);
    // Only the open title is raised.
    EXPECT_EQ(help.count(0, 0, 182, 12, 15), 0);
    EXPECT_TRUE(closed.px == bar.px);
}

TEST(MenuBar, NothingOpensForAltAloneOrALetterWithoutATitle)
{
    Program r = run("shot before.png\nalt down\nwait 3\nalt up\nwait 2\nshot alt.png\n"
                    "key Alt+Q\nwait 2\nshot q.png\n");
    Shot before = r.shot("before.png"), alt = r.shot("alt.png"), q = r.shot("q.png");
    ASSERT_TRUE(before.ok() && alt.ok() && q.ok()) << r.s.err;
    EXPECT_TRUE(alt.px == before.px);
    EXPECT_TRUE(q.px == before.px);
}

TEST(MenuBar, LeavingWithoutAChoiceClosesTheMenu)
{
    // Esc, the divider's hot key '-', Alt pressed while the menu is open, and
    // a press on the bar away from the titles.
    const char* ways[] = {"key Esc\n", "key -\n", "alt down\nwait 2\nalt up\n", "click 400 6\n"};
    for (const char* w : ways) {
        SCOPED_TRACE(w);
        Program r = run("shot before.png\nkey Alt+F\nwait 2\n" + std::string(w) +
                        "wait 2\nshot after.png\n");
        EXPECT_EQ(r.s.status, 2) << r.s.err;
        Shot before = r.shot("before.png"), after = r.shot("after.png");
        ASSERT_TRUE(before.ok() && after.ok());
        EXPECT_TRUE(after.px == before.px);
    }
}

TEST(MenuBar, ExitIsReachedByHotKeyCursorAndMouse)
{
    const char* ways[] = {
        "key Alt+F\nkey x\n",
        "key Alt+F\nkey X\n",
        "key Alt+F\nkey Down\nkey Enter\n",          // the divider is skipped
        "key Alt+F\nkey Up\nkey Enter\n",            // wraps to the last option
        "key Alt+H\nkey Right\nkey Up\nkey Enter\n", // Help wraps to File
        "click 20 6\nwait 2\nclick 30 38\n",         // open with a click, choose with a click
        // Drag: press on File, along the bar to Search and back, down to Exit.
        "move 20 6\npress\nmove 70 6\nmove 20 6\nmove 20 20\nmove 30 38\nrelease\n",
        // Opened from the keyboard, a press on another title switches there.
        "key Alt+S\nwait 2\nclick 20 6\nwait 2\nkey Up\nkey Enter\n",
    };
    for (const char* w : ways) {
        SCOPED_TRACE(w);
        Program r = run(std::string(w) + "wait 20\n");
        EXPECT_EQ(r.s.status, 0) << r.s.err;
    }
}

TEST(MenuBar, DraggingAlongTheBarSwitchesMenus)
{
    Program r =
        run("move 20 6\npress\nmove 70 6\nwait 2\nshot drag.png\nrelease\nwait 2\nshot left.png\n");
    Program key = run("key Alt+S\nwait 2\nshot open.png\n");
    Shot drag = r.shot("drag.png"), left = r.shot("left.png"), open = key.shot("open.png");
    ASSERT_TRUE(drag.ok() && left.ok() && open.ok()) << r.s.err;
    // While the button is held no option is highlighted yet.
    EXPECT_EQ(drag.count(58, 14, 171, 14, 15), 0);
    expect_raised(drag, 57, 0, 58, "Search title");
    EXPECT_TRUE(hrun(drag, 57, 57 + 116, 13, 0));
    // Released on the title: it stays open for the keyboard, first option current.
    EXPECT_TRUE(left.px == open.px);
}

TEST(MenuBar, ReleasingAwayFromTheMenusClosesThemAndChoosesNothing)
{
    Program r = run("shot before.png\nmove 20 6\npress\nmove 30 20\nmove 300 300\nrelease\nwait "
                    "2\nshot after.png\n"
                    "click 400 6\nwait 2\nshot bar.png\n");
    EXPECT_EQ(r.s.status, 2) << r.s.err;
    Shot before = r.shot("before.png"), after = r.shot("after.png"), bar = r.shot("bar.png");
    ASSERT_TRUE(before.ok() && after.ok() && bar.ok());
    EXPECT_TRUE(after.px == before.px);
    EXPECT_TRUE(bar.px == before.px); // the bar right of the titles is no title
}

TEST(MenuBar, WindowMenuUnderlinesADescenderLetterOneRowLower)
{
    Program r = run("key Alt+W\nwait 2\nshot w.png\n");
    Shot s = r.shot("w.png");
    ASSERT_TRUE(s.ok()) << r.s.err;
    // Options from y 14 at 12-pixel steps; normal text starts at x 126.
    // "Cryst &struct": 's' at index 6, row y + 10.
    int y = 14 + 2 * 12, ux = 126 - 1 + 8 * 6;
    EXPECT_TRUE(hrun(s, ux, ux + 8, y + 10, 0));
    EXPECT_EQ(s.count(ux, y + 11, ux + 8, y + 11, 0), 0);
    // "Ma&gn  struct": 'g' at index 2, row y + 11.
    y = 14 + 3 * 12, ux = 126 - 1 + 8 * 2;
    EXPECT_TRUE(hrun(s, ux, ux + 8, y + 11, 0));
}

// --- The pulldown in process ---------------------------------------------------

struct ScriptEnd {};
[[noreturn]] void script_end()
{
    throw ScriptEnd{};
}
void script_error(const char* msg)
{
    ADD_FAILURE() << msg;
}

class PulldownTest : public ::testing::Test {
protected:
    pulldown p;

    void SetUp() override
    {
        open_cyan_screen();
        file_menu(p, 100, 100);
    }
    // The program's File menu at (x, y): Print 2, a divider, Exit 4.
    static void file_menu(pulldown& m, int x, int y)
    {
        m.init(0, 15, 14, 1, x, y);
        m.set_option(0, "&Print", 2);
        m.set_option(1, "-", 0);
        m.set_option(2, "E&xit", 4);
    }
    // trackmenu on the script's input; -1 when it never returned.
    static int track(pulldown& m, const std::string& script)
    {
        platform_test_script(script, script_end, script_error);
        try {
            return m.trackmenu();
        } catch (const ScriptEnd&) {
            return -1;
        }
    }
    static int px(int x, int y) { return raster_pixels()[y * raster_width() + x]; }
    static std::vector<uint8_t> screen_copy()
    {
        const uint8_t* r = raster_pixels();
        return std::vector<uint8_t>(r, r + raster_width() * raster_height());
    }
};

TEST_F(PulldownTest, SetOptionStacksEntriesAndCollectsHotKeys)
{
    EXPECT_EQ(std::string(p.hotkeys, 3), "P-X");
    EXPECT_EQ(p.hotkeys[3], 0);
    p.determine_width_height();
    EXPECT_EQ(p.num_options, 3);
    EXPECT_EQ(p.width, 50);
    EXPECT_EQ(p.height, 30);
    EXPECT_EQ(p.options[0].Gety(), 101);
    EXPECT_EQ(p.options[1].Gety(), 113);
    EXPECT_EQ(p.options[2].Gety(), 119);
    for (int i = 0; i < 3; i++) EXPECT_EQ(p.options[i].width, 50);
}

TEST_F(PulldownTest, KeysChooseWrapAndLeave)
{
    struct Case {
        const char* script;
        int code;
        int menubar; // the menu belongs to a menu bar
        int open;    // still shown afterwards
    } cases[] = {
        {"key Enter\n", 2, 0, 0},
        {"key Down\nkey Enter\n", 4, 0, 0},           // over the divider
        {"key Down\nkey Down\nkey Enter\n", 2, 0, 0}, // from the last to the first
        {"key Up\nkey Enter\n", 4, 0, 0},             // from the first to the last
        {"key Up\nkey Up\nkey Enter\n", 2, 0, 0},
        {"key x\n", 4, 0, 0},
        {"key X\n", 4, 1, 1},   // inside a bar the menu stays open
        {"key -\n", 127, 0, 0}, // the divider's hot key
        {"key -\n", 127, 1, 1},
        {"key Esc\n", 127, 1, 0},
        {"key Left\nkey Right\nkey F5\nkey Enter\n", 2, 0, 0}, // ignored alone
        {"key Down\nkey Left\n", 75, 1, 1},
        {"key Right\n", 77, 1, 1},
        {"alt down\n", 127, 1, 1},
        {"alt down\n", 127, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.script) + (c.menubar ? " in a bar" : ""));
        pulldown m;
        file_menu(m, 10, 13);
        if (c.menubar) m.adjust_pos_to_menubar(10);
        platform_test_flags(0);
        EXPECT_EQ(track(m, c.script), c.code);
        EXPECT_EQ(m.is_shown(), c.open);
        m.hide();
    }
}

TEST_F(PulldownTest, AnUnknownLetterIsSwallowedWithTheKeysAfterIt)
{
    platform_test_key('q');
    platform_test_key(13);
    EXPECT_EQ(track(p, "wait 3\nkey Esc\n"), 127);
}

TEST_F(PulldownTest, AMenuStartingWithADividerReturnsItsCodeOnEnter)
{
    pulldown m;
    m.init(0, 15, 14, 1, 100, 100);
    m.set_option(0, "-", 33);
    m.set_option(1, "&Open", 34);
    EXPECT_EQ(track(m, "key Enter\n"), 33);
    // Cursor keys never land on it again.
    EXPECT_EQ(track(m, "key Down\nkey Down\nkey Up\nkey Enter\n"), 34);
}

TEST_F(PulldownTest, TheMouseChoosesOnRelease)
{
    // Stand-alone at (100, 100): Print rows 101..113, divider 113..119, Exit 119..131.
    struct Case {
        const char* script;
        int code;
    } cases[] = {
        {"move 120 125\npress\nrelease\n", 4},
        {"move 120 105\npress\nmove 120 125\nrelease\n", 4}, // the highlight follows
        {"move 120 125\npress\nmove 120 105\nrelease\n", 2},
        {"move 120 116\npress\nrelease\n", 127}, // on the divider
        {"move 300 300\npress\nmove 120 125\nmove 300 200\nrelease\n", 127},
        {"move 300 300\npress\nrelease\nkey Down\nkey Enter\n", 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        platform_test_mouse(600, 400, 0);
        EXPECT_EQ(track(p, c.script), c.code);
        EXPECT_EQ(p.is_shown(), 0);
    }
}

TEST_F(PulldownTest, APressOnTheBarRowLeavesAMenuOfABarOpen)
{
    pulldown m;
    file_menu(m, 0, 0);
    m.adjust_pos_to_menubar(10);
    EXPECT_EQ(track(m, "move 100 5\npress\n"), 254);
    EXPECT_EQ(m.is_shown(), 1);
    // Alone, the same press is away from the menu.
    EXPECT_EQ(track(p, "release\nwait 1\nmove 100 5\npress\nrelease\n"), 127);
}

TEST_F(PulldownTest, HidingPutsBackExactlyWhatWasUnder)
{
    for (int y = 90; y < 150; y++)
        for (int x = 90; x < 170; x++) putpixel(x, y, (x * 7 + y * 3) % 16);
    std::vector<uint8_t> before = screen_copy();
    p.display();
    EXPECT_EQ(p.is_shown(), 1);
    EXPECT_EQ(px(100, 100), 0); // frame corner
    EXPECT_EQ(px(153, 133), 0); // shadow corner
    EXPECT_EQ(px(101, 133), before[133 * 640 + 101]);
    p.display(); // already open: nothing changes
    p.hide();
    EXPECT_EQ(p.is_shown(), 0);
    EXPECT_TRUE(screen_copy() == before);
    p.hide();
    EXPECT_TRUE(screen_copy() == before);
}

TEST_F(PulldownTest, PlacementKeepsTheMenuOnTheScreen)
{
    struct Case {
        int x, y, want_x, want_y;
    } cases[] = {
        {100, 100, 100, 100},
        {585, 445, 585, 445}, // x + width = 635 and y + height = 475 still fit
        {586, 446, 532, 412}, // one more: it opens to the left of and above the point
        {-5, -5, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        p.position(c.x, c.y);
        EXPECT_EQ(p.Getx(), c.want_x);
        EXPECT_EQ(p.Gety(), c.want_y);
        EXPECT_EQ(p.options[2].Getx(), c.want_x + 1);
        EXPECT_EQ(p.options[2].Gety(), c.want_y + 19);
    }
    // Under a menu-bar title: pushed left to end near the right edge.
    p.adjust_pos_to_menubar(600);
    EXPECT_EQ(p.Getx(), 639 - 50 - 4);
    EXPECT_EQ(p.Gety(), 13);
    EXPECT_EQ(p.is_part_of_menubar(), 1);
    EXPECT_EQ(p.options[0].Gety(), 14);
    p.adjust_pos_to_menubar(183);
    EXPECT_EQ(p.Getx(), 183);
}

// --- What trackbar hands back to the main loop -------------------------------

class TrackbarCodes : public PulldownTest {
protected:
    void SetUp() override
    {
        PulldownTest::SetUp();
        platform_test_flags(0);
    }
};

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
        for (pulldown* menu : {&b.file, &b.search, &b.window, &b.help, &b.odd})
            EXPECT_EQ(menu->is_shown(), 0);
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

TEST(MenuBarLayout, TitlesAreFiveBlankPixelsApartAndOwnTheirHotKeys)
{
    open_headless_screen();
    menubar bar;
    pulldown a, b, c;
    bar.init(0, 15, 14, 1);
    bar.set_title(0, "&File", &a);
    bar.set_title(1, "Plain", &b); // no hot key
    bar.set_title(2, "&Help", &c);
    EXPECT_EQ(bar.titles[0]->Getx(), 10);
    EXPECT_EQ(bar.titles[1]->Getx(), 57);
    EXPECT_EQ(bar.titles[2]->Getx(), 112);
    EXPECT_EQ(bar.titles[1]->width, 50);
    EXPECT_EQ(bar.num_titles, 3);
    EXPECT_EQ(bar.hotkeys[0], 'F');
    EXPECT_EQ(bar.hotkeys[1], 0);
    EXPECT_EQ(bar.hotkeys[2], 'H'); // slot 2 stays Help's
}

TEST(MenuBarPoll, TriggeredReportsAltWithAHotKeyOrAPressOnATitleAndEatsTheKeys)
{
    open_headless_screen();
    menubar bar;
    pulldown a, b;
    bar.init(0, 15, 14, 1);
    bar.set_title(0, "&File", &a);
    bar.set_title(1, "&Search", &b);

    platform_test_mouse(600, 400, 0);
    platform_test_flags(0);
    platform_test_key('s');
    EXPECT_EQ(bar.triggered(), 0); // no Alt: the key stays for the caller
    EXPECT_EQ(kbhit(), 1);
    getch();

    platform_test_flags(KBF_ALT); // Alt+S, then a key typed ahead
    platform_test_key(0x100 | 31);
    platform_test_key('x');
    EXPECT_EQ(bar.triggered(), 1);
    EXPECT_EQ(bar.kbtrigger_index, 1);
    EXPECT_EQ(kbhit(), 0);

    platform_test_key(0x100 | 16); // Alt+Q: no such title, the key is gone
    EXPECT_EQ(bar.triggered(), 0);
    EXPECT_EQ(kbhit(), 0);
    platform_test_flags(0);

    platform_test_key('x'); // a press on a title
    platform_test_mouse(60, 5, 1);
    EXPECT_EQ(bar.triggered(), 1);
    EXPECT_EQ(kbhit(), 0);
    platform_test_mouse(300, 5, 1); // on the bar, not on a title
    EXPECT_EQ(bar.triggered(), 0);
}

} // namespace
