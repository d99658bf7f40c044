// The mouse: cursor, position and buttons through the mouse driver, and an
// event routine that flags double clicks of the left button.
#pragma once

#include <cstdint>

class Mcursor {
public:
    int shown;
    int current;
    int xpos, ypos;
    int m1, m2, m3, m4;
    int button;
    int disabled;
    int pos_changed;
    int lastx, lasty;
    int y_changed, x_changed;
    int eventMask;
    int handler_installed;
    int32_t thistick;
    int32_t previoustick;
    int doubleclicked;

    void mouse_interrupt();
    int init();
    void arm();
    void unarm();
    void show();
    void hide();
    void get_status();
    int LBP();
    int RBP();
    int mousex();
    int mx();
    int mousey();
    int my();
    void set();
    int moved();
    int moved_x();
    int moved_y();
    int getcurrent();
    void changeto(int kind);
    void conditional_off(int x1, int y1, int x2, int y2);
    void position(int x, int y);
    void set_hor_bounds(int min, int max);
    void set_ver_bounds(int min, int max);
    int LBDCLK();
    void InstallHandler(int mask, void (*routine)());
    void ClearHandler();
    ~Mcursor();
};

// The one mouse object (zero-filled at start) and the position of the last poll.
extern Mcursor the_mouse;
extern int _MX, _MY;

// Called by the driver on every left-button press while installed.
void MouseHandler();
