// The display memory and the colour registers: one byte per pixel, sixteen
// palette registers that pick DAC entries, 256 DAC entries of 6-bit RGB.
#include "platform/raster.h"
#include "platform/bios.h"
#include "platform/safe_write.h"

#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// pixels holds width * height bytes in each mode, and generation rises with a change, so the
// display can tell by comparing two numbers whether to repaint.
struct Raster {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(640 * 480, 0);
    int width = 640, height = 480, colors = 16;
    bool graphics = false;
    int bios_mode = 3;
    uint8_t palreg[16] = {};
    uint8_t dac[256][3] = {};
    uint32_t generation = 1;
};

void default_colours(Raster& r);

Raster& R()
{
    static Raster r;
    static bool fresh = true;
    // The first access loads the default colours, so a caller that reads the palette before any
    // mode switch gets defined values.
    if (fresh) {
        fresh = false;
        default_colours(r);
    }
    return r;
}

// The 64 colours of an EGA: bits 0-2 blue, green, red at two thirds of full
// scale, bits 3-5 the same at one third.
void ega_colour(int i, uint8_t* rgb)
{
    // 42 and 21 add up to 63, the full 6-bit scale. Colour 20 has bits 2 and 4 set and gives red
    // 42, green 21, blue 0: brown.
    rgb[0] = (uint8_t)(((i >> 2) & 1) * 42 + ((i >> 5) & 1) * 21);
    rgb[1] = (uint8_t)(((i >> 1) & 1) * 42 + ((i >> 4) & 1) * 21);
    rgb[2] = (uint8_t)((i & 1) * 42 + ((i >> 3) & 1) * 21);
}

// The BIOS's table for the 256-colour mode: the 16 CGA colours, a grey ramp,
// nine rings of 24 hues (three intensities times three saturations), then
// eight blacks.
void default_256(uint8_t dac[256][3])
{
    // Entry 6 takes EGA colour 20, not 6: that turns the dark yellow 42, 42, 0 into the brown 42,
    // 21, 0.
    static const uint8_t cga[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    for (int i = 0; i < 16; i++) ega_colour(cga[i], dac[i]);
    static const uint8_t grey[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    for (int i = 0; i < 16; i++) dac[16 + i][0] = dac[16 + i][1] = dac[16 + i][2] = grey[i];
    static const uint8_t levels[9][5] = {
        {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
        {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
        {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
    };
    // Hue ring as level indices of red, green, blue: blue, magenta, red,
    // yellow, green, cyan and back, four steps between each.
    static const uint8_t ring[24][3] = {
        {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
        {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
        {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
    };
    // Nine blocks of 24 fill entries 32 to 247. Entry 32 (b = 0, h = 0) has levels 0, 0, 4 and
    // becomes 0, 0, 63, pure blue; entry 56, one block on, becomes the paler 31, 31, 63.
    for (int b = 0; b < 9; b++)
        for (int h = 0; h < 24; h++)
            for (int c = 0; c < 3; c++) dac[32 + b * 24 + h][c] = levels[b][ring[h][c]];
    for (int i = 248; i < 256; i++) dac[i][0] = dac[i][1] = dac[i][2] = 0;
}

// Reads r.colors, so that must be set before the call. In 16-colour modes the first 64 DAC entries
// become the EGA colours, which the palette registers then pick by number.
void default_colours(Raster& r)
{
    static const uint8_t ega_palette[16] = {0,  1,  2,  3,  4,  5,  20, 7,
                                            56, 57, 58, 59, 60, 61, 62, 63};
    memcpy(r.palreg, ega_palette, sizeof r.palreg);
    default_256(r.dac);
    if (r.colors == 16)
        for (int i = 0; i < 64; i++) ega_colour(i, r.dac[i]);
}

// Repeating the top two bits at the bottom fills the whole 8-bit range: 63 gives 252 | 3 = 255, 42
// gives 170 and 0 stays 0.
inline uint8_t to8(uint8_t v6)
{
    return (uint8_t)(v6 << 2 | v6 >> 4);
}

} // namespace

// The pointer lasts until the next raster_set_mode, which may move the buffer.
uint8_t* raster_pixels()
{
    return R().pixels.data();
}
int raster_width()
{
    return R().width;
}
int raster_height()
{
    return R().height;
}
int raster_colors()
{
    return R().colors;
}
bool raster_graphics_on()
{
    return R().graphics;
}
void raster_touch()
{
    R().generation++;
}
uint32_t raster_generation()
{
    return R().generation;
}
int bios_video_mode()
{
    return R().bios_mode;
}

void raster_set_mode(int width, int height, int colors, int bios_mode)
{
    Raster& r = R();
    r.width = width;
    r.height = height;
    // Any count but 256 is taken as 16; this must come before default_colours, which depends on
    // it.
    r.colors = colors == 256 ? 256 : 16;
    r.pixels.assign((size_t)width * height, 0);
    r.graphics = true;
    r.bios_mode = bios_mode;
    default_colours(r);
    r.generation++;
}

void raster_text_mode()
{
    // Size and pixels stay as they were; only raster_graphics_on tells that they are not shown.
    Raster& r = R();
    r.graphics = false;
    r.bios_mode = 3;
    r.colors = 16;
    default_colours(r);
    r.generation++;
}

int bios_read_palette_register(int colornum)
{
    return R().palreg[colornum & 15];
}

void bios_set_palette_register(int colornum, int dacindex)
{
    Raster& r = R();
    // Six bits, so a register reaches DAC entries 0 to 63 only.
    r.palreg[colornum & 15] = (uint8_t)(dacindex & 63);
    r.generation++;
}

void bios_set_dac(int index, int red, int green, int blue)
{
    Raster& r = R();
    uint8_t* e = r.dac[index & 255];
    e[0] = (uint8_t)(red & 63);
    e[1] = (uint8_t)(green & 63);
    e[2] = (uint8_t)(blue & 63);
    r.generation++;
}

void bios_set_dac_block(int first, int count, const uint8_t* rgb)
{
    Raster& r = R();
    for (int i = 0; i < count && first + i < 256; i++) {
        // Entries before 0 are skipped but still use up their three bytes of rgb: with first = -2,
        // the third triple goes to entry 0.
        if (first + i < 0) continue;
        for (int c = 0; c < 3; c++) r.dac[first + i][c] = rgb[i * 3 + c] & 63;
    }
    r.generation++;
}

void bios_get_dac_block(int first, int count, uint8_t* rgb)
{
    const Raster& r = R();
    for (int i = 0; i < count && first + i < 256; i++) {
        // Bytes for entries outside 0..255 are left as the caller had them.
        if (first + i < 0) continue;
        memcpy(rgb + i * 3, r.dac[first + i], 3);
    }
}

void raster_shown_rgb(int value, uint8_t* red, uint8_t* green, uint8_t* blue)
{
    const Raster& r = R();
    const uint8_t* e = r.colors == 256 ? r.dac[value & 255] : r.dac[r.palreg[value & 15]];
    *red = to8(e[0]);
    *green = to8(e[1]);
    *blue = to8(e[2]);
}

int write_indexed_png(const char* path, int width, int height, const uint8_t* pixels,
                      const uint8_t (*palette)[3], int colors, int transparent)
{
    SafeWrite out;
    if (!out.open(path) ||
        !write_indexed_png(out, width, height, pixels, palette, colors, transparent))
        return 0;
    // Reached only when the picture was written and finished in full; any earlier failure returns
    // with out uncommitted.
    return out.commit() ? 1 : 0;
}

int write_indexed_png(SafeWrite& out, int width, int height, const uint8_t* pixels,
                      const uint8_t (*palette)[3], int colors, int transparent)
{
    FILE* f = out.stream();
    if (!f) return 0;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return 0;
    }
    // libpng reports errors by jumping back here. png and info are set before this point and not
    // changed while rows are written, so both still hold their values for the clean-up.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return 0;
    }
    png_init_io(png, f);
    // Pictures of a few flat colours: runs are what compresses, and the
    // fastest level finds them (a dump or a shot is written while one waits).
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_compression_strategy(png, Z_RLE);
    png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color pal[256];
    // At most 256 colours fit pal, and palette must hold that many entries.
    for (int i = 0; i < colors; i++)
        pal[i] = png_color{palette[i][0], palette[i][1], palette[i][2]};
    png_set_PLTE(png, info, pal, colors);
    png_byte alpha[256];
    if (transparent >= 0 && transparent < colors) {
        // tRNS lists alpha by index from 0, and entries past its end count as opaque: transparent
        // = 2 writes 255, 255, 0.
        for (int i = 0; i <= transparent; i++) alpha[i] = i == transparent ? 0 : 255;
        png_set_tRNS(png, info, alpha, transparent + 1, nullptr);
    }
    png_write_info(png, info);
    for (int y = 0; y < height; y++)
        png_write_row(png, const_cast<uint8_t*>(pixels) + (size_t)y * width);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out.finish() ? 1 : 0;
}

int raster_write_png(const char* path)
{
    const Raster& r = R();
    uint8_t pal[256][3];
    for (int i = 0; i < r.colors; i++) raster_shown_rgb(i, &pal[i][0], &pal[i][1], &pal[i][2]);
    // Only the low 4 bits of a byte reach the screen in 16-colour modes.
    const uint8_t mask = r.colors == 256 ? 0xFF : 0x0F;
    // Works on a copy, so that the masking leaves the display memory alone.
    std::vector<uint8_t> px(r.pixels.begin(), r.pixels.begin() + (size_t)r.width * r.height);
    for (uint8_t& p : px) p &= mask;
    return write_indexed_png(path, r.width, r.height, px.data(), pal, r.colors);
}
