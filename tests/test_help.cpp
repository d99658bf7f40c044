// Help / Index and the About box, through the real program; the help pages
// are compared with their texts drawn directly with the graphics library.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/raster.h"
#include "tests/support/drawn_text.h"
#include "tests/support/session.h"

namespace {

// Menus open with a click on their title (File x 30, Search 85, Window 145,
// Help 200 on the bar), then the option's hot letter chooses.
const char* START = "wait 40\n";
// Leaves the help window open on page 1, so a script appends it after START and goes on from
// there.
const char* HELP = "click 200 5\nwait 3\nkey i\n";

// One line of a help page; the left edge is common to all of them and is added in expected_page.
struct Text {
    int y;
    const char* s;
};
// Page n is at index n - 1. The first entry of a page must be its headline, since expected_page
// picks the colour by position; a step of 20 instead of 10 in y stands for an empty line.
const std::vector<std::vector<Text>> PAGES = {
    {{84, "1. NAVIGATE"},
     {94, "To scroll text in window, you can use up"},
     {104, "and down keys. Also you can click on top"},
     {114, "or bottom of the window."},
     {124, "To switch window press Tab key or click on"},
     {134, "the requested window."},
     {144, "To accept dialog box click on OK button or"},
     {154, "press Enter. To cancel, click Cancel button"},
     {164, "or press Esc."},
     {184, "To close this Help click on Close button or"},
     {194, "press Esc. For next/previous help screen"},
     {204, "please press < > keys or button"}},
    {{84, "2. SEARCH"},
     {94, "You can search this database in four modes:"},
     {104, "Compound - enter name of requested compound"},
     {114, "Group    - enter name of symmetry group of"},
     {124, "           first phase requested compound"},
     {134, "Element  - enter name of composing element"},
     {144, "Magn struct - choose magn. structure type"},
     {154, "Browse   - review all compound in database"},
     {164, "Text in input field may contain spaces and"},
     {174, "upper- or lowercase."}},
    {{84, "3. PRINT"},
     {94, "Option Print in the File menu can send to"},
     {104, "your printer only a text window. For the"},
     {114, "graphics windows printing please refer "},
     {124, "to point 4. GRAPHICS "}},
    {{84, "4. GRAPHICS "},
     {94, "When the graphics window is activated, you"},
     {104, "can rotate the cell using cursors, change"},
     {114, "the size of the atoms(spins) by pressing"},
     {124, "INS/DEL, and change the size of the cell"},
     {134, "by HOME/END. You can also dump the window"},
     {144, "to a PCX file by pressing the 'd' key.   "},
     {154, "The graphics PCX file is named after the "},
     {164, "respective CIF file. It can be printed or"},
     {174, "pasted into documents by many programs."}},
    {{84, "5. WINDOWS"},
     {94, "In the Window menu the 'Cryst text' and"},
     {104, "'Magn text' options provide text data"},
     {114, "on the choosen phase. The 'Cryst struct'"},
     {124, "and 'Magn struct' options create pictures"},
     {134, "of crystal and magnetic structures."},
     {144, "The 'References' brings the refs. list."}},
};

// The page's text area as it must look: the headline in light blue, the
// lines in black, on light grey.
std::vector<uint8_t> expected_page(int n)
{
    // The list is still empty when the first line is added, and that is what selects the headline
    // colour. n must be from 1 to 5, as it is not checked here.
    std::vector<TextLine> lines;
    for (const Text& line : PAGES[n - 1])
        lines.push_back({151, line.y, lines.empty() ? LIGHTBLUE : BLACK, line.s});
    return drawn_text(150, 82, 494, 216, lines);
}

// The rectangle must be the one expected_page draws, or the two pixel vectors could not be
// compared.
std::vector<uint8_t> text_area(const Shot& s)
{
    return shot_area(s, 150, 82, 494, 216);
}

// Both corners belong to the area, hence the + 1 in each direction; a single pixel of another
// colour makes it false.
bool all_grey(const Shot& s, int x1, int y1, int x2, int y2)
{
    return s.count(x1, y1, x2, y2, 7) == (x2 - x1 + 1) * (y2 - y1 + 1);
}

// Finds the page by comparing the text area with the five expected ones; 0 means that none matches
// exactly.
int page_of(const Shot& s)
{
    for (int n = 1; n <= 5; n++)
        if (text_area(s) == expected_page(n)) return n;
    return 0;
}

TEST(Help, PagesWithTheKeysAndTheFunctionKeys)
{
    std::string dir = make_temp_dir("help");
    // One run walks through all the pages, so each shot depends on the keys before it: forward to
    // page 5 and one key beyond, back to page 1 with '<' and F2 mixed, then forward once with F4.
    // A key added or dropped shifts the pages of all later shots.
    RunResult s = run_script(
        dir,
        std::string(START) + "shot main.png\n" + HELP +
            "shot p1.png\nkey <\nshot p1b.png\n"
            "key >\nshot p2.png\nkey >\nshot p3.png\nkey >\nshot p4.png\nkey >\nshot p5.png\n"
            "key >\nshot p5b.png\nkey <\nshot q4.png\nkey F2\nshot q3.png\nkey F2\nshot q2.png\n"
            "key <\nshot q1.png\nkey F4\nshot r2.png\nkey x\nshot r2b.png\nkey Esc\nshot "
            "closed.png\n");
    // Status 2 is the normal end here: the script runs out without having left the program.
    EXPECT_EQ(s.status, 2) << s.err;
    auto shot = [&](const char* name) { return read_shot(dir + "/" + name); };
    const char* order[] = {"p1.png", "p2.png", "p3.png", "p4.png", "p5.png"};
    for (int n = 1; n <= 5; n++) {
        Shot p = shot(order[n - 1]);
        ASSERT_TRUE(p.ok()) << order[n - 1];
        EXPECT_EQ(text_area(p), expected_page(n)) << "page " << n;
        // " < " only from page 2, " > " only up to page 4.
        EXPECT_EQ(all_grey(p, 150, 220, 280, 240), n == 1) << "page " << n;
        // Comparing with a condition tests both ways: the area must be plain grey on page 5 and
        // must show something on pages 1 to 4.
        EXPECT_EQ(all_grey(p, 364, 220, 494, 240), n == 5) << "page " << n;
        EXPECT_FALSE(all_grey(p, 284, 220, 350, 240)) << "Close on page " << n;
    }
    // Compares whole screens, so the frame and the buttons have to match too, not just the text.
    auto same = [&](const char* a, const char* b) { return shot(a).px == shot(b).px; };
    EXPECT_TRUE(same("p1b.png", "p1.png")); // no page before the first
    EXPECT_TRUE(same("p5b.png", "p5.png")); // none after the last
    EXPECT_TRUE(same("q4.png", "p4.png"));
    EXPECT_TRUE(same("q3.png", "p3.png")); // F2 is '<'
    EXPECT_TRUE(same("q2.png", "p2.png"));
    EXPECT_TRUE(same("q1.png", "p1.png"));
    EXPECT_TRUE(same("r2.png", "p2.png"));  // F4 is '>'
    EXPECT_TRUE(same("r2b.png", "p2.png")); // other keys do nothing
    // Closing has to restore all that the window covered, down to the last pixel.
    EXPECT_TRUE(same("closed.png", "main.png"));
}

TEST(Help, ButtonsWorkWhenReleasedOffThem)
{
    std::string dir = make_temp_dir("help");
    // The press at x 470 falls in the area of " > ", between 364 and 494, while the release at
    // (300, 400) is far below the buttons. The page must turn all the same.
    RunResult s = run_script(
        dir, std::string(START) + "shot main.png\n" + HELP +
                 // " > " pressed, released elsewhere: page 2
                 "move 470 228\npress\nwait 2\nmove 300 400\nrelease\nwait 2\nshot a.png\n"
                 // " < " back to page 1
                 "click 160 228\nwait 2\nshot b.png\n"
                 // Close
                 "click 300 228\nwait 2\nshot c.png\n");
    EXPECT_EQ(s.status, 2) << s.err;
    Shot a = read_shot(dir + "/a.png"), b = read_shot(dir + "/b.png"),
         c = read_shot(dir + "/c.png");
    // Stops here if a shot could not be read, before its pixels are examined.
    ASSERT_TRUE(a.ok() && b.ok() && c.ok());
    EXPECT_EQ(page_of(a), 2);
    EXPECT_EQ(page_of(b), 1);
    // Back on page 1 the " < " just clicked must have disappeared as well.
    EXPECT_TRUE(all_grey(b, 150, 220, 280, 240));
    EXPECT_EQ(c.px, read_shot(dir + "/main.png").px);
}

// The About box: line 1 in red at (240, 165).
bool about_shown(const Shot& s)
{
    // The line is 19 characters of 8 pixels, so the red is counted over 152 columns and 8 rows;
    // the threshold of 30 only asks for some text, not for its exact shape. The grey pixel at
    // (222, 200) tells the box from red text elsewhere. ok() comes first so that an unreadable
    // shot counts as not shown.
    return s.ok() && s.count(240, 165, 240 + 19 * 8, 172, 4) > 30 && s.at(222, 200) == 7;
}

TEST(About, StandsOneAndAHalfSecondsAtStartUp)
{
    // START is left out, since its wait of 40 ticks would outlast the box. The shots fall at ticks
    // 22 and 22 + 12 = 34, on either side of the 27.
    std::string dir = make_temp_dir("about");
    // 1.5 s are about 27 ticks.
    RunResult s = run_script(dir, "wait 22\nshot early.png\nwait 12\nshot late.png\n");
    EXPECT_EQ(s.status, 2) << s.err;
    Shot early = read_shot(dir + "/early.png"), late = read_shot(dir + "/late.png");
    EXPECT_TRUE(about_shown(early));
    // Its notice lines in yellow and light blue.
    EXPECT_GT(early.count(240, 185, 400, 192, 14), 20);
    EXPECT_GT(early.count(224, 210, 400, 217, 9), 20);
    EXPECT_FALSE(about_shown(late));
    EXPECT_EQ(late.at(100, 26), 1); // the main screen, pane 1 active
}

TEST(About, FromTheMenuWaitsForAKeyAndSwallowsIt)
{
    std::string dir = make_temp_dir("about");
    // The wait of 60 ticks is more than twice the time the box stands at start-up, so shot a shows
    // that no timer closes it here. The box is then opened a second time to try the mouse click.
    RunResult s = run_script(
        dir, std::string(START) +
                 "shot main.png\nclick 200 5\nwait 3\nkey a\nwait 60\nshot a.png\n"
                 "key Tab\nshot b.png\nclick 200 5\nwait 3\nkey a\nclick 10 400\nwait 3\n"
                 "shot c.png\n");
    EXPECT_EQ(s.status, 2) << s.err;
    Shot a = read_shot(dir + "/a.png"), b = read_shot(dir + "/b.png"),
         c = read_shot(dir + "/c.png");
    // Still up after the long wait, so only input can have closed it in the shots that follow.
    EXPECT_TRUE(about_shown(a));
    // The Tab closed the box and did not switch the pane.
    EXPECT_EQ(b.px, read_shot(dir + "/main.png").px);
    EXPECT_FALSE(about_shown(c)); // a click closes it too
}

} // namespace
