// fontgen: turns a Linux console font (PSF1 or PSF2, plain or gzip-compressed,
// with its Unicode table) into a C++ glyph table, at build time, so that no
// glyph bitmap is kept in the sources.
//
//   fontgen --cp437 FONT.psf[.gz] SYMBOL OUT.cpp
//       Writes `extern const unsigned char SYMBOL[256][8]`: the 8 x 8 glyphs of
//       code page 437 in code order, one byte per row from the top, the most
//       significant bit the leftmost pixel. The font must be 8 pixels wide and
//       8 high. Code 0 is blank.
//
//   fontgen --unicode FONT.psf[.gz] SYMBOL OUT.cpp HEIGHT ENTRY...
//       Writes `extern const unsigned char SYMBOL[256][HEIGHT]`, same bit
//       order, from a font at most 8 pixels wide. Each ENTRY is either
//           CODE=U+XXXX   the glyph of code point XXXX (hex) at table index
//                         CODE (decimal, or hex with 0x; 0..255), or
//           U+XXXX        the same at the index after the previous entry
//                         (the first bare entry goes to index 0).
//       Indices no entry names stay blank. Fonts taller than HEIGHT give
//       their top HEIGHT rows; shorter ones are padded with blank rows.
//       Example, Greek small alpha at 'a' and beta at 'b':
//           fontgen --unicode Uni2-VGA16.psf.gz greek_glyphs greek.cpp 16 97=U+03B1 U+03B2
//
// --cp437 tries a few look-alike code points the console fonts use instead,
// and leaves a code blank (with a warning) when the font has neither. In
// --unicode mode a code point the font does not map is an error (status 1).
// Exit status: 0 done, 1 bad font or missing glyph, 2 bad arguments.

#include <zlib.h>

#include "platform/safe_write.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct Font {
    int width = 0, height = 0, count = 0, bytes_per_row = 0, bytes_per_glyph = 0;
    std::vector<unsigned char> glyphs;
    std::map<unsigned, int> by_code; // code point -> glyph number (first one wins)
};

bool read_all(const char* path, std::vector<unsigned char>& out)
{
    gzFile f = gzopen(path, "rb");
    if (!f) return false;
    unsigned char buf[65536];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0) out.insert(out.end(), buf, buf + n);
    bool ok = n == 0;
    gzclose(f);
    return ok;
}

unsigned le32(const unsigned char* p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | (unsigned)p[3] << 24;
}

void map_code(Font& font, unsigned code, int glyph)
{
    font.by_code.emplace(code, glyph);
}

// PSF1: 4-byte header; the table has, per glyph, 16-bit code points ended by
// FFFF, with FFFE opening combining sequences (which we skip).
bool parse_psf1(const std::vector<unsigned char>& d, Font& font, std::string& err)
{
    int mode = d[2];
    font.width = 8;
    font.height = d[3];
    font.count = (mode & 1) ? 512 : 256;
    font.bytes_per_row = 1;
    font.bytes_per_glyph = font.height;
    size_t glyph_end = 4 + (size_t)font.count * font.bytes_per_glyph;
    if (font.height == 0 || d.size() < glyph_end) {
        err = "truncated PSF1 font";
        return false;
    }
    font.glyphs.assign(d.begin() + 4, d.begin() + glyph_end);
    if (!(mode & 2)) {
        err = "the font has no Unicode table";
        return false;
    }
    size_t p = glyph_end;
    for (int g = 0; g < font.count; g++) {
        bool in_sequence = false;
        for (;;) {
            if (p + 2 > d.size()) {
                err = "truncated Unicode table";
                return false;
            }
            unsigned u = d[p] | d[p + 1] << 8;
            p += 2;
            if (u == 0xFFFF) break;
            if (u == 0xFFFE) {
                in_sequence = true;
                continue;
            }
            if (!in_sequence) map_code(font, u, g);
        }
    }
    return true;
}

// PSF2: 32-byte header; the table has, per glyph, UTF-8 code points ended by
// FF, with FE opening combining sequences.
bool parse_psf2(const std::vector<unsigned char>& d, Font& font, std::string& err)
{
    if (d.size() < 32) {
        err = "truncated PSF2 header";
        return false;
    }
    unsigned header = le32(&d[8]), flags = le32(&d[12]);
    font.count = (int)le32(&d[16]);
    font.bytes_per_glyph = (int)le32(&d[20]);
    font.height = (int)le32(&d[24]);
    font.width = (int)le32(&d[28]);
    font.bytes_per_row = (font.width + 7) / 8;
    if (font.count <= 0 || font.height <= 0 || font.width <= 0 ||
        font.bytes_per_glyph < font.bytes_per_row * font.height) {
        err = "bad PSF2 header";
        return false;
    }
    size_t glyph_end = header + (size_t)font.count * font.bytes_per_glyph;
    if (d.size() < glyph_end) {
        err = "truncated PSF2 font";
        return false;
    }
    font.glyphs.assign(d.begin() + header, d.begin() + glyph_end);
    if (!(flags & 1)) {
        err = "the font has no Unicode table";
        return false;
    }
    size_t p = glyph_end;
    for (int g = 0; g < font.count; g++) {
        bool in_sequence = false;
        for (;;) {
            if (p >= d.size()) {
                err = "truncated Unicode table";
                return false;
            }
            unsigned char c = d[p];
            if (c == 0xFF) {
                p++;
                break;
            }
            if (c == 0xFE) {
                p++;
                in_sequence = true;
                continue;
            }
            int len = c < 0x80         ? 1
                      : (c >> 5) == 6  ? 2
                      : (c >> 4) == 14 ? 3
                      : (c >> 3) == 30 ? 4
                                       : 0;
            if (len == 0 || p + len > d.size()) {
                err = "bad UTF-8 in the Unicode table";
                return false;
            }
            unsigned u = len == 1 ? c : c & (0x7F >> len);
            for (int i = 1; i < len; i++) u = u << 6 | (d[p + i] & 0x3F);
            p += len;
            if (!in_sequence) map_code(font, u, g);
        }
    }
    return true;
}

bool load_font(const char* path, Font& font, std::string& err)
{
    std::vector<unsigned char> d;
    if (!read_all(path, d)) {
        err = "cannot read the font";
        return false;
    }
    if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) return parse_psf1(d, font, err);
    if (d.size() >= 4 && d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86)
        return parse_psf2(d, font, err);
    err = "not a PSF font";
    return false;
}

// One output row of glyph g: the leftmost 8 pixels of font row r.
unsigned char glyph_row(const Font& font, int g, int r)
{
    if (r >= font.height) return 0;
    return font.glyphs[(size_t)g * font.bytes_per_glyph + (size_t)r * font.bytes_per_row];
}

// Code page 437 as Unicode code points, code by code.
const unsigned short cp437[256] = {
    0x0000,
    0x263A,
    0x263B,
    0x2665,
    0x2666,
    0x2663,
    0x2660,
    0x2022,
    0x25D8,
    0x25CB,
    0x25D9,
    0x2642,
    0x2640,
    0x266A,
    0x266B,
    0x263C,
    0x25BA,
    0x25C4,
    0x2195,
    0x203C,
    0x00B6,
    0x00A7,
    0x25AC,
    0x21A8,
    0x2191,
    0x2193,
    0x2192,
    0x2190,
    0x221F,
    0x2194,
    0x25B2,
    0x25BC,
    // 0x20 .. 0x7E are ASCII; 0x7F is the house.
    0x20,
    0x21,
    0x22,
    0x23,
    0x24,
    0x25,
    0x26,
    0x27,
    0x28,
    0x29,
    0x2A,
    0x2B,
    0x2C,
    0x2D,
    0x2E,
    0x2F,
    0x30,
    0x31,
    0x32,
    0x33,
    0x34,
    0x35,
    0x36,
    0x37,
    0x38,
    0x39,
    0x3A,
    0x3B,
    0x3C,
    0x3D,
    0x3E,
    0x3F,
    0x40,
    0x41,
    0x42,
    0x43,
    0x44,
    0x45,
    0x46,
    0x47,
    0x48,
    0x49,
    0x4A,
    0x4B,
    0x4C,
    0x4D,
    0x4E,
    0x4F,
    0x50,
    0x51,
    0x52,
    0x53,
    0x54,
    0x55,
    0x56,
    0x57,
    0x58,
    0x59,
    0x5A,
    0x5B,
    0x5C,
    0x5D,
    0x5E,
    0x5F,
    0x60,
    0x61,
    0x62,
    0x63,
    0x64,
    0x65,
    0x66,
    0x67,
    0x68,
    0x69,
    0x6A,
    0x6B,
    0x6C,
    0x6D,
    0x6E,
    0x6F,
    0x70,
    0x71,
    0x72,
    0x73,
    0x74,
    0x75,
    0x76,
    0x77,
    0x78,
    0x79,
    0x7A,
    0x7B,
    0x7C,
    0x7D,
    0x7E,
    0x2302,
    0x00C7,
    0x00FC,
    0x00E9,
    0x00E2,
    0x00E4,
    0x00E0,
    0x00E5,
    0x00E7,
    0x00EA,
    0x00EB,
    0x00E8,
    0x00EF,
    0x00EE,
    0x00EC,
    0x00C4,
    0x00C5,
    0x00C9,
    0x00E6,
    0x00C6,
    0x00F4,
    0x00F6,
    0x00F2,
    0x00FB,
    0x00F9,
    0x00FF,
    0x00D6,
    0x00DC,
    0x00A2,
    0x00A3,
    0x00A5,
    0x20A7,
    0x0192,
    0x00E1,
    0x00ED,
    0x00F3,
    0x00FA,
    0x00F1,
    0x00D1,
    0x00AA,
    0x00BA,
    0x00BF,
    0x2310,
    0x00AC,
    0x00BD,
    0x00BC,
    0x00A1,
    0x00AB,
    0x00BB,
    0x2591,
    0x2592,
    0x2593,
    0x2502,
    0x2524,
    0x2561,
    0x2562,
    0x2556,
    0x2555,
    0x2563,
    0x2551,
    0x2557,
    0x255D,
    0x255C,
    0x255B,
    0x2510,
    0x2514,
    0x2534,
    0x252C,
    0x251C,
    0x2500,
    0x253C,
    0x255E,
    0x255F,
    0x255A,
    0x2554,
    0x2569,
    0x2566,
    0x2560,
    0x2550,
    0x256C,
    0x2567,
    0x2568,
    0x2564,
    0x2565,
    0x2559,
    0x2558,
    0x2552,
    0x2553,
    0x256B,
    0x256A,
    0x2518,
    0x250C,
    0x2588,
    0x2584,
    0x258C,
    0x2590,
    0x2580,
    0x03B1,
    0x00DF,
    0x0393,
    0x03C0,
    0x03A3,
    0x03C3,
    0x00B5,
    0x03C4,
    0x03A6,
    0x0398,
    0x03A9,
    0x03B4,
    0x221E,
    0x03C6,
    0x03B5,
    0x2229,
    0x2261,
    0x00B1,
    0x2265,
    0x2264,
    0x2320,
    0x2321,
    0x00F7,
    0x2248,
    0x00B0,
    0x2219,
    0x00B7,
    0x221A,
    0x207F,
    0x00B2,
    0x25A0,
    0x00A0,
};

// Look-alikes some console fonts carry instead of the code page's own point.
const struct {
    unsigned from, to;
} look_alikes[] = {
    {0x25BA, 0x25B6}, {0x25BA, 0x25B8}, // right-pointing pointer / triangle
    {0x25C4, 0x25C0}, {0x25C4, 0x25C2}, // left-pointing pointer / triangle
    {0x00DF, 0x03B2},                   // sharp s / beta
    {0x00B5, 0x03BC},                   // micro / mu
    {0x03B5, 0x2208},                   // epsilon / element of
    {0x2219, 0x00B7}, {0x00B7, 0x2219}, // bullet operator / middle dot
    {0x00A0, 0x0020},                   // no-break space / space
    {0x03A9, 0x2126},                   // omega / ohm
    {0x2022, 0x25CF},                   // bullet / black circle
};

int find_glyph(const Font& font, unsigned u)
{
    auto it = font.by_code.find(u);
    return it == font.by_code.end() ? -1 : it->second;
}

bool parse_code_point(const char* s, unsigned& u)
{
    if ((s[0] != 'U' && s[0] != 'u') || s[1] != '+' || !s[2]) return false;
    char* end;
    unsigned long v = strtoul(s + 2, &end, 16);
    if (*end || v > 0x10FFFF) return false;
    u = (unsigned)v;
    return true;
}

bool write_table(const char* out_path, const char* symbol, int height,
                 const std::vector<std::vector<unsigned char>>& table, const char* source)
{
    // Written beside its name and renamed once whole: a planted link is
    // replaced, never written through, and a failed write leaves no file.
    SafeWrite out;
    FILE* f = out.open(out_path) ? out.stream() : nullptr;
    if (!f) return false;
    fprintf(f, "// Generated by fontgen from %s; do not edit.\n", source);
    fprintf(f, "extern const unsigned char %s[256][%d];\n", symbol, height);
    fprintf(f, "const unsigned char %s[256][%d] = {\n", symbol, height);
    for (int c = 0; c < 256; c++) {
        fprintf(f, "    {");
        for (int r = 0; r < height; r++) fprintf(f, "%s0x%02X", r ? ", " : "", table[c][r]);
        fprintf(f, "},  // %d\n", c);
    }
    fprintf(f, "};\n");
    return out.commit();
}

int usage()
{
    fprintf(stderr, "usage: fontgen --cp437 FONT SYMBOL OUT.cpp\n"
                    "       fontgen --unicode FONT SYMBOL OUT.cpp HEIGHT [CODE=]U+XXXX...\n");
    return 2;
}

bool valid_symbol(const char* s)
{
    if (!*s || (*s >= '0' && *s <= '9')) return false;
    for (; *s; s++)
        if (!(*s == '_' || (*s >= '0' && *s <= '9') || (*s >= 'a' && *s <= 'z') ||
              (*s >= 'A' && *s <= 'Z')))
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5) return usage();
    std::string mode = argv[1];
    const char *font_path = argv[2], *symbol = argv[3], *out_path = argv[4];
    if (!valid_symbol(symbol)) return usage();
    bool cp = mode == "--cp437";
    if (!cp && mode != "--unicode") return usage();
    if (cp && argc != 5) return usage();

    Font font;
    std::string err;
    if (!load_font(font_path, font, err)) {
        fprintf(stderr, "fontgen: %s: %s\n", font_path, err.c_str());
        return 1;
    }
    if (font.width > 8) {
        fprintf(stderr, "fontgen: %s: glyphs are %d pixels wide, at most 8 are supported\n",
                font_path, font.width);
        return 1;
    }

    int height = 8;
    std::vector<std::vector<unsigned char>> table;
    int missing = 0;
    if (cp) {
        if (font.width != 8 || font.height != 8) {
            fprintf(stderr, "fontgen: %s: an 8 x 8 font is needed, this one is %d x %d\n",
                    font_path, font.width, font.height);
            return 1;
        }
        table.assign(256, std::vector<unsigned char>(8, 0));
        for (int c = 1; c < 256; c++) {
            int g = find_glyph(font, cp437[c]);
            for (const auto& a : look_alikes)
                if (g < 0 && a.from == cp437[c]) g = find_glyph(font, a.to);
            if (g < 0) {
                // The 8 x 8 console fonts lack a few rare symbols (peseta,
                // reversed not, infinity, intersection, identical to):
                // those codes stay blank rather than failing the build.
                fprintf(stderr, "fontgen: %s: no glyph for code %02X (U+%04X), left blank\n",
                        font_path, c, cp437[c]);
                continue;
            }
            for (int r = 0; r < 8; r++) table[c][r] = glyph_row(font, g, r);
        }
    } else {
        if (argc < 7) return usage();
        char* end;
        long h = strtol(argv[5], &end, 10);
        if (*end || h < 1 || h > 64) return usage();
        height = (int)h;
        table.assign(256, std::vector<unsigned char>(height, 0));
        int next = 0;
        for (int i = 6; i < argc; i++) {
            const char* a = argv[i];
            int index = next;
            const char* eq = strchr(a, '=');
            if (eq) {
                std::string num(a, eq);
                long v = strtol(num.c_str(), &end, 0);
                if (num.empty() || *end || v < 0) {
                    fprintf(stderr, "fontgen: bad table index in '%s'\n", a);
                    return 2;
                }
                index = (int)v;
                a = eq + 1;
            }
            unsigned u;
            if (!parse_code_point(a, u)) {
                fprintf(stderr, "fontgen: bad code point '%s' (expected U+XXXX)\n", argv[i]);
                return 2;
            }
            if (index > 255) {
                fprintf(stderr, "fontgen: table index %d of '%s' is past 255\n", index, argv[i]);
                return 2;
            }
            next = index + 1;
            int g = find_glyph(font, u);
            if (g < 0) {
                fprintf(stderr, "fontgen: %s: no glyph for U+%04X\n", font_path, u);
                missing++;
                continue;
            }
            for (int r = 0; r < height; r++) table[index][r] = glyph_row(font, g, r);
        }
    }
    if (missing) return 1;
    const char* base = strrchr(font_path, '/');
    if (!write_table(out_path, symbol, height, table, base ? base + 1 : font_path)) {
        fprintf(stderr, "fontgen: cannot write %s\n", out_path);
        return 1;
    }
    return 0;
}
