// The Greek glyph table. The font's letters (greek_font, generated at build
// time in the table's arrangement) are lifted so that they stand on row 10,
// the last row the panes draw.
#include "shell/greek.h"

#include <cstring>

namespace {

struct Table {
    unsigned char g[256][GREEK_ROWS];
    Table()
    {
        // The foot of capital Alpha is the font's baseline.
        const unsigned char* alpha = greek_font[(unsigned char)'A'];
        int foot = GREEK_ROWS - 1;
        while (foot > 0 && alpha[foot] == 0) foot--;
        int shift = foot - (GREEK_DRAWN_ROWS - 1);
        for (int code = 0; code < 256; code++)
            for (int r = 0; r < GREEK_ROWS; r++) {
                int from = r + shift;
                g[code][r] = (from >= 0 && from < GREEK_ROWS) ? greek_font[code][from] : 0;
            }
    }
};

const Table& table()
{
    static const Table t;
    return t;
}

} // namespace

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
    case 'J':
    case 'V':
    case 'j':
    case 'v': return 32;
    default: break;
    }
    if ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))
        return (unsigned char)letter;
    return 32;
}

unsigned greek_unicode(char letter)
{
    // Capitals from U+0391, small letters 0x20 above them; the Latin
    // letters that call up each one, in the Greek alphabet's order.
    static const char ORDER[] = "ABGDEZHQIKLMNXOPR STUFCYW";
    if (greek_code(letter) == 32) return 0;
    const bool small = letter >= 'a' && letter <= 'z';
    const char upper = small ? (char)(letter - 'a' + 'A') : letter;
    for (int i = 0; ORDER[i]; i++)
        if (ORDER[i] == upper && upper != ' ') return (small ? 0x3B1u : 0x391u) + (unsigned)i;
    return 0;
}
