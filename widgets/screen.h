// Graphics mode set-up of the kit.
#pragma once

extern int graphics_initialized;
extern int color_16;
extern int color_256;

class Screen {
public:
    int VGA_480_16();
    int VGA_350_16();
    int VGA_200_16();
    int VGA_200_256();
    void fill(int color);

    // Mode-choosing routines for an added driver: start it in that mode.
    static int alwayszero();
    static int alwaysone();
    static int alwaystwo();
    static int alwaysthree();
    static int alwaysfour();
    static int alwaysfive();

private:
    int vga16(int mode);
};
