// Text labels and the graphic printf family: label extents, what a label's
// show leaves of the text settings, and line stepping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/platform.h"
#include "tests/support/screen.h"
#include "widgets/gui.h"

namespace {

// The coordinates in these tests are absolute, and the pixel counts rely on the cleared screen
// that SetUp leaves before each test.
class Labels : public ::testing::Test {
protected:
    void SetUp() override
    {
        open_screen();
        cleardevice();
        the_mouse.init();
    }
};

// Counts the pixels of any colour but 0 in a rectangle whose four edges are all included, so a
// fully painted one gives (r - l + 1) * (b - t + 1).
int lit(int l, int t, int r, int b)
{
    int n = 0;
    for (int y = t; y <= b; y++)
        for (int x = l; x <= r; x++) n += px(x, y) != 0;
    return n;
}

TEST_F(Labels, ExtentsAndTheBoxTheyCover)
{
    // A character cell is 8 pixels square times the size: "Search" is 6 * 8 = 48 long, "AB" at
    // size 2 is 2 * 8 * 2 = 32 by 16. An empty text has length 0 but keeps its height, so its box
    // is still 1 by 9 pixels.
    struct {
        const char* text;
        int size, length, height;
    } cases[] = {
        {"Search", 1, 48, 8},
        {"AB", 2, 32, 16},
        {"", 1, 0, 8},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The labels share one corner, so without this the 49 pixel wide box of "Search" would
        // still light column 133, which must be dark beside "AB".
        cleardevice();
        Gtext t;
        t.init(100, 50, c.text, 15, 4, c.size, 0);
        EXPECT_EQ(c.length, t.Getlength());
        EXPECT_EQ(c.height, t.height);
        EXPECT_EQ((int)strlen(c.text), t.Getstrlength());
        t.show();
        // the box is one pixel wider and taller than the characters
        int w = c.length + 1, h = c.height + 1;
        EXPECT_EQ(w * h, lit(100, 50, 100 + c.length, 50 + c.height));
        EXPECT_EQ(0, lit(100 + w, 50, 100 + w, 50 + h));
        EXPECT_EQ(0, lit(100, 50 + h, 100 + w, 50 + h));
        EXPECT_EQ(4, px(100 + c.length, 50 + c.height));
    }
}

TEST_F(Labels, TextIsDrawnFromTheTopLeftInItsColours)
{
    Gtext t;
    t.init(100, 50, "Hi", 14, 1, 1, 0);
    t.show();
    std::vector<uint8_t> got = snap(100, 50, 116, 58);
    // The reference is built from plain library calls 100 pixels lower, so the comparison does not
    // depend on the shapes of the font.
    setfillstyle(SOLID_FILL, 1);
    bar(100, 150, 116, 158);
    setcolor(14);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    outtextxy(100, 150, "Hi");
    EXPECT_EQ(snap(100, 150, 116, 158), got);
    EXPECT_GT(std::count(got.begin(), got.end(), 14), 10);
}

TEST_F(Labels, ShowPutsTheTextSizeBackButNotTheJustification)
{
    settextstyle(DEFAULT_FONT, VERT_DIR, 3);
    settextjustify(RIGHT_TEXT, BOTTOM_TEXT);
    setcolor(2);
    Gtext t;
    t.init(10, 10, "Big", 0, 7, 2, 0); // init itself switches to size 2
    // Set again because init has changed the settings; vertical at size 3 is the state that show
    // has to bring back.
    settextstyle(DEFAULT_FONT, VERT_DIR, 3);
    t.show();
    textsettingstype ts;
    gettextsettings(&ts);
    EXPECT_EQ(3, ts.charsize);
    EXPECT_EQ(VERT_DIR, ts.direction);
    EXPECT_EQ(LEFT_TEXT, ts.horiz);
    EXPECT_EQ(TOP_TEXT, ts.vert);
    EXPECT_EQ(0, getcolor());
    // drawn horizontally at size 2 regardless
    EXPECT_GT(lit(10, 10, 58, 26), 0);
    EXPECT_EQ(16, t.height);
}

TEST_F(Labels, SavedLabelHidesAndMoves)
{
    // The diagonal colours make a misplaced restore visible: the move shifts x + y by 80 + 40 =
    // 120, which is 8 colours off modulo 16.
    for (int y = 0; y < 100; y++)
        for (int x = 0; x < 200; x++) putpixel(x, y, (x + y) % 16);
    auto before = snap(0, 0, 199, 99);
    Gtext t;
    t.init(20, 20, "moving", 15, 1, 1, 1);
    t.show();
    t.move(100, 60);
    EXPECT_EQ(1, t.is_shown());
    EXPECT_EQ(1, px(100 + 48, 60 + 8));
    t.hide();
    // The area holds both positions, so this checks the background put back by the move as well as
    // by hide.
    EXPECT_EQ(before, snap(0, 0, 199, 99));
    t.reinit(30, 30, "longer text", 15, 1, 1);
    EXPECT_NE(nullptr, t.background); // a label that saved keeps saving
    EXPECT_EQ((int32_t)imagesize(30, 30, 30 + 88, 38), t.backgroundsize);
}

TEST_F(Labels, GprintfStepsLinesGprintcStays)
{
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(15);
    int x = 10, y = 100;
    gprintf(&x, &y, "line %d", 1);
    gprintf(&x, &y, "line %d", 2);
    gprintf(&x, &y, "%s", "line 3");
    EXPECT_EQ(10, x);
    // Three lines of 8 pixels with a gap of 2 advance y by 3 * 10, from 100 to 130.
    EXPECT_EQ(130, y);
    for (int row : {100, 110, 120}) {
        EXPECT_GT(lit(10, row, 60, row + 7), 0) << row;
        EXPECT_EQ(0, lit(10, row + 8, 60, row + 9)) << row; // the two-pixel gap
    }

    int cx = 300, cy = 300;
    // One decimal and a width of 5 padded with zeros turn 3.14159 into "003.1".
    gprintc(&cx, &cy, "%05.1f", 3.14159);
    EXPECT_EQ(300, cx);
    EXPECT_EQ(300, cy);
    auto printed = snap(300, 300, 340, 307);
    outtextxy(300, 400, "003.1");
    EXPECT_EQ(snap(300, 400, 340, 407), printed);

    gprintxy(300, 200, "%d-%s", 12, "ab");
    auto xy = snap(300, 200, 340, 207);
    outtextxy(300, 250, "12-ab");
    EXPECT_EQ(snap(300, 250, 340, 257), xy);
}

TEST_F(Labels, GprintfVerticalStepsToTheRight)
{
    settextstyle(DEFAULT_FONT, VERT_DIR, 2);
    int x = 50, y = 300;
    gprintf(&x, &y, "v");
    // At size 2 the vertical column is 16 pixels wide, and the same gap of 2 gives 68.
    EXPECT_EQ(50 + 16 + 2, x);
    EXPECT_EQ(300, y);
}

} // namespace
