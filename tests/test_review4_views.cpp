// The structure viewers' zoom and size keys, the heads of the moment arrows,
// the bond rule, the readers' refusals as notices, a dump over an older file,
// and the view shared by the two viewers in the real program.
#include "views/loadpic.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/raster.h"
#include "search/search.h"
#include "shell/global.h"
#include "views/viewers.h"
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

// The one-atom cell (Fe at the centre of a 4 A cube) with the moment's angles.
std::string centre_m1(const char* th, const char* phi)
{
    return replace(replace(fixture("centre.m1"), "THETA", th), "PHI", phi);
}

int px(int x, int y)
{
    return raster_pixels()[y * raster_width() + x];
}

void keys(int code, int n)
{
    for (int i = 0; i < n; i++) platform_test_key(code);
}

void script_end()
{
    throw std::runtime_error("script ended");
}
void script_error(const char* m)
{
    throw std::runtime_error(m);
}

enum { ESC = 27, HOME = 0x147, END = 0x14F, INS = 0x152, DEL = 0x153, F2 = 0x13C };

// Pane 1: the picture centre, where the atom in the middle of the cell is drawn.
const int CX = 155, CY = 250;

struct Views : ::testing::Test {
    std::string dir;
    char old[4096];

    void SetUp() override
    {
        platform_test_reset();
        int gd = VGA, gm = VGAHI;
        initgraph(&gd, &gm, "");
        ASSERT_TRUE(raster_graphics_on());
        dir = make_temp_dir("review4_views");
        ASSERT_TRUE(getcwd(old, sizeof old));
        ASSERT_EQ(0, chdir(dir.c_str()));
        memset(&rek_extracted, 0, sizeof rek_extracted);
        strcpy(rek_extracted.mifs[0].temp, "T<67");
        nr_mif = 1;
        activ_w = 1;
        ncmp = 1;
        npc = npm = 0;
        view(25, 40, 30, 0.01f);
    }
    void TearDown() override
    {
        closegraph();
        EXPECT_EQ(0, chdir(old));
    }
    static void view(float t, float f, float p, float r)
    {
        tet = t;
        fi = f;
        pw = p;
        rrad = r;
    }
};

// Half the width of the run of colour c through (x0, y) in that row.
int half_run(int x0, int y, int c)
{
    int l = x0, r = x0;
    while (l > 0 && px(l - 1, y) == c) l--;
    while (r < 639 && px(r + 1, y) == c) r++;
    return px(x0, y) == c ? (r - l) / 2 : -1;
}

} // namespace

// Ins and Del size the crystal's atoms, Home and End the whole picture; in the
// magnetic viewer Ins lengthens the arrows and leaves the balls alone.
TEST_F(Views, SizeAndZoomKeys)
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
        for (auto& kn : c.k) keys(kn.first, kn.second);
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
TEST_F(Views, ArrowHeadsAreTwoTrianglesAcrossTheShaft)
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
TEST_F(Views, BondsWithinTwoPercentOfTheShortest)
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
TEST_F(Views, ReaderRefusalsComeAsNotices)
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
        platform_test_reset();
        int gd = VGA, gm = VGAHI;
        initgraph(&gd, &gm, "");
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

// The eleventh crystal dump after a search replaces crys10.pcx: the new
// picture, not the old one and not added to it.
TEST_F(Views, EleventhDumpReplacesTheFirst)
{
    pic_t = 1;
    setviewport(5, 41, 311, 461, 1);
    setcolor(0); // the dumps wipe the area in the drawing colour
    for (int i = 0; i < 10; i++) pcxdmp();
    const std::string first = read_file("crys10.pcx");
    setcolor(15);
    line(0, 0, 305, 0); // the first row of the area white
    pcxdmp();
    setviewport(0, 0, 639, 479, 1);
    const std::string again = read_file("crys10.pcx");
    ASSERT_EQ(first.size() + 4 * (4 - 2), again.size()); // 4 planes E6 FF C1 C0 for E7 00
    EXPECT_EQ(std::string("\xE6\xFF\xC1\xC0", 4), again.substr(128, 4));
    EXPECT_EQ(first.substr(128 + 8), again.substr(128 + 16));
}

// The real program: the view left by the crystal viewer in pane 1 is the one
// the magnetic viewer starts from in pane 2.
TEST(Review4Script, ViewCarriesOverToTheOtherViewer)
{
    std::string dir = make_temp_dir("review4_carry");
    for (const char* f : {"index.dbm", "kelp.dbm"})
        write_file(dir + "/" + f, read_file(std::string(KORVELIN_BIN_DIR) + "/" + f));
    std::string script = "wait 40\nclick 80 5\nkey c\ntype MNF2\nkey Enter\nkey Enter\nwait 10\n"
                         "click 150 5\nkey s\nwait 5\nshot first.png\n";
    for (int i = 0; i < 12; i++) script += "key Right\n";
    for (int i = 0; i < 20; i++) script += "key Up\n";
    script += "key Home\nwait 5\nshot cryst.png\nkey Esc\nwait 3\nkey Tab\n"
              "click 150 5\nkey g\nwait 5\nshot magn.png\nkey Esc\nwait 3\nclick 25 5\nkey x\n";
    Session s = run_script(dir, script);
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

// Balls are drawn from the back to the front: the nearer of two atoms on one
// line of sight covers the other; at equal depth the later one in the file
// is drawn last. Seen along x (elevation 0, azimuth 0), depth is x.
TEST_F(Views, DrawingOrderBackToFront)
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
TEST_F(Views, PaneFrameInBothPanes)
{
    write_file("cryst.out", fixture("mnf2.c0"));
    write_file("magne.out",
               read_file(std::string(KORVELIN_SOURCE_DIR) + "/tests/fixtures/views/mnf2.m1"));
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
TEST_F(Views, BondsAndEdgesAreDrawnAsLines)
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
TEST_F(Views, ArrowsOfAHexagonalCellStartAtTheirAtoms)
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

// A Wyckoff block without a label line takes the triplets under the label of
// the block before it; the first block starts from the chosen phase's label.
TEST(Review4Reader, ABlockWithoutALabelLineKeepsTheOneBefore)
{
    struct Case {
        const char* blocks;
        std::vector<int> types;
    };
    const Case cases[] = {
        {" 1a\nR -3 c\n1:(x,y,z)\n 1b\n1:(x,y,z)\n", {}},
        {" 1a\nP 4/m\n1:(x,y,z)\n 1b\n1:(x,y,z)\n", {1, 2}},
        {" 1a\n1:(x,y,z)\n 1b\nR -3 c\n1:(x,y,z)\n", {1}},
        {" 1a\nR -3 c\n1:(x,y,z)\n 1b\nP 4/m m\n1:(x,y,z)\n", {2}},
    };
    std::string dir = make_temp_dir("review4_reader");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocks);
        write_file(dir + "/cryst.out",
                   std::string("Crystal data\nFormula: test\n------\n") +
                       "4<T<2000 tetra P 4/m m m [123]\n\nCELL: a=4 b=4 c=5\n T=300\n"
                       "PARM:\nlabel\nposition\n-----\n"
                       "Fe1 1a RT\n0.1 0.2 0.3\nO1 1b RT\n0.5 0.5 0.5\n\n" +
                       c.blocks + "\n");
        np = ntyp = 0;
        reader_notice = nullptr;
        ASSERT_EQ(0, read_cryst((dir + "/cryst.out").c_str(), "T<10"));
        std::vector<int> types;
        for (int i = 0; i < np; i++) types.push_back(a[i].typ);
        EXPECT_EQ(c.types, types);
    }
}

// The real program: the azimuth stops at 120 (Right) and 115 (Ctrl+Right) in
// the crystal viewer and at 90 and 85 in the magnetic one, which keeps a view
// of 115 left by the other until Left brings it down. Equal views give equal
// pictures.
TEST(Review4Script, AzimuthLimitsOfBothViewers)
{
    std::string dir = make_temp_dir("review4_limits");
    for (const char* f : {"index.dbm", "kelp.dbm"})
        write_file(dir + "/" + f, read_file(std::string(KORVELIN_BIN_DIR) + "/" + f));
    auto keys = [](const char* k, int n) {
        std::string s;
        for (int i = 0; i < n; i++) s += std::string("key ") + k + "\n";
        return s;
    };
    const std::string script =
        "wait 40\nclick 80 5\nkey c\ntype MNF2\nkey Enter\nkey Enter\nwait 10\n"
        "click 150 5\nkey s\nwait 5\n" +
        keys("Ctrl+Right", 20) + "wait 3\nshot c115.png\n" + // 40 + 15 x 5
        keys("Right", 10) + "wait 3\nshot c120.png\n" + keys("Left", 5) +
        "wait 3\nshot c115b.png\n"
        "key Esc\nwait 3\nkey Tab\nclick 150 5\nkey g\nwait 5\nshot m115.png\n" +
        keys("Right", 3) + keys("Ctrl+Right", 2) + "wait 3\nshot m115b.png\n" + keys("Left", 25) +
        keys("Right", 2) +
        "wait 3\nshot m90.png\n"
        "key Left\nkey Ctrl+Right\nwait 3\nshot m89.png\n" +
        keys("Left", 5) +
        "key Ctrl+Right\nwait 3\nshot m89b.png\n"
        "key Right\nwait 3\nshot m90b.png\n"
        "key Esc\nwait 3\nclick 25 5\nkey x\n";
    Session s = run_script(dir, script);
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

// The real program: 'd' in the crystal viewer writes the frame as it was on
// the screen, the legend row under the picture included; the kit's PCX
// reader shows the same pixels again.
TEST_F(Views, CrystalDumpOfTheProgramReadsBackAsTheScreen)
{
    for (const char* f : {"index.dbm", "kelp.dbm"})
        write_file(dir + "/" + f, read_file(std::string(KORVELIN_BIN_DIR) + "/" + f));
    Session s =
        run_script(dir, "wait 40\nclick 80 5\nkey c\ntype MNF2\nkey Enter\nkey Enter\nwait 10\n"
                        "click 150 5\nkey s\nwait 5\nkey Right\nwait 3\nshot frame.png\nkey d\n"
                        "wait 5\nkey Esc\nwait 3\nclick 25 5\nkey x\n");
    ASSERT_EQ(0, s.status) << s.err;
    const Shot frame = read_shot(dir + "/frame.png");
    ASSERT_TRUE(frame.ok());
    ASSERT_TRUE(file_exists(dir + "/crys10.pcx"));
    cleardevice();
    PCX pic;
    pic.init("crys10", 0, 0);
    pic.show(0, 41);
    int picture = 0;
    for (int y = 41; y < 41 + 433; y++)
        for (int x = 0; x < 306; x++) {
            ASSERT_EQ(frame.at(5 + x, y), px(x, y)) << x << "," << y;
            picture += px(x, y) != 0;
        }
    EXPECT_GT(picture, 1000);
}
