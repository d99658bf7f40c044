// Turning the raster into the window's picture: colour numbers through the
// shown palette into 32-bit pixels, each scaled up to a whole-factor block
// in the same pass.
#pragma once

#include <cstdint>

// Rows [y0, y1) of the 640 x 480 picture of a raster `rw` x `rh` (a mode with
// fewer pixels is stretched to the grid, a pixel repeated or a row skipped
// as the grid needs), each grid pixel written as a `scale` x `scale` block
// into `out` (its rows `pitch` pixels apart; grid row y starts at
// out + (y - y0) * scale * pitch).
void present_rows(const uint8_t* raster, int rw, int rh, const uint32_t lut[256], int scale,
                  uint32_t* out, int pitch, int y0, int y1);
