/*
 * Decides when the window needs repainting and turns raster bytes into its pixels. shown_picture()
 * collects the size, pixel pointer and shown colours; present_rows() stretches the raster to the
 * 640 x 480 grid and enlarges it through a 32-bit lookup table. ShownFrame::shown() records the
 * cursor and the raster generation and clears dirty; due() compares the live state with that
 * record, so after a change the frame stays due until shown() is called.
 */
#include "platform/present.h"

#include <cstring>

#include "platform/internal/core.h"
#include "platform/raster.h"

namespace core {

void ShownFrame::shown()
{
    int mb;
    mouse_position(&cursor_x, &cursor_y, &mb);
    cursor = mouse_cursor_visible();
    cursor_generation = mouse_cursor_generation;
    generation = raster_generation();
    dirty = false;
}

ShownPicture shown_picture()
{
    ShownPicture p;
    p.rw = raster_width();
    p.rh = raster_height();
    p.px = raster_pixels();
    p.graphics = raster_graphics_on() && p.px && p.rw > 0 && p.rh > 0;
    if (p.graphics) {
        int n = raster_colors() > 16 ? 256 : 16;
        for (int i = 0; i < n; i++) raster_shown_rgb(i, &p.rgb[i][0], &p.rgb[i][1], &p.rgb[i][2]);
    }
    return p;
}

bool ShownFrame::due() const
{
    if (dirty || raster_generation() != generation) return true;
    bool visible = mouse_cursor_visible();
    if (visible != cursor) return true;
    // A hidden cursor is not in the picture, so its movement calls for no repaint.
    if (!visible) return false;
    int mx, my, mb;
    mouse_position(&mx, &my, &mb);
    return mx != cursor_x || my != cursor_y || mouse_cursor_generation != cursor_generation;
}

} // namespace core

namespace {

const int W = 640, H = 480;

// One grid row of the source into `out`, each pixel `S` wide.
template <int S> void convert_row(const uint8_t* row, int rw, const uint32_t* lut, uint32_t* out)
{
    if (rw == W) {
        for (int x = 0; x < W; x++) {
            uint32_t v = lut[row[x]];
            for (int k = 0; k < S; k++) out[S * x + k] = v;
        }
    } else {
        for (int x = 0; x < W; x++) {
            // With rw 320, grid columns 0 and 1 both read source column 0, and column 639 reads
            // 319.
            uint32_t v = lut[row[x * rw / W]];
            for (int k = 0; k < S; k++) out[S * x + k] = v;
        }
    }
}

void convert_row_any(const uint8_t* row, int rw, const uint32_t* lut, int s, uint32_t* out)
{
    for (int x = 0; x < W; x++) {
        uint32_t v = lut[row[rw == W ? x : x * rw / W]];
        for (int k = 0; k < s; k++) out[s * x + k] = v;
    }
}

} // namespace

void present_rows(const uint8_t* raster, int rw, int rh, const uint32_t lut[256], int scale,
                  uint32_t* out, int pitch, int y0, int y1)
{
    const size_t line = (size_t)W * scale * sizeof(uint32_t);
    for (int y = y0 < 0 ? 0 : y0; y < y1 && y < H; y++) {
        const uint8_t* row = raster + (size_t)(rh == H ? y : y * rh / H) * rw;
        // A negative y0 is clipped, yet out still stands for row y0: with y0 = -2, row 0 lands 2 *
        // scale rows down.
        uint32_t* o = out + (size_t)(y - y0) * scale * pitch;
        switch (scale) {
        case 1: convert_row<1>(row, rw, lut, o); break;
        case 2: convert_row<2>(row, rw, lut, o); break;
        case 3: convert_row<3>(row, rw, lut, o); break;
        default: convert_row_any(row, rw, lut, scale, o); break;
        }
        // The block's other rows are copies of the first.
        for (int k = 1; k < scale; k++) std::memcpy(o + (size_t)k * pitch, o, line);
    }
}
