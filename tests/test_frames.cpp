// Panels and bevels: their edges and corners pixel by pixel, fill colours,
// resizing limits and the sizer corner.
#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "platform/platform.h"
#include "tests/support/screen.h"
#include "widgets/gui.h"

namespace {

// Draws panels and bevels on an emulated screen and reads the pixels back, so geometry, colours
// and saved backgrounds are checked by their visible result. Each test starts from a freshly
// opened, cleared screen and an initialised the_mouse, then calls init, show and sometimes resize
// or move, and compares rectangles through all() or single points through px(). Sizes are
// distances rather than pixel counts: a frame at x with width w has its right edge at x + w.
class Frames : public ::testing::Test {
protected:
    void SetUp() override
    {
        open_screen();
        cleardevice();
        the_mouse.init();
    }
};

TEST_F(Frames, TwoPixelPanelEdgesRaisedAndSunken)
{
    struct {
        int raised, L, D;
    } looks[] = {{1, 15, 8}, {0, 8, 15}};
    // Both looks are drawn at the same spot, so the screen is cleared on each pass; otherwise the
    // second pass would be judged over the first picture. Light rows stop at 9 because the dark
    // lines own the corners at 10.
    for (auto& k : looks) {
        SCOPED_TRACE(k.raised ? "raised" : "sunken");
        cleardevice();
        Panel p;
        p.init(0, 0, 10, 10, k.raised, 0, 0);
        p.show();
        EXPECT_TRUE(all(0, 0, 9, 0, k.L));
        EXPECT_TRUE(all(0, 0, 0, 9, k.L));
        EXPECT_TRUE(all(0, 10, 10, 10, k.D)); // bottom row, with the bottom-left corner
        EXPECT_TRUE(all(10, 0, 10, 10, k.D)); // right column, with the top-right corner
        EXPECT_EQ(k.L, px(1, 1));
        EXPECT_TRUE(all(1, 1, 8, 1, k.L)); // inner light line
        EXPECT_TRUE(all(1, 2, 1, 8, k.L));
        EXPECT_TRUE(all(1, 9, 9, 9, k.D)); // inner shadow line
        EXPECT_TRUE(all(9, 1, 9, 9, k.D));
        EXPECT_TRUE(all(2, 2, 8, 8, 7));
        EXPECT_TRUE(all(11, 0, 12, 12, 0)); // nothing outside
        EXPECT_TRUE(all(0, 11, 12, 12, 0));
    }
}

TEST_F(Frames, OnePixelPanelEdges)
{
    Panel p;
    p.init(20, 30, 10, 8, 1, 1, 0);
    p.show();
    EXPECT_TRUE(all(20, 30, 29, 30, 15));
    EXPECT_TRUE(all(20, 30, 20, 37, 15));
    EXPECT_TRUE(all(20, 38, 30, 38, 8)); // the shadow, drawn last, has both corners
    EXPECT_TRUE(all(30, 30, 30, 38, 8));
    EXPECT_TRUE(all(21, 31, 29, 37, 7));
}

TEST_F(Frames, PanelColourTakesEffectAtTheNextShow)
{
    Panel p;
    p.init(50, 50, 20, 20, 1, 0, 0);
    p.show();
    p.setpanelcolor(1);
    // The first check proves that setpanelcolor() leaves the screen alone: the face, 50 + 2 to 50
    // + 20 - 2, keeps colour 7 until the next show().
    EXPECT_TRUE(all(52, 52, 68, 68, 7));
    p.show();
    EXPECT_TRUE(all(52, 52, 68, 68, 1));
    p.reinit(50, 50, 20, 20, 1, 0);
    EXPECT_EQ(7, p.panelcolor);
}

TEST_F(Frames, PanelResizeLimits)
{
    Panel p;
    p.init(600, 100, 20, 20, 1, 0, 0);
    p.resize(2, 2, 0);
    EXPECT_EQ(5, p.Getw());
    EXPECT_EQ(5, p.Geth());
    // Starting at (600, 100), the requested size would pass both screen edges, so the size is cut
    // until x + w and y + h land on the last column and row. The saved block must match this cut
    // rectangle, not the requested one.
    p.resize(100, 1000, 1);
    EXPECT_EQ(getmaxx(), p.x + p.Getw());
    EXPECT_EQ(getmaxy(), p.y + p.Geth());
    ASSERT_NE(nullptr, p.background);
    EXPECT_EQ((int32_t)imagesize(600, 100, getmaxx(), getmaxy()), p.backgroundsize);
}

TEST_F(Frames, ResizeOfAShownPanelRedrawsAtTheNewSize)
{
    Panel p;
    p.init(100, 100, 40, 40, 1, 0, 1);
    p.show();
    p.resize(20, 20, 1);
    EXPECT_EQ(1, p.shown);
    EXPECT_EQ(8, px(120, 120)); // the new bottom-right corner
    EXPECT_EQ(7, px(130, 130)); // the old picture stays where it is not covered
}

TEST_F(Frames, SizerCornerIsThreeByThree)
{
    Panel p;
    p.init(100, 100, 40, 30, 1, 0, 0);
    Bevel b;
    b.init(100, 100, 40, 30, 0, 0);
    struct {
        int x, y, on;
    } cases[] = {
        {140, 130, 1}, {141, 129, 1}, {139, 131, 1}, {142, 130, 0},
        {140, 132, 0}, {138, 130, 0}, {141, 131, 1},
    };
    for (auto& c : cases) {
        // sizerhit() takes no coordinates, so the pointer has to be placed first. The corner is
        // (140, 130) and the hit area is one pixel either way, 139 to 141 by 129 to 131, reaching
        // just outside the frame.
        platform_test_mouse(c.x, c.y, 0);
        EXPECT_EQ(c.on, p.sizerhit()) << c.x << "," << c.y;
        EXPECT_EQ(c.on, b.sizerhit()) << c.x << "," << c.y;
    }
}

TEST_F(Frames, BevelOfHundredByFifty)
{
    Bevel b;
    // The inner panel is inset by 4 on each side: 10 + 4 = 14 on the left and 110 - 4 = 106 on the
    // right.
    b.init(10, 20, 100, 50, 0, 0);
    b.show();
    // outer, raised
    EXPECT_TRUE(all(10, 20, 109, 20, 15));
    EXPECT_TRUE(all(10, 20, 10, 69, 15));
    EXPECT_TRUE(all(10, 70, 110, 70, 8));
    EXPECT_TRUE(all(110, 20, 110, 70, 8));
    // inner, sunken, from (14, 24) to (106, 66)
    EXPECT_TRUE(all(14, 24, 105, 24, 8));
    EXPECT_TRUE(all(14, 24, 14, 65, 8));
    EXPECT_TRUE(all(14, 66, 106, 66, 15));
    EXPECT_TRUE(all(106, 24, 106, 66, 15));
    // everything else inside is light grey
    EXPECT_TRUE(all(12, 22, 108, 23, 7));
    EXPECT_TRUE(all(12, 67, 108, 68, 7));
    EXPECT_TRUE(all(12, 22, 13, 68, 7));
    EXPECT_TRUE(all(107, 22, 108, 68, 7));
    EXPECT_TRUE(all(16, 26, 104, 64, 7));
    EXPECT_EQ(0, px(111, 71));
}

TEST_F(Frames, BevelColourFillsBothPanels)
{
    Bevel b;
    b.init(10, 20, 100, 50, 0, 0);
    b.setbevelcolor(3);
    b.show();
    EXPECT_TRUE(all(12, 22, 13, 68, 3));
    EXPECT_TRUE(all(16, 26, 104, 64, 3));
    EXPECT_EQ(15, px(10, 20));
    EXPECT_EQ(8, px(14, 24));
    EXPECT_EQ(15, px(106, 66));
}

TEST_F(Frames, BevelResizeKeepsItsPanelsInside)
{
    Bevel b;
    b.init(50, 50, 100, 100, 0, 0);
    // An inset of 4 on both sides of the minimum width 10 would leave 2, so the inner panel stops
    // at 5, the smallest size a Panel takes.
    b.resize(4, 4, 0);
    EXPECT_EQ(10, b.Getw());
    EXPECT_EQ(10, b.Geth());
    EXPECT_EQ(10, b.outerbevel->Getw());
    EXPECT_EQ(5, b.innerbevel->Getw());
    EXPECT_EQ(5, b.innerbevel->Geth());
    b.resize(40, 30, 1);
    // the saved block covers two more columns and rows than the frame
    EXPECT_EQ((int32_t)imagesize(50, 50, 92, 82), b.backgroundsize);
}

TEST_F(Frames, MovedBevelIsWholeAtTheNewPlace)
{
    Bevel b;
    b.init(10, 20, 100, 50, 0, 1);
    b.show();
    // The old place must return to colour 0 up to and including its corner (110, 70), and both
    // inner panels' coordinates must shift along with the frame.
    b.move(300, 200);
    EXPECT_EQ(300, b.outerbevel->x);
    EXPECT_EQ(304, b.innerbevel->x);
    EXPECT_EQ(204, b.innerbevel->y);
    EXPECT_TRUE(all(10, 20, 110, 70, 0));
    EXPECT_EQ(15, px(300, 200));
    EXPECT_EQ(8, px(304, 204));
    EXPECT_EQ(8, px(400, 250));
    EXPECT_TRUE(all(306, 206, 394, 244, 7));
}

} // namespace
