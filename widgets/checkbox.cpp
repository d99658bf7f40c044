#include "widgets/checkbox.h"

#include <cstring>

#include "platform/graphics.h"
#include "widgets/general.h"
#include "widgets/gprint.h"
#include "widgets/mouse.h"

Gcheckbox::Gcheckbox() {}

Gcheckbox::~Gcheckbox() {}

void Gcheckbox::store(int nx, int ny, const char* label)
{
    x = nx;
    y = ny;
    strncpy(desc, label ? label : "", sizeof desc - 1);
    desc[sizeof desc - 1] = 0;
    checked = outlined = shown = 0;
    bgd = 7;
    last_tick = getticks();
    clickcount = 0;
    length = textwidth(desc) + 25;
}

void Gcheckbox::init(int nx, int ny, const char* label, int save)
{
    store(nx, ny, label);
    elim();
    if (save) alloc_background(x, y, x + length, y + 10);
}

void Gcheckbox::reinit(int nx, int ny, const char* label)
{
    int had_block = background != nullptr || image_is_on_disk;
    store(nx, ny, label);
    if (had_block) {
        elim();
        alloc_background(x, y, x + length, y + 10);
    }
}

void Gcheckbox::capture_and_clear()
{
    if (image_is_on_disk) read_background();
    the_mouse.hide();
    capture_background(x, y, x + length, y + 10);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setwritemode(COPY_PUT);
    setfillstyle(SOLID_FILL, bgd);
    bar(x, y, x + length, y + 10);
    the_mouse.show();
}

void Gcheckbox::print_label()
{
    the_mouse.hide();
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(0);
    gprintxy(x + 15, y + 2, "%s", desc);
    the_mouse.show();
}

void Gcheckbox::show()
{
    capture_and_clear();
    the_mouse.hide();
    setcolor(0);
    moveto(x + 10, y);
    lineto(x, y);
    lineto(x, y + 10);
    setcolor(15);
    lineto(x + 10, y + 10);
    lineto(x + 10, y);
    setfillstyle(SOLID_FILL, 7);
    bar(x + 1, y + 1, x + 9, y + 9);
    the_mouse.show();
    if (checked) check();
    print_label();
    shown = 1;
}

void Gcheckbox::hide()
{
    kit_put_back(*this);
    shown = 0;
}

void Gcheckbox::check()
{
    the_mouse.hide();
    setcolor(0);
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    line(x + 3, y + 3, x + 7, y + 7);
    line(x + 7, y + 3, x + 3, y + 7);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    the_mouse.show();
    checked = 1;
}

void Gcheckbox::uncheck()
{
    the_mouse.hide();
    setfillstyle(SOLID_FILL, 7);
    bar(x + 1, y + 1, x + 9, y + 9);
    the_mouse.show();
    checked = 0;
}

int Gcheckbox::hit()
{
    the_mouse.get_status();
    return _MX >= x && _MX <= x + length && _MY >= y && _MY <= y + 10;
}

int Gcheckbox::clicked()
{
    return kit_clicked(*this);
}

int Gcheckbox::LBDCLK()
{
    return kit_double_click(*this);
}

void Gcheckbox::outline(int colour, int d)
{
    kit_outline(x - d, y - d, x + length + d, y + 10 + d, colour);
    outlined = !outlined;
}

void Gcheckbox::place(int nx, int ny)
{
    if (nx < 2) nx = 2;
    if (ny < 2) ny = 2;
    if (nx + length > getmaxx()) nx = getmaxx() - length;
    if (ny + 12 > getmaxy()) ny = getmaxy() - 12;
    x = nx;
    y = ny;
}

void Gcheckbox::move(int nx, int ny)
{
    kit_take_down(*this);
    place(nx, ny);
    kit_put_up(*this);
}

void Gradio::show()
{
    capture_and_clear();
    the_mouse.hide();
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setcolor(0);
    arc(x + 5, y + 5, 45, 225, 5);
    setcolor(15);
    arc(x + 5, y + 5, 225, 45, 5);
    the_mouse.show();
    print_label();
}

void Gradio::check()
{
    the_mouse.hide();
    setfillstyle(SOLID_FILL, 8);
    setcolor(0);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    fillellipse(x + 5, y + 5, 3, 3);
    the_mouse.show();
    checked = 1;
}

void Gradio::uncheck()
{
    the_mouse.hide();
    setfillstyle(SOLID_FILL, bgd);
    setcolor(7);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    fillellipse(x + 5, y + 5, 3, 3);
    the_mouse.show();
    checked = 0;
}

// The check box's move, but re-drawn through the radio button's own show.
void Gradio::move(int nx, int ny)
{
    kit_take_down(*this);
    place(nx, ny);
    kit_put_up(*this);
}
