// A filled rectangle with a raised or sunken edge, one or two pixels wide:
// the basic frame of the kit.
#pragma once

#include <cstdint>

#include "widgets/point.h"

class Panel : public Point {
public:
    Panel();

    void init(int x, int y, int w, int h, int in_or_out, int thick_or_thin, int save);
    void reinit(int x, int y, int w, int h, int in_or_out, int thick_or_thin);
    virtual void show();
    // Virtual after the operations, so their slots stay first: the kit
    // deletes its parts through pointers.
    virtual ~Panel();
    void hide();
    int isshown() { return shown; }
    void outline(int color, int d);
    void move(int nx, int ny);
    void resize(int nw, int nh, int save);
    int hit();
    int sizerhit();
    int clicked();
    int LBDCLK();
    int Getw() { return w; }
    int Geth() { return h; }
    int Getthick() { return thick_or_thin; }
    int Getin() { return in_or_out; }
    void setpanelcolor(int c) { panelcolor = c; }

    int w = 0, h = 0;
    int in_or_out = 1;     // non-zero raised, 0 sunken
    int thick_or_thin = 0; // 0 two-pixel edges, else one pixel
    int shown = 0, wasshown = 0;
    int outlined = 0, wasoutlined = 0;
    int32_t last_tick = 0;
    int clickcount = 0;
    int panelcolor = 7;
};
