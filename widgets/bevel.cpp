#include "widgets/bevel.h"

#include "platform/dos.h"
#include "platform/graphics.h"
#include "widgets/general.h"
#include "widgets/mouse.h"
#include "widgets/panel.h"

// The panels are Panels, not classes derived from them; deleting them
// through their own type is exact even without a virtual destructor.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wdelete-non-virtual-dtor"
#endif

Bevel::Bevel() : outerbevel(new Panel), innerbevel(new Panel) {}

Bevel::~Bevel()
{
    delete outerbevel;
    delete innerbevel;
}

void Bevel::init(int nx, int ny, int nw, int nh, int tt, int save)
{
    x = nx;
    y = ny;
    w = nw;
    h = nh;
    outlined = 0;
    shown = 0;
    last_tick = getticks();
    clickcount = 0;
    bevelcolor = 7;
    thick_or_thin = tt;
    outerbevel->init(x, y, w, h, 1, tt, 0);
    innerbevel->init(x + 4, y + 4, w - 8, h - 8, 0, tt, 0);
    elim();
    if (save) alloc_background(x, y, x + w, y + h);
}

void Bevel::reinit(int nx, int ny, int nw, int nh, int tt)
{
    if (shown) hide();
    int had_block = background != nullptr || image_is_on_disk;
    elim();
    x = nx;
    y = ny;
    w = nw;
    h = nh;
    thick_or_thin = tt;
    if (had_block) alloc_background(x, y, x + w, y + h);
    shown = 0;
    outlined = 0;
    clickcount = 0;
    bevelcolor = 7;
    last_tick = getticks();
    outerbevel->reinit(x, y, w, h, 1, tt);
    innerbevel->reinit(x + 4, y + 4, w - 8, h - 8, 0, tt);
}

void Bevel::show()
{
    kit_save_under(*this, x, y, x + w, y + h);
    outerbevel->setpanelcolor(bevelcolor);
    innerbevel->setpanelcolor(bevelcolor);
    outerbevel->show();
    innerbevel->show();
    shown = 1;
}

void Bevel::hide()
{
    kit_put_back(*this);
    shown = 0;
    outerbevel->hide();
    innerbevel->hide();
}

void Bevel::outline(int c, int d)
{
    kit_outline(x - d, y - d, x + w + d, y + h + d, c);
    outlined = !outlined;
}

void Bevel::move(int nx, int ny)
{
    kit_take_down(*this);
    x = nx;
    y = ny;
    kit_clamp(x, y, w, h);
    outerbevel->move(x, y);
    innerbevel->move(x + 4, y + 4);
    kit_put_up(*this);
}

void Bevel::resize(int nw, int nh, int save)
{
    kit_resize_begin(*this, nw, nh, 10);
    outerbevel->resize(w, h, 0);
    innerbevel->resize(w - 8, h - 8, 0);
    // The block is taken two pixels larger each way than the frame.
    kit_resize_end(*this, save, x + w + 2, y + h + 2);
}

int Bevel::hit()
{
    return kit_mouse_in(x, y, x + w, y + h);
}

int Bevel::sizerhit()
{
    return kit_corner_in(x + w, y + h);
}

int Bevel::clicked()
{
    return kit_clicked(*this);
}

int Bevel::LBDCLK()
{
    return kit_double_click(*this);
}
