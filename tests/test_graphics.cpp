// The graphics library on the raster, in process: each test starts a fresh
// 640 x 480 x 16 mode and looks at the pixels.
#include "platform/graphics.h"
#include "platform/raster.h"
#include "platform/bios.h"
#include "platform/internal/font8x8.h"
#include "tests/support/session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// Reads the raw colour number, one byte per pixel in row order. The coordinates are absolute, so
// viewports do not shift them, and nothing checks the range: the caller must stay on the raster.
int at(int x, int y)
{
    return raster_pixels()[y * raster_width() + x];
}

// Pixels of colour c in the screen rectangle, corners included.
int count(int x1, int y1, int x2, int y2, int c)
{
    // Both bounds are inclusive, so a rectangle from 10 to 20 spans 11 columns. Reversed corners
    // give 0 rather than being swapped.
    int n = 0;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++) n += at(x, y) == c;
    return n;
}
int count_all(int c)
{
    return count(0, 0, raster_width() - 1, raster_height() - 1, c);
}

// The pixels are copied, so later drawing leaves a snapshot alone. Its size follows the current
// mode; two snapshots compare equal only when taken at the same raster size.
std::vector<uint8_t> snapshot()
{
    return std::vector<uint8_t>(raster_pixels(),
                                raster_pixels() + raster_width() * raster_height());
}

// Fills the screen with a varied pattern of all 16 colours.
void noise()
{
    uint8_t* p = raster_pixels();
    // Since 640 * 7 is a multiple of 16, the first term alone would make all rows of a 640-wide
    // screen alike. The second term shifts each row by 3: pixel (0, 0) gets 0 and pixel (0, 1)
    // gets 3.
    for (int i = 0; i < raster_width() * raster_height(); i++)
        p[i] = (uint8_t)((i * 7 + i / 640 * 3) & 15);
}

// A fatal failure in SetUp skips the test body but still runs TearDown, so the screen is closed
// either way. Tests that need text mode or another driver first use plain TEST instead.
class Graphics : public ::testing::Test {
protected:
    void SetUp() override
    {
        // initgraph takes both by address and may write to them, so they have to be variables.
        int d = VGA, m = VGAHI;
        initgraph(&d, &m, "");
        ASSERT_EQ(graphresult(), grOk);
    }
    void TearDown() override { closegraph(); }
};

// Defined first so that it also runs first when the whole file runs in one process.
TEST(GraphicsMode, BeforeInitgraphTheScreenIsInTextModeWithTheStandardColours)
{
    // This is a plain TEST because the fixture would already have called initgraph.
    EXPECT_FALSE(raster_graphics_on());
    EXPECT_EQ(bios_video_mode(), 3);
    uint8_t r, g, b;
    raster_shown_rgb(15, &r, &g, &b);
    // Components stop at 255, so a sum of 765 can only mean that all three are full.
    EXPECT_EQ(r + g + b, 3 * 255);
    raster_shown_rgb(1, &r, &g, &b);
    EXPECT_EQ(b, 170);
    // Without a graphics mode the call must record an error and also leave the pixel buffer, which
    // is still readable, untouched.
    putpixel(0, 0, 7);
    EXPECT_EQ(graphresult(), grNoInitGraph);
    EXPECT_EQ(raster_pixels()[0], 0);
}

TEST(GraphicsMode, VgaModesSizeTheRasterAndClearIt)
{
    struct {
        int mode, height, bios;
    } cases[] = {{VGAHI, 480, 0x12}, {VGAMED, 350, 0x10}, {VGALO, 200, 0x0E}};
    for (auto c : cases) {
        // Set afresh on each pass, since the previous initgraph call had write access to both.
        int d = VGA, m = c.mode;
        initgraph(&d, &m, "");
        EXPECT_EQ(graphresult(), grOk);
        EXPECT_TRUE(raster_graphics_on());
        EXPECT_EQ(getmaxx(), 639);
        EXPECT_EQ(getmaxy(), c.height - 1);
        EXPECT_EQ(getmaxcolor(), 15);
        EXPECT_EQ(raster_height(), c.height);
        EXPECT_EQ(raster_colors(), 16);
        EXPECT_EQ(bios_video_mode(), c.bios);
        EXPECT_EQ(count_all(0), 640 * c.height);
        // Leaves a mark for the next pass: if initgraph did not clear the raster, count_all(0)
        // would come out one short.
        putpixel(5, 5, 3);
    }
    closegraph();
    EXPECT_FALSE(raster_graphics_on());
    EXPECT_EQ(bios_video_mode(), 3);
    // In text mode the drawing calls do nothing.
    std::vector<uint8_t> before = snapshot();
    setfillstyle(SOLID_FILL, 4);
    bar(0, 0, 100, 100);
    putpixel(1, 1, 9);
    outtextxy(0, 0, "X");
    EXPECT_EQ(snapshot(), before);
}

TEST(GraphicsMode, BadRequestsReportAnError)
{
    int d = VGA, m = 7;
    initgraph(&d, &m, "");
    EXPECT_EQ(graphresult(), grInvalidMode);
    // The error code also comes back through the driver variable, in place of the driver number.
    EXPECT_EQ(d, grInvalidMode);
    // Both values are set again because the failed call has just overwritten d with an error code.
    d = 42, m = 0;
    initgraph(&d, &m, "");
    EXPECT_EQ(graphresult(), grInvalidDriver);
    EXPECT_EQ(graphresult(), grOk); // reading it resets it
}

// Detect routine for installuserdriver. Its result is the mode to use, so 0 both accepts the
// hardware and comes back in m after detection.
int mode_zero()
{
    return 0;
}
// The declining counterpart of mode_zero: -1 makes detection pass over this driver.
int no_mode()
{
    return -1;
}

TEST(GraphicsMode, UserDriverPicksThe256ColourModeOnDetect)
{
    // A driver whose detect routine declines leaves detection to the next.
    int other = installuserdriver("nothing", no_mode);
    int n = installuserdriver("vga256", mode_zero);
    EXPECT_GE(other, 10);
    EXPECT_GT(n, other);
    // Names are matched without regard to case, and installing a known name again returns its
    // existing number instead of adding a second entry.
    EXPECT_EQ(installuserdriver("VGA256", mode_zero), n);
    // The linked-in driver shares the number of the one installed by name, so the order of
    // registering and installing does not create duplicates.
    EXPECT_EQ(registerfarbgidriver(&VGA256_driver_far), n);
    EXPECT_EQ(registerfarbgidriver(&EGAVGA_driver_far), VGA);
    // DETECT hands the choice to the detect routines; d and m then come back as the driver and
    // mode chosen.
    int d = DETECT, m = 0;
    initgraph(&d, &m, "");
    ASSERT_EQ(graphresult(), grOk);
    EXPECT_EQ(d, n);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(getmaxx(), 319);
    EXPECT_EQ(getmaxy(), 199);
    EXPECT_EQ(getmaxcolor(), 255);
    EXPECT_EQ(raster_colors(), 256);
    EXPECT_EQ(bios_video_mode(), 0x13);

    // All 8 bits of a colour count, and the DAC is the BIOS's default table.
    putpixel(10, 10, 200);
    EXPECT_EQ(getpixel(10, 10), 200u);
    setfillstyle(SOLID_FILL, 40);
    bar(0, 0, 3, 3);
    EXPECT_EQ(at(3, 3), 40);
    uint8_t r, g, b;
    // Expected 8-bit components for chosen DAC entries. Brown, entry 6, has its green at 85
    // instead of 170, and entries 16 and 31 are the black and white ends of the grey range.
    struct {
        int value;
        uint8_t r, g, b;
    } dac[] = {{1, 0, 0, 170},      {6, 170, 85, 0}, {15, 255, 255, 255}, {16, 0, 0, 0},
               {31, 255, 255, 255}, {32, 0, 0, 255}, {40, 255, 0, 0},     {255, 0, 0, 0}};
    for (auto e : dac) {
        raster_shown_rgb(e.value, &r, &g, &b);
        EXPECT_EQ(r, e.r) << e.value;
        EXPECT_EQ(g, e.g) << e.value;
        EXPECT_EQ(b, e.b) << e.value;
    }

    // Image blocks are a byte a pixel here.
    EXPECT_EQ(imagesize(0, 0, 319, 199), 6u + 320 * 200);
    // The block is 5 x 4 pixels. Its source pixel (10, 10) lies 2 right and 2 down from the
    // corner, so the 200 drawn there must land at (102, 102), while the black corner lands at
    // (100, 100).
    std::vector<uint8_t> block(imagesize(8, 8, 12, 11));
    getimage(8, 8, 12, 11, block.data());
    putimage(100, 100, block.data(), COPY_PUT);
    EXPECT_EQ(at(102, 102), 200);
    EXPECT_EQ(at(100, 100), 0);
    // There is no fixture here to close the mode, so the test does it itself.
    closegraph();
}

TEST_F(Graphics, BarFillsCornersWithoutOutlineAndRectangleOnlyOutlines)
{
    setcolor(14);
    setfillstyle(SOLID_FILL, 4);
    bar(20, 15, 10, 10); // corners in either order
    // 11 columns by 6 rows. Comparing the same number with the whole-screen count then proves that
    // nothing was painted outside.
    EXPECT_EQ(count(10, 10, 20, 15, 4), 11 * 6);
    EXPECT_EQ(count_all(4), 11 * 6);
    EXPECT_EQ(count_all(14), 0);

    cleardevice();
    rectangle(10, 10, 20, 15);
    // Two full rows of 11 plus the 4 pixels between them on each side, 30 in all, so each corner
    // is counted once.
    EXPECT_EQ(count_all(14), 2 * 11 + 2 * 4);
    for (auto [x, y] : {std::pair{10, 10}, {20, 10}, {10, 15}, {20, 15}, {15, 10}, {10, 12}})
        EXPECT_EQ(at(x, y), 14);
    EXPECT_EQ(count(11, 11, 19, 14, 0), 9 * 4);

    // EMPTY_FILL clears to the background.
    setfillstyle(SOLID_FILL, 2);
    bar(0, 0, 30, 30);
    // The colour given here has no effect on what is painted, but it is kept and reported by
    // getfillsettings below.
    setfillstyle(EMPTY_FILL, 2);
    bar(5, 5, 6, 6);
    EXPECT_EQ(count(5, 5, 6, 6, 0), 4);
    fillsettingstype fs;
    getfillsettings(&fs);
    EXPECT_EQ(fs.pattern, EMPTY_FILL);
    EXPECT_EQ(fs.color, 2);
}

TEST_F(Graphics, ViewportMakesCoordinatesRelativeAndClips)
{
    // The corners are inclusive, which makes the viewport 100 x 50 pixels.
    setviewport(100, 100, 199, 149, 1);
    viewporttype vp;
    getviewsettings(&vp);
    EXPECT_EQ(vp.left, 100);
    EXPECT_EQ(vp.bottom, 149);
    EXPECT_EQ(vp.clip, 1);

    putpixel(0, 0, 5);
    EXPECT_EQ(at(100, 100), 5);
    EXPECT_EQ(getpixel(0, 0), 5u);
    setfillstyle(SOLID_FILL, 3);
    // Reaches past all four sides, so the exact count of 5000 checks every clipping edge at once.
    bar(-50, -50, 500, 500);
    EXPECT_EQ(count_all(3), 100 * 50);
    EXPECT_EQ(count(100, 100, 199, 149, 3), 100 * 50);
    setcolor(9);
    line(-10, 20, 300, 20);
    EXPECT_EQ(count_all(9), 100);
    // The text starts at screen column 196, so four columns of the first W fit before the edge at
    // 199.
    outtextxy(96, 0, "WW"); // mostly beyond the right edge
    EXPECT_EQ(count(200, 90, 639, 160, 9), 0);
    // Relative column 100 is the first one outside, at screen column 200.
    putpixel(100, 0, 7);
    EXPECT_EQ(at(200, 100), 0);

    // getpixel reads the screen outside the viewport, bounded by the screen.
    raster_pixels()[160 * 640 + 105] = 11;
    // Viewport origin plus (5, 60) is screen pixel (105, 160), eleven rows below the viewport's
    // last row.
    EXPECT_EQ(getpixel(5, 60), 11u);
    // One column left of the screen once the origin is added: 100 - 101 = -1. Such reads give 0.
    EXPECT_EQ(getpixel(-101, 0), 0u);
    EXPECT_EQ(getpixel(5, 1000), 0u);

    // Clears just the viewport; the mark planted below it has to survive.
    clearviewport();
    EXPECT_EQ(count_all(3), 0);
    EXPECT_EQ(at(105, 160), 11);

    // Without clipping, drawing goes past the viewport, up to the screen edge.
    setviewport(100, 100, 199, 149, 0);
    setfillstyle(SOLID_FILL, 6);
    bar(90, 0, 120, 1);
    // Relative columns 90 to 120 become 190 to 220, of which the last 21 lie beyond the viewport's
    // right edge.
    EXPECT_EQ(count(190, 100, 220, 101, 6), 31 * 2);
    // Becomes screen columns 600 to 700, cut at 639, which leaves 40 pixels.
    bar(500, 0, 600, 0);
    EXPECT_EQ(count(600, 100, 639, 100, 6), 40);

    // A viewport outside the screen is refused and the old one stays.
    setviewport(0, 0, 640, 479, 1);
    EXPECT_EQ(graphresult(), grError);
    getviewsettings(&vp);
    EXPECT_EQ(vp.left, 100);
}

TEST_F(Graphics, FarOffLinesKeepTheirCourseOnScreen)
{
    setcolor(5);
    // The line passes through (0, 0) with slope 1 and so crosses all 480 rows, one pixel in each.
    // Moving an endpoint to the screen border without recomputing the other coordinate would bend
    // it.
    line(-1000000, -1000000, 1000000, 1000000);
    EXPECT_EQ(count_all(5), 480);
    for (int i = 0; i < 480; i += 37) EXPECT_EQ(at(i, i), 5) << i;
    cleardevice();
    // The ends are 4,000,000,000 apart, more than a 32-bit int can hold, so the difference has to
    // be worked out in a wider type.
    line(2000000000, 7, -2000000000, 7);
    EXPECT_EQ(count(0, 7, 639, 7, 5), 640);
    cleardevice();
    // A steep line from far below: one pixel a row, on its course x = 300 + (y - 240) / 4.
    line(300 + 250000, 240 + 1000000, 300 - 250000, 240 - 1000000);
    for (int y = 0; y < 480; y++) EXPECT_EQ(count(0, y, 639, y, 5), 1) << y;
    EXPECT_EQ(at(300, 240), 5);
    // 200 rows below the middle the course has moved 200 / 4 = 50 columns to the right.
    EXPECT_EQ(at(350, 440), 5);
}

TEST_F(Graphics, ExtremeCoordinatesClipInsteadOfWrapping)
{
    // The largest 32-bit int. Adding the viewport origin of 100 to it would wrap to a negative
    // number, so these calls check that offsets are added without overflow.
    const int big = 2147483647;
    setviewport(100, 100, 199, 149, 1);
    setfillstyle(SOLID_FILL, 3);
    bar(-5, 0, big, 3);
    EXPECT_EQ(count_all(3), 100 * 4);
    setcolor(4);
    line(0, 10, big, 10);
    EXPECT_EQ(count(100, 110, 199, 110, 4), 100);
    putpixel(big, big, 6);
    // Drawn in colour 4, so a glyph that wrapped back into view would upset the total checked at
    // the end.
    outtextxy(big - 4, 20, "W");
    std::vector<uint8_t> block(imagesize(0, 0, 3, 3));
    getimage(big - 3, 0, big, 3, block.data());
    // The block is 4 pixels wide, so its right edge passes the int limit even before the viewport
    // origin is added.
    putimage(big - 1, 30, block.data(), COPY_PUT);
    // The line covers 100 pixels in rows apart from the bar's 400. A stray pixel of colour 3, 4 or
    // 6 from the off-screen calls would raise the sum.
    EXPECT_EQ(count_all(6) + count_all(4) + count_all(3), 100 + 400);
    EXPECT_EQ(getpixel(big, 0), 0u);
}

TEST_F(Graphics, XorTwiceRestoresThePixels)
{
    noise();
    std::vector<uint8_t> before = snapshot();
    setwritemode(XOR_PUT);
    setcolor(15);
    int poly[] = {300, 300, 350, 320, 320, 380, 300, 300};
    // Both passes must draw exactly the same pixels, because XOR cancels only what is repeated.
    for (int pass = 0; pass < 2; pass++) {
        line(5, 5, 200, 77);
        setlinestyle(DOTTED_LINE, 0, NORM_WIDTH);
        rectangle(50, 60, 150, 90);
        setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
        line(400, 10, 420, 200);
        // Besides serving the polygon, this restores the style that the first line of the next
        // pass needs. Left thick, that line would not cancel its thin twin.
        setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
        drawpoly(4, poly);
        // lineto moves the current position, so each pass has to set the start again.
        moveto(10, 400);
        lineto(60, 450);
    }
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Graphics, XorShapesToggleEveryPixelOnce)
{
    // Corners and polygon vertices are drawn once, so on black they come out set.
    setwritemode(XOR_PUT);
    setcolor(15);
    rectangle(10, 10, 20, 15);
    EXPECT_EQ(count_all(15), 30);
    EXPECT_EQ(at(10, 10), 15);
    EXPECT_EQ(at(20, 15), 15);
    cleardevice();
    // The first point is repeated at the end to close the outline. Each vertex belongs to two
    // edges, and toggling it twice would turn it black again.
    int tri[] = {100, 100, 140, 100, 120, 130, 100, 100};
    drawpoly(4, tri);
    EXPECT_EQ(at(100, 100), 15);
    EXPECT_EQ(at(140, 100), 15);
    EXPECT_EQ(at(120, 130), 15);
    // Bars and text ignore the write mode.
    noise();
    setfillstyle(SOLID_FILL, 2);
    bar(300, 300, 310, 310);
    EXPECT_EQ(count(300, 300, 310, 310, 2), 121);
}

TEST_F(Graphics, DottedLinesRunTwoOnTwoOffAlongTheLine)
{
    setcolor(12);
    setlinestyle(DOTTED_LINE, 0, NORM_WIDTH);
    linesettingstype ls;
    getlinesettings(&ls);
    EXPECT_EQ(ls.linestyle, DOTTED_LINE);
    // The pattern repeats binary 0011. Taken from the low bit up, it gives two pixels on, then two
    // off, starting with the first pixel of the line.
    EXPECT_EQ(ls.upattern, 0x3333u);
    line(0, 0, 19, 0);
    line(0, 10, 0, 29);
    // The diagonal must match the straight lines, so the pattern advances once per pixel drawn and
    // not by geometric length.
    line(30, 30, 49, 49);
    std::string h, v, d;
    for (int i = 0; i < 20; i++) {
        h += at(i, 0) ? '#' : '.';
        v += at(0, 10 + i) ? '#' : '.';
        d += at(30 + i, 30 + i) ? '#' : '.';
    }
    EXPECT_EQ(h, "##..##..##..##..##..");
    EXPECT_EQ(v, h);
    EXPECT_EQ(d, h);
}

TEST_F(Graphics, ThickLinesAreThreePixelsAcross)
{
    setcolor(10);
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    line(10, 10, 20, 10);
    // 11 columns by 3 rows. The ends are not lengthened, or the whole-screen count would exceed
    // 33.
    EXPECT_EQ(count(10, 9, 20, 11, 10), 33);
    EXPECT_EQ(count_all(10), 33);
    cleardevice();
    line(50, 10, 50, 30);
    EXPECT_EQ(count(49, 10, 51, 30, 10), 63);
    EXPECT_EQ(count_all(10), 63);
    // The shaft of a steep arrow: three columns wide on every row.
    cleardevice();
    line(100, 100, 110, 140);
    // The thickness of a steep line is measured along the row, not at right angles to the line,
    // and it also holds on the first and last rows.
    for (int y = 100; y <= 140; y++) EXPECT_EQ(count(90, y, 120, y, 10), 3) << y;
}

// A thick rectangle is a closed band three pixels wide: its outer corners
// are set too, and in XOR mode every pixel of the band is toggled once.
TEST_F(Graphics, ThickRectangleIsAWholeBandCornersIncluded)
{
    // The screen is black before each pass, so in XOR mode a pixel touched twice would end up 0
    // and lower the count.
    for (int mode : {COPY_PUT, XOR_PUT}) {
        cleardevice();
        setwritemode(mode);
        setcolor(15);
        setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
        rectangle(229, 190, 409, 288);
        for (auto [x, y] : {std::pair{228, 189}, {410, 189}, {228, 289}, {410, 289}})
            EXPECT_EQ(at(x, y), 15) << mode << " " << x << "," << y;
        // The band reaches one pixel to each side of the nominal edge: 228 to 230 on the left,
        // with the hole starting at 231. That gives 183 * 101 - 177 * 95 = 1668 pixels.
        int outer = (410 - 228 + 1) * (289 - 189 + 1), inner = (407 - 231 + 1) * (286 - 192 + 1);
        EXPECT_EQ(count(228, 189, 410, 289, 15), outer - inner) << mode;
        EXPECT_EQ(count_all(15), outer - inner) << mode;
    }
}

TEST_F(Graphics, OnlyTheLowFourBitsOfAColourCount)
{
    // 56 is 32 + 16 + 8, so its low four bits are 8. The reduced value is also what getcolor
    // reports.
    setcolor(56);
    EXPECT_EQ(getcolor(), 8);
    line(0, 0, 3, 0);
    EXPECT_EQ(at(3, 0), 8);
    putpixel(5, 5, 57);
    EXPECT_EQ(getpixel(5, 5), 9u);
    setfillstyle(SOLID_FILL, 63);
    bar(10, 10, 11, 11);
    EXPECT_EQ(at(11, 11), 15);
}

TEST_F(Graphics, CurrentPositionFollowsLinetoAndOuttext)
{
    setcolor(3);
    moveto(5, 5);
    lineto(10, 5);
    EXPECT_EQ(getx(), 10);
    EXPECT_EQ(gety(), 5);
    // Takes a distance from the current position, not a target: (10, 5) plus (0, 5) ends at (10,
    // 10).
    linerel(0, 5);
    EXPECT_EQ(gety(), 10);
    EXPECT_EQ(count(5, 5, 10, 5, 3), 6);
    EXPECT_EQ(count(10, 5, 10, 10, 3), 6);
    moveto(100, 100);
    outtext("abc");
    // Three characters of 8 pixels each move the position from 100 to 124.
    EXPECT_EQ(getx(), 124);
    settextjustify(CENTER_TEXT, TOP_TEXT);
    outtext("abc");
    EXPECT_EQ(getx(), 124); // only left-justified text moves it
}

// Where the 8 x 8 glyph of `ch` at `size` would be lit with its top-left at (x, y).
bool glyph_lit(unsigned char ch, int size, int x, int y, int px, int py)
{
    // Division truncates towards zero, so at size 2 a pixel one to the left of x still yields
    // column 0. That is why the next line compares px and py themselves before it trusts c and r.
    int c = (px - x) / size, r = (py - y) / size;
    if (px < x || py < y || c > 7 || r > 7) return false;
    // Each glyph is 8 bytes, top row first, with the leftmost column in the highest bit.
    return font8x8[ch][r] & (0x80 >> c);
}

TEST_F(Graphics, TextJustificationPlacesTheTextBox)
{
    // dx and dy are the expected shift of the box's top-left corner from the given point. "AB" is
    // 16 x 8 pixels, so centring shifts by -8 and -4, and right or bottom alignment by -16 and -8.
    struct {
        int h, v, dx, dy;
    } cases[] = {
        {LEFT_TEXT, TOP_TEXT, 0, 0},        {CENTER_TEXT, CENTER_TEXT, -8, -4},
        {LEFT_TEXT, CENTER_TEXT, 0, -4},    {CENTER_TEXT, TOP_TEXT, -8, 0},
        {RIGHT_TEXT, BOTTOM_TEXT, -16, -8}, {RIGHT_TEXT, TOP_TEXT, -16, 0},
    };
    // Guards against a blank font table, with which the comparison below would pass without any
    // text being drawn.
    ASSERT_NE(font8x8[0x41][2], 0); // 'A'
    for (auto c : cases) {
        cleardevice();
        setcolor(13);
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        settextjustify(c.h, c.v);
        textsettingstype ts;
        gettextsettings(&ts);
        EXPECT_EQ(ts.horiz, c.h);
        EXPECT_EQ(ts.vert, c.v);
        outtextxy(200, 100, "AB");
        int x0 = 200 + c.dx, y0 = 100 + c.dy;
        int wrong = 0;
        for (int y = 80; y < 120; y++)
            for (int x = 170; x < 230; x++) {
                bool want = glyph_lit('A', 1, x0, y0, x, y) || glyph_lit('B', 1, x0 + 8, y0, x, y);
                // Counts mismatches in both directions, missing pixels and extra ones, and so
                // reports one figure per case instead of one failure per pixel.
                wrong += (at(x, y) == 13) != want;
            }
        EXPECT_EQ(wrong, 0) << "justification " << c.h << "," << c.v;
        // The window holds the text box for each alignment; equal counts show that nothing was lit
        // outside it.
        EXPECT_EQ(count_all(13), count(170, 80, 229, 119, 13));
    }
}

TEST_F(Graphics, LargerTextScalesEachFontPixel)
{
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
    EXPECT_EQ(textwidth("AB"), 32);
    EXPECT_EQ(textheight("AB"), 16);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(1);
    outtextxy(50, 60, "AB");
    int wrong = 0;
    for (int y = 50; y < 90; y++)
        for (int x = 40; x < 100; x++) {
            // At size 2 each character is 16 pixels wide, so B starts at 50 + 16 = 66.
            bool want = glyph_lit('A', 2, 50, 60, x, y) || glyph_lit('B', 2, 66, 60, x, y);
            wrong += (at(x, y) == 1) != want;
        }
    EXPECT_EQ(wrong, 0);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    EXPECT_EQ(textwidth("hello"), 40);
    EXPECT_EQ(textheight("x"), 8);
    // Text does not paint its background.
    setfillstyle(SOLID_FILL, 4);
    bar(0, 0, 20, 20);
    setcolor(0);
    outtextxy(2, 2, "i");
    // Each lit glyph pixel turns one pixel of the 21 x 21 bar from 4 to 0, so the bar must lose
    // exactly this many.
    int bits = 0;
    for (int r = 0; r < 8; r++)
        for (int c = 0; c < 8; c++) bits += glyph_lit('i', 1, 0, 0, c, r);
    ASSERT_GT(bits, 0);
    EXPECT_EQ(count(0, 0, 20, 20, 4), 21 * 21 - bits);
}

TEST_F(Graphics, VerticalTextIsTurnedAQuarterLeft)
{
    settextstyle(DEFAULT_FONT, VERT_DIR, 1);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(2);
    outtextxy(100, 100, "AB"); // reads upwards from y = 100, A lowest
    int wrong = 0;
    for (int y = 70; y < 110; y++)
        for (int x = 90; x < 120; x++) {
            // Glyph pixel (column c, row r) of character k lands at (100 + r, 100 - 8k - c).
            int r = x - 100, k = (100 - y) / 8, c = (100 - y) % 8;
            // The order of these tests matters. They keep r inside the glyph, stop a negative
            // shift for y above 100, and stop k, which reaches 3 at y = 70, from indexing past the
            // string.
            bool want = r >= 0 && r < 8 && y <= 100 && k < 2 &&
                        (font8x8[(unsigned char)"AB"[k]][r] & (0x80 >> c));
            wrong += (at(x, y) == 2) != want;
        }
    EXPECT_EQ(wrong, 0);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
}

TEST_F(Graphics, ImageBlocksRoundTripAndXor)
{
    noise();
    // Six header bytes, then for each of 20 rows four planes of 3 bytes, as 20 pixels round up to
    // 3 bytes.
    EXPECT_EQ(imagesize(0, 0, 19, 19), 6u + 3 * 4 * 20);
    EXPECT_EQ(imagesize(8, 1, 311, 11), 6u + 38 * 4 * 11);
    // 204 rows of 320 bytes plus the header come to 65286, just under 64 KB. One more row makes
    // 65606, which is refused with 0.
    EXPECT_EQ(imagesize(0, 0, 639, 203), 65286u);
    EXPECT_EQ(imagesize(0, 0, 639, 204), 0u); // 64 KB or more
    EXPECT_EQ(imagesize(0, 0, 639, 479), 0u);

    // An odd width exercises the half-filled last byte of each row.
    std::vector<uint8_t> block(imagesize(13, 7, 17, 9), 0xEE);
    getimage(13, 7, 17, 9, block.data());
    // The header stores width and height less one, low byte first: 4 for five columns and 2 for
    // three rows.
    EXPECT_EQ(block[0] | block[1] << 8, 4);
    EXPECT_EQ(block[2] | block[3] << 8, 2);
    std::vector<int> src;
    for (int y = 7; y <= 9; y++)
        for (int x = 13; x <= 17; x++) src.push_back(at(x, y));
    // Column 13 is bit 5 of its byte and column 300 is bit 4, so the copy also has to realign the
    // bits.
    putimage(300, 200, block.data(), COPY_PUT);
    std::vector<int> dst;
    for (int y = 200; y <= 202; y++)
        for (int x = 300; x <= 304; x++) dst.push_back(at(x, y));
    EXPECT_EQ(dst, src);

    // XOR put twice restores; once it combines.
    std::vector<uint8_t> before = snapshot();
    int under = at(50, 50);
    putimage(50, 50, block.data(), XOR_PUT);
    EXPECT_EQ(at(50, 50), under ^ src[0]);
    putimage(50, 50, block.data(), XOR_PUT);
    EXPECT_EQ(snapshot(), before);

    // Clipped to the viewport.
    cleardevice();
    setfillstyle(SOLID_FILL, 7);
    std::vector<uint8_t> solid(imagesize(0, 0, 9, 9));
    bar(0, 0, 9, 9);
    getimage(0, 0, 9, 9, solid.data());
    cleardevice();
    setviewport(100, 100, 104, 104, 1);
    // The block would cover columns 97 to 106 and rows 102 to 111. The 5 x 5 viewport leaves
    // columns 100 to 104 and rows 102 to 104.
    putimage(-3, 2, solid.data(), COPY_PUT);
    setviewport(0, 0, 639, 479, 1);
    EXPECT_EQ(count_all(7), 5 * 3);
    EXPECT_EQ(count(100, 102, 104, 104, 7), 15);

    // A rectangle too big for a block is not stored.
    std::vector<uint8_t> small(16, 0xAB);
    getimage(0, 0, 639, 479, small.data());
    EXPECT_EQ(small, std::vector<uint8_t>(16, 0xAB));
    EXPECT_EQ(graphresult(), grError);
}

TEST_F(Graphics, FillpolyFillsTheInsideAndOutlinesInTheDrawingColour)
{
    setcolor(7);
    setfillstyle(SOLID_FILL, 4);
    // The first point is not repeated here, so fillpoly has to close the shape itself; the arrow
    // below passes it twice, and both forms must work.
    int square[] = {10, 10, 20, 10, 20, 20, 10, 20};
    fillpoly(4, square);
    // The 9 x 9 inside and the 40 outline pixels add up to the full 11 x 11 square, so the two
    // neither overlap nor leave gaps.
    EXPECT_EQ(count(11, 11, 19, 19, 4), 81);
    EXPECT_EQ(count(10, 10, 20, 20, 7), 40);
    EXPECT_EQ(count_all(4) + count_all(7), 121);

    cleardevice();
    int arrow[] = {100, 100, 140, 110, 100, 120, 100, 100};
    fillpoly(4, arrow);
    EXPECT_EQ(at(110, 110), 4);
    EXPECT_EQ(at(100, 100), 7);
    EXPECT_EQ(at(140, 110), 7);
    EXPECT_EQ(at(100, 120), 7);
    EXPECT_EQ(at(139, 100), 0);
    EXPECT_EQ(at(99, 110), 0);
    // Column 101 is right beside the left edge, where the slanted sides still lie in rows 100 and
    // 120, so the rows between must be fill.
    for (int y = 101; y < 120; y++) EXPECT_EQ(at(101, y), 4) << y;
}

TEST_F(Graphics, FillellipseFillsAndOutlines)
{
    setcolor(7);
    setfillstyle(SOLID_FILL, 12);
    fillellipse(50, 50, 10, 5);
    EXPECT_EQ(at(50, 50), 12);
    EXPECT_EQ(at(55, 52), 12);
    for (auto [x, y] : {std::pair{40, 50}, {60, 50}, {50, 45}, {50, 55}})
        EXPECT_EQ(at(x, y), 7) << x << "," << y;
    EXPECT_EQ(at(39, 50), 0);
    EXPECT_EQ(at(61, 50), 0);
    EXPECT_EQ(at(50, 44), 0);
    EXPECT_EQ(at(50, 56), 0);
    EXPECT_EQ(count(40, 45, 60, 55, 12) + count(40, 45, 60, 55, 7), count_all(12) + count_all(7));
    // Each row: outline at both ends, fill between, nothing else.
    for (int y = 46; y <= 54; y++) {
        // Scans inwards from both sides of the bounding box to the first pixel that is not black.
        int first = 40;
        while (at(first, y) == 0) first++;
        int last = 60;
        while (at(last, y) == 0) last--;
        EXPECT_EQ(at(first, y), 7);
        EXPECT_EQ(at(last, y), 7);
        // The centre is column 50, so mirrored ends add up to 100, as 40 and 60 do in the middle
        // row.
        EXPECT_EQ(first + last, 100) << y;
    }
    // A ball zoomed far past the screen fills it, edge to edge.
    fillellipse(320, 240, 1000000000, 1000000000);
    EXPECT_EQ(count_all(12), 640 * 480);
    // Radius 0 is a single pixel in the outline colour.
    cleardevice();
    fillellipse(200, 200, 0, 0);
    EXPECT_EQ(count_all(7), 1);
    EXPECT_EQ(at(200, 200), 7);
}

TEST_F(Graphics, ArcRunsCounterClockwiseFromThreeOclock)
{
    setcolor(11);
    // Angles are in degrees and 90 points up, towards smaller y, so this arc runs from (120, 100)
    // to (100, 80).
    arc(100, 100, 0, 90, 20);
    EXPECT_EQ(at(120, 100), 11);
    EXPECT_EQ(at(100, 80), 11);
    EXPECT_EQ(at(80, 100), 0);
    EXPECT_EQ(at(100, 120), 0);
    EXPECT_EQ(count(100, 80, 120, 100, 11), count_all(11));
    cleardevice();
    arc(100, 100, 180, 270, 20);
    EXPECT_EQ(at(80, 100), 11);
    EXPECT_EQ(at(100, 120), 11);
    EXPECT_EQ(count(80, 100, 100, 120, 11), count_all(11));
    cleardevice();
    circle(300, 300, 15);
    for (auto [x, y] : {std::pair{315, 300}, {285, 300}, {300, 285}, {300, 315}})
        EXPECT_EQ(at(x, y), 11);
    EXPECT_EQ(at(300, 300), 0);
    // Opposite quarters of a circle are mirror images through the centre and must have the same
    // number of pixels.
    EXPECT_EQ(count(285, 285, 300, 300, 11), count(300, 300, 315, 315, 11));
    // A huge circle whose bottom just reaches row 100.
    cleardevice();
    // The centre is at row -999900, so adding the radius gives row 100 as the lowest point.
    circle(320, 100 - 1000000, 1000000);
    EXPECT_GT(count(0, 100, 639, 100, 11), 0);
    EXPECT_EQ(count_all(11), count(0, 0, 639, 100, 11));
    EXPECT_EQ(at(320, 100), 11);
}

TEST_F(Graphics, BackgroundColourIsPaletteRegisterZero)
{
    putpixel(3, 3, 0);
    setbkcolor(BLUE);
    EXPECT_EQ(getbkcolor(), BLUE);
    EXPECT_EQ(bios_read_palette_register(0), 1);
    uint8_t r, g, b;
    raster_shown_rgb(0, &r, &g, &b);
    EXPECT_EQ(b, 170);
    EXPECT_EQ(at(3, 3), 0); // the pixels keep their colour numbers
    setbkcolor(BROWN);
    // The register receives the standard palette value for the colour, which for brown is 20 and
    // not its colour number 6.
    EXPECT_EQ(bios_read_palette_register(0), 20);
    setbkcolor(BLACK);
    raster_shown_rgb(0, &r, &g, &b);
    EXPECT_EQ(r + g + b, 0);
    // Palette registers and DAC entries as a VGA has them.
    raster_shown_rgb(DARKGRAY, &r, &g, &b);
    EXPECT_EQ(r, 85);
    uint32_t gen = raster_generation();
    // A colour number goes through its palette register to a DAC entry. After this, colour 1 shows
    // entry 4, so changing that entry below changes colour 1.
    setpalette(1, 4);
    EXPECT_EQ(bios_read_palette_register(1), 4);
    setrgbpalette(4, 63, 0, 31);
    raster_shown_rgb(1, &r, &g, &b);
    EXPECT_EQ(r, 255);
    // DAC components have 6 bits and are scaled to 8: 63 becomes 255 and 31 becomes 125.
    EXPECT_EQ(b, 125);
    EXPECT_GT(raster_generation(), gen);
    uint8_t block[6];
    // Reads entries 3 and 4, three bytes each, so block[3] is the red of entry 4.
    bios_get_dac_block(3, 2, block);
    EXPECT_EQ(block[3], 63);
    uint8_t set[3] = {1, 2, 3};
    bios_set_dac_block(255, 1, set);
    bios_get_dac_block(255, 1, block);
    EXPECT_EQ(block[2], 3);
}

TEST_F(Graphics, DrawingMovesTheGeneration)
{
    uint32_t g0 = raster_generation();
    putpixel(1, 1, 1);
    // Sampled between the two calls, so that putpixel and bar each have to change the counter on
    // their own.
    uint32_t g1 = raster_generation();
    EXPECT_NE(g1, g0);
    bar(0, 0, 5, 5);
    EXPECT_NE(raster_generation(), g1);
}

TEST_F(Graphics, PngHoldsColourNumbersAndTheShownPalette)
{
    std::string dir = make_temp_dir("gfx");
    putpixel(0, 0, 6);
    putpixel(639, 479, 15);
    setbkcolor(GREEN);
    std::string path = dir + "/shot.png";
    ASSERT_EQ(raster_write_png(path.c_str()), 1);
    Shot s = read_shot(path);
    ASSERT_EQ(s.w, 640);
    ASSERT_EQ(s.h, 480);
    ASSERT_EQ(s.palette.size(), 16u);
    EXPECT_EQ(s.at(0, 0), 6);
    EXPECT_EQ(s.at(639, 479), 15);
    EXPECT_EQ(s.at(1, 0), 0);
    // Shot palette entries are packed as red, green, blue: 170, 85, 0 for brown.
    EXPECT_EQ(s.palette[6], 0xAA5500u);
    EXPECT_EQ(s.palette[0], 0x00AA00u); // the background as shown
    EXPECT_EQ(raster_write_png((dir + "/no/such/dir.png").c_str()), 0);

    // Installed here as well, so the test does not depend on another test having done it;
    // repeating the name is harmless.
    installuserdriver("vga256", mode_zero);
    int d = DETECT, m = 0;
    initgraph(&d, &m, "");
    putpixel(319, 199, 201);
    // Writes to the same path, so the new size and palette also show that the earlier picture was
    // replaced.
    ASSERT_EQ(raster_write_png(path.c_str()), 1);
    s = read_shot(path);
    EXPECT_EQ(s.w, 320);
    EXPECT_EQ(s.palette.size(), 256u);
    EXPECT_EQ(s.at(319, 199), 201);
}

} // namespace
