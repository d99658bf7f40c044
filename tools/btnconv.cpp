// btnconv: turns a 20 x 20 picture (PCX or PNG) into a ".btn" button
// picture, the image block the kit's picture buttons put on the screen.
//
//     btnconv INPUT.pcx|INPUT.png OUTPUT.btn
//
// A 16-colour PCX or an indexed PNG gives its colour numbers as they are
// (a PNG index must be below 16). A 256-colour PCX or an RGB PNG is mapped
// to the nearest of the 16 standard screen colours.
#include <png.h>
#include <cerrno>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/safe_write.h"

namespace {

const int SIDE = 20;
// The block of a 20 x 20 area: 6 header bytes, then 20 rows of 10 bytes, two
// pixels a byte (left one in the high nibble), padded with zeros to the
// block size the graphics library reports for 16 colours.
const int ROW_BYTES = SIDE / 2;
const int BLOCK_SIZE = 6 + (SIDE + 7) / 8 * 4 * SIDE; // 246
const int TAG_16 = 4;

const uint8_t standard[16][3] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
};

int nearest(int r, int g, int b)
{
    int best = 0;
    long bestd = -1;
    for (int i = 0; i < 16; i++) {
        long dr = r - standard[i][0], dg = g - standard[i][1], db = b - standard[i][2];
        long d = dr * dr + dg * dg + db * db;
        if (bestd < 0 || d < bestd) {
            bestd = d;
            best = i;
        }
    }
    return best;
}

bool fail(const std::string& msg)
{
    fprintf(stderr, "btnconv: %s\n", msg.c_str());
    return false;
}

std::vector<uint8_t> read_all(const char* path)
{
    std::vector<uint8_t> v;
    FILE* f = fopen(path, "rb");
    if (!f) return v;
    uint8_t buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) v.insert(v.end(), buf, buf + n);
    fclose(f);
    return v;
}

unsigned get16(const uint8_t* p)
{
    return p[0] | p[1] << 8;
}

// Run-length decoding of `count` bytes from data[pos...]; cut at count.
bool decode(const std::vector<uint8_t>& data, size_t& pos, std::vector<uint8_t>& out, size_t count)
{
    out.assign(count, 0);
    size_t n = 0;
    while (n < count) {
        if (pos >= data.size()) return false;
        uint8_t c = data[pos++];
        if (c >= 0xC0) {
            if (pos >= data.size()) return false;
            uint8_t v = data[pos++];
            for (int k = 0; k < (c & 0x3F) && n < count; k++) out[n++] = v;
        } else {
            out[n++] = c;
        }
    }
    return true;
}

bool read_pcx(const char* path, std::vector<uint8_t>& colours)
{
    std::vector<uint8_t> d = read_all(path);
    if (d.size() < 128) return fail(std::string(path) + ": not a PCX file");
    if (d[0] != 10 || d[2] != 1)
        return fail(std::string(path) + ": not a run-length encoded PCX file");
    int w = (int)get16(&d[8]) - (int)get16(&d[4]) + 1;
    int h = (int)get16(&d[10]) - (int)get16(&d[6]) + 1;
    if (w != SIDE || h != SIDE)
        return fail(std::string(path) + ": the picture must be 20 x 20 pixels");
    int planes = d[65];
    int scan = (int)get16(&d[66]);
    bool is256 = d.size() >= 128 + 769 && d[d.size() - 769] == 12;
    size_t pos = 128;
    std::vector<uint8_t> line;
    colours.assign(SIDE * SIDE, 0);
    if (is256) {
        if (scan < SIDE) return fail(std::string(path) + ": scan lines shorter than the picture");
        const uint8_t* pal = &d[d.size() - 768];
        for (int y = 0; y < SIDE; y++) {
            if (!decode(d, pos, line, (size_t)scan))
                return fail(std::string(path) + ": data ends early");
            for (int x = 0; x < SIDE; x++) {
                const uint8_t* c = pal + 3 * line[x];
                colours[y * SIDE + x] = (uint8_t)nearest(c[0], c[1], c[2]);
            }
        }
        return true;
    }
    if (planes < 1 || planes > 4 || scan < (SIDE + 7) / 8)
        return fail(std::string(path) + ": not a 16-colour picture of up to four planes");
    for (int y = 0; y < SIDE; y++) {
        if (!decode(d, pos, line, (size_t)(planes * scan)))
            return fail(std::string(path) + ": data ends early");
        for (int x = 0; x < SIDE; x++) {
            int v = 0;
            for (int p = 0; p < planes; p++)
                if (line[p * scan + x / 8] & (0x80 >> (x % 8))) v |= 1 << p;
            colours[y * SIDE + x] = (uint8_t)v;
        }
    }
    return true;
}

bool read_png(const char* path, std::vector<uint8_t>& colours)
{
    png_image img;
    memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path))
        return fail(std::string(path) + ": " + img.message);
    if (img.width != SIDE || img.height != SIDE) {
        png_image_free(&img);
        return fail(std::string(path) + ": the picture must be 20 x 20 pixels");
    }
    colours.assign(SIDE * SIDE, 0);
    if (img.format & PNG_FORMAT_FLAG_COLORMAP) {
        // Indexed: the index is the colour number, as in the program's shots.
        img.format = PNG_FORMAT_RGB_COLORMAP;
        std::vector<uint8_t> idx(SIDE * SIDE), map(3 * 256);
        if (!png_image_finish_read(&img, nullptr, idx.data(), SIDE, map.data()))
            return fail(std::string(path) + ": " + img.message);
        for (int i = 0; i < SIDE * SIDE; i++) {
            if (idx[i] >= 16) return fail(std::string(path) + ": colour index above 15");
            colours[i] = idx[i];
        }
        return true;
    }
    img.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(3 * SIDE * SIDE);
    if (!png_image_finish_read(&img, nullptr, rgb.data(), 3 * SIDE, nullptr))
        return fail(std::string(path) + ": " + img.message);
    for (int i = 0; i < SIDE * SIDE; i++)
        colours[i] = (uint8_t)nearest(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    return true;
}

bool ends_with(const std::string& s, const char* tail)
{
    size_t n = strlen(tail);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; i++)
        if (tolower((unsigned char)s[s.size() - n + i]) != tail[i]) return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: btnconv INPUT.pcx|INPUT.png OUTPUT.btn\n");
        return 2;
    }
    std::string in = argv[1];
    std::vector<uint8_t> colours;
    bool ok;
    if (ends_with(in, ".png"))
        ok = read_png(argv[1], colours);
    else if (ends_with(in, ".pcx"))
        ok = read_pcx(argv[1], colours);
    else
        ok = fail(in + ": give a .pcx or .png file");
    if (!ok) return 1;

    std::vector<uint8_t> block(BLOCK_SIZE, 0);
    block[0] = SIDE - 1;
    block[2] = SIDE - 1;
    block[4] = TAG_16;
    for (int y = 0; y < SIDE; y++)
        for (int x = 0; x < SIDE; x++) {
            uint8_t v = colours[y * SIDE + x] & 15;
            block[6 + y * ROW_BYTES + x / 2] |= (uint8_t)(x % 2 ? v : v << 4);
        }
    // Written beside its name and renamed once whole: a link planted under
    // the name is replaced, never written through.
    SafeWrite out;
    if (!out.open(argv[2]) || !out.write(block.data(), block.size()) || !out.commit()) {
        fprintf(stderr, "btnconv: cannot write %s: %s\n", argv[2], strerror(errno));
        return 1;
    }
    return 0;
}
