/*
 * Turns the colour-number raster into the window's 32-bit pixels, with the mouse cursor on top,
 * and limits the work to the rows that changed. ShownFrame::due compares counters and the cursor's
 * state to tell whether a new frame is needed. For a frame, FrameRows::begin takes the palette and
 * finds the changed row range against a kept copy, draw writes that range, and shown renews the
 * copy. They must run in that order with the raster unchanged between them, as the picture points
 * into live display memory.
 */
#include "platform/present.h"

#include <algorithm>
#include <cstring>

#include "platform/internal/core.h"
#include "platform/raster.h"

namespace core {

// Reads the state as it is at this call, so it must follow the drawing directly: a change made in
// between would count as shown and bring no repaint.
void ShownFrame::shown()
{
    int mb;
    mouse_position(&cursor_x, &cursor_y, &mb);
    cursor = mouse_cursor_visible();
    cursor_generation = mouse_cursor_generation;
    generation = raster_generation();
    dirty = false;
}

// px points at the raster's own buffer, not at a copy, so the result holds only until the next
// mode switch replaces that buffer.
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

namespace core {

// The cursor is 16 rows high and placed by its hot spot: my = 5 with hr = 8 gives -3 to 13,
// clipped to [0, 13). A hidden or wholly clipped cursor gives top == bottom.
void FrameRows::cursor_rows(int* top, int* bottom) const
{
    *top = *bottom = 0;
    if (!mouse_cursor_visible()) return;
    int mx, my, mb, hc, hr;
    mouse_position(&mx, &my, &mb);
    mouse_cursor_hotspot(&hc, &hr);
    *top = std::max(0, my - hr);
    *bottom = std::max(*top, std::min(H, my - hr + 16));
}

void FrameRows::begin(bool whole)
{
    pic_ = shown_picture();
    for (int i = 0; i < 256; i++) {
        const uint32_t r = pic_.rgb[i][0], g = pic_.rgb[i][1], b = pic_.rgb[i][2];
        lut_[i] = 0xFF000000u | (order_ == ARGB ? r << 16 | g << 8 | b : b << 16 | g << 8 | r);
    }
    const bool graphics = pic_.graphics;
    const int rw = pic_.rw, rh = pic_.rh;
    // A colour change alters pixels whose bytes stayed the same, so it forces all rows. The size
    // test also guards the row comparison below, which indexes the kept copy with the new size.
    full_ = whole || frame.dirty || graphics != shown_graphics_ ||
            (graphics && (rw != shown_rw_ || rh != shown_rh_ ||
                          std::memcmp(lut_, shown_lut_, sizeof lut_) != 0));
    y0_ = 0;
    y1_ = H;
    if (full_) return;
    // An empty range turned inside out, so the first min and max set both ends; if nothing changed
    // it stays empty and draw returns at once.
    y0_ = H;
    y1_ = 0;
    if (graphics) {
        // A raster row is compared once, however many grid rows show it.
        int last_src = -1;
        bool changed = false;
        for (int y = 0; y < H; y++) {
            const int src = rh == H ? y : y * rh / H;
            if (src != last_src) {
                changed = std::memcmp(pic_.px + (size_t)src * rw,
                                      shown_raster_.data() + (size_t)src * rw, (size_t)rw) != 0;
                last_src = src;
            }
            if (changed) {
                y0_ = std::min(y0_, y);
                y1_ = y + 1;
            }
        }
    }
    int ct, cb;
    cursor_rows(&ct, &cb);
    // Both the rows the cursor left and the rows it now covers must be redrawn: a move from rows
    // 100..115 to 300..315 alone gives the single range [100, 316).
    for (int band = 0; band < 2; band++) {
        const int t = band ? ct : shown_cursor_top_, b = band ? cb : shown_cursor_bottom_;
        if (t >= b) continue;
        y0_ = std::min(y0_, t);
        y1_ = std::max(y1_, b);
    }
}

void FrameRows::draw(uint32_t* out, int pitch, int s) const
{
    if (y0_ >= y1_) return;
    if (pic_.graphics) {
        present_rows(pic_.px, pic_.rw, pic_.rh, lut_, s, out, pitch, y0_, y1_);
    } else {
        for (int y = 0; y < (y1_ - y0_) * s; y++)
            std::fill(out + (size_t)y * pitch, out + (size_t)y * pitch + W * s, 0xFF000000u);
    }
    if (!mouse_cursor_visible()) return;
    // The screen mask ANDs, the cursor mask XORs, on the shown colours;
    // black and the flip of the three colour bytes are the same in either
    // pixel order.
    int mx, my, mb, hc, hr;
    mouse_position(&mx, &my, &mb);
    mouse_cursor_hotspot(&hc, &hr);
    const uint16_t* m = mouse_cursor_masks();
    for (int r = 0; r < 16; r++) {
        const int y = my - hr + r;
        if (y < y0_ || y >= y1_) continue;
        for (int c = 0; c < 16; c++) {
            const int x = mx - hc + c;
            if (x < 0 || x >= W) continue;
            const uint16_t bit = (uint16_t)(0x8000 >> c);
            for (int ky = 0; ky < s; ky++) {
                uint32_t* p = out + (size_t)((y - y0_) * s + ky) * pitch + (size_t)x * s;
                for (int kx = 0; kx < s; kx++) {
                    // Masking to black comes first, then the flip: screen bit 0 gives black or,
                    // with the cursor bit set, white; screen bit 1 keeps the pixel or inverts it.
                    // The alpha byte stays 0xFF.
                    if (!(m[r] & bit)) p[kx] = 0xFF000000u;
                    if (m[16 + r] & bit) p[kx] ^= 0x00FFFFFFu;
                }
            }
        }
    }
}

void FrameRows::shown()
{
    if (pic_.graphics) {
        const size_t bytes = (size_t)pic_.rw * pic_.rh;
        // A copy is needed, since pic_.px goes on changing as the program draws. Text mode leaves
        // the old copy, unused because the return to graphics redraws everything.
        shown_raster_.assign(pic_.px, pic_.px + bytes);
        std::memcpy(shown_lut_, lut_, sizeof lut_);
    }
    shown_graphics_ = pic_.graphics;
    shown_rw_ = pic_.rw;
    shown_rh_ = pic_.rh;
    cursor_rows(&shown_cursor_top_, &shown_cursor_bottom_);
    frame.shown();
}

} // namespace core
