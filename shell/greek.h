// The Greek glyph table: 256 glyphs of 8 x 16 pixels, one byte per pixel row
// from the top, the most significant bit leftmost. Greek letters stand at the
// codes of the Latin letters that call them up; every other code is blank.
#pragma once

enum { GREEK_ROWS = 16, GREEK_DRAWN_ROWS = 11 };

// The font's letters in that arrangement as generated at build time
// (greek_font.cpp in the build tree), before greek_glyph lifts them.
extern const unsigned char greek_font[256][GREEK_ROWS];

// The 16 rows of the glyph at `code` (0..255).
const unsigned char* greek_glyph(int code);

// The glyph code for the letter after a backslash in a pane line: the Latin
// letter's own code for most, V/v for chi, Q/q for phi, F/f for theta, 231
// for small gamma, and 32 (blank) for everything else.
int greek_code(char letter);

// The Unicode code point of the Greek letter the glyph for `letter` shows
// (the same table as greek_code), or 0 for those that draw a blank.
unsigned greek_unicode(char letter);
