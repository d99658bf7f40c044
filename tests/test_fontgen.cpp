// The glyph table generator, run on small console fonts made up here.
#include "platform/internal/font8x8.h"
#include "tests/support/session.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <set>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

void put32(Bytes& b, unsigned v)
{
    for (int i = 0; i < 4; i++) b.push_back((unsigned char)(v >> (8 * i)));
}
void put_utf8(Bytes& b, unsigned u)
{
    if (u < 0x80) {
        b.push_back((unsigned char)u);
    } else if (u < 0x800) {
        b.push_back((unsigned char)(0xC0 | u >> 6));
        b.push_back((unsigned char)(0x80 | (u & 0x3F)));
    } else {
        b.push_back((unsigned char)(0xE0 | u >> 12));
        b.push_back((unsigned char)(0x80 | (u >> 6 & 0x3F)));
        b.push_back((unsigned char)(0x80 | (u & 0x3F)));
    }
}

// Glyph g of the made-up fonts: row r is g * 16 + r (so every row differs).
unsigned char row_of(int g, int r)
{
    return (unsigned char)(g * 16 + r + 1);
}

// A PSF2 font of 8 x `height` glyphs; glyph g maps the code points map[g];
// a code point after 0 in a list is part of a combining sequence.
Bytes psf2(int height, const std::vector<std::vector<unsigned>>& map)
{
    Bytes b = {0x72, 0xB5, 0x4A, 0x86};
    put32(b, 0);
    put32(b, 32);
    put32(b, 1);
    put32(b, (unsigned)map.size());
    put32(b, (unsigned)height);
    put32(b, (unsigned)height);
    put32(b, 8);
    for (size_t g = 0; g < map.size(); g++)
        for (int r = 0; r < height; r++) b.push_back(row_of((int)g, r));
    for (const auto& codes : map) {
        for (unsigned u : codes) {
            if (u == 0)
                b.push_back(0xFE);
            else
                put_utf8(b, u);
        }
        b.push_back(0xFF);
    }
    return b;
}

// A PSF1 font of 256 8 x 8 glyphs, glyph g mapping the code points map[g].
Bytes psf1(const std::vector<std::vector<unsigned>>& map)
{
    Bytes b = {0x36, 0x04, 0x02, 8};
    for (int g = 0; g < 256; g++)
        for (int r = 0; r < 8; r++) b.push_back(row_of(g, r));
    for (int g = 0; g < 256; g++) {
        if (g < (int)map.size())
            for (unsigned u : map[g]) {
                b.push_back((unsigned char)(u & 0xFF));
                b.push_back((unsigned char)(u >> 8));
            }
        b.push_back(0xFF);
        b.push_back(0xFF);
    }
    return b;
}

void write_gz(const std::string& path, const Bytes& b)
{
    gzFile f = gzopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    gzwrite(f, b.data(), (unsigned)b.size());
    gzclose(f);
}

void write_plain(const std::string& path, const Bytes& b)
{
    write_file(path, std::string(b.begin(), b.end()));
}

int fontgen(const std::string& args)
{
    std::string cmd = std::string(KORVELIN_BIN_DIR) + "/fontgen " + args + " 2>/dev/null";
    int st = std::system(cmd.c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// The table a generated file defines: entries by index, each its row bytes.
std::vector<std::vector<int>> table_of(const std::string& text)
{
    std::vector<std::vector<int>> t;
    std::regex entry(R"(\{([^}]*)\},\s*// (\d+))");
    for (std::sregex_iterator it(text.begin(), text.end(), entry), end; it != end; ++it) {
        std::vector<int> rows;
        std::string body = (*it)[1];
        std::regex hex("0x([0-9A-F]{2})");
        for (std::sregex_iterator h(body.begin(), body.end(), hex); h != end; ++h)
            rows.push_back(std::stoi((*h)[1], nullptr, 16));
        EXPECT_EQ(std::stoi((*it)[2]), (int)t.size());
        t.push_back(rows);
    }
    return t;
}

TEST(Fontgen, UnicodeEntriesGoToTheirIndicesCroppedToTheHeight)
{
    std::string dir = make_temp_dir("fontgen");
    // Glyph 0 is alpha, 1 beta, 2 gamma and (only in a sequence) delta.
    write_gz(dir + "/f.psf.gz", psf2(16, {{0x41, 0x3B1}, {0x3B2}, {0x3B3, 0, 0x3B4, 0x301}}));
    std::string out = dir + "/g.cpp";
    ASSERT_EQ(
        fontgen("--unicode " + dir + "/f.psf.gz greek " + out + " 11 97=U+03B1 U+03B2 0xE7=u+3b3"),
        0);
    std::string text = read_file(out);
    EXPECT_NE(text.find("extern const unsigned char greek[256][11];"), std::string::npos);
    auto t = table_of(text);
    ASSERT_EQ(t.size(), 256u);
    for (int i = 0; i < 256; i++) {
        ASSERT_EQ(t[i].size(), 11u);
        int glyph = i == 97 ? 0 : i == 98 ? 1 : i == 231 ? 2 : -1;
        for (int r = 0; r < 11; r++)
            EXPECT_EQ(t[i][r], glyph < 0 ? 0 : row_of(glyph, r)) << i << " row " << r;
    }

    // A taller table than the font pads with blank rows.
    write_plain(dir + "/f8.psf", psf2(8, {{0x3A9}}));
    ASSERT_EQ(fontgen("--unicode " + dir + "/f8.psf w " + out + " 10 U+03A9"), 0);
    t = table_of(read_file(out));
    EXPECT_EQ(t[0][7], row_of(0, 7));
    EXPECT_EQ(t[0][8], 0);
    EXPECT_EQ(t[0][9], 0);

    // Errors: a code point only in a combining sequence, bad entries, not a font.
    EXPECT_EQ(fontgen("--unicode " + dir + "/f.psf.gz g " + out + " 16 U+03B4"), 1);
    EXPECT_EQ(fontgen("--unicode " + dir + "/f.psf.gz g " + out + " 16 256=U+03B1"), 2);
    EXPECT_EQ(fontgen("--unicode " + dir + "/f.psf.gz g " + out + " 16 alpha"), 2);
    EXPECT_EQ(fontgen("--unicode " + dir + "/f.psf.gz g " + out + " 0 U+03B1"), 2);
    EXPECT_EQ(fontgen("--unicode " + dir + "/f.psf.gz 9g " + out + " 16 U+03B1"), 2);
    write_file(dir + "/junk.psf", "not a font at all");
    EXPECT_EQ(fontgen("--unicode " + dir + "/junk.psf g " + out + " 16 U+03B1"), 1);
    EXPECT_EQ(fontgen("--unicode " + dir + "/none.psf g " + out + " 16 U+03B1"), 1);
}

// The table is written beside its name and renamed once whole: a planted
// link is replaced, never written through, and a full disk leaves no file.
TEST(Fontgen, TheTableIsWrittenWholeOrNotAtAll)
{
    std::string dir = make_temp_dir("fontgen");
    write_gz(dir + "/f.psf.gz", psf2(16, {{0x3B1}}));
    write_file(dir + "/victim", "precious\n");
    ASSERT_EQ(0, symlink((dir + "/victim").c_str(), (dir + "/g.cpp").c_str()));
    ASSERT_EQ(fontgen("--unicode " + dir + "/f.psf.gz g " + dir + "/g.cpp 11 U+03B1"), 0);
    EXPECT_TRUE(read_file(dir + "/victim") == "precious\n");
    EXPECT_EQ(256u, table_of(read_file(dir + "/g.cpp")).size());
    setenv("LD_PRELOAD", (std::string(KORVELIN_BIN_DIR) + "/tests/faultinject.so").c_str(), 1);
    setenv("KORV_FAULT_PATH", "h.cpp", 1);
    setenv("KORV_FAULT_AFTER", "3000", 1);
    const int full = fontgen("--unicode " + dir + "/f.psf.gz g " + dir + "/h.cpp 11 U+03B1");
    for (const char* v : {"LD_PRELOAD", "KORV_FAULT_PATH", "KORV_FAULT_AFTER"}) unsetenv(v);
    EXPECT_EQ(1, full);
    EXPECT_EQ((std::set<std::string>{"f.psf.gz", "g.cpp", "victim"}), names_in(dir));
}

TEST(Fontgen, CodePage437FollowsTheUnicodeTable)
{
    std::string dir = make_temp_dir("fontgen");
    // Glyph 5 is 'A', glyph 9 the left guillemet, glyph 10 a black right
    // triangle (standing in for the code page's right pointer), glyph 11 the
    // right guillemet and a space.
    std::vector<std::vector<unsigned>> map(12);
    map[5] = {0x41};
    map[9] = {0xAB};
    map[10] = {0x25B6};
    map[11] = {0xBB, 0x20};
    write_gz(dir + "/f8.psf.gz", psf1(map));
    std::string out = dir + "/cp.cpp";
    ASSERT_EQ(fontgen("--cp437 " + dir + "/f8.psf.gz font " + out), 0);
    auto t = table_of(read_file(out));
    ASSERT_EQ(t.size(), 256u);
    auto glyph = [](int g) {
        std::vector<int> rows;
        for (int r = 0; r < 8; r++) rows.push_back(row_of(g, r));
        return rows;
    };
    EXPECT_EQ(t[0x41], glyph(5));
    EXPECT_EQ(t[0xAE], glyph(9));
    EXPECT_EQ(t[0xAF], glyph(11));
    EXPECT_EQ(t[0x20], glyph(11));
    EXPECT_EQ(t[0x10], glyph(10));
    EXPECT_EQ(t[0x42], std::vector<int>(8, 0)); // not in the font: blank
    EXPECT_EQ(t[0], std::vector<int>(8, 0));

    // Only an 8 x 8 font will do.
    write_plain(dir + "/f16.psf", psf2(16, {{0x41}}));
    EXPECT_EQ(fontgen("--cp437 " + dir + "/f16.psf font " + out), 1);
    EXPECT_EQ(fontgen("--cp437 " + dir + "/f8.psf.gz font " + out + " extra"), 2);
}

TEST(Fontgen, TheBuiltFontHasTheCodePageGlyphs)
{
    for (int c : {0x41, 0x7A, 0x30, 0xAE, 0xAF, 0xDB, 0x01}) {
        int bits = 0;
        for (int r = 0; r < 8; r++) bits += __builtin_popcount(font8x8[c][r]);
        EXPECT_GT(bits, 4) << c;
    }
    for (int r = 0; r < 8; r++) {
        EXPECT_EQ(font8x8[0x20][r], 0);    // the blank
        EXPECT_EQ(font8x8[0xDB][r], 0xFF); // the full block
    }
    // The two guillemets are mirror images of each other.
    for (int r = 0; r < 8; r++) {
        unsigned a = font8x8[0xAE][r], b = 0;
        for (int i = 0; i < 8; i++) b |= (font8x8[0xAF][r] >> i & 1u) << (7 - i);
        EXPECT_EQ(a, b) << r;
    }
}

} // namespace
