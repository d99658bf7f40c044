// Check boxes and radio buttons drawn on the headless raster.
#include <gtest/gtest.h>

#include <string>

#include "platform/graphics.h"
#include "platform/platform.h"
#include "tests/support/screen.h"
#include "widgets/gui.h"

namespace {

// Draws check boxes, radio buttons and one text field on the headless raster and reads pixels back
// to see what is there. Each test gets a new desk from SetUp, places a widget with init and then
// changes it through show, check, move or hide. Offsets from the corner CX, CY pick telling
// points: 5,5 is the middle of the mark. The last argument of a button's init decides whether the
// background is saved: with 1 hide can restore it, with 0 the drawing stays.
const int CX = 220, CY = 207;

class Choice : public ::testing::Test {
protected:
    void SetUp() override { open_desk(); }
};

TEST_F(Choice, CheckBoxDrawsItsSquareCrossAndLabel)
{
    Gcheckbox c;
    c.init(CX, CY, "collinear", 0);
    // Nine letters of 8 pixels plus 25 for the mark and margins make 97.
    EXPECT_EQ(c.Getlength(), 9 * 8 + 25);
    c.show();
    EXPECT_EQ(c.isshown(), 1);
    EXPECT_EQ(getpixel(CX, CY), (unsigned)BLACK); // sunken: dark top-left
    EXPECT_EQ(getpixel(CX + 10, CY + 10), (unsigned)WHITE);
    EXPECT_EQ(getpixel(CX + 5, CY + 5), (unsigned)LIGHTGRAY);              // empty
    EXPECT_EQ(getpixel(CX + c.Getlength(), CY + 10), (unsigned)LIGHTGRAY); // area in bgd
    // The label starts 15 pixels right of the corner and is 9 * 8 = 72 wide. Counting dark pixels
    // proves that text is there without fixing the shape of the letters.
    int ink = 0;
    for (int px = CX + 15; px < CX + 15 + 72; px++)
        for (int py = CY + 2; py < CY + 10; py++) ink += getpixel(px, py) == BLACK;
    EXPECT_GT(ink, 20) << "the label";

    c.check();
    EXPECT_EQ(c.is_checked(), 1);
    EXPECT_EQ(getpixel(CX + 5, CY + 5), (unsigned)BLACK);
    // 5,5 lies on both strokes of the cross; 3,7 lies only on the one rising to the right.
    EXPECT_EQ(getpixel(CX + 3, CY + 7), (unsigned)BLACK);
    c.uncheck();
    EXPECT_EQ(c.is_checked(), 0);
    EXPECT_EQ(getpixel(CX + 5, CY + 5), (unsigned)LIGHTGRAY);
    EXPECT_EQ(getpixel(CX, CY), (unsigned)BLACK) << "the frame stays";

    c.check();
    c.show(); // shown again while checked: the cross comes back with it
    EXPECT_EQ(getpixel(CX + 5, CY + 5), (unsigned)BLACK);
}

TEST_F(Choice, RadioButtonIsEmptyUntilChecked)
{
    Gradio r;
    r.init(CX, CY, "ferromagnetic", 0);
    // The state is kept, but show draws just the ring, unlike the check box, whose cross returns
    // with show. The dot needs another check once the button is visible.
    r.check(); // checked before it is drawn
    r.show();
    EXPECT_EQ(r.is_checked(), 1);
    EXPECT_NE(getpixel(CX + 5, CY + 5), (unsigned)DARKGRAY) << "no dot from show";
    EXPECT_EQ(getpixel(CX, CY + 5), (unsigned)BLACK);      // upper-left arc
    EXPECT_EQ(getpixel(CX + 10, CY + 5), (unsigned)WHITE); // lower-right arc
    r.check();
    EXPECT_EQ(getpixel(CX + 5, CY + 5), (unsigned)DARKGRAY);
    EXPECT_EQ(getpixel(CX + 5, CY + 2), (unsigned)BLACK) << "dot outline";
}

TEST_F(Choice, UncheckedRadioOnAnotherBackgroundLeavesAGreyRing)
{
    Gradio r;
    r.init(CX, CY, "spiral", 0);
    // Against cyan the light grey ring that uncheck leaves around the middle can be told from the
    // background.
    r.setbgd(CYAN);
    r.show();
    EXPECT_EQ(getpixel(CX + 5, CY + 5), (unsigned)CYAN);
    r.check();
    r.uncheck();
    EXPECT_EQ(r.is_checked(), 0);
    EXPECT_EQ(getpixel(CX + 5, CY + 5), (unsigned)CYAN);
    EXPECT_EQ(getpixel(CX + 5, CY + 2), (unsigned)LIGHTGRAY);
}

TEST_F(Choice, HitIncludesTheBorderOfTheArea)
{
    Gradio r;
    r.init(CX, CY, "any", 0);
    // Both edges belong to the area: CX + L and CY + 10 still hit, one pixel further misses.
    int L = r.Getlength();
    struct Case {
        int x, y, hit;
    };
    const Case cases[] = {
        {CX, CY, 1},         {CX + L, CY + 10, 1}, {CX + L / 2, CY + 5, 1}, {CX - 1, CY, 0},
        {CX + L + 1, CY, 0}, {CX, CY - 1, 0},      {CX, CY + 11, 0},
    };
    for (const Case& c : cases) {
        // The button is not shown and no mouse button is down: hit goes by the pointer's position
        // alone.
        platform_test_mouse(c.x, c.y, 0);
        EXPECT_EQ(r.hit(), c.hit) << c.x << "," << c.y;
    }
}

TEST_F(Choice, LabelsUpTo39Characters)
{
    std::string l39(39, 'w'), l45(45, 'w');
    Gcheckbox a, b;
    a.init(10, 10, l39.c_str(), 0);
    EXPECT_EQ(std::string(a.Gettext()), l39);
    EXPECT_EQ(a.Getlength(), 39 * 8 + 25);
    b.init(10, 30, l45.c_str(), 0);
    EXPECT_EQ(std::string(b.Gettext()), l39) << "a longer label is cut, not overrun";
}

TEST_F(Choice, HideRestoresOnlyWhatWasSaved)
{
    Gcheckbox saved, unsaved;
    saved.init(CX, CY, "saved", 1);
    unsaved.init(CX, CY + 40, "unsaved", 0);
    saved.show();
    unsaved.show();
    saved.hide();
    unsaved.hide();
    EXPECT_EQ(saved.isshown(), 0);
    EXPECT_EQ(getpixel(CX, CY), (unsigned)GREEN);
    EXPECT_EQ(getpixel(CX + 5, CY + 5), (unsigned)GREEN);
    EXPECT_EQ(getpixel(CX, CY + 40), (unsigned)BLACK) << "no saved image: left on screen";
}

TEST_F(Choice, MoveClampsAndRedraws)
{
    Gcheckbox c;
    c.init(CX, CY, "move me", 1);
    int L = c.Getlength();
    c.show();
    struct Case {
        int nx, ny, x, y;
    };
    // The label has 7 letters, so L is 7 * 8 + 25 = 81. A move to 700,500 therefore ends at
    // 558,467, and negative values end at 2.
    const Case cases[] = {
        {-5, -5, 2, 2},
        {700, 500, 639 - L, 479 - 12},
        {300, 200, 300, 200},
    };
    for (const Case& k : cases) {
        c.move(k.nx, k.ny);
        EXPECT_EQ(c.Getx(), k.x);
        EXPECT_EQ(c.Gety(), k.y);
        EXPECT_EQ(getpixel(k.x, k.y), (unsigned)BLACK) << "drawn at the new place";
    }
    EXPECT_EQ(getpixel(CX, CY), (unsigned)GREEN) << "the old place restored";
}

TEST_F(Choice, MovedOutlinedWidgetsLeaveNothingBehindWhenHidden)
{
    // The outline must not end up in the block saved at the new place, or
    // the next hide would paint it back.
    std::vector<uint8_t> desk = snap(0, 0, 639, 479);
    Gcheckbox c;
    c.init(CX, CY, "outlined", 1);
    c.show();
    c.outline(15, 0);
    c.move(CX + 40, CY + 30);
    c.outline(15, 0);
    c.hide();
    EXPECT_EQ(snap(0, 0, 639, 479), desk) << "check box";
    // The text field can use the same copy of the desk, because the check box has just been shown
    // to leave it unchanged.
    Gstring g;
    g.init(CX, CY, 14, 0, 1);
    g.show();
    g.outline(15, 0);
    g.move(CX + 40, CY + 30);
    g.outline(15, 0);
    g.hide();
    EXPECT_EQ(snap(0, 0, 639, 479), desk) << "text field";
}

} // namespace
