// A one-line text entry field: a sunken frame, the text on a light grey
// background and a blinking text cursor. input() handles one key; the loop
// operations call it until a key (or a mouse press) ends the input.
#pragma once

#include "widgets/point.h"

class Gstring : public Point {
public:
    Gstring();
    ~Gstring();
    Gstring(const Gstring&) = delete;
    Gstring& operator=(const Gstring&) = delete;

    void init(int x, int y, int maxchars, int ucase, int save);
    void reinit(int x, int y, int maxchars, int ucase);
    void show();
    void hide();
    void input();
    void get_input();
    void get_form_input();
    void get_form_mouse_input();
    int returnhit() { return retrn; }
    int escapehit() { return escape; }
    int tabhit() { return tab; }
    int uparrowhit() { return uparrow; }
    int dnarrowhit() { return dnarrow; }
    char* getstring() { return laststring; }
    void preset(const char* text);
    void reset();
    void setincolors(int fgd, int bgd)
    {
        infgd = fgd;
        inbgd = bgd;
    }
    int isshown() { return shown; }
    int is_ucase() { return ucase; }
    int Getlength() { return length; }
    int hit();
    int clicked();
    int LBDCLK();
    void outline(int color, int d);
    void move(int nx, int ny);

    // Cursor index in characters (xpos - x).
    int cursor_index() const { return xpos - x; }
    int Getcurpos() const { return curpos; }
    int cursor_drawn() const { return curson; }

private:
    // The shared protocol steps of widgets/point.h work on these fields.
    template <class W> friend int kit_clicked(W&);
    template <class W> friend int kit_double_click(W&);
    template <class W> friend void kit_take_down(W&);
    template <class W> friend void kit_put_up(W&);

    int xpos = 0;
    int length = 0;
    int strlength = 0;
    int height = 16;
    int ucase = 0;
    char laststring[81] = {};
    int shown = 0, wasshown = 0;
    int outlined = 0, wasoutlined = 0;
    int escape = 0, retrn = 0, tab = 0, uparrow = 0, dnarrow = 0;
    int infgd = 0, inbgd = 7;
    int firstchar = 0;
    int curpos = 0;
    int curson = 0;
    int32_t last_tick = 0;
    int clickcount = 0;

    void alloc_block();
    void draw_cursor(int erase);
    void move_cursor(int newindex, int newcurpos);
    void clear_text_bg();
    void redraw_text();
    void blink();
};
