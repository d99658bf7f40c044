// A drop-down menu: a framed column of up to 20 options that saves the
// screen under itself while it is open.
#pragma once

#include "platform/keys.h"
#include "widgets/option.h"
#include "widgets/point.h"

class pulldown : public Point {
public:
    enum { MAX_OPTIONS = 20 };
    // Codes of trackmenu besides the options' own: Left and Right (to the next
    // title of the bar) come back as their scan codes.
    enum { NOTHING = 127, LEFT = SCAN_LEFT, RIGHT = SCAN_RIGHT, BAR_PRESS = 254 };

    int nfg, nbg;    // option colours, normal
    int hfg, hbg;    // option colours, highlighted
    int shown;       // open on the screen
    int width;       // widest label + 10; 0 until computed
    int height;      // sum of the option heights
    int num_options; // options before the first empty label
    int part_of_menubar;
    char hotkeys[MAX_OPTIONS]; // upper case; 0 marks a free slot
    int kbtrigger_index;
    option options[MAX_OPTIONS];

    void init(int nfg, int nbg, int hfg, int hbg, int x, int y);
    void set_option(int n, const char* text, int r_value);
    void determine_width_height();
    void adjust_option_widths();
    void display();
    void hide();
    int is_shown() const { return shown; }
    void position(int x, int y);
    void adjust_pos_to_menubar(int x);
    int is_part_of_menubar() const { return part_of_menubar; }
    int trackmenu();

private:
    void place_options();
    void count_options();
};
