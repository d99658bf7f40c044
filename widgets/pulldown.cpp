#include "widgets/pulldown.h"

#include <cctype>
#include <cstring>

#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "widgets/general.h"
#include "widgets/mouse.h"

namespace {

int option_height(const option& o)
{
    return o.is_selectable() ? 12 : 6;
}

// The hot key of a menu entry: the letter after the first '&', else the
// first character, in upper case.
char hot_key_of(const char* text)
{
    const char* amp = strchr(text, '&');
    unsigned char c = (unsigned char)(amp ? amp[1] : text[0]);
    return (char)toupper(c);
}

} // namespace

void pulldown::init(int nf, int nb, int hf, int hb, int nx, int ny)
{
    nfg = nf;
    nbg = nb;
    hfg = hf;
    hbg = hb;
    x = nx;
    y = ny;
    for (option& o : options) o.clear();
    memset(hotkeys, 0, sizeof hotkeys);
    shown = 0;
    part_of_menubar = 0;
    width = 0;
    height = 0;
    num_options = 0;
    kbtrigger_index = 0;
}

void pulldown::set_option(int n, const char* text, int r_value)
{
    if (n < 0 || n >= MAX_OPTIONS || !text) return;
    int offset = 0;
    for (int i = 0; i < n; i++) offset += option_height(options[i]);
    // Slot n belongs to option n, whatever was set before it.
    hotkeys[n] = hot_key_of(text);
    options[n].init(x + 1, y + offset + 1, text, r_value);
}

void pulldown::count_options()
{
    num_options = 0;
    while (num_options < MAX_OPTIONS && options[num_options].text[0]) num_options++;
}

void pulldown::determine_width_height()
{
    count_options();
    width = 0;
    height = 0;
    settextstyle(0, 0, 1);
    for (int i = 0; i < num_options; i++) {
        int w = textwidth(options[i].text);
        if (w > width) width = w;
        height += options[i].is_divider() ? 6 : 12;
    }
    width += 10;
    adjust_option_widths();
}

void pulldown::adjust_option_widths()
{
    for (int i = 0; i < num_options; i++) options[i].set_width(width);
}

void pulldown::display()
{
    if (shown) return;
    the_mouse.hide();
    determine_width_height();

    // Save what the menu and its shadow cover. A rectangle too large for one
    // block is drawn without saving (hide then leaves the pixels).
    elim();
    if (alloc_background(x, y, x + width + 3, y + height + 3))
        capture_background(x, y, x + width + 3, y + height + 3);

    setcolor(0);
    rectangle(x, y, x + width + 2, y + height + 2);
    line(x + 3, y + height + 3, x + width + 3, y + height + 3);
    line(x + width + 3, y + 3, x + width + 3, y + height + 3);

    // The raster is presented whole, so there is no retrace to wait for.
    for (int i = 0; i < num_options; i++) options[i].display(nfg, nbg, 0);
    shown = 1;
    the_mouse.show();
}

void pulldown::hide()
{
    if (!shown) return;
    if (background || image_is_on_disk) {
        the_mouse.hide();
        restore_background();
        elim();
        the_mouse.show();
    }
    shown = 0;
}

void pulldown::place_options()
{
    int offset = 0;
    for (int i = 0; i < num_options; i++) {
        options[i].adjust_pos_to_pulldown(x + 1, y + 1 + offset);
        offset += options[i].is_divider() ? 6 : 12;
    }
}

void pulldown::position(int nx, int ny)
{
    x = nx;
    y = ny;
    if (width == 0) determine_width_height();
    if (getmaxx() - 4 < x + width) x -= (getmaxx() == 319) ? width + 5 : width + 4;
    if (x <= 0) x = 1;
    if (getmaxy() - 4 < y + height) y -= height + 4;
    if (y <= 0) y = 1;
    place_options();
}

void pulldown::adjust_pos_to_menubar(int nx)
{
    x = nx;
    y = 13;
    part_of_menubar = 1;
    if (width == 0) determine_width_height();
    if (getmaxx() - 4 < x + width) x = getmaxx() - width - ((getmaxx() == 319) ? 5 : 4);
    place_options();
}

int pulldown::trackmenu()
{
    display();
    int cur = 0;
    if (num_options > 0) options[0].display(hfg, hbg, 1);
    int mouse_moved_highlight = 0; // since the last key

    for (;;) {
        if (altkey()) return NOTHING;

        if (kbhit()) {
            int c = getch();
            mouse_moved_highlight = 0;
            if (c == KEY_ENTER) {
                hide();
                return options[cur].r_value;
            }
            if (c == KEY_ESC) {
                hide();
                return NOTHING;
            }
            if (c == 0) {
                int scan = getch();
                if ((scan == SCAN_UP || scan == SCAN_DOWN) && num_options > 0) {
                    int step = scan == SCAN_UP ? num_options - 1 : 1;
                    int next = cur;
                    // At most one round: a menu with nothing selectable stays put.
                    for (int k = 0; k < num_options; k++) {
                        next = (next + step) % num_options;
                        if (options[next].is_selectable()) break;
                    }
                    if (options[next].is_selectable()) {
                        options[cur].display(nfg, nbg, 0);
                        cur = next;
                        options[cur].display(hfg, hbg, 1);
                    }
                } else if ((scan == LEFT || scan == RIGHT) && part_of_menubar) {
                    return scan;
                }
            } else {
                char up = (char)toupper((unsigned char)c);
                int found = -1;
                for (int i = 0; i < MAX_OPTIONS; i++)
                    if (hotkeys[i] && hotkeys[i] == up) {
                        found = i;
                        break;
                    }
                flushkeys();
                if (found < 0) continue;
                if (!part_of_menubar) hide();
                return options[found].is_selectable() ? options[found].r_value : NOTHING;
            }
        }

        if (the_mouse.LBP()) {
            while (the_mouse.LBP()) {
                if (part_of_menubar && _MY <= 12) return BAR_PRESS;
                int on_option = 0; // then the pass waited already
                for (int i = 0; i < num_options; i++) {
                    option& o = options[i];
                    if (!o.hit()) continue;
                    on_option = 1;
                    if (!o.is_highlighted() && o.is_selectable()) {
                        if (!mouse_moved_highlight) options[cur].display(nfg, nbg, 0);
                        o.display(hfg, hbg, 1);
                        cur = i;
                        mouse_moved_highlight = 1;
                    }
                    while (the_mouse.LBP() && o.hit()) platform_wait(0);
                    o.display(nfg, nbg, 0);
                    if (o.hit()) {
                        hide();
                        return o.is_selectable() ? o.r_value : NOTHING;
                    }
                }
                if (!on_option) platform_wait(0);
            }
            hide();
            return NOTHING;
        }
        platform_wait(0);
    }
}
