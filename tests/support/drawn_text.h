// Text as the graphics library draws it, to hold a screenshot of the real
// program against: lines in their colours on the light grey of the dialogs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/raster.h"
#include "tests/support/headless.h"
#include "tests/support/session.h"

struct TextLine {
    int x, y, colour;
    std::string text;
};

// The pixels of the rectangle (corners included), row by row, with `lines`
// drawn on light grey in it. Uses a headless screen of its own.
inline std::vector<uint8_t> drawn_text(int l, int t, int r, int b,
                                       const std::vector<TextLine>& lines)
{
    open_headless_screen();
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    bar(l, t, r, b);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    for (const TextLine& line : lines) {
        setcolor(line.colour);
        outtextxy(line.x, line.y, line.text.c_str());
    }
    std::vector<uint8_t> area;
    const uint8_t* px = raster_pixels();
    for (int y = t; y <= b; y++)
        for (int x = l; x <= r; x++) area.push_back(px[y * raster_width() + x]);
    closegraph();
    return area;
}

// The same rectangle of a screenshot; empty when there is no shot.
inline std::vector<uint8_t> shot_area(const Shot& s, int l, int t, int r, int b)
{
    std::vector<uint8_t> area;
    if (!s.ok()) return area;
    for (int y = t; y <= b; y++)
        for (int x = l; x <= r; x++) area.push_back((uint8_t)s.at(x, y));
    return area;
}

// The shot shows `text` in colour `fg` on light grey at (x, y), and nothing
// else over `width` pixels from x (the text's own width when 0).
inline bool text_reads(const Shot& s, int x, int y, const std::string& text, int fg, int width = 0)
{
    const int w = width ? width : 8 * (int)text.size();
    return s.ok() &&
           shot_area(s, x, y, x + w, y + 8) == drawn_text(x, y, x + w, y + 8, {{x, y, fg, text}});
}
