#include "widgets/screen.h"

#include "platform/graphics.h"
#include "widgets/mouse.h"

int graphics_initialized = 0;
int color_16 = 0;
int color_256 = 0;

int Screen::vga16(int mode)
{
    // The driver is linked in; no driver file is read. The result code is
    // not examined: the mode is taken as set.
    registerfarbgidriver(&EGAVGA_driver_far);
    int driver = VGA;
    initgraph(&driver, &mode, "");
    graphics_initialized = 1;
    color_16 = 1;
    the_mouse.init();
    cleardevice();
    return 1;
}

int Screen::VGA_480_16()
{
    return vga16(VGAHI);
}
int Screen::VGA_350_16()
{
    return vga16(VGAMED);
}
int Screen::VGA_200_16()
{
    return vga16(VGALO);
}

int Screen::VGA_200_256()
{
    installuserdriver("vga256", alwayszero);
    registerfarbgidriver(&VGA256_driver_far);
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    graphics_initialized = 1;
    color_256 = 1;
    the_mouse.init();
    cleardevice();
    return 1;
}

void Screen::fill(int color)
{
    setfillstyle(SOLID_FILL, color);
    the_mouse.hide();
    bar(0, 0, getmaxx(), getmaxy());
    the_mouse.show();
}

int Screen::alwayszero()
{
    return 0;
}
int Screen::alwaysone()
{
    return 1;
}
int Screen::alwaystwo()
{
    return 2;
}
int Screen::alwaysthree()
{
    return 3;
}
int Screen::alwaysfour()
{
    return 4;
}
int Screen::alwaysfive()
{
    return 5;
}
