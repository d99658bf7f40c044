// The Greek glyph table, arranged at start-up from the Greek letters of the
// system's 8 x 16 console font (extracted at build time into greek_font).
#include "shell/greek.h"

#include <cstring>

// Generated: U+0391..U+03A1, U+03A3..U+03A9, U+03B1..U+03C9 in that order.
extern const unsigned char greek_font[][16];

namespace {

int font_index(int cp)
{
    if (cp <= 0x3A1) return cp - 0x391;
    if (cp <= 0x3A9) return cp - 0x392;
    return 24 + cp - 0x3B1;
}

// Where each letter stands in the table.
struct Place { unsigned char code; unsigned short cp; };
const Place places[] = {
    {'A', 0x391}, {'B', 0x392}, {'G', 0x393}, {'D', 0x394}, {'E', 0x395}, {'Z', 0x396},
    {'H', 0x397}, {'F', 0x398}, {'I', 0x399}, {'K', 0x39A}, {'L', 0x39B}, {'M', 0x39C},
    {'N', 0x39D}, {'X', 0x39E}, {'O', 0x39F}, {'P', 0x3A0}, {'R', 0x3A1}, {'S', 0x3A3},
    {'T', 0x3A4}, {'U', 0x3A5}, {'Q', 0x3A6}, {'V', 0x3A7}, {'Y', 0x3A8}, {'W', 0x3A9},
    {'a', 0x3B1}, {'b', 0x3B2}, {231, 0x3B3}, {'d', 0x3B4}, {'e', 0x3B5}, {'z', 0x3B6},
    {'h', 0x3B7}, {'f', 0x3B8}, {'i', 0x3B9}, {'k', 0x3BA}, {'l', 0x3BB}, {'m', 0x3BC},
    {'n', 0x3BD}, {'x', 0x3BE}, {'o', 0x3BF}, {'p', 0x3C0}, {'r', 0x3C1}, {'s', 0x3C3},
    {'t', 0x3C4}, {'u', 0x3C5}, {'q', 0x3C6}, {'v', 0x3C7}, {'y', 0x3C8}, {'w', 0x3C9},
};

struct Table {
    unsigned char g[256][GREEK_ROWS];
    Table()
    {
        std::memset(g, 0, sizeof g);
        // Only rows 0 to 10 are drawn, so the letters sit on row 10: move
        // the font's baseline (the foot of capital Alpha) there.
        const unsigned char* alpha = greek_font[font_index(0x391)];
        int foot = GREEK_ROWS - 1;
        while (foot > 0 && alpha[foot] == 0) foot--;
        int shift = foot - (GREEK_DRAWN_ROWS - 1);
        for (const Place& p : places) {
            const unsigned char* src = greek_font[font_index(p.cp)];
            for (int r = 0; r < GREEK_ROWS; r++) {
                int from = r + shift;
                g[p.code][r] = (from >= 0 && from < GREEK_ROWS) ? src[from] : 0;
            }
        }
    }
};

const Table& table()
{
    static const Table t;
    return t;
}

}  // namespace

const unsigned char* greek_glyph(int code)
{
    return table().g[code & 0xFF];
}

int greek_code(char letter)
{
    switch (letter) {
    case 'C': return 'V';
    case 'F': return 'Q';
    case 'Q': return 'F';
    case 'c': return 'v';
    case 'f': return 'q';
    case 'q': return 'f';
    case 'g': return 231;
    case 'J': case 'V': case 'j': case 'v': return 32;
    default: break;
    }
    if ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')) return (unsigned char)letter;
    return 32;
}
