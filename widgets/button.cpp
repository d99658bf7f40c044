#include "widgets/button.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/dos.h"
#include "platform/graphics.h"
#include "widgets/general.h"
#include "widgets/mouse.h"

// Mode tags of an image block: 16 colours two pixels a byte, or 256 colours.
enum { BLOCK_16 = 4, BLOCK_256 = 8 };

Button::Button() {}

Button::~Button()
{
    freepicture();
}

void Button::freepicture()
{
    delete[] picture;
    picture = nullptr;
}

// Sizes from the text in the current text style, or the picture's frame.
static void button_size(int file_text, const char* text, int& sx, int& sy)
{
    if (file_text == 0) {
        sx = textwidth(text) + 10;
        sy = textheight("H") + 12;
    } else {
        sx = sy = (getmaxx() < 639) ? 20 : 24;
    }
}

static void copy_text(char* dst, const char* src)
{
    // The text holds at most 39 characters; a longer one is cut.
    snprintf(dst, 40, "%s", src ? src : "");
}

// What init and reinit both set: the protocol state, the contents and the
// size they give.
static void start_fresh(Button& b, const char* text, int ft)
{
    b.outlined = 0;
    b.shown = 0;
    b.clickcount = 0;
    b.last_tick = getticks();
    b.file_text = ft;
    copy_text(b.btntxt, text);
    button_size(b.file_text, b.btntxt, b.sizex, b.sizey);
}

void Button::init(int nx, int ny, const char* text, int ft, int save)
{
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    x = nx;
    y = ny;
    state = 1;
    elim();
    start_fresh(*this, text, ft);
    if (save) alloc_background(x, y, x + sizex, y + sizey);
    if (file_text && text) getpic(text);
}

void Button::reinit(int nx, int ny, const char* text, int ft)
{
    freepicture();
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    x = nx;
    y = ny;
    state = 1;
    start_fresh(*this, text, ft);
    if (background || image_is_on_disk) {
        elim();
        alloc_background(x, y, x + sizex, y + sizey);
    }
    if (file_text && text) getpic(text);
}

void Button::getpic(const char* name)
{
    if (!name) return;
    char fname[48];
    int n = snprintf(fname, sizeof fname, "%s.btn", name);
    if (n < 0 || n >= (int)sizeof fname) {
        freepicture();
        return;
    }
    FILE* f = dos_open_regular(fname);
    if (!f) {
        freepicture(); // a missing file leaves no picture, not an old one
        return;
    }
    unsigned size = imagesize(0, 0, 19, 19);
    if (size == 0) {
        fclose(f);
        freepicture();
        return;
    }
    if (!picture) picture = new unsigned char[size];
    size_t got = fread(picture, 1, size, f);
    fclose(f);
    // Only a whole block whose header says 20 x 20, with pixels the block
    // can hold, may reach putimage: it draws as many pixels as the header says.
    const unsigned char* p = picture;
    int tag = p[4] | (p[5] << 8);
    bool ok =
        got == size && (p[0] | (p[1] << 8)) == 19 && (p[2] | (p[3] << 8)) == 19 &&
        ((tag == BLOCK_16 && size >= 6 + 10 * 20) || (tag == BLOCK_256 && size >= 6 + 20 * 20));
    if (!ok) freepicture();
}

void Button::draw_content(int d)
{
    if (file_text) {
        if (picture) putimage(x + 2 + d, y + 2 + d, picture, COPY_PUT);
    } else {
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        settextjustify(CENTER_TEXT, CENTER_TEXT);
        setcolor(BLACK);
        outtextxy(x + sizex - sizex / 2 + d, y + sizey - sizey / 2 + d, btntxt);
    }
}

void Button::show()
{
    kit_save_under(*this, x, y, x + sizex, y + sizey);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setwritemode(COPY_PUT);
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    the_mouse.hide();
    bar(x + 1, y + 1, x + sizex - 2, y + sizey - 2);
    draw_content(0);
    setcolor(BLACK);
    rectangle(x, y, x + sizex - 1, y + sizey - 1);
    setcolor(WHITE);
    line(x + 1, y + sizey - 3, x + 1, y + 2);
    line(x + 1, y + 1, x + sizex - 3, y + 1);
    setcolor(DARKGRAY);
    line(x + sizex - 2, y + 2, x + sizex - 2, y + sizey - 2);
    line(x + sizex - 2, y + sizey - 2, x + 2, y + sizey - 2);
    the_mouse.show();
    shown = 1;
}

void Button::press()
{
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setwritemode(COPY_PUT);
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    the_mouse.hide();
    bar(x + 2, y + 2, x + sizex - 2, y + sizey - 2);
    draw_content(1);
    setcolor(DARKGRAY);
    line(x + 1, y + 1, x + sizex - 2, y + 1);
    line(x + 1, y + 1, x + 1, y + sizey - 2);
    setcolor(BLACK);
    line(x + 1, y + sizey - 1, x + sizex - 1, y + sizey - 1);
    line(x + sizex - 1, y + 1, x + sizex - 1, y + sizey - 1);
    the_mouse.show();
}

void Button::hide()
{
    kit_put_back(*this);
    shown = 0;
    // The restored screen no longer carries the outline.
    if (background_filled()) outlined = 0;
}

void Button::outline(int c, int d)
{
    kit_outline(x - d, y - d, x + sizex + d - 1, y + sizey + d - 1, c);
    outlined = !outlined;
}

void Button::move(int nx, int ny)
{
    kit_take_down(*this);
    x = nx;
    y = ny;
    kit_clamp(x, y, sizex, sizey);
    kit_put_up(*this);
}

void Button::resize(int sx, int sy, int save)
{
    elim();
    sizex = sx;
    sizey = sy;
    if (save) alloc_background(x, y, x + sizex, y + sizey);
}

int Button::hit()
{
    return kit_mouse_in(x, y, x + sizex - 1, y + sizey - 1);
}

int Button::pressed()
{
    if (the_mouse.LBP() == 0) return 0;
    int on = (x <= _MX && _MX <= x + sizex - 2 && y <= _MY && _MY <= y + sizey - 2) ? 1 : 0;
    while (the_mouse.LBP()) platform_wait(0);
    return on;
}

int Button::clicked()
{
    return kit_clicked(*this);
}

int Button::LBDCLK()
{
    return kit_double_click(*this);
}
