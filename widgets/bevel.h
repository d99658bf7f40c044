// A framed area: a raised panel with a sunken panel inset 4 pixels on every
// side, both in one fill colour. The frame of the panes, dialogs and lists.
#pragma once

#include <cstdint>

#include "widgets/point.h"

class Panel;

class Bevel : public Point {
public:
    Bevel();

    void init(int x, int y, int w, int h, int thick_or_thin, int save);
    void reinit(int x, int y, int w, int h, int thick_or_thin);
    virtual void show();
    // Virtual after the operations, so their slots stay first: the kit
    // deletes its parts through pointers.
    virtual ~Bevel();
    void hide();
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
    int isshown() { return shown; }
    void setbevelcolor(int c) { bevelcolor = c; }

    int w = 0, h = 0;
    int thick_or_thin = 0;
    Panel* outerbevel = nullptr; // raised, owned
    Panel* innerbevel = nullptr; // sunken, owned
    int outlined = 0, wasoutlined = 0;
    int shown = 0, wasshown = 0;
    int32_t last_tick = 0;
    int clickcount = 0;
    int bevelcolor = 7;
};
