#include "widgets/point.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/dos.h"
#include "platform/graphics.h"
#include "widgets/general.h"
#include "widgets/mouse.h"

Point::Point()
    : x(0), y(0), color(0), background(nullptr), backgroundsize(0), tempfile{}, image_is_on_disk(0)
{
}

Point::~Point()
{
    if (image_is_on_disk) read_background();
    if (background || image_is_on_disk) elim();
}

void Point::elim()
{
    if (image_is_on_disk && !read_background()) {
        // The block is being thrown away anyway: a file we could not read
        // back must not stay behind either.
        dos_unlink(tempfile);
        image_is_on_disk = 0;
    }
    free_background();
}

int Point::write_background()
{
    if (!background || image_is_on_disk || backgroundsize <= 0) return 0;
    char name[] = "OXXXXXX";
    if (!dos_mktemp(name)) return 0;
    const char* dir = dos_current_dir();
    char path[sizeof tempfile];
    int n = snprintf(path, sizeof path, "%s%s", dir ? dir : "", name);
    if (n < 0 || n >= (int)sizeof path) return 0; // the path would not fit
    // Created afresh ("x"): a file or link that appeared under the name since
    // it was chosen is never written through.
    FILE* f = fopen(path, "wbx");
    if (!f) return 0;
    // A block not on the disk whole stays in memory: a full disk must not
    // lose the screen it saved.
    bool ok = fwrite(background, 1, (size_t)backgroundsize, f) == (size_t)backgroundsize;
    ok = fclose(f) == 0 && ok;
    if (!ok) {
        dos_unlink(path);
        return 0;
    }
    memcpy(tempfile, path, sizeof tempfile);
    delete[] background;
    background = nullptr;
    image_is_on_disk = 1;
    return 1;
}

int Point::read_background()
{
    if (!image_is_on_disk) return 0;
    unsigned char* block =
        new (std::nothrow) unsigned char[backgroundsize > 0 ? backgroundsize : 1];
    if (!block) return 0;
    FILE* f = fopen(tempfile, "rb");
    if (!f) {
        // Nothing was read into it: never let it pass for the saved screen.
        delete[] block;
        return 0;
    }
    size_t got = fread(block, 1, (size_t)backgroundsize, f);
    fclose(f);
    dos_unlink(tempfile);
    image_is_on_disk = 0;
    delete[] background;
    background = block;
    // A short file gives a block that is partly garbage: keep the memory so
    // sizes stay consistent, but do not draw it.
    if (got != (size_t)backgroundsize) filled = 0;
    return 1;
}

int Point::alloc_background(int left, int top, int right, int bottom)
{
    free_background();
    unsigned size = imagesize(left, top, right, bottom);
    backgroundsize = (int32_t)size;
    if (size == 0) return 0; // too large for one block: draw without saving
    background = new unsigned char[size];
    filled = 0;
    return 1;
}

void Point::free_background()
{
    delete[] background;
    background = nullptr;
    filled = 0;
}

void Point::capture_background(int left, int top, int right, int bottom)
{
    if (!background) return;
    // A rectangle that needs more than the block holds is not captured.
    unsigned need = imagesize(left, top, right, bottom);
    if (need == 0 || (int32_t)need > backgroundsize) {
        filled = 0;
        return;
    }
    getimage(left, top, right, bottom, background);
    filled = 1;
}

void Point::restore_background()
{
    if (image_is_on_disk) read_background();
    if (background && filled) putimage(x, y, background, COPY_PUT);
}

void kit_outline(int left, int top, int right, int bottom, int color)
{
    the_mouse.hide();
    setwritemode(XOR_PUT);
    setcolor(color);
    setlinestyle(DOTTED_LINE, 0, NORM_WIDTH);
    rectangle(left, top, right, bottom);
    the_mouse.show();
    setwritemode(COPY_PUT);
}

int kit_mouse_in(int left, int top, int right, int bottom)
{
    the_mouse.get_status();
    return (left <= _MX && _MX <= right && top <= _MY && _MY <= bottom) ? 1 : 0;
}

int kit_corner_in(int right, int bottom)
{
    the_mouse.get_status();
    return (right - 2 < _MX && _MX < right + 2 && bottom - 2 < _MY && _MY < bottom + 2) ? 1 : 0;
}

int kit_count_click(int inside, int32_t now, int32_t& last_tick, int& clickcount)
{
    if (!inside) return 0;
    if (the_mouse.LBP() == 1) {
        if (last_tick + 9 < now)
            clickcount = 1;
        else
            clickcount++;
        last_tick = getticks();
    }
    if (last_tick + 9 < now) {
        last_tick = now;
        clickcount = 0;
    }
    return 1;
}

void kit_clamp(int& x, int& y, int w, int h)
{
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    if (getmaxx() < x + w) x = getmaxx() - w;
    if (getmaxy() < y + h) y = getmaxy() - h;
}

void kit_save_under(Point& p, int left, int top, int right, int bottom)
{
    if (!p.background) return;
    the_mouse.hide();
    p.capture_background(left, top, right, bottom);
    the_mouse.show();
}

void kit_put_back(Point& p)
{
    if (p.image_is_on_disk) p.read_background();
    if (p.background) {
        the_mouse.hide();
        p.restore_background();
        the_mouse.show();
    }
}
