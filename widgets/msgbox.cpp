#include "widgets/msgbox.h"

#include <cstring>

#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "widgets/button.h"
#include "widgets/general.h"
#include "widgets/gprint.h"
#include "widgets/mouse.h"

messagebox::messagebox() {}

messagebox::~messagebox()
{
    delete[] str;
    delete OK;
    delete CANCEL;
    delete YES;
    delete NO;
}

void messagebox::colors(int border, int fill, int text)
{
    border_color = border;
    fill_color = fill;
    text_color = text;
}

int messagebox::half_width(const char* message)
{
    int hw = textwidth(message) / 2;
    return hw > 70 ? hw : 70;
}

void messagebox::make_buttons(int mx, int my)
{
    delete OK;
    delete CANCEL;
    delete YES;
    delete NO;
    OK = CANCEL = YES = NO = nullptr;
    OKbutton = CANCELbutton = YESbutton = NObutton = 0;
    int top = my / 2 + 10;
    auto finish = [](Button* b) {
        b->resize(b->Getw(), b->Geth() + 5, 0);
        b->show();
    };
    if ((bit & 1) && (bit & 2)) {
        OK = new Button;
        OK->init(mx / 2 - 50, my / 2 + 20, "  OK  ", 0, 0);
        OK->move(mx / 2 - OK->Getw() - 20, top);
        CANCEL = new Button;
        CANCEL->init(mx / 2 + 20, top, "CANCEL", 0, 0);
        finish(OK);
        finish(CANCEL);
        OKbutton = CANCELbutton = 1;
    } else if (bit & 1) {
        OK = new Button;
        OK->init(mx / 2 - 50, my / 2 + 20, "  OK  ", 0, 0);
        OK->move(mx / 2 - OK->Getw() / 2, top);
        finish(OK);
        OKbutton = 1;
    } else if (bit & 2) {
        CANCEL = new Button;
        CANCEL->init(mx / 2 - 50, my / 2 + 20, "CANCEL", 0, 0);
        CANCEL->move(mx / 2 - CANCEL->Getw() / 2, top);
        finish(CANCEL);
        CANCELbutton = 1;
    } else if (bit & 4) {
        YES = new Button;
        YES->init(mx / 2 - 50, my / 2 + 20, " YES ", 0, 0);
        YES->move(mx / 2 - YES->Getw() - 20, top);
        NO = new Button;
        NO->init(mx / 2 + 20, top, "NO", 0, 0);
        finish(YES);
        finish(NO);
        YESbutton = NObutton = 1;
    }
}

// Pressed look while held over the button; 1 when released over it.
int messagebox::track(Button* b)
{
    int pressed_look = 0;
    while (the_mouse.LBP()) {
        int over = b->hit();
        if (over && !pressed_look) {
            b->press();
            pressed_look = 1;
        } else if (!over && pressed_look) {
            b->show();
            pressed_look = 0;
        }
        platform_wait(0);
    }
    int over = b->hit();
    if (pressed_look) b->show();
    return over;
}

int messagebox::show(const char* message, char flags)
{
    int mx = getmaxx(), my = getmaxy();
    int hw = half_width(message);
    shown_hw = hw;
    the_mouse.hide();
    elim();
    int l = mx / 2 - hw - 21, t = my / 2 - 51, r = mx / 2 + hw + 21, b = my / 2 + 51;
    if (alloc_background(l, t, r, b)) capture_background(l, t, r, b);

    setwritemode(COPY_PUT);
    setfillstyle(SOLID_FILL, fill_color);
    bar(mx / 2 - hw - 20, my / 2 - 50, mx / 2 + hw + 20, my / 2 + 50);
    setcolor(border_color);
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    rectangle(mx / 2 - hw - 20, my / 2 - 50, mx / 2 + hw + 20, my / 2 + 50);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);

    delete[] str;
    str = new char[strlen(message) + 1];
    strcpy(str, message);
    setcolor(text_color);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    gprintxy(mx / 2, my / 2 - 20, "%s", str);

    bit = flags;
    make_buttons(mx, my);
    the_mouse.show();

    int answer = 0;
    while (!answer) {
        if (the_mouse.LBP()) {
            Button* hitb = nullptr;
            int value = 0;
            if (OKbutton && OK->hit()) {
                hitb = OK;
                value = 1;
            } else if (CANCELbutton && CANCEL->hit()) {
                hitb = CANCEL;
                value = 2;
            } else if (YESbutton && YES->hit()) {
                hitb = YES;
                value = 1;
            } else if (NObutton && NO->hit()) {
                hitb = NO;
                value = 2;
            }
            if (hitb) {
                if (track(hitb)) answer = value;
                continue;
            }
        }
        if (kbhit()) {
            int c = getch();
            if (c == KEY_ENTER)
                answer = 1;
            else if (c == KEY_ESC)
                answer = 2;
            else
                flushkeys();
        }
        if (!answer) platform_wait(0);
    }
    hide();
    return answer;
}

void messagebox::hide()
{
    if (image_is_on_disk) read_background();
    if (background && background_filled()) {
        // Measured when the box was drawn: the text style may have changed
        // since (the buttons set their own), and the block must go back
        // exactly where it was taken.
        int hw = shown_hw;
        the_mouse.hide();
        putimage(getmaxx() / 2 - hw - 21, getmaxy() / 2 - 51, background, COPY_PUT);
        the_mouse.show();
        elim();
    }
}

int Messagebox(const char* message, char flags)
{
    messagebox box;
    return box.show(message, flags);
}
