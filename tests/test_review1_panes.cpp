// The two panes as the program draws them, and the mouse choosing the active
// pane, seen in screenshots of scripted runs.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/session.h"

namespace {

const char* ABOUT_GONE = "wait 40\n";

struct PaneGeometry {
    int x1, x2;   // frame columns, both included
    int mx1, mx2; // activity marker rectangle columns
    int sx1, sx2; // activity strip columns
};
const PaneGeometry PANE[2] = {
    {2, 317, 5, 314, 8, 311},
    {321, 636, 324, 634, 327, 630},
};
const int TOP = 16, BOTTOM = 476;

// Every pixel of the marker rectangle's four sides and of the strip has colour c.
void expect_marks(const Shot& s, const PaneGeometry& p, int c, const char* what)
{
    SCOPED_TRACE(what);
    int side_w = p.mx2 - p.mx1 + 1, side_h = 473 - 19 + 1;
    EXPECT_EQ(s.count(p.mx1, 19, p.mx2, 19, c), side_w);
    EXPECT_EQ(s.count(p.mx1, 473, p.mx2, 473, c), side_w);
    EXPECT_EQ(s.count(p.mx1, 19, p.mx1, 473, c), side_h);
    EXPECT_EQ(s.count(p.mx2, 19, p.mx2, 473, c), side_h);
    EXPECT_EQ(s.count(p.sx1, 22, p.sx2, 30, c), (p.sx2 - p.sx1 + 1) * 9);
}

TEST(PaneLook, FramesStandAtTheirPlacesWithRaisedAndSunkenEdges)
{
    std::string dir = make_temp_dir("r1panes");
    RunResult s = run_script(dir, std::string(ABOUT_GONE) + "shot a.png\n");
    ASSERT_EQ(s.status, 2) << s.err;
    Shot a = read_shot(dir + "/a.png");
    ASSERT_TRUE(a.ok());
    for (int i = 0; i < 2; i++) {
        const PaneGeometry& p = PANE[i];
        SCOPED_TRACE(i == 0 ? "pane 1" : "pane 2");
        int ix1 = p.x1 + 4, ix2 = p.x2 - 4, iy1 = TOP + 4, iy2 = BOTTOM - 4;
        struct Px {
            int x, y, c;
        };
        const Px px[] = {
            // outside the frame: the background
            {p.x1 - 1, 200, 3},
            {p.x2 + 1, 200, 3},
            {200 + 319 * i, TOP - 1, 3},
            {200 + 319 * i, BOTTOM + 1, 3},
            // raised outer edge: white top and left, two pixels; dark grey
            // bottom and right, carrying the top-right and bottom-left corners
            {p.x1, TOP, 15},
            {p.x1 + 1, TOP + 1, 15},
            {p.x1, 200, 15},
            {p.x1 + 1, 200, 15},
            {150 + 319 * i, TOP, 15},
            {150 + 319 * i, TOP + 1, 15},
            {p.x2, TOP, 8},
            {p.x1, BOTTOM, 8},
            {p.x2, BOTTOM, 8},
            {p.x2, 200, 8},
            {p.x2 - 1, 200, 8},
            {150 + 319 * i, BOTTOM, 8},
            {150 + 319 * i, BOTTOM - 1, 8},
            // between the outer edge and the marker: the face
            {p.x1 + 2, 200, 7},
            {p.x1 + 2, TOP + 2, 7},
            // sunken inner edge: dark grey top and left, white bottom and right
            {ix1, iy1, 8},
            {ix1 + 1, iy1 + 1, 8},
            {ix1, 200, 8},
            {150 + 319 * i, iy1, 8},
            {ix2, iy1, 15},
            {ix1, iy2, 15},
            {ix2, iy2, 15},
            {ix2, 200, 15},
            {ix2 - 1, 200, 15},
            {150 + 319 * i, iy2, 15},
            {150 + 319 * i, iy2 - 1, 15},
            // inside: the face
            {ix1 + 2, 200, 7},
            {ix2 - 2, 200, 7},
            {150 + 319 * i, iy2 - 2, 7},
        };
        for (const Px& q : px) EXPECT_EQ(a.at(q.x, q.y), q.c) << "at " << q.x << "," << q.y;
    }
    expect_marks(a, PANE[0], 1, "pane 1 active");
    expect_marks(a, PANE[1], 7, "pane 2 inactive");
}

TEST(PaneLook, APressInAPaneMakesItActiveAndTheGapBetweenThemDoesNothing)
{
    std::string dir = make_temp_dir("r1panes");
    RunResult s = run_script(dir, std::string(ABOUT_GONE) +
                                      // the cyan gap right of pane 1's frame
                                      "click 318 200\nwait 2\nshot gap.png\n"
                                      // the very first column of pane 2's frame
                                      "click 321 200\nwait 2\nshot two.png\n"
                                      // again in the now active pane, between its zones
                                      "click 480 200\nwait 2\nshot again.png\n"
                                      // pane 1's last frame row and column
                                      "click 317 476\nwait 2\nshot one.png\n");
    ASSERT_EQ(s.status, 2) << s.err;
    Shot gap = read_shot(dir + "/gap.png"), two = read_shot(dir + "/two.png"),
         again = read_shot(dir + "/again.png"), one = read_shot(dir + "/one.png");
    ASSERT_TRUE(gap.ok() && two.ok() && again.ok() && one.ok());
    expect_marks(gap, PANE[0], 1, "gap: pane 1 stays active");
    expect_marks(gap, PANE[1], 7, "gap: pane 2 stays inactive");
    expect_marks(two, PANE[0], 7, "pane 1 given up");
    expect_marks(two, PANE[1], 1, "pane 2 active");
    EXPECT_EQ(again.px, two.px);
    expect_marks(one, PANE[0], 1, "pane 1 active again");
    expect_marks(one, PANE[1], 7, "pane 2 inactive again");
}

} // namespace
