// A raised push button with a line of text or a 20 x 20 picture read from a
// ".btn" file; press() draws its pushed-in look.
#pragma once

#include <cstdint>

#include "widgets/point.h"

class Button : public Point {
public:
    Button();

    void init(int x, int y, const char* text, int file_text, int save);
    void reinit(int x, int y, const char* text, int file_text);
    void freepicture();
    // Reads name + ".btn"; a missing or short file leaves no picture.
    void getpic(const char* name);
    virtual void show();
    virtual void press();
    // Virtual after the operations, so their slots stay first: the kit
    // deletes its parts through pointers.
    virtual ~Button();
    void hide();
    void outline(int color, int d);
    void move(int nx, int ny);
    void resize(int sx, int sy, int save);
    int hit();
    // 1 when the left button is down on the button's face; waits for the
    // release, wherever it happens.
    int pressed();
    int clicked();
    int LBDCLK();
    int Getformat() { return file_text; }
    char* Getcontents() { return btntxt; }
    int Getw() { return sizex; }
    int Geth() { return sizey; }
    int isshown() { return shown; }

    int state = 0;
    int sizex = 0, sizey = 0;
    char btntxt[40] = {};
    int file_text = 0;                // 0 text, else picture
    unsigned char* picture = nullptr; // one image block of 20 x 20, owned
    int outlined = 0, wasoutlined = 0;
    int shown = 0, wasshown = 0;
    int32_t last_tick = 0;
    int clickcount = 0;
    int w = 0, h = 0; // not kept up to date; see Getw/Geth

private:
    void draw_content(int dx);
};
