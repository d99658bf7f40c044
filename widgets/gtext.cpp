#include "widgets/gtext.h"

#include <cstdio>

#include "widgets/general.h"
#include "widgets/mouse.h"

void Gtext::store(int nx, int ny, const char* t, int f, int b, int s)
{
    size = s;
    settextstyle(DEFAULT_FONT, HORIZ_DIR, size);
    x = nx;
    y = ny;
    // At most 40 characters; a longer text is cut.
    snprintf(text, sizeof text, "%s", t ? t : "");
    strlength = 0;
    while (text[strlength]) strlength++;
    length = textwidth(text);
    height = textheight("H");
    fgd = f;
    bgd = b;
    shown = 0;
    outlined = 0;
    last_tick = getticks();
    clickcount = 0;
}

void Gtext::init(int nx, int ny, const char* t, int f, int b, int s, int save)
{
    store(nx, ny, t, f, b, s);
    elim();
    if (save) alloc_background(x, y, x + length, y + height);
}

void Gtext::reinit(int nx, int ny, const char* t, int f, int b, int s)
{
    if (is_shown()) hide();
    store(nx, ny, t, f, b, s);
    if (background || image_is_on_disk) {
        elim();
        alloc_background(x, y, x + length, y + height);
    }
}

void Gtext::show()
{
    gettextsettings(&ts);
    the_mouse.hide();
    capture_background(x, y, x + length, y + height);
    setfillstyle(SOLID_FILL, bgd);
    bar(x, y, x + length, y + height);
    setcolor(fgd);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, size);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    outtextxy(x, y, text);
    the_mouse.show();
    shown = 1;
    settextstyle(ts.font, ts.direction, ts.charsize);
}

void Gtext::hide()
{
    kit_put_back(*this);
    shown = 0;
}

void Gtext::outline(int c, int d)
{
    kit_outline(x - d, y - d, x + length + d, y + height + d, c);
    outlined = !outlined;
}

void Gtext::move(int nx, int ny)
{
    kit_take_down(*this);
    x = nx;
    y = ny;
    kit_clamp(x, y, length, height);
    kit_put_up(*this);
}

int Gtext::hit()
{
    return kit_mouse_in(x, y, x + length, y + height);
}

int Gtext::clicked()
{
    return kit_clicked(*this);
}

int Gtext::LBDCLK()
{
    return kit_double_click(*this);
}
