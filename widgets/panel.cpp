#include "widgets/panel.h"

#include "platform/dos.h"
#include "platform/graphics.h"
#include "widgets/general.h"
#include "widgets/mouse.h"

Panel::Panel() {}

Panel::~Panel() {}

// The fields init and reinit both start from.
static void set_fields(Panel& p, int nx, int ny, int nw, int nh, int io, int tt)
{
    p.x = nx;
    p.y = ny;
    p.w = nw;
    p.h = nh;
    p.in_or_out = io;
    p.thick_or_thin = tt;
    p.shown = 0;
    p.outlined = 0;
    p.clickcount = 0;
    p.last_tick = getticks();
    p.panelcolor = 7;
}

void Panel::init(int nx, int ny, int nw, int nh, int io, int tt, int save)
{
    set_fields(*this, nx, ny, nw, nh, io, tt);
    elim();
    if (save) alloc_background(x, y, x + w, y + h);
}

void Panel::reinit(int nx, int ny, int nw, int nh, int io, int tt)
{
    if (shown) hide();
    int had_block = background != nullptr || image_is_on_disk;
    elim();
    set_fields(*this, nx, ny, nw, nh, io, tt);
    if (had_block) alloc_background(x, y, x + w, y + h);
}

void Panel::show()
{
    kit_save_under(*this, x, y, x + w, y + h);
    the_mouse.hide();
    setwritemode(COPY_PUT);
    setfillstyle(SOLID_FILL, panelcolor);
    // No wait for the vertical retrace: our display shows whole frames.
    bar(x, y, x + w, y + h);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    int light = in_or_out ? WHITE : DARKGRAY;
    int dark = in_or_out ? DARKGRAY : WHITE;
    if (thick_or_thin == 0) {
        setcolor(light);
        moveto(x, y);
        lineto(x + w, y);
        lineto(x + w - 1, y + 1);
        lineto(x + 1, y + 1);
        lineto(x + 1, y + h - 1);
        lineto(x, y + h);
        lineto(x, y);
        setcolor(dark);
        moveto(x + w, y + h);
        lineto(x, y + h);
        lineto(x + 1, y + h - 1);
        lineto(x + w - 1, y + h - 1);
        lineto(x + w - 1, y + 1);
        lineto(x + w, y);
        lineto(x + w, y + h);
    } else {
        setcolor(light);
        moveto(x + w, y);
        lineto(x, y);
        lineto(x, y + h);
        setcolor(dark);
        moveto(x, y + h);
        lineto(x + w, y + h);
        lineto(x + w, y);
    }
    shown = 1;
    the_mouse.show();
}

void Panel::hide()
{
    kit_put_back(*this);
    shown = 0;
}

void Panel::outline(int c, int d)
{
    kit_outline(x - d, y - d, x + w + d, y + h + d, c);
    outlined = !outlined;
}

void Panel::move(int nx, int ny)
{
    kit_take_down(*this);
    x = nx;
    y = ny;
    kit_clamp(x, y, w, h);
    kit_put_up(*this);
}

void Panel::resize(int nw, int nh, int save)
{
    kit_resize_begin(*this, nw, nh, 5);
    kit_resize_end(*this, save, x + w, y + h);
}

int Panel::hit()
{
    return kit_mouse_in(x, y, x + w - 2, y + h - 2);
}

int Panel::sizerhit()
{
    return kit_corner_in(x + w, y + h);
}

int Panel::clicked()
{
    return kit_clicked(*this);
}

int Panel::LBDCLK()
{
    return kit_double_click(*this);
}
