// The crystal and magnetic data readers on small files: which records are
// chosen, how the Wyckoff triplets place the atoms, and what is refused.
#include "views/loadpic.h"

#include <gtest/gtest.h>

#include "tests/support/session.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> notices;
void capture(const char* msg)
{
    notices.push_back(msg);
}

std::string tmpdir()
{
    static std::string dir;
    if (dir.empty()) dir = make_temp_dir("readers");
    return dir;
}

std::string write(const std::string& name, const std::string& text)
{
    std::string path = tmpdir() + "/" + name;
    FILE* f = fopen(path.c_str(), "w");
    fputs(text.c_str(), f);
    fclose(f);
    return path;
}

std::string read_file_text(const std::string& path)
{
    std::string s;
    if (FILE* f = fopen(path.c_str(), "r")) {
        int c;
        while ((c = fgetc(f)) != EOF) s += (char)c;
        fclose(f);
    }
    return s;
}

std::string fixture(const char* name)
{
    return std::string(KORVELIN_SOURCE_DIR) + "/tests/fixtures/views/" + name;
}

// `s` with the first `from` in it replaced by `to`.
std::string replace(std::string s, const std::string& from, const std::string& to)
{
    size_t at = s.find(from);
    EXPECT_NE(std::string::npos, at) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

// A crystal data file around the given sections.
std::string cryst(const std::string& phases, const std::string& cells, const std::string& atoms,
                  const std::string& blocks)
{
    return "Crystal data\nFormula: test\n------\n" + phases + "\n" + cells + "PARM:\nlabel\n" +
           "position\n-----\n" + atoms + "\n" + blocks + "\n";
}

const std::string P1 = "4.2<T<2000 tetra P 4/m m m [123]\n";
const std::string CELL1 = "CELL: a=4.0 b=5.0 c=6.0\n T=300\n";

int read(const std::string& text, const char* temp = "4.2<T<300")
{
    notices.clear();
    np = ntyp = 0;
    return read_cryst(write("cryst.out", text).c_str(), temp);
}

struct Pos {
    int x, y, z;
};
std::vector<Pos> cell_of(int type)
{
    std::vector<Pos> v;
    for (int i = 0; i < np; i++)
        if (a[i].typ == type) v.push_back({a[i].x, a[i].y, a[i].z});
    return v;
}
bool operator==(const Pos& p, const Pos& q)
{
    return p.x == q.x && p.y == q.y && p.z == q.z;
}
std::ostream& operator<<(std::ostream& o, const Pos& p)
{
    return o << "(" << p.x << "," << p.y << "," << p.z << ")";
}

struct ReaderTest : ::testing::Test {
    void SetUp() override { reader_notice = capture; }
    void TearDown() override { reader_notice = nullptr; }
};

} // namespace

TEST_F(ReaderTest, RutileFixtureGivesTheWholeCell)
{
    notices.clear();
    np = ntyp = 0;
    ASSERT_EQ(0, read_cryst(fixture("mnf2.c0").c_str(), "T<67"));
    EXPECT_TRUE(notices.empty());
    EXPECT_STREQ("TETRA", sys);
    EXPECT_FLOAT_EQ(4.8734f, dx);
    EXPECT_FLOAT_EQ(4.8734f, dy);
    EXPECT_FLOAT_EQ(3.3099f, dz);
    ASSERT_EQ(2, ntyp);
    EXPECT_STREQ("Mn1", pz[0].lab);
    EXPECT_EQ(2, pz[0].mul);
    EXPECT_EQ('a', pz[0].schon);
    EXPECT_STREQ("F1", pz[1].lab);
    ASSERT_EQ(6, np); // 2a + 4f
    EXPECT_EQ((std::vector<Pos>{{0, 0, 0}, {250, 250, 250}}), cell_of(1));
    // x = 0.3050: 152.5 truncates to 152; -x folds to 500 - 152.5.
    EXPECT_EQ((std::vector<Pos>{{152, 152, 0}, {347, 347, 0}, {402, 97, 250}, {97, 402, 250}}),
              cell_of(2));
    EXPECT_STREQ("F1", a[2].lab);
}

// Records measured at 4.2 K and at 300 K: the one nearest the middle of the
// magnetic phase's range wins; at equal truncated distance the first one met.
TEST_F(ReaderTest, AtomRecordsAtTheBestTemperature)
{
    struct Case {
        const char* temp;
        const char* first;
        const char* second;
        float x;
    };
    const Case cases[] = {
        {"T<20", "LHT", "300", 0.10f},  // middle 10 K: the 4.2 K record
        {"T>250", "LHT", "300", 0.20f}, // middle 1125 K: the 300 K record
        {"T>250", "RT", "LHT", 0.10f},  // RT reads as 300
        {"T<300", "100", "200", 0.10f}, // middle 150: 50 and 50, first wins
        {"T<300", "200", "100", 0.10f},
        {"T<300", "200.7", "100", 0.10f}, // 50.7 truncates to 50: a tie, first wins
        {"T<300", "200", "100.5", 0.20f}, // 49.5 truncates to 49: nearer, later wins
        {"T<8", "2", "LHT", 0.20f},       // middle 4: 4.2 K is nearer than 2 K
    };
    for (const Case& c : cases) {
        std::string atoms =
            std::string("Fe1 1a ") + c.first + "\n0.10 0 0\nFe1 1a " + c.second + "\n0.20 0 0\n";
        ASSERT_EQ(0, read(cryst(P1, CELL1, atoms, " 1a\n1:(x,y,z)\n"), c.temp)) << c.temp;
        ASSERT_EQ(1, ntyp) << c.temp << " " << c.first << "/" << c.second;
        EXPECT_FLOAT_EQ(c.x, pz[0].x) << c.temp << " " << c.first << "/" << c.second;
        ASSERT_EQ(1, np);
    }
}

// The terms of a triplet, applied to the entry (0.75, 0, 1).
TEST_F(ReaderTest, TripletTermsPlaceTheAtom)
{
    struct Case {
        const char* triplet;
        Pos expect;
    };
    const Case cases[] = {
        {"x,y,z", {375, 0, 500}},           // z = 1 stays on the face at 500
        {"1/2+x,y,z", {125, 0, 500}},       // 625 folds to 125
        {"-x,-y,-z", {125, 0, 0}},          // -500 + 500
        {"1/4-x,1/2,3/4", {250, 250, 375}}, // 125 - 375 folds to 250
        {"y,z,x", {0, 500, 375}},
        {"z, x, x", {500, 375, 375}}, // a third term "x" selects x too
        {"1/3+y,2/3,1", {166, 333, 500}},
        {"1-x,1/2+z,0", {125, 250, 0}}, // 500 - 375; 750 folds to 250
    };
    for (const Case& c : cases) {
        std::string blocks = std::string(" 1a\n1:(") + c.triplet + ")\n";
        ASSERT_EQ(0, read(cryst(P1, CELL1, "Fe1 1a RT\n0.75 0 1.0\n", blocks))) << c.triplet;
        ASSERT_EQ(1, np) << c.triplet;
        EXPECT_EQ(c.expect, (Pos{a[0].x, a[0].y, a[0].z})) << c.triplet;
    }
}

TEST_F(ReaderTest, FractionsAreWholeCellUnits)
{
    // 2/3 is 333 cell units, not 333.3: with 0.7 more it stays at 333.
    ASSERT_EQ(0, read(cryst(P1, CELL1, "Fe1 1a RT\n0.0014 0 0\n", " 1a\n1:(2/3+x,1/3,y)\n")));
    ASSERT_EQ(1, np);
    EXPECT_EQ((Pos{333, 166, 0}), (Pos{a[0].x, a[0].y, a[0].z}));
}

TEST_F(ReaderTest, LatticeConstants)
{
    const std::string atoms = "Fe1 1a RT\n0 0 0\n", blocks = " 1a\n1:(x,y,z)\n";
    // A constant missing from a later record keeps its value.
    ASSERT_EQ(0, read(cryst(P1, "CELL: a=4.0 b=5.0 c=4.1\n T=300\nCELL: a=3.9 b=4.9\n T=10\n",
                            atoms, blocks)));
    EXPECT_FLOAT_EQ(3.9f, dx);
    EXPECT_FLOAT_EQ(4.9f, dy);
    EXPECT_FLOAT_EQ(4.1f, dz);
    // A space after '=' reads as 0, which no cell has.
    EXPECT_EQ(2, read(cryst(P1, "CELL: a= 4.0 b=5.0 c=6\n RT\n", atoms, blocks)));
    EXPECT_EQ(std::vector<std::string>{"No latt. const. !"}, notices);
    // Reads are pieces of 44 characters: a "c=" beyond them is in the next
    // piece, which is the record's temperature read.
    ASSERT_EQ(2,
              read(cryst(P1, "CELL: a=4.0 b=5.0                           c=6\n", atoms, blocks)));
    EXPECT_EQ(std::vector<std::string>{"No latt. const. !"}, notices);
    // Missing from the first record, or no cell record at all.
    EXPECT_EQ(2, read(cryst(P1, "CELL: a=4.0 b=5.0\n T=300\n", atoms, blocks)));
    EXPECT_EQ(std::vector<std::string>{"No latt. const. !"}, notices);
    EXPECT_EQ(2, read(cryst(P1, "", atoms, blocks)));
    EXPECT_EQ(std::vector<std::string>{"No latt. const. !"}, notices);
}

// The angles of the cell come from the block after the Wyckoff blocks, which
// may follow other lines; a text without one has right angles. Angles that
// make no cell are refused.
TEST_F(ReaderTest, CellAngles)
{
    const std::string atoms = "Fe1 1a RT\n0 0 0\n", blocks = " 1a\n1:(x,y,z)\n";
    const std::string text = cryst(P1, CELL1, atoms, blocks);
    struct Case {
        std::string after; // the lines after the blocks' end
        int result;
        float al = 0, be = 0, ga = 0;
    };
    const Case cases[] = {
        {"", 0, 90, 90, 90},
        {"Cell angles \\a, \\b, \\g:\n  90, 91.27, 90\n", 0, 90, 91.27f, 90},
        {"Site letters\nCell angles \\a, \\b, \\g:\n  96.322, 90.333, 101.278\nentry\n", 0, 96.322f,
         90.333f, 101.278f},
        {"Cell angles \\a, \\b, \\g:\n", 2},
        {"Cell angles \\a, \\b, \\g:\n  90, 91.27\n", 2},
        {"Cell angles \\a, \\b, \\g:\n  90, 180, 90\n", 2},
        {"Cell angles \\a, \\b, \\g:\n  90, 91, 90 K\n", 2},
        {"Cell angles \\a, \\b, \\g:\n  120, 120, 120\n", 2}, // a flat cell
    };
    for (const Case& c : cases) {
        cell_angles[1] = 1; // what a read before left
        ASSERT_EQ(c.result, read(text + c.after)) << c.after;
        if (c.result) {
            EXPECT_EQ(std::vector<std::string>{"No latt. const. !"}, notices) << c.after;
            continue;
        }
        EXPECT_EQ(1, np);
        EXPECT_FLOAT_EQ(c.al, cell_angles[0]) << c.after;
        EXPECT_FLOAT_EQ(c.be, cell_angles[1]) << c.after;
        EXPECT_FLOAT_EQ(c.ga, cell_angles[2]) << c.after;
    }
}

// The label of the phase starts at its centring letter; "R " is tried after
// "P ", and only triplets under a label found in it are used.
TEST_F(ReaderTest, PhaseLabelSelectsTheTriplets)
{
    const std::string phase = "4<T<2000 R -3 c  P 1  [167]\n";
    const std::string blocks = " 1a\nR -3 c\n1:(x,y,z)\n 1b\nP -1\n1:(x,y,z)\n";
    const std::string atoms = "Cr1 1a RT\n0.1 0.2 0.3\nO1 1b RT\n0.5 0.5 0.5\n";
    ASSERT_EQ(0, read(cryst(phase, CELL1, atoms, blocks)));
    ASSERT_EQ(1, np);
    EXPECT_EQ(1, a[0].typ);
    EXPECT_EQ((Pos{50, 100, 150}), (Pos{a[0].x, a[0].y, a[0].z}));
    EXPECT_STREQ("CUBIC", sys);
}

TEST_F(ReaderTest, PhaseFollowsTheAtomTemperature)
{
    // Two phases; the system word is that of the last phase read, the
    // triplets those under the label of the last phase holding the atoms' 4.2 K.
    const std::string blocks = " 1a\nP 6/m m m\n1:(x,y,z)\n 1a\nP m m m\n1:(-x,y,z)\n";
    struct Case {
        const char* phases;
        int x;
    };
    const Case cases[] = {
        {"T<50 ortho P m m m [47]\n---\n50<T<2000 hexag P 6/m m m [191]\n", 450},
        {"T<2000 ortho P m m m [47]\n---\nT<50 hexag P 6/m m m [191]\n", 50},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(0, read(cryst(c.phases, CELL1, "Co1 1a LHT\n0.1 0 0\n", blocks), "T<20"));
        EXPECT_STREQ("HEXAG", sys);
        ASSERT_EQ(1, np);
        EXPECT_EQ(c.x, a[0].x) << c.phases;
    }
}

TEST_F(ReaderTest, TwoEntriesWithOneLabelBothCollectTheirPositions)
{
    const std::string atoms = "Fe1 2a RT\n0 0 0\nFe1 1b RT\n0.5 0.5 0\n";
    const std::string blocks = " 2a\n1:(x,y,z) 2:(1/2,1/2,1/2)\n 1b\n1:(x,y,z)\n";
    ASSERT_EQ(0, read(cryst(P1, CELL1, atoms, blocks)));
    EXPECT_EQ(2, ntyp);
    const std::vector<Pos> all = {{0, 0, 0}, {250, 250, 250}, {250, 250, 0}};
    EXPECT_EQ(all, cell_of(1));
    EXPECT_EQ(all, cell_of(2));
}

TEST_F(ReaderTest, RefusedFiles)
{
    const std::string atoms = "Fe1 1a RT\n0 0 0\n", blocks = " 1a\n1:(x,y,z)\n";
    // One type and one atom past the tables (boundaries: test_reader_limits).
    std::string many_types, many_atoms;
    for (int i = 0; i <= MAX_DATA_TYPES; i++)
        many_types += "X" + std::to_string(i) + " 1a RT\n0 0 0\n";
    std::string twelve = " 12a\n";
    for (int j = 1; j <= 12; j++) twelve += std::to_string(j) + ":(x,y,z)\n";
    for (int i = 0; i <= MAX_CELL_ATOMS / 12; i++)
        many_atoms += "Y" + std::to_string(i) + " 12a RT\n0 0 0\n";
    struct Case {
        std::string text;
        const char* msg;
    };
    const Case cases[] = {
        {"no capital letter eff anywhere\n", "No cell type !"},
        {cryst("4<T<300 tetra p 4/m m m [123]\n", CELL1, atoms, blocks), "No cell type !"},
        {cryst("\n", CELL1, atoms, blocks), "No cell type !"},
        {cryst(P1, CELL1, "Fe1 1a RT\n0.1 0.2\n", blocks), "No (x,y,z) data !"},
        {cryst(P1, CELL1, "Fe1 1a RT\n \n", blocks), "No (x,y,z) data !"},
        {cryst(P1, CELL1, "Fe1\n0 0 0\n", blocks), "No (x,y,z) data !"},
        {cryst(P1, CELL1, "Fe1 a RT\n0 0 0\n", blocks), "No (x,y,z) data !"},
        {cryst(P1, CELL1, many_types, blocks), "Too many atoms !"},
        {cryst(P1, CELL1, many_atoms, twelve), "Too many atoms !"},
        {cryst(P1, CELL1, atoms, " 1a\n2:(x,y,z)\n\n"), "No Wyckoff data !"},
        {cryst(P1, CELL1, atoms, " 1a\n1:(x,y)\n"), "No Wyckoff data !"},
        {cryst(P1, CELL1, atoms, " 1a\n1:(-x+1/2,y,z)\n"), "No Wyckoff data !"},
        {cryst(P1, CELL1, atoms, " 1a\n1:(1/0,y,z)\n"), "No Wyckoff data !"},
        {cryst(P1, CELL1, atoms, " 20a\n1:(x,y,z)\n"), "No Wyckoff data !"},
        // Lattice constants and temperatures no cell can have.
        {cryst(P1, "CELL: a=4.0 b=5.0 c=-3.3\n T=300\n", atoms, blocks), "No latt. const. !"},
        {cryst(P1, "CELL: a=0 b=5.0 c=6.0\n T=300\n", atoms, blocks), "No latt. const. !"},
        {cryst(P1, "CELL: a=4.0 b=5.0 c=6.0\n T=-5 K\n", atoms, blocks), "No latt. const. !"},
        {cryst("T<-1000000000K tetra P 4/m m m [123]\n", CELL1, atoms, blocks), "No cell type !"},
        {cryst("-5<T<300 tetra P 4/m m m [123]\n", CELL1, atoms, blocks), "No cell type !"},
        {cryst(P1, CELL1, "Fe1 1a -5\n0 0 0\n", blocks), "No (x,y,z) data !"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(2, read(c.text)) << c.text;
        EXPECT_EQ(std::vector<std::string>{c.msg}, notices) << c.text;
    }
    // The magnetic phase's own range below 0 K, as its record gives it.
    for (const char* temp : {"T<-1000000000K", "-4<T<10K", "T>-3"}) {
        EXPECT_EQ(2, read(cryst(P1, CELL1, atoms, blocks), temp)) << temp;
        EXPECT_EQ(std::vector<std::string>{"No cell type !"}, notices) << temp;
    }
    EXPECT_EQ(0, read(cryst(P1, CELL1, atoms, blocks), "0<T<4.2K"));
    notices.clear();
    EXPECT_EQ(1, read_cryst((tmpdir() + "/absent.out").c_str(), "T<10"));
    EXPECT_EQ(std::vector<std::string>{"No crystal data !"}, notices);
}

TEST_F(ReaderTest, RefusalNamesTheLine)
{
    std::string text = cryst(P1, CELL1, "Fe1 1a RT\n0 0 0\nO1 1a RT\n0.5\n", " 1a\n1:(x,y,z)\n");
    ASSERT_EQ(2, read(text));
    // Header 3 lines, phase 2, cell 2, PARM block 4, first atom 2: O1 is line 14.
    EXPECT_EQ(14, reader_line);
}

// A Wyckoff block without a label line takes the triplets under the label of
// the block before it; the first block starts from the chosen phase's label.
TEST_F(ReaderTest, ABlockWithoutALabelLineKeepsTheOneBefore)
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocks);
        ASSERT_EQ(0, read(cryst("4<T<2000 tetra P 4/m m m [123]\n", "CELL: a=4 b=4 c=5\n T=300\n",
                                "Fe1 1a RT\n0.1 0.2 0.3\nO1 1b RT\n0.5 0.5 0.5\n", c.blocks),
                          "T<10"));
        std::vector<int> types;
        for (int i = 0; i < np; i++) types.push_back(a[i].typ);
        EXPECT_EQ(c.types, types);
    }
}

TEST(Tmpcnv, Ranges)
{
    struct Case {
        const char* text;
        float t1, t2;
    };
    const Case cases[] = {
        {"4.2<T<300", 4.2f, 300},
        {"T<85K", 0, 85},
        {"T>10", 10, 2000},
        {"300 K", 0, 2000},
        {"T=4.2", 0, 2000},
        {"300>T>4.2", 4.2f, 300},
        {"T<TN", 0, 0},
        {"4.2 < t < 78", 4.2f, 78},
        {"", 0, 2000},
        {"1<T", 0, 2000},
        {"12345678<T<9", 1234567, 9},
    };
    for (const Case& c : cases) {
        tmpcnv(c.text);
        EXPECT_FLOAT_EQ(c.t1, t1) << c.text;
        EXPECT_FLOAT_EQ(c.t2, t2) << c.text;
    }
}

TEST(Corcnv, Angles)
{
    const float pi = 4 * std::atan(1.0f);
    struct Case {
        const char* text;
        float value;
    };
    const Case cases[] = {
        {"0", 0},
        {"\\p", pi},
        {"\\p/2", pi / 2},
        {"\\f", 0.5f},
        {"\\t", 0.5f},
        {"\\a", 0.5f},
        {"\\p/4", pi / 4},
        {"3\\p/2", 3 * pi / 2},
        {"1/4", 0.25f},
        {"-0.25", -0.25f},
        {"1/4-\\f", -0.25f},
        {"0.5+\\t", 1.0f},
        {" \\p / 2\n", pi / 2},
        {"-\\p/2", -pi / 2},
        {"1/", 1.0f},
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.value, corcnv(c.text), 1e-6) << c.text;
}

// --- Magnetic data ----------------------------------------------------------
namespace {

const std::string CRYST4 =
    cryst(P1, CELL1, "Fe1 4a RT\n0.1 0.2 0\nO1 1b RT\n0.5 0.5 0.5\n",
          " 4a\n1:(x,y,z) 2:(-x,-y,z)\n3:(-y,x,z) 4:(y,-x,z)\n 1b\n1:(x,y,z)\n");

std::string positions(int n)
{
    std::string s;
    for (int j = 0; j < n; j++) s += "x\ny: y\nz\n\n";
    return s;
}
std::string moment(const char* sym, const char* th, const char* fi)
{
    return std::string(sym) + "\nth: " + th + "\n" + fi + "\n\n";
}
std::string block(const char* header, const std::string& pos, const std::string& moments)
{
    return std::string(header) + "\npositions\n-----\n" + pos + "moments\n-----\n" + moments;
}
std::string magn(const std::string& params, const std::string& blocks)
{
    return "Magnetic data\nphase 1\n\nMAG PARM:\nlabel moment\n" + params + "\nMAGN STR DESCR:\n" +
           blocks + "\nMAGN SPACE GROUP\n";
}

int read_m(const std::string& mtext, const std::string& ctext = CRYST4)
{
    notices.clear();
    std::string c = write("cryst.out", ctext), m = write("magne.out", mtext);
    return read_magn(c.c_str(), m.c_str(), "T<20");
}

struct Mom {
    int x, y, z;
};
bool operator==(const Mom& p, const Mom& q)
{
    return p.x == q.x && p.y == q.y && p.z == q.z;
}
std::ostream& operator<<(std::ostream& o, const Mom& p)
{
    return o << "(" << p.x << "," << p.y << "," << p.z << ")";
}
std::vector<Mom> moments_of(int type)
{
    std::vector<Mom> v;
    for (int i = 0; i < np; i++)
        if (a[i].typ == type) v.push_back({a[i].mx, a[i].my, a[i].mz});
    return v;
}

} // namespace

TEST_F(ReaderTest, RutileMoments)
{
    notices.clear();
    ASSERT_EQ(0, read_magn(fixture("mnf2.c0").c_str(), fixture("mnf2.m1").c_str(), "T<67"));
    EXPECT_TRUE(notices.empty());
    EXPECT_FLOAT_EQ(5.0f, pz[0].ss);
    EXPECT_FLOAT_EQ(2.0f, pz[1].ss); // a label without a number
    EXPECT_FLOAT_EQ(4.8734f / 500, dx);
    EXPECT_EQ((std::vector<Mom>{{0, 0, 500}, {0, 0, -500}}), moments_of(1));
    EXPECT_EQ((std::vector<Mom>(4, Mom{0, 0, 0})), moments_of(2));
}

TEST_F(ReaderTest, MomentFromTheAngles)
{
    struct Case {
        const char* th;
        const char* fi;
        Mom m;
    };
    const Case cases[] = {
        {"\\p/2", "0", {200, 0, 0}},     {"0", "0", {0, 0, 200}},
        {"\\p/2", "\\p/2", {0, 200, 0}}, {"\\p/4", "0", {141, 0, 141}},
        {"\\p", "0", {0, 0, -200}},      {"\\p/2", "3\\p/2", {0, -200, 0}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(0, read_m(magn("O1 2\n", block("O1", positions(1), moment("M", c.th, c.fi)))))
            << c.th << " " << c.fi;
        EXPECT_EQ((std::vector<Mom>{c.m}), moments_of(2)) << c.th << " " << c.fi;
    }
}

// The line that puts theta and phi in the true cell's frame counts in the
// title block only, as the whole line.
TEST_F(ReaderTest, MomentFrameLine)
{
    const std::string body = magn("O1 2\n", block("O1", positions(1), moment("M", "0", "0")));
    const std::string line = std::string(MAG_FRAME_LINE) + "\n";
    EXPECT_EQ(37u, line.size()); // fits a pane's line
    struct Case {
        std::string text;
        bool cartesian;
    };
    const Case cases[] = {
        {body, false},
        {replace(body, "phase 1\n", "phase 1\n" + line), true},
        {replace(body, "phase 1\n", "phase 1\n" + std::string(MAG_FRAME_LINE) + "  \n"), true},
        {replace(body, "phase 1\n", "phase 1\nsee: " + line), false},
        {replace(body, "MAG PARM:\n", line + "MAG PARM:\n"), false}, // after the title block
    };
    for (const Case& c : cases) {
        mag_cartesian = !c.cartesian;
        ASSERT_EQ(0, read_m(c.text)) << c.text;
        EXPECT_EQ(c.cartesian, mag_cartesian) << c.text;
        EXPECT_EQ((std::vector<Mom>{{0, 0, 200}}), moments_of(2));
    }
}

TEST_F(ReaderTest, MomentBlocks)
{
    const std::string four = moment("M", "\\p/2", "0") + moment("M'", "0", "0") +
                             moment("M", "\\p", "0") + moment("M", "\\p/2", "\\p");
    // All four positions given; the Fe1 moments follow the atoms' order.
    ASSERT_EQ(
        0, read_m(magn("Fe1 2.0\nO1 1\n", block("Fe1 4a", positions(4), four) +
                                              block("O1", positions(1), moment("M", "0", "0")))));
    EXPECT_EQ((std::vector<Mom>{{200, 0, 0}, {0, 0, 200}, {0, 0, -200}, {-200, 0, 0}}),
              moments_of(1));
    EXPECT_EQ((std::vector<Mom>{Mom{0, 0, 100}}), moments_of(2));

    // "at" after position 2: the rest repeat position 2 (positions may end early too).
    const std::string at = moment("M", "\\p/2", "0") + moment("M", "0", "0") + "at 1/2,1/2,0\n\n";
    ASSERT_EQ(0, read_m(magn("Fe1 2.0\n", block("Fe1 4a", positions(2) + "at all\n\n", at))));
    EXPECT_EQ((std::vector<Mom>{{200, 0, 0}, {0, 0, 200}, {0, 0, 200}, {0, 0, 200}}),
              moments_of(1));

    // A type missing from the parameters has no moment.
    ASSERT_EQ(0, read_m(magn("O1 3\n", block("Fe1", positions(4), four))));
    EXPECT_EQ((std::vector<Mom>(4, Mom{0, 0, 0})), moments_of(1));
}

TEST_F(ReaderTest, RefusedMagneticFiles)
{
    const std::string one = moment("M", "0", "0");
    struct Case {
        std::string text;
        const char* msg;
    };
    const Case cases[] = {
        {magn("O1 2\n", block("Fe ", positions(1), one)), "Strange atom type !"},
        {magn("O1 2\n", block("O1", positions(1), moment("M", "\\a", "0"))), "Error in MThPhi !"},
        {magn("O1 2\n", block("O1", positions(1), moment("-M", "0", "0"))), "Error in MThPhi !"},
        {magn("O1 2\n", block("O1", positions(1), moment("M", "0", "x"))), "Error in MThPhi !"},
        {magn("O1 2\n", block("O1", positions(1), "M\nth:\n0\n\n")), "Error in MThPhi !"},
        {magn("O1 2\n", block("O1", positions(1), "at 0\n\n")), "Error in MThPhi !"},
        {magn("O1 2\n", block("O1", positions(1), "Mkt\nth: 0\n0\n\n")), "No modulation yet !"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(3, read_m(c.text)) << c.text;
        EXPECT_EQ(std::vector<std::string>{c.msg}, notices) << c.text;
    }

    // The type's positions are more than its atoms in the cell (here none:
    // no triplets for its site), or more than a block can hold.
    const std::string none = cryst(P1, CELL1, "Fe1 2a RT\n0 0 0\n", " 2b\n1:(x,y,z) 2:(1/2,0,0)\n");
    EXPECT_EQ(3, read_m(magn("Fe1 2\n", block("Fe1", positions(2), one + one)), none));
    EXPECT_EQ(std::vector<std::string>{"Too many positions !"}, notices);
    const std::string big = cryst(
        P1, CELL1, "Fe1 " + std::to_string(MAX_MAG_POS + 1) + "a RT\n0 0 0\n", " 1a\n1:(x,y,z)\n");
    EXPECT_EQ(3, read_m(magn("Fe1 2\n", block("Fe1", positions(MAX_MAG_POS + 1), one)), big));
    EXPECT_EQ(std::vector<std::string>{"Too many positions !"}, notices);

    EXPECT_EQ(2, read_m(magn("", ""), "no phase table\n"));
    notices.clear();
    std::string c = write("cryst.out", CRYST4);
    EXPECT_EQ(1, read_magn(c.c_str(), (tmpdir() + "/absent.m1").c_str(), "T<20"));
    EXPECT_EQ(std::vector<std::string>{"No magnetic data !"}, notices);
}

// Every cut of the sample files, and the files with their lines run
// together, read without touching memory outside the tables (run under the
// sanitizers) and end with a known result.
TEST_F(ReaderTest, CutAndMangledFilesAreReadSafely)
{
    const std::string c0 = read_file_text(fixture("mnf2.c0")),
                      m1 = read_file_text(fixture("mnf2.m1"));
    std::string joined_c0 = c0, joined_m1 = m1;
    for (char& ch : joined_c0)
        if (ch == '\n') ch = ' ';
    for (char& ch : joined_m1)
        if (ch == '\n') ch = ' ';
    for (size_t n = 0; n <= c0.size(); n++) {
        int r = read(c0.substr(0, n), "T<67");
        EXPECT_TRUE(r == 0 || r == 2) << n;
        EXPECT_LE(np, MAX_CELL_ATOMS);
    }
    EXPECT_EQ(2, read(joined_c0));
    for (size_t n = 0; n <= m1.size(); n++) {
        int r = read_m(m1.substr(0, n), c0);
        EXPECT_TRUE(r == 0 || r == 3) << n;
    }
    // Without a blank line the header skip reaches the end: no moments.
    EXPECT_EQ(0, read_m(joined_m1, c0));
    EXPECT_EQ(0, a[0].mz);
}
