// The pane dump: exact bytes of the scan lines and the header, the file
// names and their counters, taken names passed to the next free one, and the picture
// read back by the kit's reader, in process and from the real program.
#include "views/loadpic.h"
#include "views/viewers.h"

#include <gtest/gtest.h>
#include <png.h>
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
#include "platform/shapes.h"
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
    write_file("crys10-2.svg", "old svg"); // a picture of another run's
    for (int i = 0; i < 11; i++) pcxdmp();
    for (int n = 10; n <= 19; n++)
        for (const char* ext : {".pcx", ".png", ".svg"})
            EXPECT_TRUE(file_exists("crys" + std::to_string(n) + ext)) << n << ext;
    EXPECT_FALSE(file_exists("crys20.pcx"));
    // The eleventh's name was taken by the first, which stays, and the next
    // by an SVG alone: the three pictures keep one name.
    EXPECT_FALSE(file_exists("crys10-2.pcx"));
    EXPECT_EQ("old svg", read_file("crys10-2.svg"));
    EXPECT_TRUE(file_exists("crys10-3.pcx"));
    EXPECT_TRUE(file_exists("crys10-3.png"));
    EXPECT_EQ("KORVELIN - dumped crys10-3.pcx, crys10-3.png, crys10-3.svg", platform_title_now());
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
    EXPECT_FALSE(file_exists("crys11.svg"));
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

namespace {

// A PNG's pixels as 0xRRGGBB, whatever its colour type; empty when unreadable.
std::vector<uint32_t> rgb_pixels(const std::string& path, int* w, int* h)
{
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    std::vector<uint32_t> out;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return out;
    img.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> buf(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) return out;
    *w = (int)img.width;
    *h = (int)img.height;
    for (size_t i = 0; i + 2 < buf.size(); i += 3)
        out.push_back((uint32_t)buf[i] << 16 | (uint32_t)buf[i + 1] << 8 | buf[i + 2]);
    return out;
}

// How many pixels of `base`.svg rasterized at 1x by rsvg-convert differ
// from `base`.png (the dump's); `lit` counts the dump's pixels that are not
// black. A failure says why.
size_t svg_differs(const std::string& base, size_t* lit)
{
    const std::string cmd =
        "rsvg-convert -o '" + base + "-back.png' '" + base + ".svg' 2>'" + base + "-rsvg.err'";
    EXPECT_EQ(0, std::system(cmd.c_str())) << read_file(base + "-rsvg.err");
    int w = 0, h = 0, dw = 0, dh = 0;
    const std::vector<uint32_t> back = rgb_pixels(base + "-back.png", &w, &h),
                                dump = rgb_pixels(base + ".png", &dw, &dh);
    EXPECT_EQ(306, w);
    EXPECT_EQ(433, h);
    if (back.size() != dump.size() || back.empty()) {
        ADD_FAILURE() << "the pictures' sizes differ";
        return back.size() + dump.size();
    }
    size_t differ = 0;
    *lit = 0;
    for (size_t i = 0; i < back.size(); i++) {
        differ += back[i] != dump[i];
        *lit += dump[i] != 0;
    }
    printf("%s.svg: %zu of %zu pixels differ\n", base.c_str(), differ, back.size());
    return differ;
}

} // namespace

// Beside each PCX and PNG the dump writes an SVG of the same view, shapes
// and glyph rectangles, which Debian's rsvg-convert turns at 1x into the
// dump's raster: at most 1 % of the pixels differ. Both viewers: balls,
// bonds and cell edges, arrows, the legend and the axis labels.
TEST(DumpSvg, RasterizedAtOneTimesItIsTheDump)
{
    if (std::system("command -v rsvg-convert >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "rsvg-convert is not installed (Debian's librsvg2-bin)";
    struct Case {
        const char* what;
        const char* keys; // after the viewer opened
        const char* name;
    };
    const Case cases[] = {
        {"crystal, turned, bonds F2", "key s\nwait 5\nkey Right\nwait 3\nkey F2\nwait 3\n",
         "crys10"},
        {"crystal, zoomed in", "key s\nwait 5\nkey Ins\nwait 3\nkey Ins\nwait 3\n", "crys10"},
        {"magnetic, turned", "key g\nwait 5\nkey Up\nwait 3\nkey Left\nwait 3\n", "magn10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = sample_dir("svg");
        RunResult s = run_script(dir, std::string("wait 40\nclick 80 5\nkey c\ntype MNF2\nkey "
                                                  "Enter\nkey Enter\nwait 10\nclick 150 5\n") +
                                          c.keys + "key d\nwait 5\nkey Esc\nwait 3\n");
        EXPECT_EQ(2, s.status) << s.err;
        const std::string base = dir + "/" + c.name;
        ASSERT_TRUE(file_exists(base + ".svg")) << s.err;
        const std::string svg = read_file(base + ".svg");
        EXPECT_NE(std::string::npos, svg.find("width=\"306px\" height=\"433px\""));
        EXPECT_NE(std::string::npos, svg.find("shape-rendering=\"crispEdges\""));
        EXPECT_NE(std::string::npos, svg.find("<ellipse")) << "the balls are no ellipses";
        // Shapes, not the screen's rows copied (a rectangle or more a row).
        size_t rects = 0;
        for (size_t at = 0; (at = svg.find("<rect", at)) != std::string::npos; at++) rects++;
        EXPECT_LT(rects, 433u);
        size_t lit = 0;
        EXPECT_LE(svg_differs(base, &lit) * 100, 306u * 433u);
        EXPECT_GT(lit, 1500u) << "the dump shows little";
    }
}

// Drawing that is no shape (a circle, an image block) comes from the
// screen's pixels, over and under the shapes as it was drawn.
TEST_F(DumpTest, SvgTakesWhatIsNoShapeFromTheScreen)
{
    if (std::system("command -v rsvg-convert >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "rsvg-convert is not installed (Debian's librsvg2-bin)";
    shapes_record(true);
    setviewport(5, 41, 311, 461, 1);
    setfillstyle(SOLID_FILL, 0);
    bar(0, 0, 305, 432);
    setcolor(14);
    circle(100, 100, 40); // no shape
    setfillstyle(SOLID_FILL, 4);
    setcolor(7);
    fillellipse(120, 100, 30, 20); // over part of it
    std::vector<uint8_t> block(imagesize(0, 0, 49, 9));
    getimage(60, 90, 109, 99, block.data());
    putimage(150, 200, block.data(), COPY_PUT); // a copy of both
    setcolor(15);
    line(0, 0, 305, 420);
    pcxdmp();
    shapes_record(false);
    size_t lit = 0;
    EXPECT_LE(svg_differs("crys10", &lit) * 100, 306u * 433u);
    EXPECT_GT(lit, 2000u);
    const std::string svg = read_file("crys10.svg");
    EXPECT_NE(std::string::npos, svg.find("<ellipse"));
}
