// Push buttons: size from the text, the raised and pressed looks, text
// centring, the press rectangle, and picture buttons from ".btn" files.
#include <gtest/gtest.h>

#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/platform.h"
#include "tests/support/session.h"
#include "tests/support/screen.h"
#include "widgets/gui.h"

namespace {

class Buttons : public ::testing::Test {
protected:
    void SetUp() override
    {
        open_screen();
        the_mouse.init();
        setfillstyle(SOLID_FILL, BLUE); // a background unlike every button colour
        bar(0, 0, getmaxx(), getmaxy());
    }
};

// The black pixels of a rectangle, relative to its corner.
std::vector<std::pair<int, int>> ink(int l, int t, int r, int b)
{
    std::vector<std::pair<int, int>> v;
    for (int y = t; y <= b; y++)
        for (int x = l; x <= r; x++)
            if (px(x, y) == 0) v.push_back({x - l, y - t});
    return v;
}

TEST_F(Buttons, SizeFollowsTheText)
{
    struct {
        const char* text;
        int sx, sy;
    } cases[] = {
        {"  OK  ", 58, 20},
        {"Cancel", 58, 20},
        {" > ", 34, 20},
        {"", 10, 20},
    };
    for (auto& c : cases) {
        Button b;
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 3); // init measures in size 1 regardless
        b.init(10, 10, c.text, 0, 0);
        EXPECT_EQ(c.sx, b.Getw()) << '"' << c.text << '"';
        EXPECT_EQ(c.sy, b.Geth()) << '"' << c.text << '"';
        EXPECT_EQ(1, b.state);
        EXPECT_STREQ(c.text, b.Getcontents());
    }
    Button longer;
    longer.init(0, 0, "0123456789012345678901234567890123456789ABC", 0, 0);
    EXPECT_EQ(39u, strlen(longer.Getcontents()));
}

TEST_F(Buttons, RaisedLook)
{
    Button b;
    b.init(205, 300, "  OK  ", 0, 0);
    b.show();
    EXPECT_EQ(1, b.shown);
    // black frame (205, 300)-(262, 319)
    EXPECT_TRUE(all(205, 300, 262, 300, 0));
    EXPECT_TRUE(all(205, 319, 262, 319, 0));
    EXPECT_TRUE(all(205, 300, 205, 319, 0));
    EXPECT_TRUE(all(262, 300, 262, 319, 0));
    // white top and left inside the frame, dark grey bottom and right
    EXPECT_TRUE(all(206, 301, 260, 301, 15));
    EXPECT_TRUE(all(206, 302, 206, 317, 15));
    EXPECT_TRUE(all(261, 302, 261, 318, 8));
    EXPECT_TRUE(all(207, 318, 261, 318, 8));
    EXPECT_EQ(7, px(206, 318));
    EXPECT_EQ(7, px(261, 301));
    EXPECT_EQ(1, px(263, 320)); // the button stops at its frame
    // the text is centred on (234, 310)
    auto got = ink(207, 302, 260, 317);
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    bar(207, 402, 260, 417);
    setcolor(BLACK);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    outtextxy(234, 410, "  OK  ");
    EXPECT_FALSE(got.empty());
    EXPECT_EQ(ink(207, 402, 260, 417), got);
}

TEST_F(Buttons, PressedLookAndBackAgain)
{
    Button b;
    b.init(205, 300, "Cancel", 0, 0);
    b.show();
    auto raised = snap(204, 299, 263, 320);
    auto text_up = ink(207, 302, 260, 317);
    b.press();
    EXPECT_EQ(1, b.shown);
    EXPECT_TRUE(all(206, 301, 261, 301, 8)); // shadow inside the top and left edges
    EXPECT_TRUE(all(206, 301, 206, 318, 8));
    EXPECT_TRUE(all(205, 319, 262, 319, 0)); // bottom and right black
    EXPECT_TRUE(all(262, 300, 262, 319, 0));
    int white = 0;
    for (int y = 300; y <= 319; y++)
        for (int x = 205; x <= 262; x++) white += px(x, y) == 15;
    EXPECT_EQ(0, white);
    // content one pixel right and down
    auto text_down = ink(208, 303, 261, 318);
    EXPECT_EQ(text_up, text_down);
    b.show();
    EXPECT_EQ(raised, snap(204, 299, 263, 320));
}

TEST_F(Buttons, ShownAndHiddenWithSavedBackground)
{
    auto before = snap(100, 100, 160, 125);
    Button b;
    b.init(100, 100, "Cancel", 0, 1);
    b.show();
    b.outline(15, 0);
    b.hide();
    EXPECT_EQ(before, snap(100, 100, 160, 125));
    EXPECT_EQ(0, b.shown);
    EXPECT_EQ(0, b.outlined); // the restored screen has no outline on it
}

struct ScriptEnded {};

TEST_F(Buttons, PressedDecidesByThePressPosition)
{
    Button b;
    b.init(205, 300, "  OK  ", 0, 0);
    struct {
        int x, y, result;
    } cases[] = {
        {261, 318, 1}, // the last column and row that count
        {262, 310, 0}, // the frame's last column is outside
        {230, 319, 0},
        {205, 300, 1},
    };
    for (auto& c : cases) {
        platform_test_mouse(c.x, c.y, 1);
        // released somewhere else a few ticks later
        platform_test_script(
            "wait 3\nmove 500 100\nrelease\nwait 30\n", [] { throw ScriptEnded(); },
            [](const char*) { throw ScriptEnded(); });
        EXPECT_EQ(c.result, b.pressed()) << c.x << "," << c.y;
        the_mouse.get_status();
        EXPECT_EQ(500, _MX); // it waited for the release
    }
    platform_test_mouse(230, 310, 0);
    EXPECT_EQ(0, b.pressed());
}

// --- picture buttons -------------------------------------------------------------

class Pictures : public Buttons {
protected:
    void SetUp() override
    {
        Buttons::SetUp();
        ASSERT_TRUE(work.entered) << "no work directory";
        // a 20 x 20 picture: colour stripes with a white diagonal
        for (int y = 0; y < 20; y++)
            for (int x = 0; x < 20; x++) putpixel(400 + x, 10 + y, x == y ? 15 : (x / 4) + 2);
        block.resize(imagesize(0, 0, 19, 19));
        getimage(400, 10, 419, 29, block.data());
        write_file("arrow.btn", std::string(block.begin(), block.end()));
        picture = snap(400, 10, 419, 29);
    }
    WorkDir work{"button"}; // the current directory while the test runs
    std::vector<uint8_t> block, picture;
};

TEST_F(Pictures, PictureInsideTheFrame)
{
    Button b;
    b.init(100, 100, "arrow", 1, 0);
    EXPECT_EQ(24, b.Getw());
    EXPECT_EQ(24, b.Geth());
    ASSERT_NE(nullptr, b.picture);
    b.show();
    EXPECT_EQ(picture, snap(102, 102, 121, 121));
    EXPECT_TRUE(all(100, 100, 123, 100, 0));
    b.press();
    EXPECT_EQ(picture, snap(103, 103, 122, 122));
}

TEST_F(Pictures, MissingOrShortFileShowsNoPicture)
{
    write_file("short.btn", std::string(block.begin(), block.begin() + block.size() / 2));
    std::string bad(block.begin(), block.end());
    bad[0] = 40; // a block of another width
    write_file("wide.btn", bad);
    for (const char* name : {"nothere", "short", "wide"}) {
        SCOPED_TRACE(name);
        Button b;
        b.init(100, 100, name, 1, 0);
        EXPECT_EQ(nullptr, b.picture);
        b.show();
        EXPECT_TRUE(all(102, 102, 121, 121, 7));
    }
    // a button that had a picture loses it when its file goes
    Button b;
    b.init(100, 100, "arrow", 1, 0);
    ASSERT_NE(nullptr, b.picture);
    b.getpic("nothere");
    EXPECT_EQ(nullptr, b.picture);
}

// --- the converter ----------------------------------------------------------------

std::string btnconv()
{
    return std::string(KORVELIN_BIN_DIR) + "/btnconv";
}

int run(const std::string& cmd)
{
    return WEXITSTATUS(system((cmd + " 2>/dev/null").c_str()));
}

const uint8_t standard_rgb[16][3] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
};

bool write_png(const char* path, int w, int h, const std::vector<uint8_t>& colours, bool indexed)
{
    png_image img;
    memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = (png_uint_32)w;
    img.height = (png_uint_32)h;
    if (indexed) {
        img.format = PNG_FORMAT_RGB_COLORMAP;
        img.colormap_entries = 16;
        return png_image_write_to_file(&img, path, 0, colours.data(), w, standard_rgb) != 0;
    }
    img.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb;
    for (uint8_t c : colours) {
        // slightly off the standard colours: the nearest one is taken
        rgb.push_back((uint8_t)(standard_rgb[c][0] ^ 3));
        rgb.push_back((uint8_t)(standard_rgb[c][1] ^ 5));
        rgb.push_back((uint8_t)(standard_rgb[c][2] ^ 1));
    }
    return png_image_write_to_file(&img, path, 0, rgb.data(), 3 * w, nullptr) != 0;
}

TEST_F(Pictures, ConverterMakesTheBlockGetimageMakes)
{
    ASSERT_EQ(0, access(btnconv().c_str(), X_OK)) << "btnconv is built beside the program";
    std::vector<uint8_t> colours;
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 20; x++) colours.push_back((uint8_t)getpixel(400 + x, 10 + y));
    ASSERT_TRUE(write_png("in1.png", 20, 20, colours, true));
    ASSERT_TRUE(write_png("in2.png", 20, 20, colours, false));
    // a 16-colour PCX of the same picture, four planes of 4 bytes a row
    std::string pcx(128, '\0');
    pcx[0] = 10;
    pcx[1] = 5;
    pcx[2] = 1;
    pcx[3] = 1;
    pcx[8] = 19;
    pcx[10] = 19;
    pcx[65] = 4;
    pcx[66] = 4;
    for (int y = 0; y < 20; y++)
        for (int p = 0; p < 4; p++)
            for (int b = 0; b < 4; b++) {
                uint8_t v = 0;
                for (int k = 0; k < 8; k++) {
                    int x = b * 8 + k;
                    if (x < 20 && (colours[y * 20 + x] >> p & 1)) v |= (uint8_t)(0x80 >> k);
                }
                pcx += (char)0xC1;
                pcx += (char)v;
            }
    write_file("in3.pcx", pcx);
    for (const char* in : {"in1.png", "in2.png", "in3.pcx"}) {
        SCOPED_TRACE(in);
        ASSERT_EQ(0, run(btnconv() + " " + in + " out.btn"));
        std::string made = read_file("out.btn");
        ASSERT_EQ(block.size(), made.size());
        // the pixel part; getimage leaves the padding after it as it was
        EXPECT_EQ(std::string(block.begin(), block.begin() + 6 + 200), made.substr(0, 206));
        Button b;
        b.init(200, 200, "out", 1, 0);
        b.show();
        EXPECT_EQ(picture, snap(202, 202, 221, 221));
    }
    // A link planted under the output name is replaced, never written through.
    write_file("victim", "precious\n");
    ASSERT_EQ(0, symlink("victim", "linked.btn"));
    ASSERT_EQ(0, run(btnconv() + " in1.png linked.btn"));
    EXPECT_EQ("precious\n", read_file("victim"));
    EXPECT_EQ(block.size(), read_file("linked.btn").size());
    ASSERT_TRUE(write_png("big.png", 21, 20, std::vector<uint8_t>(21 * 20, 1), true));
    EXPECT_EQ(1, run(btnconv() + " big.png big.btn"));
    EXPECT_FALSE(file_exists("big.btn"));
    write_file("junk.pcx", "not a picture");
    EXPECT_EQ(1, run(btnconv() + " junk.pcx junk.btn"));
    EXPECT_NE(0, run(btnconv()));
}

} // namespace
