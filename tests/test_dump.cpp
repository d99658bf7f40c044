// The pane dump: exact bytes of the scan lines and the header, the file
// names and their counters, taken names passed to the next free one, and the picture
// read back by the kit's reader, in process and from the real program.
#include "views/loadpic.h"
#include "views/viewers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/raster.h"
#include "shell/global.h"
#include "tests/support/session.h"
#include "tests/support/viewer_test.h"
#include "widgets/pcx.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes file_bytes(const std::string& path)
{
    Bytes b;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return b;
    int c;
    while ((c = fgetc(f)) != EOF) b.push_back((uint8_t)c);
    fclose(f);
    return b;
}

// convert() of one row given as a function of x.
template <class F> Bytes encode_row(F colour)
{
    for (unsigned x = 0; x < dp; x++) lin[x] = (char)colour(x);
    rys = tmpfile();
    convert();
    Bytes out;
    rewind(rys);
    int c;
    while ((c = fgetc(rys)) != EOF) out.push_back((uint8_t)c);
    fclose(rys);
    rys = nullptr;
    return out;
}

Bytes repeat(const Bytes& b, int n)
{
    Bytes out;
    for (int i = 0; i < n; i++) out.insert(out.end(), b.begin(), b.end());
    return out;
}
Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

const Bytes ZERO_PLANE = {0xE7, 0x00};
const Bytes FULL_PLANE = {0xE6, 0xFF, 0xC1, 0xC0};

} // namespace

TEST(Convert, PlaneLinesOfOneRow)
{
    ASSERT_EQ(306u, dp);
    EXPECT_EQ(repeat(ZERO_PLANE, 4), encode_row([](unsigned) { return 0; }));
    EXPECT_EQ(repeat(FULL_PLANE, 4), encode_row([](unsigned) { return 15; }));
    EXPECT_EQ(cat({FULL_PLANE, ZERO_PLANE, ZERO_PLANE, FULL_PLANE}),
              encode_row([](unsigned) { return 9; }));
    // Colour 1 at pixels 2..7: a single byte 3Fh in plane 0, written bare.
    EXPECT_EQ(cat({{0x3F, 0xE6, 0x00}, ZERO_PLANE, ZERO_PLANE, ZERO_PLANE}),
              encode_row([](unsigned x) { return x >= 2 && x < 8 ? 1 : 0; }));
    // Colour 3 at pixel 1 only: 40h gets a count byte in planes 0 and 1.
    const Bytes single40 = {0xC1, 0x40, 0xE6, 0x00};
    EXPECT_EQ(cat({single40, single40, ZERO_PLANE, ZERO_PLANE}),
              encode_row([](unsigned x) { return x == 1 ? 3 : 0; }));
    // Alternating bytes: no run reaches across, the last pixel pair is the 39th byte.
    const Bytes alt = encode_row([](unsigned x) { return (x / 8) % 2 ? 0 : 4; });
    Bytes plane2;
    for (int i = 0; i < 38; i++) {
        if (i % 2 == 0)
            plane2.insert(plane2.end(), {0xC1, 0xFF});
        else
            plane2.push_back(0x00);
    }
    plane2.insert(plane2.end(), {0xC1, 0xC0});
    EXPECT_EQ(cat({ZERO_PLANE, ZERO_PLANE, plane2, ZERO_PLANE}), alt);
}

namespace {

// The viewers' fixture, dumping the crystal picture.
struct DumpTest : ViewerTest {
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ViewerTest::SetUp());
        pic_t = 1;
    }
    void TearDown() override
    {
        setviewport(0, 0, 639, 479, 1);
        ViewerTest::TearDown();
    }
};

} // namespace

TEST_F(DumpTest, HeaderAndAnAllBlackPane)
{
    setviewport(5, 41, 311, 461, 1);
    pcxdmp();
    const Bytes b = file_bytes("crys10.pcx");
    ASSERT_EQ(128u + 433 * 4 * 2, b.size());
    const Bytes head8 = {0x0A, 5, 1, 1, 0, 0, 0, 0, 0x31, 0x01, 0xB0, 0x01, 0x80, 0x02, 0xE0, 0x01};
    EXPECT_EQ(head8, Bytes(b.begin(), b.begin() + 16));
    EXPECT_EQ((Bytes{0xAB, 0x57, 0x00}),
              Bytes(b.begin() + 16 + 18, b.begin() + 16 + 21)); // colour 6
    EXPECT_EQ((Bytes{0x57, 0x57, 0xFF}),
              Bytes(b.begin() + 16 + 27, b.begin() + 16 + 30)); // colour 9
    EXPECT_EQ((Bytes{0, 4, 39, 0, 1, 0, 0x80, 0x02, 0xE0, 0x01}),
              Bytes(b.begin() + 64, b.begin() + 74));
    EXPECT_EQ((Bytes{0x2A, 0x15, 0x00}), Bytes(b.begin() + 74 + 18, b.begin() + 74 + 21));
    EXPECT_EQ((Bytes{0x3F, 0x3F, 0x3F}), Bytes(b.begin() + 74 + 45, b.begin() + 74 + 48));
    EXPECT_EQ(Bytes(6, 0x0F), Bytes(b.begin() + 122, b.begin() + 128));
    EXPECT_EQ(repeat(ZERO_PLANE, 4 * 433), Bytes(b.begin() + 128, b.end()));
}

TEST_F(DumpTest, NamesAndCounters)
{
    setviewport(5, 41, 311, 461, 1);
    for (int i = 0; i < 11; i++) pcxdmp();
    for (int n = 10; n <= 19; n++)
        EXPECT_TRUE(file_exists("crys" + std::to_string(n) + ".pcx")) << n;
    EXPECT_FALSE(file_exists("crys20.pcx"));
    // The eleventh's name was taken by the first, which stays.
    EXPECT_TRUE(file_exists("crys10-2.pcx"));
    EXPECT_TRUE(file_exists("crys10-2.png"));
    EXPECT_EQ("KORVELIN - dumped crys10-2.pcx, crys10-2.png", platform_title_now());
    EXPECT_EQ(1u, npc);

    pic_t = 2;
    pcxdmp();
    EXPECT_TRUE(file_exists("magn10.pcx"));
    EXPECT_EQ(1u, npm);
    EXPECT_EQ(1u, npc);

    // The tenth search starts the numbering at 1 again.
    ncmp = 10;
    npm = 0;
    pcxdmp();
    EXPECT_EQ(1u, ncmp);
    EXPECT_TRUE(file_exists("magn10-2.pcx"));
    ncmp = 2;
    pcxdmp();
    EXPECT_TRUE(file_exists("magn21.pcx"));
}

// The dump wipes the area as it goes; the kit's reader puts the same
// pixels back, the legend rows under the viewport included.
TEST_F(DumpTest, PictureReadsBackToTheSamePixels)
{
    uint8_t* px = raster_pixels();
    const int W = raster_width();
    for (int y = 41; y < 41 + 433; y++)
        for (int x = 324; x < 324 + 307; x++) px[y * W + x] = (uint8_t)(((x * 7) / 5 + y / 3) % 16);
    raster_touch();
    std::vector<uint8_t> before(px, px + W * raster_height());

    setviewport(324, 41, 630, 461, 1);
    setcolor(9);
    pcxdmp();
    EXPECT_EQ(9, px[100 * W + 400]); // wiped in the drawing colour

    setviewport(0, 0, 639, 479, 1);
    cleardevice();
    {
        PCX pic;
        pic.init("crys10", 0, 0);
        pic.show(0, 41); // the reader places pictures on whole bytes: column 0
        for (int y = 41; y < 41 + 433; y++)
            for (int x = 0; x < 306; x++)
                ASSERT_EQ(before[y * W + 324 + x], px[y * W + x]) << x << "," << y;
        EXPECT_EQ(0, px[100 * W + 306]); // the last column is not dumped
    }
    // The PNG beside it: the same colour numbers, in the dump's palette.
    Shot png = read_shot("crys10.png");
    ASSERT_TRUE(png.ok());
    ASSERT_EQ(306, png.w);
    ASSERT_EQ(433, png.h);
    for (int y = 0; y < 433; y++)
        for (int x = 0; x < 306; x++)
            ASSERT_EQ(before[(41 + y) * W + 324 + x], png.at(x, y)) << x << "," << y;
    ASSERT_EQ(16u, png.palette.size());
    EXPECT_EQ(0xABABABu, png.palette[7]);
    EXPECT_EQ(0x5757FFu, png.palette[9]);
    // Without PNGs (--no-png) the next dump is the PCX file alone.
    dump_png = false;
    pcxdmp();
    dump_png = true;
    EXPECT_TRUE(file_exists("crys11.pcx"));
    EXPECT_FALSE(file_exists("crys11.png"));
    EXPECT_EQ("KORVELIN - dumped crys11.pcx", platform_title_now());
}

// A dump never replaces a file: a name that is there (a file, a directory,
// a link that leads nowhere, the PNG half of the pair, one this run wrote)
// passes to the next free -2, -3 ..., and the files there stay as they were.
// A full folder of earlier dumps never stops one.
TEST_F(DumpTest, TakenNamesGetTheNextFreeNumberAndNothingIsReplaced)
{
    write_file("crys10.pcx", "old picture");
    ASSERT_EQ(0, symlink("nowhere/at/all", "crys10-2.pcx"));
    write_file("crys10-3.png", "old png");
    ASSERT_EQ(0, mkdir("crys11.pcx", 0755));
    for (int n = 12; n <= 19; n++) write_file("crys" + std::to_string(n) + ".pcx", "old");
    setviewport(5, 41, 311, 461, 1);
    setcolor(0);
    for (int i = 0; i < 11; i++) pcxdmp();
    EXPECT_GT(file_bytes("crys10-4.pcx").size(), 128u);
    EXPECT_TRUE(read_shot("crys10-4.png").ok());
    EXPECT_FALSE(file_exists("crys10-3.pcx"));
    EXPECT_EQ("old picture", read_file("crys10.pcx"));
    char target[64] = {};
    ASSERT_GT(readlink("crys10-2.pcx", target, sizeof target - 1), 0);
    EXPECT_STREQ("nowhere/at/all", target);
    EXPECT_EQ("old png", read_file("crys10-3.png"));
    struct stat st;
    ASSERT_EQ(0, stat("crys11.pcx", &st));
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    for (int n = 11; n <= 19; n++) {
        const std::string stem = "crys" + std::to_string(n);
        EXPECT_TRUE(read_shot(stem + "-2.png").ok()) << n;
        if (n > 11) {
            EXPECT_EQ("old", read_file(stem + ".pcx"));
        }
    }
    // The eleventh: crys10's next free name after this run's own.
    EXPECT_TRUE(read_shot("crys10-5.png").ok());
    EXPECT_EQ(1u, npc);

    // The new dump is the new picture, the old one is left whole.
    const std::string first = read_file("crys12-2.pcx");
    setcolor(15);
    line(0, 0, 305, 0); // the first row of the area white
    npc = 2;
    pcxdmp();
    const std::string again = read_file("crys12-3.pcx");
    ASSERT_EQ(first.size() + 4 * (4 - 2), again.size()); // 4 planes E6 FF C1 C0 for E7 00
    EXPECT_EQ(std::string("\xE6\xFF\xC1\xC0", 4), again.substr(128, 4));
    EXPECT_EQ(first.substr(128 + 8), again.substr(128 + 16));
    EXPECT_EQ(first, read_file("crys12-2.pcx"));
}

// A dump that cannot be written (here a directory nobody can create files
// in, root included) is a notice standing in the middle of the screen, not
// shifted into the pane's viewport, and nothing is left behind.
TEST_F(DumpTest, ADumpThatCannotBeWrittenIsANotice)
{
    const std::string here = dos_current_dir();
    setviewport(5, 41, 311, 461, 1);
    platform_test_script(
        "wait 2\nshot " + here + "notice.png\nkey q\n",
        [] { throw std::runtime_error("script ended"); },
        [](const char* m) { throw std::runtime_error(m); });
    ASSERT_EQ(0, chdir("/proc"));
    pcxdmp();
    ASSERT_EQ(0, chdir(here.c_str()));
    EXPECT_EQ(nullptr, rys);
    Shot n = read_shot(here + "notice.png");
    ASSERT_TRUE(n.ok());
    EXPECT_GT(n.count(207, 207, 238, 238, YELLOW), 200);
    EXPECT_EQ(0, n.count(212, 248, 243, 279, YELLOW));
    viewporttype vp;
    getviewsettings(&vp);
    EXPECT_EQ((std::vector<int>{5, 41, 311, 461}),
              (std::vector<int>{vp.left, vp.top, vp.right, vp.bottom}));
    EXPECT_EQ('q', getch()); // the notice leaves the key for the viewer
    pcxdmp();
    EXPECT_TRUE(file_exists("crys11.pcx"));
}

// The real program: 'd' in the crystal viewer writes the frame as it was on
// the screen, the legend row under the picture included; the kit's PCX
// reader shows the same pixels again.
TEST_F(DumpTest, CrystalDumpOfTheProgramReadsBackAsTheScreen)
{
    copy_sample_database(dir);
    RunResult s =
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
