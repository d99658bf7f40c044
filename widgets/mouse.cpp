#include "widgets/mouse.h"

#include <cstring>

#include "platform/graphics.h"
#include "platform/mousedrv.h"
#include "widgets/general.h"
#include "widgets/screen.h"

Mcursor the_mouse;
int _MX, _MY;

namespace {

// The sixteen cursor shapes, drawn as 16 x 16 pictures: '.' leaves the
// screen as it is, 'o' is black, '#' is white, '~' inverts what is under it.
// Each comes with its hot spot (column, row).
struct Shape {
    int col, row;
    const char* rows[16];
};

const Shape SHAPES[16] = {
    {7,
     0,
     {
         // 1: thick arrow pointing straight up
         ".....oo#oo......",
         "....oo###oo.....",
         "...oo#####oo....",
         "..oo#######oo...",
         ".oo#########oo..",
         ".o###########o..",
         ".oooo#####oooo..",
         "....o#####o.....",
         "....o#####o.....",
         "....o#####o.....",
         "....o#####o.....",
         "....o#####o.....",
         "....o#####o.....",
         "....o#####o.....",
         "....ooooooo.....",
         "................",
     }},
    {7,
     7,
     {
         // 2: 2 x 2 inverting dot in the centre
         "................",
         "................",
         "................",
         "................",
         "................",
         "................",
         "................",
         ".......~~.......",
         ".......~~.......",
         "................",
         "................",
         "................",
         "................",
         "................",
         "................",
         "................",
     }},
    {1,
     14,
     {
         // 3: slanted pointer from lower left to upper right
         "................",
         "............oooo",
         "...........oo##o",
         "..........oo##oo",
         ".........oo##oo.",
         "........oo##oo..",
         ".......oo##oo...",
         "......oo##oo....",
         ".....oo##oo.....",
         "ooo.oo##oo......",
         "o#ooo##oo.......",
         "o#oo##oo........",
         "o#o##oo.........",
         "o###ooo.........",
         "o#####o.........",
         "ooooooo.........",
     }},
    {7,
     8,
     {
         // 4: thin cross hair with an open centre
         "......o#o.......",
         "......o#o.......",
         "......o#o.......",
         "......o#o.......",
         "......o#o.......",
         "......o#o.......",
         "......ooo.......",
         "oooooo...ooooooo",
         "#####o...o######",
         "oooooo...ooooooo",
         "......ooo.......",
         "......o#o.......",
         "......o#o.......",
         "......o#o.......",
         "......o#o.......",
         "......o#o.......",
     }},
    {2,
     1,
     {
         // 5: ordinary slanted arrow
         ".oo.............",
         ".o#o............",
         ".o##o...........",
         ".o###o..........",
         ".o####o.........",
         ".o#####o........",
         ".o######o.......",
         ".o#######o......",
         ".o########o.....",
         ".o#####ooo......",
         ".o##o##o........",
         ".o#o.o##o.......",
         ".oo..o##o.......",
         "......o##o......",
         "......o##o......",
         ".......oo.......",
     }},
    {5,
     0,
     {
         // 6: hand with the index finger up
         "...o##o.........",
         "...o##o.........",
         "...o##o.........",
         "...o##ooooo.....",
         "...o######ooo...",
         ".ooo########ooo.",
         ".o#o##########o.",
         ".o############o.",
         ".o############o.",
         ".oo###########o.",
         "..o##########oo.",
         "..oo#########o..",
         "...o########oo..",
         "...oo#######o...",
         "....o#######o...",
         "....ooooooooo...",
     }},
    {0,
     0,
     {
         // 7: hand pointing to the upper left
         "#ooo............",
         "o##ooo..........",
         "oo###ooo........",
         ".oo####oooooo...",
         "..oo########ooo.",
         "..oo##########o.",
         "..o###########oo",
         "..o############o",
         "..oo###########o",
         "...o###########o",
         "...oo#########oo",
         "....oo#######oo.",
         ".....oo#####oo..",
         "......oo###oo...",
         ".......ooooo....",
         "................",
     }},
    {7,
     7,
     {
         // 8: clock face
         "....ooooooo.....",
         "..ooo##o##ooo...",
         ".oo#o##o##o#oo..",
         ".o#####o#####o..",
         "ooo####o####ooo.",
         "o######o######o.",
         "o######o######o.",
         "oo#####oooo##oo.",
         "o#############o.",
         "o#############o.",
         "ooo#########ooo.",
         ".o###########o..",
         ".oo#o#####o#oo..",
         "..ooo##o##ooo...",
         "....ooooooo.....",
         "................",
     }},
    {7,
     7,
     {
         // 9: framed box with a small i
         "ooooooooooooooo.",
         "o#############o.",
         "o#############o.",
         "o######o######o.",
         "o#############o.",
         "o#####oo######o.",
         "o######o######o.",
         "o######o######o.",
         "o######o######o.",
         "o######o######o.",
         "o#####ooo#####o.",
         "o#############o.",
         "o#############o.",
         "o#############o.",
         "ooooooooooooooo.",
         "................",
     }},
    {7,
     11,
     {
         // 10: text I-beam, inverting
         "................",
         "................",
         ".....~~.~~......",
         ".......~........",
         ".......~........",
         ".......~........",
         ".......~........",
         ".......~........",
         ".......~........",
         ".......~........",
         ".......~........",
         ".......~........",
         ".......~........",
         ".......~........",
         ".......~........",
         ".....~~.~~......",
     }},
    {2,
     14,
     {
         // 11: tipped paint pot
         ".......oooo.....",
         "......oo##oo....",
         ".....oo####oo...",
         "....oo######o...",
         "...oo#######ooo.",
         "..oo#######o##o.",
         ".oo#######oo##o.",
         ".o#######ooo##o.",
         ".o######ooo##oo.",
         ".o#####ooo##oo..",
         ".o####oo###oo...",
         ".o###o###ooo....",
         ".o#o###ooo......",
         ".o##oooo........",
         ".o#oo...........",
         ".o#o............",
     }},
    {0,
     2,
     {
         // 12: slanted hatched strip, inverting
         "..~.~...........",
         ".~.~.~..........",
         "~.~.~.~.........",
         ".~.~.~.~........",
         "..~.~.~.~.......",
         "...~.~.~.~......",
         "....~.~.~.~.....",
         ".....~.~.~.~....",
         "......~.~.~.~...",
         ".......~.~.~.~..",
         "........~.~.~.~.",
         ".........~.~.~.~",
         "..........~.~.~.",
         "...........~.~.~",
         "............~.~.",
         ".............~..",
     }},
    {0,
     9,
     {
         // 13: slanted pencil
         ".............ooo",
         "............oo#o",
         "..........ooo##o",
         "........ooo####o",
         "......ooo#####oo",
         "....ooo######oo.",
         "..ooo######ooo..",
         "ooo######ooo....",
         "o######ooo......",
         "#oo##ooo........",
         "o##ooo..........",
         "oooo............",
         "................",
         "................",
         "................",
         "................",
     }},
    {8,
     7,
     {
         // 14: circle with cross hair, inverting
         "........~.......",
         ".......~~~......",
         ".....~~~~~~~....",
         "....~~..~..~~...",
         "...~~...~...~~..",
         "...~....~....~..",
         "..~~....~....~~.",
         ".~~~~~~~.~~~~~~~",
         "..~~....~....~~.",
         "...~....~....~..",
         "...~~...~...~~..",
         "....~~..~..~~...",
         ".....~~~~~~~....",
         ".......~~~......",
         "........~.......",
         "........~.......",
     }},
    {7,
     7,
     {
         // 15: scissors
         ".o#oo......oo#o.",
         ".oo#oo....oo#oo.",
         "..oo#oo..oo#oo..",
         "...oo#oooo#oo...",
         "....oo#oo#oo....",
         ".....oo##oo.....",
         ".....oo##oo.....",
         ".....o#oo#o.....",
         ".....o#oo#o.....",
         ".oooooo##oooooo.",
         ".o############o.",
         ".o#ooo#oo#ooo#o.",
         ".o#o.o#oo#o.o#o.",
         ".o#ooo#oo#ooo#o.",
         ".o#####oo#####o.",
         ".oooooooooooooo.",
     }},
    {1,
     8,
     {
         // 16: looped cord, inverting
         "................",
         "................",
         "................",
         "................",
         ".....~~~........",
         "....~~.~.~~~....",
         "...~~..~~...~...",
         "..~~...~.....~..",
         ".~.....~.....~..",
         ".......~...~~~..",
         ".......~~.~~~...",
         ".......~.~~~....",
         ".......~~~......",
         "................",
         "................",
         "................",
     }},
};

// Screen mask (AND) and cursor mask (XOR) words of a shape, most significant
// bit leftmost.
void masks_of(const Shape& s, uint16_t out[32])
{
    for (int r = 0; r < 16; r++) {
        uint16_t screen = 0, cursor = 0;
        for (int c = 0; c < 16; c++) {
            uint16_t bit = (uint16_t)(0x8000 >> c);
            char p = s.rows[r][c];
            if (p == '.' || p == '~') screen |= bit;
            if (p == '#' || p == '~') cursor |= bit;
        }
        out[r] = screen;
        out[16 + r] = cursor;
    }
}

} // namespace

// One driver call; the four registers come back into m1..m4.
void Mcursor::call_driver(MouseRegs& r)
{
    mouse_driver(r);
    m1 = r.ax;
    m2 = r.bx;
    m3 = r.cx;
    m4 = r.dx;
}

void Mcursor::mouse_interrupt()
{
    MouseRegs r{};
    r.ax = m1;
    r.bx = m2;
    r.cx = m3;
    r.dx = m4;
    call_driver(r);
}

int Mcursor::init()
{
    m1 = m2 = m3 = m4 = 0;
    mouse_interrupt();
    shown = 0;
    disabled = 0;
    unarm();
    pos_changed = 0;
    doubleclicked = 0;
    previoustick = 0;
    thistick = 0;
    handler_installed = 0;
    return m1;
}

void Mcursor::arm()
{
    m1 = 0x20;
    mouse_interrupt();
    disabled = 0;
    show();
    previoustick = 0;
    thistick = getticks();
    InstallHandler(2, MouseHandler);
}

void Mcursor::unarm()
{
    hide();
    disabled = 1;
    ClearHandler();
}

void Mcursor::show()
{
    if (shown == 0 && disabled == 0) {
        m1 = 1;
        mouse_interrupt();
        shown = 1;
    }
}

void Mcursor::hide()
{
    if (shown == 1) {
        m1 = 2;
        mouse_interrupt();
        shown = 0;
    }
}

void Mcursor::get_status()
{
    m1 = 3;
    mouse_interrupt();
    button = m2;
    xpos = m3;
    ypos = m4;
    if (graphics_initialized && getmaxx() == 319) xpos = xpos / 2;
    _MX = xpos;
    _MY = ypos;
}

int Mcursor::LBP()
{
    get_status();
    return button == 1;
}

int Mcursor::RBP()
{
    get_status();
    return button == 2;
}

int Mcursor::mousex()
{
    get_status();
    return xpos;
}

int Mcursor::mx()
{
    return mousex();
}

int Mcursor::mousey()
{
    get_status();
    return ypos;
}

int Mcursor::my()
{
    return mousey();
}

void Mcursor::set()
{
    lastx = _MX;
    lasty = _MY;
}

int Mcursor::moved()
{
    if (_MX == lastx && _MY == lasty) return 0;
    x_changed = _MX - lastx;
    y_changed = _MY - lasty;
    lastx = _MX;
    lasty = _MY;
    return 1;
}

int Mcursor::moved_x()
{
    return x_changed;
}
int Mcursor::moved_y()
{
    return y_changed;
}
int Mcursor::getcurrent()
{
    return current;
}

void Mcursor::changeto(int kind)
{
    if (kind == current || kind < 1 || kind > 16) return;
    get_status();
    const Shape& s = SHAPES[kind - 1];
    uint16_t masks[32];
    masks_of(s, masks);
    MouseRegs r{};
    r.ax = 9;
    r.bx = s.col;
    r.cx = s.row;
    r.masks = masks;
    call_driver(r);
    current = kind;
}

void Mcursor::conditional_off(int x1, int y1, int x2, int y2)
{
    MouseRegs r{};
    r.ax = 0x10;
    r.cx = x1;
    r.dx = y1;
    r.si = x2;
    r.di = y2;
    call_driver(r);
}

void Mcursor::position(int x, int y)
{
    m1 = 4;
    m3 = x;
    m4 = y;
    mouse_interrupt();
}

void Mcursor::set_hor_bounds(int min, int max)
{
    m1 = 7;
    m3 = min;
    m4 = max;
    mouse_interrupt();
}

void Mcursor::set_ver_bounds(int min, int max)
{
    m1 = 8;
    m3 = min;
    m4 = max;
    mouse_interrupt();
}

int Mcursor::LBDCLK()
{
    // The event routine runs on this thread, only while the platform takes
    // in input, never between these two statements.
    int d = doubleclicked;
    doubleclicked = 0;
    return d;
}

void Mcursor::InstallHandler(int mask, void (*routine)())
{
    MouseRegs r{};
    r.ax = 0x14;
    r.cx = mask;
    r.routine = routine;
    mouse_driver(r);
    eventMask = mask;
    handler_installed = 1;
}

void Mcursor::ClearHandler()
{
    MouseRegs r{};
    r.ax = 0x14;
    r.cx = 0;
    r.routine = nullptr;
    mouse_driver(r);
    handler_installed = 0;
}

Mcursor::~Mcursor()
{
    if (handler_installed) ClearHandler();
}

void MouseHandler()
{
    the_mouse.thistick = getticks();
    the_mouse.doubleclicked = the_mouse.thistick - the_mouse.previoustick < 10 ? 1 : 0;
    the_mouse.previoustick = the_mouse.thistick;
}
