// A one-line text label in the built-in font on a box of its own colour.
#pragma once

#include <cstdint>

#include "platform/graphics.h"
#include "widgets/point.h"

class Gtext : public Point {
public:
    void init(int x, int y, const char* text, int fgd, int bgd, int size, int save);
    void reinit(int x, int y, const char* text, int fgd, int bgd, int size);
    void show();
    void hide();
    int is_shown() { return shown; }
    void outline(int color, int d);
    void move(int nx, int ny);
    int hit();
    int clicked();
    int LBDCLK();
    char* Gettext() { return text; }
    int Getlength() { return length; }
    int Getstrlength() { return strlength; }
    int Getsize() { return size; }
    int Getfgd() { return fgd; }
    int Getbgd() { return bgd; }

    textsettingstype ts = {};
    int length = 0; // textwidth at the label's size
    int height = 0; // textheight("H") at that size
    int strlength = 0;
    int fgd = 0, bgd = 7;
    int size = 1;
    char text[41] = {};
    int shown = 0, wasshown = 0;
    int outlined = 0, wasoutlined = 0;
    int32_t last_tick = 0;
    int clickcount = 0;

private:
    void store(int x, int y, const char* text, int fgd, int bgd, int size);
};
