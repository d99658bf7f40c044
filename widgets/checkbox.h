// A check box (square with a cross) and a radio button (round, with a dot),
// each with a label to its right. No loops and no group logic: the owner
// draws them, asks hit() and calls check()/uncheck().
#pragma once

#include "widgets/point.h"

class Gcheckbox : public Point {
public:
    Gcheckbox();
    ~Gcheckbox();
    Gcheckbox(const Gcheckbox&) = delete;
    Gcheckbox& operator=(const Gcheckbox&) = delete;

    void init(int x, int y, const char* label, int save);
    void reinit(int x, int y, const char* label);
    void show();
    void hide();
    void check();
    void uncheck();
    int is_checked() { return checked; }
    int hit();
    int clicked();
    int LBDCLK();
    void setbgd(int c) { bgd = c; }
    char* Gettext() { return desc; }
    void outline(int color, int d);
    void move(int nx, int ny);
    int Getlength() { return length; }
    int isshown() { return shown; }

protected:
    // The shared protocol steps of widgets/point.h work on these fields.
    template <class W> friend int kit_clicked(W&);
    template <class W> friend int kit_double_click(W&);
    template <class W> friend void kit_take_down(W&);
    template <class W> friend void kit_put_up(W&);

    int checked = 0;
    char desc[40] = {};
    int length = 0;
    int shown = 0, wasshown = 0;
    int outlined = 0, wasoutlined = 0;
    int32_t last_tick = 0;
    int clickcount = 0;
    int bgd = 7;

    void capture_and_clear(); // save the area, fill it in bgd
    void print_label();
    void store(int x, int y, const char* label);
    void place(int nx, int ny); // clamped to the screen
};

// Drawn round; it has no state beyond the check box's. Like the original
// control, show() draws no dot: the owner calls check() afterwards.
class Gradio : public Gcheckbox {
public:
    void show();
    void check();
    void uncheck();
    void move(int nx, int ny);
};
