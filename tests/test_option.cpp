// The menu option: label parsing, its three looks, the hot-letter underline,
// hit rectangles and the click protocol, drawn on the headless raster.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/raster.h"
#include "tests/support/screen.h"
#include "widgets/gui.h"

namespace {

// Draws options at known places on a cyan screen and counts or compares the pixels they leave. A
// test sets an option up with init(), may then choose the 3-D look, own colours or the disabled
// state, and calls display() with text colour, background and highlight flag; the look is read
// back from the raster. Hit and click tests place the mouse first, since the option asks for the
// current mouse state. Rectangles include both ends, so columns 100 to 150 are 51 pixels wide.
class OptionTest : public ::testing::Test {
protected:
    void SetUp() override { open_cyan_screen(); }
    static int px(int x, int y) { return raster_pixels()[y * raster_width() + x]; }
    static int count(int x1, int y1, int x2, int y2, int c)
    {
        int n = 0;
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++) n += px(x, y) == c;
        return n;
    }
    // Copies the pixels row by row without their position, so equal-sized blocks from different
    // places can be compared directly.
    static std::vector<uint8_t> area(int x1, int y1, int x2, int y2)
    {
        std::vector<uint8_t> v;
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++) v.push_back((uint8_t)px(x, y));
        return v;
    }
};

// One label and what init() should make of it; pos counts in the shown text, after the ampersand
// is gone.
struct Label {
    const char* given;
    const char* shown;
    int underline;
    int pos; // hot letter index
    int row; // underline row below y
};

TEST_F(OptionTest, LabelsLoseTheirFirstAmpersandAndUnderlineTheHotLetter)
{
    const Label cases[] = {
        {"&Print", "Print", 1, 0, 10},
        {"Cryst &struct", "Cryst struct", 1, 6, 10},
        {"Ma&gn  struct", "Magn  struct", 1, 2, 11}, // descender: one row lower
        {"R&&D", "R&D", 1, 1, 10},                   // the second '&' is shown
        {"Cop&y", "Copy", 1, 3, 11},
        {"Plain", "Plain", 0, 0, 0},
    };
    for (const Label& c : cases) {
        SCOPED_TRACE(c.given);
        // Wipes the previous case, whose black underline would otherwise be counted again.
        setfillstyle(1, 3);
        bar(0, 0, getmaxx(), getmaxy());
        option o;
        o.init(100, 100, c.given, 7);
        EXPECT_STREQ(o.get_text(), c.shown);
        EXPECT_EQ(o.underline, c.underline);
        EXPECT_EQ(o.get_r_value(), 7);
        // Width follows the shown text, not the given one: "&Print" shows 5 letters, so 5 * 8 + 10
        // = 50.
        EXPECT_EQ(o.width, 8 * (int)strlen(c.shown) + 10);
        EXPECT_EQ(o.is_selectable(), 1);
        EXPECT_EQ(o.is_highlighted(), 1); // until first drawn
        o.display(0, 15, 0);
        EXPECT_EQ(o.is_highlighted(), 0);
        // The face is white, text black from x + 5; nothing below row 9 but the underline.
        int end = 100 + o.width;
        if (!c.underline) {
            EXPECT_EQ(count(100, 110, end, 112, 0), 0);
            continue;
        }
        EXPECT_EQ(o.underline_position, c.pos);
        // The underline starts one pixel before its letter and is 9 wide. For position 6 the
        // letter starts at 153 and the line covers 152 to 160.
        int from = 100 + 5 - 1 + 8 * c.pos;
        EXPECT_EQ(count(from, 100 + c.row, from + 8, 100 + c.row, 0), 9);
        EXPECT_EQ(count(100, 100 + c.row, end, 100 + c.row, 0), 9);
        EXPECT_EQ(count(100, 110, end, 112, 0), 9); // and no other row
    }
}

TEST_F(OptionTest, LongLabelsAreCut)
{
    option o;
    std::string label(40, 'a');
    o.init(0, 20, label.c_str(), 1);
    // Only the first 29 of the 40 characters are kept.
    EXPECT_EQ(strlen(o.get_text()), 29u);
}

TEST_F(OptionTest, DividerIsAThinLineThatCannotBeChosen)
{
    option d;
    d.init(100, 100, "-", 9);
    EXPECT_EQ(d.is_divider(), 1);
    EXPECT_EQ(d.is_selectable(), 0);
    // A divider has a fixed width; the rule for text would give 1 * 8 + 10 = 18.
    EXPECT_EQ(d.width, 50);
    d._3d = 1;
    // The highlight flag is passed as 1 on purpose: a divider ignores it and stays unhighlighted.
    d.display(0, 15, 1);
    EXPECT_EQ(d.is_highlighted(), 0);
    EXPECT_EQ(count(100, 103, 150, 103, 0), 51);
    // The line takes row 103, the middle of 7, and the face fills the other 6 rows.
    EXPECT_EQ(count(100, 100, 150, 106, 7), 51 * 6);
    EXPECT_EQ(count(100, 107, 150, 107, 3), 51); // 7 rows, no more
    // Flat: the caller's background.
    d._3d = 0;
    d.display(1, 14, 0);
    EXPECT_EQ(count(100, 103, 150, 103, 1), 51);
    EXPECT_EQ(count(100, 100, 150, 106, 14), 51 * 6);
}

TEST_F(OptionTest, RaisedHighlightMovesTheTextAndLeavesNoTrace)
{
    option o;
    o.init(100, 100, "&Print", 2);
    o._3d = 1;
    o.display(0, 15, 0);
    std::vector<uint8_t> normal = area(100, 100, 150, 112);
    // This block holds just the letters and underline, clear of the edges, so it can be looked for
    // again after the text moves.
    std::vector<uint8_t> normal_text = area(105, 102, 148, 111);
    EXPECT_EQ(count(100, 100, 150, 112, 15), 0);

    o.display(0, 15, 1);
    EXPECT_EQ(o.is_highlighted(), 1);
    // Edges are 50 and 12 pixels long, one short of the full 51 and 13, because the top right and
    // bottom left corners belong to neither colour and keep the face colour 7.
    EXPECT_EQ(count(100, 100, 149, 100, 15), 50); // top edge
    EXPECT_EQ(count(100, 100, 100, 111, 15), 12); // left edge
    EXPECT_EQ(count(101, 112, 150, 112, 8), 50);  // bottom edge
    EXPECT_EQ(count(150, 101, 150, 112, 8), 12);  // right edge
    EXPECT_EQ(px(150, 100), 7);
    EXPECT_EQ(px(100, 112), 7);
    // Text and underline two pixels further left.
    EXPECT_EQ(area(103, 102, 146, 111), normal_text);

    o.display(0, 15, 0);
    // Drawing the normal look must cover both the edges and the shifted text, or traces of the
    // highlight would remain.
    EXPECT_EQ(area(100, 100, 150, 112), normal);
}

TEST_F(OptionTest, OwnAndDisabledColours)
{
    option o;
    o.init(100, 100, "&Print", 2);
    // The first pair of colours is for the normal look, the second for the highlighted one.
    o.self_color(1, 2, 4, 5);
    o._3d = 1; // own colours win over the 3-D look
    o.display(0, 15, 1);
    EXPECT_EQ(o.is_highlighted(), 1);
    // The two colours together fill all 51 * 13 = 663 pixels, so no third colour, such as a 3-D
    // edge, can be present.
    EXPECT_EQ(count(100, 100, 150, 112, 5) + count(100, 100, 150, 112, 4), 51 * 13);
    EXPECT_EQ(count(100, 110, 150, 112, 4), 0); // no underline
    o.display(0, 15, 0);
    EXPECT_EQ(count(100, 100, 150, 112, 2) + count(100, 100, 150, 112, 1), 51 * 13);

    option d;
    d.init(100, 200, "&Print", 2);
    // Text colour first, then background. The hot letter keeps its underline here, in the disabled
    // text colour.
    d.unable(8, 6);
    EXPECT_EQ(d.is_enabled(), 0);
    EXPECT_EQ(d.is_selectable(), 0);
    d.display(0, 15, 0);
    EXPECT_EQ(count(100, 200, 150, 212, 6) + count(100, 200, 150, 212, 8), 51 * 13);
    EXPECT_EQ(count(104, 210, 112, 210, 8), 9);
    // With the 3-D look the face 7 replaces the given background 6, while the text stays 8.
    d._3d = 1;
    d.display(0, 15, 0);
    EXPECT_EQ(count(100, 200, 150, 212, 7) + count(100, 200, 150, 212, 8), 51 * 13);
    d.reenable();
    EXPECT_EQ(d.is_selectable(), 1);
}

TEST_F(OptionTest, HitRectangleDependsOnWhetherTheOptionCanBeChosen)
{
    option sel, div, dis;
    sel.init(100, 100, "Print", 2); // width 50
    div.init(100, 100, "-", 0);     // width 50
    dis.init(100, 100, "Print", 2);
    dis.unable(8, 7);
    // Both kinds span columns 100 to 150, ends included. A selectable option covers 13 rows, to
    // 112, and a divider 7, to 106, so (150, 107) hits just the first.
    struct {
        int x, y, sel, div;
    } cases[] = {
        {100, 100, 1, 1}, {150, 106, 1, 1}, {150, 107, 1, 0}, {150, 112, 1, 0},
        {151, 105, 0, 0}, {99, 105, 0, 0},  {120, 113, 0, 0}, {120, 99, 0, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        platform_test_mouse(c.x, c.y, 0);
        EXPECT_EQ(sel.hit(), c.sel);
        EXPECT_EQ(div.hit(), c.div);
        EXPECT_EQ(dis.hit(), c.div); // a disabled option has the divider's height
    }
}

TEST_F(OptionTest, DeactivatedMarksAreDottedAndASecondCallRemovesThem)
{
    option o;
    o.init(100, 100, "Print", 2);
    o._3d = 1;
    o.display(0, 15, 0);
    std::vector<uint8_t> before = area(100, 100, 150, 112);
    std::vector<uint8_t> inside = area(100, 101, 150, 111);
    o.show_deactivated();
    // The marks invert the pixels under them: 7 ^ 15 is 8. Inverting twice gives 7 again, which is
    // why a second call removes them.
    int marked = count(100, 100, 150, 100, 7 ^ 15);
    EXPECT_GT(marked, 10);
    EXPECT_LT(marked, 51); // dotted, not solid
    EXPECT_EQ(count(100, 112, 150, 112, 7 ^ 15), marked);
    EXPECT_EQ(area(100, 101, 150, 111), inside); // only the top and bottom rows
    o.show_deactivated();
    EXPECT_EQ(area(100, 100, 150, 112), before);
}

TEST_F(OptionTest, DoubleClickWithinNineTicks)
{
    const unsigned TICK_MS = 55;
    option o;
    o.init(100, 100, "Print", 2);
    // clicked() has to run between press and release, while the button is still down over the
    // option.
    auto click = [&](unsigned after_ticks) {
        platform_test_advance_ms(after_ticks * TICK_MS);
        platform_test_mouse(110, 105, 1);
        o.clicked();
        platform_test_mouse(110, 105, 0);
    };
    click(12);
    EXPECT_EQ(o.clickcount, 1);
    click(5);
    EXPECT_EQ(o.clickcount, 2);
    // Reading the double click also sets the count back to 0, ready for the next pair.
    EXPECT_EQ(o.LBDCLK(), 1);
    EXPECT_EQ(o.clickcount, 0);

    click(12);
    click(12);
    // At 12 ticks apart the second click starts a new count instead of adding to the first.
    EXPECT_EQ(o.clickcount, 1);
    EXPECT_EQ(o.LBDCLK(), 0);

    // Away from the option nothing is counted.
    platform_test_mouse(300, 300, 1);
    EXPECT_EQ(o.clicked(), 0);
}

} // namespace
