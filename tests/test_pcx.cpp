// The PCX viewer: a well-formed 16-colour picture lands in the planes with
// its colours; damaged and oversized files are refused or cut without
// writing outside the screen; 256-colour files go to the 320 x 200 mode; the
// screen's colours come back when the viewer goes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/raster.h"
#include "tests/support/screen.h"
#include "tests/support/session.h"
#include "widgets/gui.h"

namespace {

// --- building files ------------------------------------------------------------

struct Picture {
    int x0 = 0, y0 = 0, w = 16, h = 4;
    int planes = 4;
    int bppscan = -1; // -1: (w + 7) / 8 rounded up to even
    int id = 10, encoding = 1;
    std::vector<uint8_t> pixels; // colour numbers, w * h
    uint8_t pal[16][3] = {};

    int scan() const { return bppscan >= 0 ? bppscan : ((w + 7) / 8 + 1) / 2 * 2; }
    int colour(int x, int y) const { return pixels[(size_t)y * w + x]; }
};

Picture make_picture(int w, int h)
{
    Picture p;
    p.w = w;
    p.h = h;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) p.pixels.push_back((uint8_t)((x * 3 + y * 5) % 16));
    for (int i = 0; i < 16; i++) {
        p.pal[i][0] = (uint8_t)(i * 16);
        p.pal[i][1] = (uint8_t)(255 - i * 16);
        p.pal[i][2] = (uint8_t)(i * 8 + 4);
    }
    return p;
}

std::string header(const Picture& p)
{
    PCX_HEADER h = {};
    h.pcx_id = (uint8_t)p.id;
    h.version = 5;
    h.encoding = (uint8_t)p.encoding;
    h.bppixel = 1;
    h.start_X = (uint16_t)p.x0;
    h.start_Y = (uint16_t)p.y0;
    h.end_X = (uint16_t)(p.x0 + p.w - 1);
    h.end_Y = (uint16_t)(p.y0 + p.h - 1);
    memcpy(h.palette, p.pal, sizeof p.pal);
    h.nplanes = (uint8_t)p.planes;
    h.bppscan = (uint16_t)p.scan();
    uint8_t raw[128];
    pcx_header_to_bytes(&h, raw);
    return std::string((char*)raw, 128);
}

// Run-length encoding of one run of bytes, every byte as a run of one.
std::string encode(const std::vector<uint8_t>& bytes)
{
    std::string out;
    for (uint8_t b : bytes) {
        if (b >= 0xC0) out += (char)0xC1;
        out += (char)b;
    }
    return out;
}

// The planar lines of a 16-colour picture, with bits right of the picture set
// (the viewer must mask them off).
std::string planar_data(const Picture& p)
{
    std::string out;
    for (int y = 0; y < p.h; y++) {
        std::vector<uint8_t> line;
        for (int pl = 0; pl < p.planes; pl++)
            for (int b = 0; b < p.scan(); b++) {
                uint8_t v = 0;
                for (int k = 0; k < 8; k++) {
                    int x = b * 8 + k;
                    int bit = x < p.w ? (p.colour(x, y) >> pl) & 1 : 1;
                    v |= (uint8_t)(bit << (7 - k));
                }
                line.push_back(v);
            }
        out += encode(line);
    }
    return out;
}

std::string pcx16(const Picture& p)
{
    return header(p) + planar_data(p);
}

class PcxViewer : public ::testing::Test {
protected:
    void SetUp() override
    {
        open_screen();
        cleardevice();
        the_mouse.init();
        ASSERT_TRUE(work.entered) << "no work directory";
    }

    void start256()
    {
        installuserdriver("vga256", [] { return 0; });
        registerfarbgidriver(&VGA256_driver_far);
        int drv = DETECT, mode = 0;
        initgraph(&drv, &mode, "");
        ASSERT_EQ(256, raster_colors());
        ASSERT_EQ(319, getmaxx());
    }

    std::vector<uint8_t> screen() const
    {
        uint8_t* p = raster_pixels();
        return std::vector<uint8_t>(p, p + raster_width() * raster_height());
    }

    // The picture is at (x, y) on the screen.
    ::testing::AssertionResult drawn_at(const Picture& p, int x, int y, int rows = -1)
    {
        if (rows < 0) rows = p.h;
        for (int r = 0; r < rows; r++)
            for (int c = 0; c < p.w; c++)
                if ((int)getpixel(x + c, y + r) != p.colour(c, r))
                    return ::testing::AssertionFailure()
                           << "pixel " << c << "," << r << " is " << getpixel(x + c, y + r)
                           << ", not " << p.colour(c, r);
        return ::testing::AssertionSuccess();
    }

    WorkDir work{"pcx"}; // the current directory while the test runs
};

TEST_F(PcxViewer, SixteenColourPictureAtItsOwnPlaceWithItsColours)
{
    Picture p = make_picture(100, 6); // 13 bytes a plane row, the last one half used
    p.x0 = 16;
    p.y0 = 40;
    write_file("pic.pcx", pcx16(p));
    PCX v;
    v.init("pic", 0, 0);
    EXPECT_EQ(0, v.is_256_color());
    EXPECT_EQ(16, PCX_PALETTE_SIZE);
    EXPECT_EQ(100, v.width);
    EXPECT_EQ(6, v.depth);
    v.show(-1, -1);
    EXPECT_EQ(13, v.bytes);
    EXPECT_EQ(0xF0, v.mask);
    EXPECT_TRUE(drawn_at(p, 16, 40));
    // the four pixels right of the picture in its last byte are colour 0
    for (int r = 0; r < 6; r++)
        for (int c = 100; c < 104; c++) EXPECT_EQ(0u, getpixel(16 + c, 40 + r));
    EXPECT_EQ(0u, getpixel(16, 46));
    // colours: each screen colour's register now holds the file's colour
    for (int i = 0; i < 16; i++) {
        uint8_t rgb[3];
        bios_get_dac_block(bios_read_palette_register(i), 1, rgb);
        EXPECT_EQ(p.pal[i][0] >> 2, rgb[0]) << i;
        EXPECT_EQ(p.pal[i][1] >> 2, rgb[1]) << i;
        EXPECT_EQ(p.pal[i][2] >> 2, rgb[2]) << i;
    }
}

TEST_F(PcxViewer, PositionsRoundUpToAByteColumn)
{
    Picture p = make_picture(24, 3);
    write_file("dump.pcx", pcx16(p));
    PCX v;
    v.init("dump.bmp", 0, 0); // any extension becomes .pcx
    EXPECT_STREQ("dump.pcx", v.pcxname);
    v.show(3, 36);
    EXPECT_TRUE(drawn_at(p, 8, 36));
    EXPECT_EQ(1, v.PCX_Read()); // again, at the same place
    v.show(8, 100);
    EXPECT_TRUE(drawn_at(p, 8, 100));
}

TEST_F(PcxViewer, FewerPlanesLeaveTheOthersAlone)
{
    Picture p = make_picture(16, 2);
    p.planes = 1;
    for (auto& c : p.pixels) c &= 1;
    write_file("one.pcx", pcx16(p));
    setfillstyle(SOLID_FILL, 6); // planes 1 and 2 set
    bar(0, 0, 100, 100);
    PCX v;
    v.init("one", 0, 0);
    v.show(0, 0);
    for (int c = 0; c < 16; c++) EXPECT_EQ(6 | p.colour(c, 0), (int)getpixel(c, 0)) << c;
}

TEST_F(PcxViewer, RunLengthDecoding)
{
    PCX v;
    struct {
        const char* name;
        std::vector<uint8_t> file;
        int count;
        int ok;
        std::vector<uint8_t> line; // first `count` bytes
        int next;                  // the next byte in the file, -1 at its end
    } cases[] = {
        {"C5h repeats five times", {0xC5, 0x07, 0x41}, 6, 1, {7, 7, 7, 7, 7, 0x41}, -1},
        {"C0h repeats nothing", {0xC0, 0x99, 0x01, 0x02}, 2, 1, {1, 2}, -1},
        {"literal C1h run", {0xC1, 0xC3, 0x10}, 2, 1, {0xC3, 0x10}, -1},
        {"run past the line is cut", {0xC6, 0x0F, 0x22}, 4, 1, {15, 15, 15, 15}, 0x22},
        {"end of file", {0x01, 0x02}, 4, 0, {}, -1},
        {"end of file inside a run", {0x01, 0xC3}, 4, 0, {}, -1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        FILE* f = tmpfile();
        ASSERT_NE(nullptr, f);
        fwrite(c.file.data(), 1, c.file.size(), f);
        rewind(f);
        std::vector<uint8_t> buf(c.count + 8, 0xEE);
        EXPECT_EQ(c.ok, v.PCX_Read_Line(f, buf.data(), c.count));
        if (c.ok) {
            EXPECT_EQ(c.line, std::vector<uint8_t>(buf.begin(), buf.begin() + c.count));
        }
        for (int i = c.count; i < c.count + 8; i++)
            EXPECT_EQ(0xEE, buf[i]) << "written past the line";
        if (c.ok) {
            EXPECT_EQ(c.next, getc(f));
        }
        fclose(f);
    }
}

TEST_F(PcxViewer, RunCrossingALineEndsThere)
{
    // 8 pixels, one plane, one byte a line: the first line's run of three
    // is cut to one byte, and the second line is the byte after the run.
    Picture p = make_picture(8, 2);
    p.planes = 1;
    p.bppscan = 1;
    std::string file = header(p) + std::string("\xC3\xF0\x0F", 3);
    write_file("cut.pcx", file);
    PCX v;
    v.init("cut", 0, 0);
    v.show(0, 0);
    for (int c = 0; c < 8; c++) {
        EXPECT_EQ(c < 4 ? 1 : 0, (int)getpixel(c, 0)) << c;
        EXPECT_EQ(c < 4 ? 0 : 1, (int)getpixel(c, 1)) << c;
    }
}

TEST_F(PcxViewer, RefusedFilesDrawNothing)
{
    auto base = [] {
        Picture p = make_picture(32, 4);
        p.x0 = 8;
        p.y0 = 8;
        return p;
    };
    struct Case {
        const char* name;
        Picture p;
        int x, y;
    };
    std::vector<Case> cases;
    {
        Picture p = base();
        p.id = 5;
        cases.push_back({"bad maker mark", p, -1, -1});
    }
    {
        Picture p = base();
        p.encoding = 0;
        cases.push_back({"not run-length encoded", p, -1, -1});
    }
    {
        Picture p = base();
        p.w = 1000;
        p.pixels.assign(1000 * 4, 1);
        cases.push_back({"wider than the screen", p, -1, -1});
    }
    {
        Picture p = base();
        p.h = 600;
        p.pixels.assign(32 * 600, 1);
        cases.push_back({"taller than the screen", p, -1, -1});
    }
    {
        Picture p = base();
        cases.push_back({"sticks out at the right", p, 620, 0});
    }
    {
        Picture p = base();
        cases.push_back({"sticks out at the bottom", p, 0, 478});
    }
    {
        Picture p = base();
        p.bppscan = 2;
        cases.push_back({"plane rows shorter than the picture", p, -1, -1});
    }
    {
        Picture p = base();
        p.planes = 0;
        cases.push_back({"no planes", p, -1, -1});
    }
    {
        Picture p = base();
        p.planes = 8;
        cases.push_back({"more planes than the screen", p, -1, -1});
    }
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        cleardevice();
        auto before = screen();
        write_file("bad.pcx", pcx16(c.p));
        PCX v;
        v.init("bad", 0, 0);
        v.x = c.x;
        v.y = c.y;
        EXPECT_EQ(0, v.PCX_Read());
        EXPECT_TRUE(before == screen());
    }
    // end_Y before start_Y
    std::string h = header(base());
    h[10] = 2;
    h[11] = 0;
    write_file("upside.pcx", h + planar_data(base()));
    PCX v;
    v.init("upside", 0, 0);
    v.x = v.y = -1;
    EXPECT_EQ(0, v.PCX_Read());
    // no file at all, and a file shorter than its header
    PCX none;
    none.init("absent", 0, 0);
    none.show(0, 0);
    EXPECT_EQ(0, none.PCX_Read());
    write_file("stub.pcx", header(base()).substr(0, 60));
    PCX stub;
    stub.init("stub", 0, 0);
    EXPECT_EQ(0, stub.PCX_Read());
}

TEST_F(PcxViewer, TruncatedDataKeepsTheRowsAlreadyDrawn)
{
    Picture p = make_picture(16, 10);
    p.planes = 4;
    std::string file = pcx16(p);
    // each line is 4 planes x 2 bytes, a run of one for every byte >= C0h:
    // keep the header and exactly the first three lines
    std::string data = planar_data(p);
    Picture three = p;
    three.h = 3;
    three.pixels.resize(16 * 3);
    std::string first3 = planar_data(three);
    write_file("short.pcx", header(p) + first3 + data.substr(first3.size(), 3));
    PCX v;
    v.init("short", 0, 0);
    v.x = v.y = 0;
    EXPECT_EQ(0, v.PCX_Read());
    EXPECT_TRUE(drawn_at(p, 0, 0, 3));
    for (int c = 0; c < 16; c++) EXPECT_EQ(0u, getpixel(c, 4));
}

TEST_F(PcxViewer, PaletteComesBackWhenTheViewerGoes)
{
    uint8_t before[768];
    bios_get_dac_block(0, 256, before);
    Picture p = make_picture(8, 1);
    write_file("pal.pcx", pcx16(p));
    {
        PCX v;
        v.init("pal", 0, 0);
        v.show(0, 0);
        uint8_t now[768];
        bios_get_dac_block(0, 256, now);
        EXPECT_NE(0, memcmp(before, now, 768));
        EXPECT_EQ(0, v.initial_palette);
    }
    uint8_t after[768];
    bios_get_dac_block(0, 256, after);
    EXPECT_EQ(0, memcmp(before, after, 768));

    // restore_palette once by hand: the destructor has nothing left to do,
    // and a second call changes nothing
    PCX w;
    w.init("pal", 0, 0);
    w.show(0, 0);
    w.restore_palette();
    EXPECT_EQ(1, w.initial_palette);
    EXPECT_EQ(nullptr, w.saved_palette);
    bios_set_dac(3, 1, 2, 3);
    w.restore_palette();
    uint8_t rgb[3];
    bios_get_dac_block(3, 1, rgb);
    EXPECT_EQ(1, rgb[0]);
}

// --- 256 colours ----------------------------------------------------------------

std::string pcx256(int w, int h, const std::vector<uint8_t>& pixels,
                   const std::string& data_override = "", int planes = 1)
{
    Picture p;
    p.w = w;
    p.h = h;
    p.planes = planes;
    p.bppscan = w;
    std::string out = header(p);
    if (data_override.empty()) {
        for (int y = 0; y < h; y++)
            out +=
                encode(std::vector<uint8_t>(pixels.begin() + y * w, pixels.begin() + (y + 1) * w));
    } else {
        out += data_override;
    }
    out += (char)12;
    for (int i = 0; i < 256; i++) {
        out += (char)i;
        out += (char)(255 - i);
        out += (char)((i * 7) & 0xFF);
    }
    return out;
}

TEST_F(PcxViewer, TwoFiftySixColoursWithItsPaletteBlock)
{
    start256();
    std::vector<uint8_t> px;
    for (int i = 0; i < 40 * 5; i++) px.push_back((uint8_t)(i * 13 + 200));
    // the header claims four planes: the palette mark decides
    write_file("deep.pcx", pcx256(40, 5, px, "", 4));
    PCX v;
    v.init("deep", 0, 0);
    EXPECT_EQ(1, v.is_256_color());
    EXPECT_EQ(256, PCX_PALETTE_SIZE);
    v.show(10, 20);
    for (int y = 0; y < 5; y++)
        for (int x = 0; x < 40; x++)
            ASSERT_EQ(px[y * 40 + x], getpixel(10 + x, 20 + y)) << x << "," << y;
    EXPECT_EQ(0u, getpixel(50, 20));
    uint8_t rgb[3];
    bios_get_dac_block(100, 1, rgb);
    EXPECT_EQ(100 >> 2, rgb[0]);
    EXPECT_EQ(155 >> 2, rgb[1]);
    EXPECT_EQ(((100 * 7) & 0xFF) >> 2, rgb[2]);
}

TEST_F(PcxViewer, TwoFiftySixColourLimits)
{
    start256();
    // a run that crosses the end of a line is cut there; the next line
    // starts with the byte after the run
    write_file("run.pcx", pcx256(4, 2, {}, std::string("\xC6\x05\x09\x09\x09\x09", 6)));
    PCX v;
    v.init("run", 0, 0);
    v.show(0, 0);
    for (int x = 0; x < 4; x++) {
        EXPECT_EQ(5u, getpixel(x, 0));
        EXPECT_EQ(9u, getpixel(x, 1));
    }
    EXPECT_EQ(0u, getpixel(4, 0));

    // taller than the screen at row 190: only the rows down to 199 are drawn
    std::vector<uint8_t> tall(8 * 300, 7);
    write_file("tall.pcx", pcx256(8, 300, tall));
    PCX t;
    t.init("tall", 0, 0);
    t.show(0, 190);
    EXPECT_EQ(7u, getpixel(0, 199));
    EXPECT_EQ(7u, getpixel(7, 190));

    // wider than the screen from where it would go: refused
    cleardevice();
    auto before = screen();
    std::vector<uint8_t> wide(100 * 2, 3);
    write_file("wide.pcx", pcx256(100, 2, wide));
    PCX w;
    w.init("wide", 0, 0);
    w.show(250, 0);
    EXPECT_TRUE(before == screen());
    w.show(220, 0);
    EXPECT_EQ(3u, getpixel(319, 1));

    // the data ends early: the decoder stops
    write_file("cut.pcx", pcx256(8, 100, {}, std::string("\x01\x02", 2)));
    PCX c;
    c.init("cut", 0, 0);
    c.show(0, 0);
    EXPECT_EQ(1u, getpixel(0, 0));

    // the palette mark went away between init and show: nothing is drawn
    write_file("gone.pcx", pcx256(4, 1, {8, 8, 8, 8}));
    PCX g;
    g.init("gone", 0, 0);
    write_file("gone.pcx", pcx256(4, 1, {8, 8, 8, 8}) + "x");
    cleardevice();
    before = screen();
    g.show(0, 0);
    EXPECT_TRUE(before == screen());
}

} // namespace
