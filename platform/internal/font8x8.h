// The 8 x 8 glyphs of code page 437, one byte per pixel row from the top,
// the most significant bit leftmost; generated at build time from a console
// font (font8x8.cpp in the build tree).
#pragma once

extern const unsigned char font8x8[256][8];
