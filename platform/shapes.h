// The graphics library's drawing kept as shapes while a picture is drawn:
// what a vector copy of the screen (a dump's SVG) is made from, without a
// second renderer. Coordinates are the screen's; each shape carries the clip
// rectangle it was drawn in and the colour numbers it used. A shape that a
// later opaque rectangle covers whole is forgotten, so a picture redrawn
// after every key keeps only what is on the screen.
//
// What the library draws that is no shape here (an XOR or patterned line, a
// circle or arc, an image block) is kept as an Unknown rectangle: the pixels
// there are to be taken from the screen itself.
#pragma once

#include <vector>

struct Shape {
    enum Kind {
        Rect,    // x1..x2, y1..y2 filled with `colour` (already clipped)
        Ellipse, // centre (x1, y1), half-axes x2, y2: filled with `fill`, outlined in `colour`
        Poly,    // `points` (x, y pairs) filled with `colour`, even-odd at pixel centres
        Line,    // from (x1, y1) to (x2, y2), one or three (`thick`) pixels across
        Unknown  // x1..x2, y1..y2 drawn some other way (already clipped)
    } kind;
    int x1, y1, x2, y2;
    int colour, fill = 0;
    bool thick = false;
    int cx1, cy1, cx2, cy2; // the clip rectangle
    std::vector<int> points;
};

// Starts keeping shapes afresh (true), or stops (false): what was kept stays
// until the next start.
void shapes_record(bool on);
bool shapes_recording();
// The shapes drawn since recording started, oldest first (a mode set or
// closed while recording is an Unknown screen).
const std::vector<Shape>& shapes_recorded();
