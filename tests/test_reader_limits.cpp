// Data files with numbers far outside what a cell, a temperature or a moment
// can be: the readers refuse them or the viewers draw them without an
// overflowing conversion (the sanitizer build turns one into a failure).
#include "views/loadpic.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "search/search.h"
#include "shell/global.h"
#include "tests/support/big_cell.h"
#include "tests/support/session.h"
#include "tests/support/viewer_test.h"
#include "views/viewers.h"

namespace {

std::string notice;
void keep(const char* msg)
{
    notice = msg;
}

// The viewers' fixture, the readers' notices kept.
struct ReaderLimits : ViewerTest {
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ViewerTest::SetUp());
        reader_notice = keep;
        notice.clear();
    }
    void TearDown() override
    {
        reader_notice = nullptr;
        ViewerTest::TearDown();
    }
};

TEST_F(ReaderLimits, PositionFarOutsideTheCellIsRefused)
{
    // 4f is (x,x,0), (-x,-x,0), ...: only the first coordinate counts.
    struct Case {
        const char* coords;
        int result;
    } cases[] = {
        {"0.3050 0.3050 0", 0},  {"1.3050 0.3050 0", 0}, // outside the cell, drawn where it is
        {"70 0.3050 0", 2}, // 35000 cell units: beyond the 16-bit table
        {"5000000 0.3050 0", 2}, {"-70000 0.3050 0", 2},
    };
    for (const Case& c : cases) {
        write_file("c.c0", replace(fixture("mnf2.c0"), "0.3050 0.3050 0", c.coords));
        np = ntyp = 0;
        notice.clear();
        EXPECT_EQ(c.result, read_cryst("c.c0", "T<67")) << c.coords;
        if (c.result) {
            EXPECT_EQ("No (x,y,z) data !", notice) << c.coords;
        } else {
            EXPECT_EQ(6, np) << c.coords;
        }
    }
}

TEST_F(ReaderLimits, HugeAtomTemperatureStillChoosesTheNearestRecord)
{
    // A second Mn1 record at an absurd temperature loses to the one at RT.
    std::string c0 = replace(fixture("mnf2.c0"), "F1 4f RT", "Mn1 2a 1e30\n0.5 0.5 0.5\nF1 4f RT");
    write_file("c.c0", c0);
    ASSERT_EQ(0, read_cryst("c.c0", "T<67"));
    bool centre = false;
    for (int i = 0; i < np; i++)
        if (!strcmp(a[i].lab, "Mn1") && a[i].x == 250 && a[i].y == 250 && a[i].z == 250)
            centre = true;
    EXPECT_TRUE(centre); // the 2a atoms of the RT record: 0,0,0 and 1/2,1/2,1/2
}

TEST_F(ReaderLimits, MomentBeyondTheTableIsAMagneticDataError)
{
    write_file("c.c0", fixture("mnf2.c0"));
    for (const char* m : {"5.0(1)", "1e30", "400"}) {
        write_file("c.m1", replace(fixture("mnf2.m1"), "Mn1 5.0(1)", std::string("Mn1 ") + m));
        np = ntyp = 0;
        notice.clear();
        int r = read_magn("c.c0", "c.m1", "T<67");
        if (!strcmp(m, "5.0(1)")) {
            EXPECT_EQ(0, r);
        } else {
            EXPECT_EQ(3, r) << m;
            EXPECT_EQ("Error in MThPhi !", notice) << m;
        }
    }
}

// Viewers on a cell of absurd size: the picture is drawn and the key loop
// ends on Esc as always.
TEST_F(ReaderLimits, ViewersTakeAHugeCell)
{
    write_file("cryst.out", replace(fixture("mnf2.c0"), "a=4.8734 b=4.8734 c=3.3099",
                                    "a=99999999999999999999 b=4.8734 c=3.3099"));
    write_file("magne.out", fixture("mnf2.m1"));
    platform_test_key(0x14D);
    platform_test_key(27);
    EXPECT_EQ(0, loadpcc());
    EXPECT_FALSE(kbhit());
    np = ntyp = 0;
    platform_test_key(0x148);
    platform_test_key(27);
    EXPECT_EQ(0, loadpcm());
    EXPECT_FALSE(kbhit());
}

// The tables at their limits and one past them: 63 atom types, 512 atoms in
// the cell, 99 positions of a site, 64 of a magnetic site.
TEST_F(ReaderLimits, TablesTakeTheirLimitsAndRefuseOneMore)
{
    struct Case {
        int types, per_type;
        int cryst; // read_cryst: 0 or 2 "Too many atoms !"
        int magn;  // read_magn when cryst is 0: 0 or 3 "Too many positions !"
    } cases[] = {
        {MAX_DATA_TYPES, 1, 0, 0},
        {MAX_DATA_TYPES + 1, 1, 2, 0},
        {MAX_CELL_ATOMS / MAX_MAG_POS, MAX_MAG_POS, 0, 0}, // 8 x 64 = 512
        {MAX_CELL_ATOMS / 57 + 1, 57, 2, 0},               // 9 x 57 = 513
        {1, MAX_WYCKOFF, 0, 3},
        {1, MAX_MAG_POS + 1, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.types) + " x " + std::to_string(c.per_type));
        write_file("c.c0", big_cell_c0(c.types, c.per_type));
        write_file("c.m1", big_cell_m1(c.types, c.per_type));
        np = ntyp = 0;
        notice.clear();
        ASSERT_EQ(c.cryst, read_cryst("c.c0", "T<67"));
        if (c.cryst) {
            EXPECT_EQ("Too many atoms !", notice);
            continue;
        }
        EXPECT_EQ(c.types, ntyp);
        EXPECT_EQ(c.types * c.per_type, np);
        np = ntyp = 0;
        ASSERT_EQ(c.magn, read_magn("c.c0", "c.m1", "T<67"));
        if (c.magn) {
            EXPECT_EQ("Too many positions !", notice);
            continue;
        }
        // Every atom has its moment, the last one of the table too.
        int with = 0;
        for (int i = 0; i < np; i++) with += a[i].mx || a[i].my || a[i].mz;
        EXPECT_EQ(np, with);
    }
}

} // namespace
