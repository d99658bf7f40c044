// The mouse: the cursor, the position and buttons through the mouse driver,
// and an event routine that flags double clicks of the left button.
#pragma once

#include <cstdint>

#include "platform/mousedrv.h"

// No base, no virtual operations and no constructor: the one object is a
// zero-filled global.
class Mcursor {
public:
    int shown;          // this object has the driver's cursor shown
    int current;        // shape last set by changeto
    int xpos, ypos;     // position of the last poll (x halved in 320-column modes)
    int m1, m2, m3, m4; // AX, BX, CX, DX to and from the driver
    int button;         // buttons of the last poll: bit 0 left, 1 right, 2 middle
    int disabled;       // unarmed: show does nothing
    int pos_changed;
    int lastx, lasty; // reference position of set and moved
    int y_changed, x_changed;
    int eventMask;
    int handler_installed;
    int32_t thistick;     // tick of the latest left press (event routine)
    int32_t previoustick; // tick of the press before it
    int doubleclicked;    // the latest press came less than 10 ticks after the previous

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

private:
    void call_driver(MouseRegs& r);
};

// The one mouse object and the position as of the last poll.
extern Mcursor the_mouse;
extern int _MX, _MY;

// The driver calls it for every left-button press while it is installed.
void MouseHandler();
