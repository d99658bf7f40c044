#include "widgets/option.h"

#include <cctype>
#include <cstring>

#include "platform/graphics.h"
#include "widgets/general.h"
#include "widgets/mouse.h"

void option::clear()
{
    x = 0;
    y = 0;
    r_value = 0;
    selectable = 0;
    selected = 0;
    memset(text, 0, sizeof text);
    width = 0;
    hl = 0;
    self_colored = 0;
    sfgd = sbgd = shfgd = shbgd = 0;
    disabled = 0;
    disabled_fgd = disabled_bgd = 0;
    divider = 0;
    underline = 0;
    underline_position = 0;
    last_tick = 0;
    clickcount = 0;
    _3d = 0;
}

void option::init(int nx, int ny, const char* label, int code)
{
    x = nx;
    y = ny;
    underline = 0;
    underline_position = 0;
    _3d = 0;

    // The label, '&' included, holds at most 29 characters; a longer one is cut.
    strncpy(text, label ? label : "", sizeof text - 1);
    text[sizeof text - 1] = 0;
    if (char* amp = strchr(text, '&')) {
        underline = 1;
        underline_position = (int)(amp - text);
        memmove(amp, amp + 1, strlen(amp + 1) + 1);
    }

    r_value = code;
    selected = 0;
    divider = 0;
    if (strcasecmp(text, "-") == 0) {
        selectable = 0;
        divider = 1;
    } else {
        selectable = 1;
    }

    settextstyle(0, 0, 1);
    width = selectable ? textwidth(text) + 10 : 50;

    hl = 1;
    self_colored = 0;
    disabled = 0;
    clickcount = 0;
    last_tick = getticks();
}

// The hot letter's underline, in the current colour, under the text drawn at tx.
static void draw_underline(const option& o, int tx)
{
    char prefix[sizeof o.text];
    int pos = o.underline_position;
    memcpy(prefix, o.text, (size_t)pos);
    prefix[pos] = 0;
    char hot[2] = {o.text[pos], 0};

    int row = (hot[0] && strchr("gjpqy", hot[0])) ? o.y + 11 : o.y + 10;
    int from = tx - 1 + textwidth(prefix);
    setlinestyle(0, 0, 1);
    line(from, row, from + textwidth(hot), row);
}

static void text_at(int tx, int ty, const char* s)
{
    settextstyle(0, 0, 1);
    settextjustify(0, 2);
    outtextxy(tx, ty, s);
}

void option::display(int fgd, int bgd, int h)
{
    the_mouse.hide();
    if (self_colored) {
        // Dividers too: the own colours make a plain bar with the label.
        setfillstyle(1, h ? shbgd : sbgd);
        bar(x, y, x + width, y + 12);
        setcolor(h ? shfgd : sfgd);
        text_at(x + 5, y + 2, text);
        hl = h ? 1 : 0;
    } else if (divider) {
        setfillstyle(1, _3d ? 7 : bgd);
        bar(x, y, x + width, y + 6);
        setcolor(fgd);
        line(x, y + 3, x + width, y + 3);
        hl = 0;
    } else if (_3d) {
        setfillstyle(1, 7);
        bar(x, y, x + width, y + 12);
        if (h) {
            setcolor(15);
            line(x, y, x + width - 1, y);
            line(x, y, x, y + 11);
            setcolor(8);
            line(x + 1, y + 12, x + width, y + 12);
            line(x + width, y + 1, x + width, y + 12);
        }
        setcolor(disabled ? 8 : 0);
        int tx = h ? x + 3 : x + 5;
        text_at(tx, y + 2, text);
        if (underline) draw_underline(*this, tx);
        hl = h;
    } else {
        setfillstyle(1, disabled ? disabled_bgd : bgd);
        bar(x, y, x + width, y + 12);
        setcolor(disabled ? disabled_fgd : fgd);
        int tx = x + 5;
        text_at(tx, y + 2, text);
        if (underline) draw_underline(*this, tx);
        hl = h;
    }
    the_mouse.show();
}

void option::adjust_pos_to_pulldown(int nx, int ny)
{
    x = nx;
    y = ny;
}

void option::self_color(int f, int b, int hf, int hb)
{
    sfgd = f;
    sbgd = b;
    shfgd = hf;
    shbgd = hb;
    self_colored = 1;
}

void option::unable(int dfgd, int dbgd)
{
    disabled_fgd = dfgd;
    disabled_bgd = dbgd;
    disabled = 1;
}

int option::hit()
{
    the_mouse.get_status();
    int bottom = is_selectable() ? y + 12 : y + 6;
    return x <= _MX && _MX <= x + width && y <= _MY && _MY <= bottom;
}

int option::clicked()
{
    return kit_clicked(*this);
}

int option::LBDCLK()
{
    return kit_double_click(*this);
}

void option::show_deactivated()
{
    setlinestyle(1, 0, 1);
    the_mouse.hide();
    setwritemode(1);
    setcolor(15);
    line(x, y, x + width, y);
    line(x, y + 12, x + width, y + 12);
    setwritemode(0);
    the_mouse.show();
}
