// The structure viewers run in process on the headless raster with queued
// keys: the view they draw, the limits of the keys, the zoom and size keys,
// the cell corners and the bonds, the legend, the moment arrows, the drawing
// order, the readers' refusals as notices and the picture a dump keeps; and
// both viewers in the real program.
#include "views/loadpic.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/raster.h"
#include "search/search.h"
#include "shell/global.h"
#include "tests/support/big_cell.h"
#include "tests/support/session.h"
#include "tests/support/viewer_test.h"
#include "widgets/pcx.h"
#include "widgets/gui.h"
#include "views/viewers.h"

namespace {

// Pixels of colour c in a rectangle of the screen.
int count(int x1, int y1, int x2, int y2, int c)
{
    const uint8_t* px = raster_pixels();
    int n = 0;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            if (x >= 0 && y >= 0 && x < 640 && y < 480 && px[y * 640 + x] == c) n++;
    return n;
}

void keys(const std::vector<int>& codes)
{
    for (int c : codes) platform_test_key(c);
}
std::vector<int> times(int code, int n)
{
    return std::vector<int>(n, code);
}

enum {
    ESC = 27,
    UP = 0x148,
    DOWN = 0x150,
    LEFT = 0x14B,
    RIGHT = 0x14D,
    HOME = 0x147,
    END = 0x14F,
    INS = 0x152,
    DEL = 0x153,
    F1 = 0x13B,
    F2 = 0x13C,
    F3 = 0x13D
};

// The one-atom cell (Fe at the centre of a 4 A cube) with the moment's angles.
std::string centre_m1(const char* th, const char* phi)
{
    return replace(replace(fixture("centre.m1"), "THETA", th), "PHI", phi);
}

void script_end()
{
    throw std::runtime_error("script ended");
}
void script_error(const char* m)
{
    throw std::runtime_error(m);
}

// Pane 1: the picture centre, where the atom in the middle of the cell is drawn.
const int CX = 155, CY = 250;

// Half the width of the run of colour c through (x0, y) in that row.
int half_run(int x0, int y, int c)
{
    int l = x0, r = x0;
    while (l > 0 && px(l - 1, y) == c) l--;
    while (r < 639 && px(r + 1, y) == c) r++;
    return px(x0, y) == c ? (r - l) / 2 : -1;
}

// Where the viewer puts a point of the cell (cell units) on the screen, for a
// cell of a x a x c Angstrom (b = a; a and b at 120 degrees when hexagonal),
// in pane 1.
struct Pt {
    int x, y;
};
Pt expected_point(double cx, double cy, double cz, double ca, double cc, bool hex = false)
{
    const double f = 3.141592 / 180, th = tet * f, ph = fi * f;
    const double u[3] = {-sin(ph), cos(ph), 0};
    const double v[3] = {-sin(th) * cos(ph), -sin(th) * sin(ph), cos(th)};
    auto cart = [&](double x, double y, double z, double* P) {
        const double s = ca / 500;
        P[0] = hex ? x * s - 0.5 * y * s : x * s;
        P[1] = hex ? sqrt(3.0) / 2 * y * s : y * s;
        P[2] = z * cc / 500;
    };
    double P[3], C[3];
    cart(cx, cy, cz, P);
    cart(250, 250, 250, C);
    const double D[3] = {P[0] - C[0], P[1] - C[1], P[2] - C[2]};
    const double du = D[0] * u[0] + D[1] * u[1] + D[2] * u[2];
    const double dv = D[0] * v[0] + D[1] * v[1] + D[2] * v[2];
    return {5 + (int)std::lround(pw * du) + 150, 41 + 479 - ((int)std::lround(pw * dv) + 270)};
}

// A cell of sides a, b, c (Angstrom) and angles alpha, beta, gamma
// (degrees), a along x and b in the x-y plane.
struct Cell {
    double a, b, c, al, be, ga;
};
// Where the viewer puts a point of that cell (fractions) in pane 1.
Pt cell_point(const Cell& k, double fx, double fy, double fz)
{
    const double r = M_PI / 180, ca = cos(k.al * r), cb = cos(k.be * r), cg = cos(k.ga * r),
                 sg = sin(k.ga * r);
    const double cy = (ca - cb * cg) / sg, cz = sqrt(1 - cb * cb - cy * cy);
    auto cart = [&](double x, double y, double z, double* P) {
        P[0] = x * k.a + y * k.b * cg + z * k.c * cb;
        P[1] = y * k.b * sg + z * k.c * cy;
        P[2] = z * k.c * cz;
    };
    double P[3], C[3];
    cart(fx, fy, fz, P);
    cart(0.5, 0.5, 0.5, C);
    const double f = 3.141592 / 180, th = tet * f, ph = fi * f;
    const double u[3] = {-sin(ph), cos(ph), 0};
    const double v[3] = {-sin(th) * cos(ph), -sin(th) * sin(ph), cos(th)};
    double du = 0, dv = 0;
    for (int j = 0; j < 3; j++) {
        du += (P[j] - C[j]) * u[j];
        dv += (P[j] - C[j]) * v[j];
    }
    return {5 + (int)std::lround(pw * du) + 150, 41 + 479 - ((int)std::lround(pw * dv) + 270)};
}

// One Fe atom at (0.9, 0.2, 0.9) of a 4 x 5 x 6 Angstrom cell of the system
// word given, with the cell's angles when `angles` is not empty.
std::string oblique_c0(const char* system, const std::string& angles)
{
    std::string c0 = replace(fixture("centre.c0"), "4.2<T<2000 P m -3 m [221]",
                             std::string("4.2<T<2000 ") + system + " P 1 [1]");
    c0 = replace(c0, "a=4.0 b=4.0 c=4.0", "a=4.0 b=5.0 c=6.0");
    c0 = replace(c0, "0.5 0.5 0.5", "0.9 0.2 0.9");
    if (!angles.empty()) c0 += "\nCell angles \\a, \\b, \\g:\n  " + angles + "\n";
    return c0;
}

// The x and y axis labels (colours 12 and 10) at the corners a and b, and
// the z label (colour 9) at c, as drawn for the cell `k`.
void expect_labels(const Cell& k)
{
    Pt p = cell_point(k, 1, 0, 0);
    EXPECT_GE(count(p.x - 11, p.y - 1, p.x - 1, p.y + 8, 12), 6) << "x at " << p.x << "," << p.y;
    p = cell_point(k, 0, 1, 0);
    EXPECT_GE(count(p.x + 4, p.y - 1, p.x + 14, p.y + 8, 10), 6) << "y at " << p.x << "," << p.y;
    p = cell_point(k, 0, 0, 1);
    EXPECT_GE(count(p.x - 6, p.y - 11, p.x + 4, p.y - 2, 9), 6) << "z at " << p.x << "," << p.y;
}

} // namespace

// Monoclinic and triclinic cells are drawn with their angles, by both
// viewers: the corners and the atom where the cell puts them, not where a
// right-angled box would. A magnetic text whose angles are in the axes' own
// frame (no frame line) draws the box as before, pixel for pixel.
TEST_F(ViewerTest, ObliqueCellsAreDrawnWithTheirAngles)
{
    struct Case {
        const char* system;
        const char* angles;
        Cell cell;
    };
    const Case cases[] = {
        {"monoc", "90, 125, 90", {4, 5, 6, 90, 125, 90}},
        {"tricl", "70, 115, 100", {4, 5, 6, 70, 115, 100}},
    };
    const Cell box = {4, 5, 6, 90, 90, 90};
    const std::string framed =
        replace(centre_m1("\\p/2", "0"), "Phase 1: ferro coll\n",
                "Phase 1: ferro coll\n" + std::string(MAG_FRAME_LINE) + "\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        for (int magn = 0; magn < 2; magn++) {
            SCOPED_TRACE(magn ? "magnetic" : "crystal");
            files(oblique_c0(c.system, c.angles), framed);
            view(25, 40, 20, 0.01f); // the whole cell inside the pane
            cleardevice();
            platform_test_key(ESC);
            ASSERT_EQ(0, magn ? loadpcm() : loadpcc());
            expect_labels(c.cell);
            const Pt at = cell_point(c.cell, 0.9, 0.2, 0.9), was = cell_point(box, 0.9, 0.2, 0.9);
            const int r = (int)((magn ? 15 : 47) * 20 * 0.01 + 0.5); // Fe, or a magnetic ball
            ASSERT_GT(std::hypot(at.x - was.x, at.y - was.y), 1.5 * r);
            int up = 0; // the ball above its centre (an arrow may run across it)
            while (up < 50 && px(at.x, at.y - up - 1) == 9) up++;
            EXPECT_NEAR(r, up, 1) << at.x << "," << at.y;
            EXPECT_NE(9, px(was.x, was.y));
            if (magn) {
                // The moment, 2 along x, is a shaft of 1.2 A from the atom:
                // its middle part lies where x projects.
                const double f = 3.141592 / 180, du = -1.2 * sin(40 * f),
                             dv = -1.2 * sin(25 * f) * cos(40 * f);
                const int sx = at.x + (int)std::lround(0.6 * 20 * du),
                          sy = at.y - (int)std::lround(0.6 * 20 * dv);
                EXPECT_GT(count(sx - 1, sy - 1, sx + 1, sy + 1, 9), 3) << sx << "," << sy;
            }
        }
        // Without the frame line the magnetic viewer draws the box it drew.
        files(oblique_c0(c.system, ""), centre_m1("\\p/2", "0"));
        cleardevice();
        platform_test_key(ESC);
        ASSERT_EQ(0, loadpcm());
        const std::vector<uint8_t> before(raster_pixels(), raster_pixels() + 640 * 480);
        files(oblique_c0(c.system, c.angles), centre_m1("\\p/2", "0"));
        cleardevice();
        platform_test_key(ESC);
        ASSERT_EQ(0, loadpcm());
        EXPECT_TRUE(std::equal(before.begin(), before.end(), raster_pixels()));
        expect_labels(box);
    }
}

// Bonds of a hexagonal cell join the atoms nearest in the cell's own metric:
// Fe (0.1, 0.4) lies 2.43 A from O at (0.5, 0.1) and 1.83 A from O at
// (0.5, 0.9); measured with orthogonal axes the first would be the nearer.
TEST_F(ViewerTest, HexagonalBondsFollowTrueDistances)
{
    std::string c0 = replace(fixture("centre.c0"), "4.2<T<2000 P m -3 m [221]",
                             "4.2<T<2000 hexag P 6/m m m [191]");
    c0 = replace(c0, "c=4.0", "c=6.0");
    c0 = replace(c0, "Fe1 1a RT\n0.5 0.5 0.5\n", "Fe1 1a RT\n0.1 0.4 0\nO1 2b RT\n0.5 0.1 0\n");
    c0 = replace(c0, " 1a\n1:(x,y,z)\n", " 1a\n1:(x,y,z)\n 2b\n1:(x,y,z) 2:(-x,-y,z)\n");
    files(c0);
    keys({F3, ESC});
    ASSERT_EQ(0, loadpcc());
    ASSERT_EQ(3, npp);
    ASSERT_EQ(250, a[2].x);
    ASSERT_EQ(450, a[2].y); // (0.5, 0.9)
    EXPECT_EQ(3, ia[0][0]);
    EXPECT_EQ(0, ia[0][1]);
    EXPECT_EQ(1, ia[2][0]);
    EXPECT_EQ(0, ia[1][0]);
    // On the screen: a line half way to the near O, none to the far one.
    auto mid = [](int i, int k) {
        return Pt{5 + (a[i].ia + a[k].ia) / 2, 41 + 479 - (a[i].ib + a[k].ib) / 2};
    };
    const Pt near = mid(0, 2), far = mid(0, 1);
    EXPECT_GT(count(near.x - 1, near.y - 1, near.x + 1, near.y + 1, 7), 0);
    EXPECT_EQ(0, count(far.x - 1, far.y - 1, far.x + 1, far.y + 1, 7));
}

TEST_F(ViewerTest, FirstViewAndTheViewCarriedOver)
{
    files(fixture("mnf2.c0"));
    keys({ESC});
    ASSERT_EQ(0, loadpcc());
    EXPECT_EQ(25, tet);
    EXPECT_EQ(40, fi);
    EXPECT_EQ(30, pw);
    // The "x" label in colour 12 left of the corner (a, 0, 0), at 25 / 40 degrees.
    Pt p = expected_point(500, 0, 0, 4.8734, 3.3099);
    EXPECT_GE(count(p.x - 11, p.y - 1, p.x - 1, p.y + 8, 12), 6) << p.x << "," << p.y;
    p = expected_point(0, 0, 500, 4.8734, 3.3099);
    EXPECT_GE(count(p.x - 6, p.y - 11, p.x + 4, p.y - 2, 9), 6);
    // The help lines are gone, the legend stays: Mn in colour 9, F in 12.
    EXPECT_EQ(0, count(5, 19, 311, 40, 7));
    EXPECT_GT(count(5 + 10 - 5, 462, 5 + 10 + 5, 472, 9), 20);
    EXPECT_GT(count(5 + 50 - 5, 462, 5 + 50 + 5, 472, 12), 20);
    EXPECT_GT(count(5 + 20, 465, 5 + 44, 472, 7), 5); // "Mn1"

    keys(times(RIGHT, 10));
    keys(times(UP, 5));
    keys({HOME, ESC});
    ASSERT_EQ(0, loadpcc());
    EXPECT_EQ(50, fi);
    EXPECT_EQ(30, tet);
    EXPECT_FLOAT_EQ(31.5f, pw);
    // A new run starts where the last one left.
    keys({ESC});
    cleardevice();
    ASSERT_EQ(0, loadpcc());
    p = expected_point(500, 0, 0, 4.8734, 3.3099);
    EXPECT_GE(count(p.x - 11, p.y - 1, p.x - 1, p.y + 8, 12), 6) << p.x << "," << p.y;
}

TEST_F(ViewerTest, HexagonalCellHasAAndBAt120Degrees)
{
    std::string c0 = replace(fixture("centre.c0"), "4.2<T<2000 P m -3 m [221]",
                             "4.2<T<2000 hexag P 6/m m m [191]");
    files(c0);
    keys({ESC});
    ASSERT_EQ(0, loadpcc());
    ASSERT_STREQ("HEXAG", sys);
    Pt y = expected_point(0, 500, 0, 4, 4, true), x = expected_point(500, 0, 0, 4, 4, true);
    EXPECT_GE(count(y.x + 4, y.y - 1, y.x + 14, y.y + 8, 10), 6) << y.x << "," << y.y;
    EXPECT_GE(count(x.x - 11, x.y - 1, x.x - 1, x.y + 8, 12), 6) << x.x << "," << x.y;
    // The atom at the middle of the cell stays at the centre of the picture.
    EXPECT_GT(count(150, 245, 160, 255, cr[0].col), 20);
    // where an orthogonal cell would have its "y": nothing there.
    Pt ortho = expected_point(0, 500, 0, 4, 4, false);
    EXPECT_EQ(0, count(ortho.x + 4, ortho.y - 1, ortho.x + 14, ortho.y + 8, 10));
}

TEST_F(ViewerTest, AngleLimitsOfBothViewers)
{
    files(fixture("centre.c0"), centre_m1("0", "0"));
    struct Case {
        bool magnetic;
        float fi0;
        std::vector<int> k;
        float tet1, fi1;
    };
    const Case cases[] = {
        {false, 42, times('t', 20), 25, 117}, // the first value not below 115
        {false, 40, times(RIGHT, 90), 25, 120},
        {false, 3, times('s', 3), 25, 3},
        {false, 40, times(LEFT, 45), 25, 0},
        {false, 40, times(UP, 70), 90, 40},
        {false, 40, times(DOWN, 30), 0, 40},
        {true, 42, times('t', 20), 25, 87},
        {true, 40, times(RIGHT, 60), 25, 90},
        {true, 110, times(RIGHT, 3), 25, 110}, // left there by the crystal viewer
        {true, 110, {LEFT}, 25, 109},
        {true, 40, times(F1, 2), 25, 40},
    };
    for (const Case& c : cases) {
        tet = 25;
        fi = c.fi0;
        keys(c.k);
        keys({ESC});
        ASSERT_EQ(0, c.magnetic ? loadpcm() : loadpcc());
        EXPECT_EQ(c.tet1, tet) << c.magnetic << " " << c.fi0;
        EXPECT_EQ(c.fi1, fi) << c.magnetic << " " << c.fi0;
    }
}

TEST_F(ViewerTest, CornersEdgesAndBonds)
{
    // Mn at the origin serves as corner: six corners are added, and its row
    // carries three edges next to its bonds (itself and the other Mn).
    files(fixture("mnf2.c0"));
    keys({ESC});
    ASSERT_EQ(0, loadpcc());
    EXPECT_EQ(6, npp);
    EXPECT_EQ(12, np);
    EXPECT_EQ(3, ntyp);
    EXPECT_EQ((std::vector<int>{1, 2, 0}), (std::vector<int>{ia[0][0], ia[0][1], ia[0][2]}));
    EXPECT_EQ((std::vector<int>{10, 8, 7}), (std::vector<int>{ia[0][12], ia[0][13], ia[0][14]}));
    EXPECT_EQ((std::vector<int>{500, 0, 0}), (std::vector<int>{a[6].x, a[6].y, a[6].z}));
    EXPECT_EQ((std::vector<int>{1, 9, 11}), (std::vector<int>{ia[6][14], ia[6][13], ia[6][12]}));
    EXPECT_EQ(0, ia[7][0]); // corners have no bonds
    // Element radii: Mn 47, F 29.
    EXPECT_EQ(47, cr[0].rad);
    EXPECT_EQ(29, cr[1].rad);

    // F3 joins Mn and F: each Mn to its nearest F atoms.
    keys({0x13D, ESC});
    ASSERT_EQ(0, loadpcc());
    EXPECT_NE(0, ia[0][0]);
    EXPECT_EQ(2, a[ia[0][0] - 1].typ);
    EXPECT_EQ(1, a[ia[2][0] - 1].typ);

    // No atom at the origin: a corner of the pseudo-type is put there; a
    // lone atom of type 1 is linked to itself, which draws no line.
    files(fixture("centre.c0"));
    keys({F1, ESC});
    ASSERT_EQ(0, loadpcc());
    EXPECT_EQ(1, npp);
    EXPECT_EQ(8, np);
    EXPECT_EQ((std::vector<int>{0, 0, 0}), (std::vector<int>{a[1].x, a[1].y, a[1].z}));
    EXPECT_EQ(2, a[1].typ);
    EXPECT_EQ((std::vector<int>{1, 0}), (std::vector<int>{ia[0][0], ia[0][1]}));
    EXPECT_EQ(3, ia[1][14]);
}

// Twelve neighbours at one distance and the atom itself make thirteen
// partners: the bond slots hold twelve and the edge slots stay free.
TEST_F(ViewerTest, TwelveBondsAtMost)
{
    const char* pos[13] = {"1/2,1/2,1/2", "1/4,1/4,1/2", "3/4,3/4,1/2", "1/4,3/4,1/2",
                           "3/4,1/4,1/2", "1/4,1/2,1/4", "3/4,1/2,3/4", "1/4,1/2,3/4",
                           "3/4,1/2,1/4", "1/2,1/4,1/4", "1/2,3/4,3/4", "1/2,1/4,3/4",
                           "1/2,3/4,1/4"};
    std::string blocks = " 13a\n";
    for (int j = 0; j < 13; j++) blocks += std::to_string(j + 1) + ":(" + pos[j] + ")\n";
    std::string text = fixture("centre.c0");
    text = text.substr(0, text.find("Fe1 1a")) + "Fe1 13a RT\n0 0 0\n\n" + blocks + "\n";
    files(text);
    keys({ESC});
    ASSERT_EQ(0, loadpcc());
    ASSERT_EQ(13, npp);
    for (int s = 0; s < 12; s++) EXPECT_NE(0, ia[0][s]) << s;
    for (int s = 12; s < 15; s++) EXPECT_EQ(0, ia[0][s]) << s;
}

TEST_F(ViewerTest, LegendShowsEightOfNineTypes)
{
    std::string atoms, blocks;
    const char* el[9] = {"Fe", "O", "Mn", "Cu", "Ni", "Co", "Cr", "Zn", "Ga"};
    for (int t = 0; t < 9; t++) {
        char buf[64];
        snprintf(buf, sizeof buf, "%s1 1%c RT\n0.%d 0.1 0.1\n", el[t], 'a' + t, t + 1);
        atoms += buf;
        snprintf(buf, sizeof buf, " 1%c\n1:(x,y,z)\n", 'a' + t);
        blocks += buf;
    }
    std::string text = fixture("centre.c0");
    text = text.substr(0, text.find("Fe1 1a")) + atoms + "\n" + blocks + "\n";
    files(text);
    keys({ESC});
    ASSERT_EQ(0, loadpcc());
    ASSERT_EQ(9, npp);
    for (int t = 1; t <= 8; t++)
        EXPECT_EQ(cr[t - 1].col, raster_pixels()[467 * 640 + 5 + 40 * t - 30]) << t;
    EXPECT_EQ(0, count(5 + 330 - 6, 460, 5 + 400, 474, cr[8].col));
}

// More types and atoms than the first tables held: 20 types of 12 atoms.
// Both viewers draw every atom inside their viewport and nothing right of
// pane 1, the legend has its eight entries, and the types past the twelfth
// take the colours of the first ones.
TEST_F(ViewerTest, MoreTypesAndAtomsDrawInsideThePaneWithTheLegend)
{
    const int types = 20, per = 12;
    files(big_cell_c0(types, per, 5.0), big_cell_m1(types, per));
    for (int magn = 0; magn < 2; magn++) {
        SCOPED_TRACE(magn ? "magnetic" : "crystal");
        closegraph();
        open_headless_screen();
        viewer_state();
        keys(times(DEL, 20)); // smaller atoms: fewer hide the others
        keys({ESC});
        ASSERT_EQ(0, magn ? loadpcm() : loadpcc());
        ASSERT_EQ(types * per, npp);
        const int k = 320; // pane 1: x 5 .. 5 + k - 13, y 41 .. 461
        for (int i = 0; i < npp; i++) {
            EXPECT_GE(a[i].ia, 0) << i;
            EXPECT_LE(a[i].ia, k - 13) << i;
            EXPECT_GE(479 - a[i].ib, 0) << i;
            EXPECT_LE(479 - a[i].ib, 420) << i;
        }
        // Nothing right of pane 1, nor above its help lines.
        int outside = 0;
        for (int c = 1; c < 16; c++)
            outside += count(335, 0, 639, 479, c) + count(0, 0, 639, 18, c);
        EXPECT_EQ(0, outside);
        // The legend: the first eight types at their places, no ninth.
        for (int t = 1; t <= 8; t++)
            EXPECT_EQ(cr[t - 1].col, raster_pixels()[467 * 640 + 5 + 40 * t - 30]) << t;
        EXPECT_EQ(0, count(5 + 330 - 6, 460, 5 + 400, 474, cr[8].col));
        // Type 13 on takes the colours again from type 1.
        for (int t = 12; t < types; t++) EXPECT_EQ(cr[t - 12].col, cr[t].col) << t + 1;
        EXPECT_GT(count(5, 41, 5 + k - 13, 461, cr[0].col), 50);
    }
}

TEST_F(ViewerTest, MomentArrows)
{
    struct Case {
        const char* th;
        const char* phi;
        double mx, mz;
    };
    const Case cases[] = {{"0", "0", 0, 200}, {"\\p/2", "0", 200, 0}, {"0", "0", 0, 0}};
    for (const Case& c : cases) {
        std::string m = centre_m1(c.th, c.phi);
        if (c.mz == 0 && c.mx == 0) m = replace(m, "Fe1 2.0", "Fe1 0.0");
        files(fixture("centre.c0"), m);
        cleardevice();
        keys({ESC});
        ASSERT_EQ(0, loadpcm());
        ASSERT_EQ(c.mx, a[0].mx);
        ASSERT_EQ(c.mz, a[0].mz);
        // The atom in the middle of the cell is drawn at the centre of the picture.
        const Pt centre = expected_point(250, 250, 250, 4, 4);
        EXPECT_EQ(155, centre.x);
        if (c.mx == 0 && c.mz == 0) {
            // Nothing of colour 9 away from its ball: the heads are two short lines.
            EXPECT_EQ(0, count(centre.x - 40, centre.y - 40, centre.x + 40, centre.y + 40, 9) -
                             count(centre.x - 7, centre.y - 7, centre.x + 7, centre.y + 7, 9));
            EXPECT_GT(count(centre.x - 5, centre.y - 5, centre.x + 5, centre.y + 5, 9), 20);
            continue;
        }
        // 60% of the way to the tip, beyond the ball, the shaft in colour 9.
        const double tip[3] = {250 + 0.006 * c.mx * 500 / 4, 250, 250 + 0.006 * c.mz * 500 / 4};
        const Pt t = expected_point(tip[0], tip[1], tip[2], 4, 4);
        const int qx = centre.x + (t.x - centre.x) * 6 / 10,
                  qy = centre.y + (t.y - centre.y) * 6 / 10;
        EXPECT_GE(count(qx - 1, qy - 1, qx + 1, qy + 1, 9), 3) << c.th;
        EXPECT_GE(count(t.x - 1, t.y - 1, t.x + 1, t.y + 1, 9), 1) << c.th;
        // and nothing on the other side of the ball.
        const int ox = 2 * centre.x - qx, oy = 2 * centre.y - qy;
        EXPECT_EQ(0, count(ox - 1, oy - 1, ox + 1, oy + 1, 9)) << c.th;
    }
}

TEST_F(ViewerTest, MagneticDumpCarriesThePhaseTemperature)
{
    files(fixture("centre.c0"), centre_m1("0", "0"));
    keys({'d', ESC});
    ASSERT_EQ(0, loadpcm());
    ASSERT_TRUE(file_exists("magn10.pcx"));
    // The next frame is drawn without the text.
    EXPECT_EQ(0, count(5, 41 + 10, 5 + 40, 41 + 18, 7));
    cleardevice();
    PCX pic;
    pic.init("magn10", 0, 0);
    pic.show(0, 0);
    EXPECT_GT(count(0, 10, 40, 18, 7), 15);      // "T<67"
    EXPECT_GT(count(100, 150, 200, 250, 9), 20); // the atom and its arrow
}

// Ins and Del size the crystal's atoms, Home and End the whole picture; in the
// magnetic viewer Ins lengthens the arrows and leaves the balls alone.
TEST_F(ViewerTest, SizeAndZoomKeys)
{
    struct Case {
        bool magnetic;
        std::vector<std::pair<int, int>> k; // key, times
        int fill;    // half width of the ball's fill: its radius less the outline
        int tip = 0; // magnetic: pixels from the centre up to the arrow's tip
    };
    const Case cases[] = {
        {false, {}, 13},         // Fe: 47 x 30 x 0.01 = 14
        {false, {{INS, 5}}, 17}, // 0.01 x 1.05^5: 18
        {false, {{INS, 5}, {DEL, 5}}, 13},
        {false, {{END, 5}}, 10}, // 30 / 1.05^5: 11
        {false, {{HOME, 5}}, 17},
        {true, {}, 4, 33},          // ball 15 x 30 x 0.01 = 5; tip 1.2 A up
        {true, {{INS, 10}}, 4, 53}, // the arrow 1.05^10 longer, same ball
        {true, {{HOME, 5}}, 5, 42}, // everything 1.05^5 larger
    };
    write_file("cryst.out", fixture("centre.c0"));
    write_file("magne.out", centre_m1("0", "0")); // (0, 0, 200): straight up
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.magnetic ? "magnetic" : "crystal") + " case " +
                     std::to_string(&c - cases));
        view(25, 40, 30, 0.01f);
        cleardevice();
        for (auto& kn : c.k) keys(times(kn.first, kn.second));
        platform_test_key(ESC);
        ASSERT_EQ(0, c.magnetic ? loadpcm() : loadpcc());
        EXPECT_EQ(c.fill, half_run(CX, CY, 9));
        if (c.magnetic) {
            // The shaft (3 pixels wide) reaches the tip and no further.
            EXPECT_EQ(9, px(CX, CY - (c.tip - 3)));
            EXPECT_NE(9, px(CX, CY - (c.tip + 3)));
            EXPECT_NE(9, px(CX - 1, CY - (c.tip + 3)));
        }
    }
}

// Each arrow head is two triangles across the shaft, from 0.45 to 0.6 of the
// arrow, 0.2 A wide at their base. Seen with one triangle edge-on, the other
// shows its full width: each case shows a different one of the two.
TEST_F(ViewerTest, ArrowHeadsAreTwoTrianglesAcrossTheShaft)
{
    struct Case {
        float tet, fi;
        const char* th;
        int dx, dy;
        const char* which;
    };
    const Case cases[] = {
        {0, 0, "0", 0, -1, "(0,0,200) from x: the first head, along y"},
        {0, 90, "0", 0, -1, "(0,0,200) from y: the second head, along x"},
        {0, 90, "\\p/2", -1, 0, "(200,0,0) from y: the second head, along z"},
        {90, 90, "\\p/2", -1, 0, "(200,0,0) from z: the first head, along y"},
    };
    write_file("cryst.out", fixture("centre.c0"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.which);
        write_file("magne.out", centre_m1(c.th, "0"));
        // 100 pixels an angstrom: the base 90 pixels out, the tip at 120, 10 either side.
        view(c.tet, c.fi, 100, 0.01f);
        cleardevice();
        platform_test_key(ESC);
        ASSERT_EQ(0, loadpcm());
        const int nx = -c.dy, ny = c.dx; // across the shaft on the screen
        auto at = [&](int along, int across) {
            return px(CX + c.dx * along + nx * across, CY + c.dy * along + ny * across);
        };
        for (int s : {-6, 6}) {
            EXPECT_EQ(9, at(93, s)) << "head " << s;  // in the triangle near its base
            EXPECT_EQ(0, at(60, s)) << "shaft " << s; // beside the bare shaft
            EXPECT_EQ(0, at(87, s)) << "below " << s; // just short of the base
        }
        EXPECT_EQ(9, at(118, 0));
        EXPECT_EQ(0, at(124, 0));
    }
}

// Bonds join the atoms within 2 % (of the squared distance) of the shortest
// distance between the two types, the atom itself included; two atoms at one
// place make that distance 0 and no bond at all. The cell edges stay.
TEST_F(ViewerTest, BondsWithinTwoPercentOfTheShortest)
{
    struct Case {
        int x2, typ2, il, ih;
        std::vector<std::vector<int>> links; // bond slots of atoms 1..3, 1-based partners
    };
    const Case cases[] = {
        {401, 1, 1, 1, {{1, 2}, {1, 2, 3}, {2, 3}}}, // 201^2 is 1.010 x 200^2
        {403, 1, 1, 1, {{1, 2}, {1, 2}, {3}}},       // 203^2 is 1.030 x 200^2
        {200, 1, 1, 1, {{}, {}, {}}},                // atoms 2 and 3 at one place
        {401, 2, 1, 2, {{}, {3}, {2}}},              // types 1 and 2 only
        {401, 2, 2, 2, {{}, {}, {3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        memset(a, 0, sizeof a);
        memset(ia, 0xEE, sizeof ia);
        const int xs[3] = {0, 200, c.x2}, ts[3] = {1, 1, c.typ2};
        for (int i = 0; i < 3; i++) {
            a[i].x = (int16_t)xs[i];
            a[i].typ = (int16_t)ts[i];
            ia[i][12] = 9;
        }
        npp = 3;
        np = 4;
        dx = dy = dz = 0.01f;
        connect(c.il, c.ih);
        for (int i = 0; i < 3; i++) {
            std::vector<int> got;
            for (int s = 0; s < BOND_SLOTS && ia[i][s]; s++) got.push_back(ia[i][s]);
            EXPECT_EQ(c.links[i], got) << "atom " << i + 1;
            EXPECT_EQ(9, ia[i][12]);
        }
        EXPECT_EQ(0xEEEE, ia[3][0]); // not a real atom: untouched
    }

    // F2 in the viewer: the second type among itself.
    write_file("cryst.out", fixture("mnf2.c0"));
    platform_test_key(F2);
    platform_test_key(ESC);
    ASSERT_EQ(0, loadpcc());
    for (int i = 0; i < npp; i++) {
        SCOPED_TRACE(i);
        if (a[i].typ == 1) {
            EXPECT_EQ(0, ia[i][0]);
        } else {
            ASSERT_NE(0, ia[i][0]);
            EXPECT_EQ(2, a[ia[i][0] - 1].typ);
        }
    }
}

// When the data cannot be read the viewer shows the reader's notice, draws
// nothing, and returns the reader's result; the key that closed the notice
// is left for the main loop.
TEST_F(ViewerTest, ReaderRefusalsComeAsNotices)
{
    const std::string c0 = fixture("centre.c0"), m1 = centre_m1("0", "0");
    struct Case {
        bool magnetic;
        std::string c0, m1;
        int result;
    };
    const Case cases[] = {
        {false, "", "", 1},                                  // No crystal data !
        {false, replace(c0, "P m -3 m", "p m -3 m"), "", 2}, // No cell type !
        {true, c0, "", 1},                                   // No magnetic data !
        {true, c0, replace(m1, "Fe1 1a\n", "Fe 1a\n"), 3},   // Strange atom type !
        {true, c0, replace(m1, "M\nth:", "Mkt\nth:"), 3},    // No modulation yet !
        {true, c0, replace(m1, "th: 0", "th: \\a"), 3},      // Error in MThPhi !
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        open_headless_screen();
        unlink("cryst.out");
        unlink("magne.out");
        if (!c.c0.empty()) write_file("cryst.out", c.c0);
        if (!c.m1.empty()) write_file("magne.out", c.m1);
        setfillstyle(SOLID_FILL, 3);
        bar(0, 0, 639, 479);
        const std::vector<uint8_t> before(raster_pixels(), raster_pixels() + 640 * 480);
        const std::string shot = "notice" + std::to_string(&c - cases) + ".png";
        platform_test_script("wait 2\nshot " + shot + "\nkey q\n", script_end, script_error);
        int res = -1;
        try {
            res = c.magnetic ? loadpcm() : loadpcc();
        } catch (const std::runtime_error& e) {
            FAIL() << e.what();
        }
        EXPECT_EQ(c.result, res);
        const Shot n = read_shot(dir + "/" + shot);
        ASSERT_TRUE(n.ok());
        EXPECT_GT(n.count(200, 180, 440, 300, 7), 2000); // the notice box, grey
        EXPECT_TRUE(before == std::vector<uint8_t>(raster_pixels(), raster_pixels() + 640 * 480));
        EXPECT_EQ('q', getch());
        closegraph();
    }
}

// Balls are drawn from the back to the front: the nearer of two atoms on one
// line of sight covers the other; at equal depth the later one in the file
// is drawn last. Seen along x (elevation 0, azimuth 0), depth is x.
TEST_F(ViewerTest, DrawingOrderBackToFront)
{
    struct Case {
        const char* fe1;
        const char* fe2;
        int x;
        int colour;
    };
    const Case cases[] = {
        {"0.8 0.5 0.5", "0.2 0.5 0.5", CX, 9},        // Fe1 (colour 9) nearer
        {"0.2 0.5 0.5", "0.8 0.5 0.5", CX, 12},       // Fe2 (colour 12) nearer
        {"0.5 0.5 0.5", "0.5 0.524 0.5", CX + 1, 12}, // equal depth: file order
        {"0.5 0.524 0.5", "0.5 0.5 0.5", CX + 1, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fe1) + " / " + c.fe2);
        std::string c0 = fixture("centre.c0");
        c0 = replace(c0, "Fe1 1a RT\n0.5 0.5 0.5\n",
                     std::string("Fe1 1a RT\n") + c.fe1 + "\nFe2 1b RT\n" + c.fe2 + "\n");
        c0 = replace(c0, " 1a\n1:(x,y,z)\n", " 1a\n1:(x,y,z)\n 1b\n1:(x,y,z)\n");
        write_file("cryst.out", c0);
        view(0, 0, 30, 0.01f);
        cleardevice();
        platform_test_key(ESC);
        ASSERT_EQ(0, loadpcc());
        ASSERT_EQ(2, npp);
        EXPECT_EQ(c.colour, px(c.x, CY));
    }
}

// The pane is blanked from row 19 to row 473 and from its left edge to 13
// (crystal) or 10 (magnetic) columns short of half the screen; the second
// pane shows the first pane's picture 319 columns to the right.
TEST_F(ViewerTest, PaneFrameInBothPanes)
{
    write_file("cryst.out", fixture("mnf2.c0"));
    write_file("magne.out", fixture("mnf2.m1"));
    for (bool magnetic : {false, true}) {
        SCOPED_TRACE(magnetic ? "magnetic" : "crystal");
        std::vector<uint8_t> shot[2];
        for (int pane = 1; pane <= 2; pane++) {
            activ_w = pane;
            setfillstyle(SOLID_FILL, 3);
            bar(0, 0, 639, 479);
            platform_test_key(ESC);
            ASSERT_EQ(0, magnetic ? loadpcm() : loadpcc());
            shot[pane - 1].assign(raster_pixels(), raster_pixels() + 640 * 480);
            const int L = pane == 1 ? 5 : 324, R = L + 319 - (magnetic ? 10 : 13);
            for (int y : {19, 100, 473}) {
                EXPECT_EQ(3, px(L - 1, y)) << y;
                EXPECT_EQ(0, px(L, y)) << y;
                EXPECT_EQ(0, px(R, y)) << y;
                EXPECT_EQ(3, px(R + 1, y)) << y;
            }
            EXPECT_EQ(3, px(L + 100, 18));
            EXPECT_EQ(3, px(L + 100, 474));
        }
        for (int y = 19; y <= 473; y++)
            for (int x = 5; x <= 314 - (magnetic ? 0 : 3); x++)
                ASSERT_EQ(shot[0][y * 640 + x], shot[1][y * 640 + x + 319]) << x << "," << y;
    }
}

// Bonds and cell edges are lines in colour 7 under the balls. Seen along x,
// the cell is a square about 60 pixels either side of the centre and the bond
// between two Fe atoms at y = 0.2 and 0.8 crosses the centre.
TEST_F(ViewerTest, BondsAndEdgesAreDrawnAsLines)
{
    std::string c0 = fixture("centre.c0");
    c0 = replace(c0, "Fe1 1a RT\n0.5 0.5 0.5\n", "Fe1 2a RT\n0.5 0.2 0.5\n");
    c0 = replace(c0, " 1a\n1:(x,y,z)\n", " 2a\n1:(x,y,z) 2:(x,1-y,z)\n");
    write_file("cryst.out", c0);
    struct Case {
        int key;
        int centre;
    };
    for (const Case& c : {Case{0, 7}, Case{F2, 0}}) {
        SCOPED_TRACE(c.key);
        view(0, 0, 30, 0.01f);
        cleardevice();
        if (c.key) platform_test_key(c.key);
        platform_test_key(ESC);
        ASSERT_EQ(0, loadpcc());
        ASSERT_EQ(2, npp);
        EXPECT_EQ(c.centre, px(CX, CY));
        EXPECT_EQ(9, px(CX - 36, CY)); // the balls over the ends of the bond
        EXPECT_EQ(9, px(CX + 36, CY));
        // Screen offsets are rounded by adding 0.5 and truncating toward
        // zero: -60 becomes -59 (left, and down before the row flips).
        for (int x : {CX - 59, CX + 60}) EXPECT_EQ(7, px(x, CY + 20)) << x;
        for (int y : {CY - 60, CY + 59}) EXPECT_EQ(7, px(CX + 20, y)) << y;
        EXPECT_EQ(0, px(CX - 60, CY + 20));
        EXPECT_EQ(0, px(CX + 20, CY + 60));
    }
}

// In a hexagonal cell (a and b at 120 degrees) the moment arrow starts at its
// atom wherever the atom is: the arrow is placed with the same axes as the ball.
TEST_F(ViewerTest, ArrowsOfAHexagonalCellStartAtTheirAtoms)
{
    std::string c0 = replace(fixture("centre.c0"), "4.2<T<2000 P m -3 m [221]",
                             "4.2<T<2000 hexag P 6/m m m [191]");
    c0 = replace(c0, "Fe1 1a RT\n0.5 0.5 0.5\n", "Fe1 1a RT\n0.2 0.7 0.5\n");
    write_file("cryst.out", c0);
    write_file("magne.out", centre_m1("0", "0")); // (0, 0, 200): straight up
    cleardevice();
    platform_test_key(ESC);
    ASSERT_EQ(0, loadpcm());
    ASSERT_STREQ("HEXAG", sys);
    // The atom's place on the screen at 25 / 40 degrees, 30 pixels an angstrom.
    const double f = 3.141592 / 180, th = 25 * f, ph = 40 * f;
    const double u[3] = {-sin(ph), cos(ph), 0},
                 v[3] = {-sin(th) * cos(ph), -sin(th) * sin(ph), cos(th)};
    const double P[3] = {0.2 * 4 - 0.5 * 0.7 * 4, sqrt(3.0) / 2 * 0.7 * 4, 2};
    const double C[3] = {0.5 * 4 - 0.25 * 4, sqrt(3.0) / 4 * 4, 2};
    double du = 0, dv = 0;
    for (int j = 0; j < 3; j++) {
        du += (P[j] - C[j]) * u[j];
        dv += (P[j] - C[j]) * v[j];
    }
    const int bx = 5 + 150 + (int)std::lround(30 * du),
              by = 41 + 479 - 270 - (int)std::lround(30 * dv);
    EXPECT_EQ(4, half_run(bx, by, 9)) << bx << "," << by;            // the ball
    for (int up : {10, 20, 30}) EXPECT_EQ(9, px(bx, by - up)) << up; // the shaft
    EXPECT_NE(9, px(bx, by - 37));
}

// --- The real program on the sample database ---------------------------------
namespace {

const std::string START = "wait 40\n";
// Menus are opened with a click on their titles: File, Search, Window.
const std::string PICK_MNF2 = "click 80 5\nkey c\ntype MNF2\nkey Enter\nkey Enter\nwait 10\n";
const std::string EXIT = "click 25 5\nkey x\n";
const std::string CRYST = "click 150 5\nkey s\nwait 5\n", MAGN = "click 150 5\nkey g\nwait 5\n";

} // namespace

TEST(ViewerScript, BothViewersDrawDumpAndLeaveThePictureInThePane)
{
    std::string dir = sample_dir("viewers_script");
    RunResult s = run_script(dir, START + PICK_MNF2 + CRYST +
                                      "shot cryst.png\n"
                                      "key d\nwait 5\nkey Esc\nwait 5\nshot kept.png\n"
                                      "key Tab\n" +
                                      MAGN +
                                      "shot magn.png\n"
                                      "key d\nwait 5\nkey Esc\nwait 5\n" +
                                      EXIT);
    ASSERT_EQ(0, s.status) << s.err;
    EXPECT_TRUE(file_exists(dir + "/crys10.pcx"));
    EXPECT_TRUE(file_exists(dir + "/magn10.pcx"));

    Shot c = read_shot(dir + "/cryst.png"), k = read_shot(dir + "/kept.png"),
         m = read_shot(dir + "/magn.png");
    ASSERT_TRUE(c.ok() && k.ok() && m.ok());
    EXPECT_GT(c.count(12, 20, 300, 37, 7), 200);  // the two help lines
    EXPECT_GT(c.count(10, 462, 20, 472, 9), 20);  // legend: Mn
    EXPECT_GT(c.count(50, 462, 60, 472, 12), 20); // legend: F
    EXPECT_GT(c.count(5, 41, 311, 461, 9), 100);  // Mn balls
    // After Esc the help lines go; the picture stays in the pane.
    EXPECT_EQ(0, k.count(12, 20, 300, 37, 7));
    EXPECT_GT(k.count(5, 41, 311, 461, 9), 100);
    // Pane 2 after Tab: the magnetic picture with its own help line.
    EXPECT_GT(m.count(330, 20, 620, 37, 7), 200);
    EXPECT_GT(m.count(324, 41, 633, 461, 9), 50);

    // The dump holds the frame as it was on the screen, legend row included.
    PCX_HEADER h;
    std::string bytes = read_file(dir + "/crys10.pcx");
    ASSERT_GT(bytes.size(), 128u);
    pcx_header_from_bytes(reinterpret_cast<const uint8_t*>(bytes.data()), &h);
    EXPECT_EQ(305, h.end_X);
    EXPECT_EQ(432, h.end_Y);
}

// A press on a menu title is seen after the next key: that key counts as Esc
// after the viewport was cleared, and the main loop opens the menu.
TEST(ViewerScript, OpeningTheMenuBarLeavesTheViewer)
{
    std::string dir = sample_dir("viewers_menu");
    RunResult s =
        run_script(dir, START + PICK_MNF2 + CRYST +
                            "shot before.png\n"
                            "move 150 5\npress\nkey Right\nwait 3\nrelease\nwait 3\nshot left.png\n"
                            "key Esc\nwait 3\n" +
                            EXIT);
    ASSERT_EQ(0, s.status) << s.err;
    Shot b = read_shot(dir + "/before.png"), l = read_shot(dir + "/left.png");
    ASSERT_TRUE(b.ok() && l.ok());
    EXPECT_GT(b.count(240, 20, 300, 37, 7), 50);  // help lines while viewing
    EXPECT_EQ(0, l.count(240, 20, 300, 37, 7));   // gone: the viewer has ended
    EXPECT_GT(l.count(125, 40, 225, 70, 7), 500); // the Window menu is open
    EXPECT_GT(l.count(10, 462, 20, 472, 9), 20);  // the legend stays
    // Below the open menu the viewport is black (the pane's frame at its
    // left edge aside): the cell is not drawn again.
    EXPECT_GT(306 * 300 - b.count(6, 150, 311, 449, 0), 2000);
    EXPECT_EQ(306 * 300, l.count(6, 150, 311, 449, 0));
}

// The real program: the view left by the crystal viewer in pane 1 is the one
// the magnetic viewer starts from in pane 2.
TEST(ViewerScript, ViewCarriesOverToTheOtherViewer)
{
    std::string dir = sample_dir("viewers_carry");
    std::string script = START + PICK_MNF2 + CRYST + "shot first.png\n";
    for (int i = 0; i < 12; i++) script += "key Right\n";
    for (int i = 0; i < 20; i++) script += "key Up\n";
    script += "key Home\nwait 5\nshot cryst.png\nkey Esc\nwait 3\nkey Tab\n" + MAGN +
              "shot magn.png\nkey Esc\nwait 3\n" + EXIT;
    RunResult s = run_script(dir, script);
    ASSERT_EQ(0, s.status) << s.err;
    Shot f = read_shot(dir + "/first.png"), c = read_shot(dir + "/cryst.png"),
         m = read_shot(dir + "/magn.png");
    ASSERT_TRUE(f.ok() && c.ok() && m.ok());
    // The "y" label (colour 10, no atom of MnF2 has it) where the crystal
    // viewer left it, moved by the width of a pane.
    auto label = [](const Shot& sh, int x0) {
        std::vector<std::pair<int, int>> v;
        for (int y = 41; y <= 461; y++)
            for (int x = x0; x < x0 + 307; x++)
                if (sh.at(x, y) == 10) v.push_back({x - x0, y});
        return v;
    };
    const auto moved = label(c, 5);
    ASSERT_GE(moved.size(), 6u);
    EXPECT_NE(label(f, 5), moved);
    EXPECT_EQ(moved, label(m, 324));
}

// The real program: the azimuth stops at 120 (Right) and 115 (Ctrl+Right) in
// the crystal viewer and at 90 and 85 in the magnetic one, which keeps a view
// of 115 left by the other until Left brings it down. Equal views give equal
// pictures.
TEST(ViewerScript, AzimuthLimitsOfBothViewers)
{
    std::string dir = sample_dir("viewers_limits");
    auto keys = [](const char* k, int n) {
        std::string s;
        for (int i = 0; i < n; i++) s += std::string("key ") + k + "\n";
        return s;
    };
    const std::string script = START + PICK_MNF2 + CRYST + keys("Ctrl+Right", 20) +
                               "wait 3\nshot c115.png\n" + // 40 + 15 x 5
                               keys("Right", 10) + "wait 3\nshot c120.png\n" + keys("Left", 5) +
                               "wait 3\nshot c115b.png\n"
                               "key Esc\nwait 3\nkey Tab\n" +
                               MAGN + "shot m115.png\n" + keys("Right", 3) + keys("Ctrl+Right", 2) +
                               "wait 3\nshot m115b.png\n" + keys("Left", 25) + keys("Right", 2) +
                               "wait 3\nshot m90.png\n"
                               "key Left\nkey Ctrl+Right\nwait 3\nshot m89.png\n" +
                               keys("Left", 5) +
                               "key Ctrl+Right\nwait 3\nshot m89b.png\n"
                               "key Right\nwait 3\nshot m90b.png\n"
                               "key Esc\nwait 3\n" +
                               EXIT;
    RunResult s = run_script(dir, script);
    ASSERT_EQ(0, s.status) << s.err;
    auto pane = [&](const char* name, int L, int R) {
        Shot sh = read_shot(dir + "/" + name);
        std::vector<uint8_t> v;
        if (!sh.ok()) return v;
        for (int y = 41; y <= 461; y++)
            for (int x = L; x <= R; x++) v.push_back((uint8_t)sh.at(x, y));
        return v;
    };
    auto cryst = [&](const char* n) { return pane(n, 5, 311); };
    auto magn = [&](const char* n) { return pane(n, 324, 633); };
    ASSERT_FALSE(cryst("c115.png").empty());
    EXPECT_EQ(cryst("c115.png"), cryst("c115b.png"));
    EXPECT_NE(cryst("c115.png"), cryst("c120.png"));
    ASSERT_FALSE(magn("m115.png").empty());
    EXPECT_EQ(magn("m115.png"), magn("m115b.png"));
    EXPECT_NE(magn("m115.png"), magn("m90.png"));
    EXPECT_NE(magn("m90.png"), magn("m89.png"));
    EXPECT_EQ(magn("m89.png"), magn("m89b.png"));
    EXPECT_EQ(magn("m90.png"), magn("m90b.png"));
}
