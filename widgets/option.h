// One selectable line of a menu: a menu-bar title, a pulldown entry or a
// list-box entry. A label of "-" makes it a divider that cannot be chosen.
#pragma once

#include <cstdint>

#include "widgets/point.h"

class option : public Point {
public:
    int r_value;      // code yielded when the option is chosen
    int selectable;   // 0 for a divider
    int selected;     // cleared by init; kept for the list box
    char text[30];    // label as shown, '&' removed
    int width;        // bar width in pixels
    int hl;           // last drawn highlighted
    int self_colored; // draw with the own colours below
    int sfgd, sbgd;   // own colours, normal
    int shfgd, shbgd; // own colours, highlighted
    int disabled;     // shown but cannot be chosen
    int disabled_fgd, disabled_bgd;
    int divider;            // 1 for a divider
    int underline;          // the label had an '&'
    int underline_position; // index in text of the hot-key letter
    int32_t last_tick;      // click bookkeeping
    int clickcount;
    int _3d; // 3-D look

    // Rows of a selectable option and of a divider, first to last included.
    enum { HEIGHT = 12, DIVIDER_HEIGHT = 6 };

    // Zeroes every field after the Point part, as a fresh menu slot has them.
    void clear();
    void init(int x, int y, const char* text, int r_value);
    void display(int fgd, int bgd, int hl);
    void set_highlight_attrib(int h) { hl = h; }
    int is_highlighted() const { return hl; }
    char* get_text() { return text; }
    int get_r_value() const { return r_value; }
    int is_enabled() const { return disabled ? 0 : 1; }
    int is_selectable() const { return is_enabled() & selectable; }
    int is_divider() const { return divider; }
    void set_width(int w) { width = w; }
    void adjust_pos_to_pulldown(int nx, int ny);
    void self_color(int sfgd, int sbgd, int shfgd, int shbgd);
    void unable(int dfgd, int dbgd);
    void reenable() { disabled = 0; }
    int hit();
    int clicked();
    int LBDCLK();
    void show_deactivated();
};
