// The structure viewers run in process on the headless raster with queued
// keys: the view they draw, the limits of the keys, the cell corners and the
// bonds, the legend, the moment arrows and the picture a dump keeps.
#include "views/loadpic.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/raster.h"
#include "search/search.h"
#include "shell/global.h"
#include "views/viewers.h"
#include "widgets/gui.h"
#include "support/session.h"
#include "widgets/pcx.h"

namespace {

std::string fixture(const char* name)
{
    return read_file(std::string(KORVELIN_SOURCE_DIR) + "/tests/fixtures/views/" + name);
}

std::string replace(std::string s, const std::string& from, const std::string& to)
{
    size_t at = s.find(from);
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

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

enum { ESC = 27, UP = 0x148, DOWN = 0x150, LEFT = 0x14B, RIGHT = 0x14D, HOME = 0x147, F1 = 0x13B };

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

struct ViewerTest : ::testing::Test {
    std::string dir;
    char old[4096];

    void SetUp() override
    {
        platform_test_reset();
        int gd = VGA, gm = VGAHI;
        initgraph(&gd, &gm, "");
        ASSERT_TRUE(raster_graphics_on());
        dir = make_temp_dir("viewers");
        ASSERT_TRUE(getcwd(old, sizeof old));
        ASSERT_EQ(0, chdir(dir.c_str()));
        memset(&rek_extracted, 0, sizeof rek_extracted);
        strcpy(rek_extracted.mifs[0].temp, "T<67");
        nr_mif = 1;
        activ_w = 1;
        ncmp = 1;
        npc = npm = 0;
        tet = 25;
        fi = 40;
        pw = 30;
        rrad = 0.01f;
    }
    void TearDown() override
    {
        closegraph();
        EXPECT_EQ(0, chdir(old));
    }
    void files(const std::string& c0, const std::string& m1 = "")
    {
        write_file("cryst.out", c0);
        if (!m1.empty()) write_file("magne.out", m1);
    }
};

} // namespace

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
    files(fixture("centre.c0"), replace(replace(fixture("centre.m1"), "THETA", "0"), "PHI", "0"));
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

TEST_F(ViewerTest, MomentArrows)
{
    struct Case {
        const char* th;
        const char* phi;
        double mx, mz;
    };
    const Case cases[] = {{"0", "0", 0, 200}, {"\\p/2", "0", 200, 0}, {"0", "0", 0, 0}};
    for (const Case& c : cases) {
        std::string m = replace(replace(fixture("centre.m1"), "THETA", c.th), "PHI", c.phi);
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
    files(fixture("centre.c0"), replace(replace(fixture("centre.m1"), "THETA", "0"), "PHI", "0"));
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

// --- The real program on the sample database ---------------------------------
namespace {

std::string sample_dir(const char* tag)
{
    std::string dir = make_temp_dir(tag);
    for (const char* f : {"index.dbm", "kelp.dbm"})
        write_file(dir + "/" + f, read_file(std::string(KORVELIN_BIN_DIR) + "/" + f));
    return dir;
}

const std::string START = "wait 40\n";
// Menus are opened with a click on their titles: File, Search, Window.
const std::string PICK_MNF2 = "click 80 5\nkey c\ntype MNF2\nkey Enter\nkey Enter\nwait 10\n";
const std::string EXIT = "click 25 5\nkey x\n";
const std::string CRYST = "click 150 5\nkey s\nwait 5\n", MAGN = "click 150 5\nkey g\nwait 5\n";

} // namespace

TEST(ViewerScript, BothViewersDrawDumpAndLeaveThePictureInThePane)
{
    std::string dir = sample_dir("viewers_script");
    Session s = run_script(dir, START + PICK_MNF2 + CRYST +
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

// A press on a menu title is seen after the next key: the viewer ends there
// and the main loop opens the menu.
TEST(ViewerScript, OpeningTheMenuBarLeavesTheViewer)
{
    std::string dir = sample_dir("viewers_menu");
    Session s =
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
    // The picture stays too: the cell is drawn again after the last key,
    // so below the open menu the pane is not left black.
    const int lit = 310 * 300 - l.count(5, 150, 314, 449, 0);
    EXPECT_GT(lit, 2000);
    EXPECT_NEAR(lit, 310 * 300 - b.count(5, 150, 314, 449, 0), lit / 4);
}
