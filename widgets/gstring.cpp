#include "widgets/gstring.h"

#include <cctype>
#include <cstring>

#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "widgets/general.h"
#include "widgets/mouse.h"
#include "widgets/panel.h"

namespace {
const int CW = 8; // textwidth("x") in the built-in font at size 1
const int TH = 8; // textheight("H")

// One blink clock for every field of the program.
int32_t blink_stamp = 0;
int blink_started = 0;
} // namespace

Gstring::Gstring() {}

Gstring::~Gstring() {}

void Gstring::alloc_block()
{
    elim();
    // The block saved is the frame; the buffer has room down to y + th + 10.
    alloc_background(x - 4, y - TH - 1, x + length + 6, y + TH + 10);
}

void Gstring::init(int nx, int ny, int maxchars, int uc, int save)
{
    if (maxchars > 80) maxchars = 80;
    if (maxchars < 0) maxchars = 0;
    x = nx;
    y = ny;
    xpos = nx;
    strlength = maxchars;
    length = maxchars * CW + 2;
    height = 16;
    ucase = uc;
    laststring[0] = 0;
    shown = wasshown = outlined = wasoutlined = 0;
    escape = retrn = tab = uparrow = dnarrow = 0;
    infgd = 0;
    inbgd = 7;
    curpos = nx - 1;
    curson = 1;
    firstchar = 1;
    last_tick = getticks();
    clickcount = 0;
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    if (save) alloc_block();
}

void Gstring::reinit(int nx, int ny, int maxchars, int uc)
{
    int keep_xpos = xpos, keep_tab = tab;
    int had_block = background != nullptr || image_is_on_disk;
    init(nx, ny, maxchars, uc, 0);
    xpos = keep_xpos;
    tab = keep_tab;
    if (had_block) alloc_block();
}

void Gstring::clear_text_bg()
{
    the_mouse.hide();
    setfillstyle(SOLID_FILL, inbgd);
    bar(x - 2, y - TH + 1, x + length + 2, y + TH - 2);
    the_mouse.show();
}

void Gstring::redraw_text()
{
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    setcolor(infgd);
    the_mouse.hide();
    outtextxy(x, y, laststring);
    the_mouse.show();
}

void Gstring::show()
{
    if (image_is_on_disk) read_background();
    if (background) {
        the_mouse.hide();
        capture_background(x - 4, y - TH - 1, x + length + 6, y + TH + 2);
        the_mouse.show();
    }
    Panel frame;
    frame.init(x - 4, y - TH - 1, length + 8, TH + 10, 0, 1, 0);
    frame.show();
    the_mouse.hide();
    escape = retrn = 0;
    setfillstyle(SOLID_FILL, inbgd);
    bar(x - 2, y - TH + 1, x + length + 2, y + TH - 2);
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    setcolor(infgd);
    outtextxy(x, y, laststring);
    int index = (int)strlen(laststring);
    if (index > strlength) index = strlength > 0 ? strlength - 1 : 0;
    xpos = x + index;
    curpos = x + index * CW - 1;
    shown = 1;
    the_mouse.show();
}

void Gstring::hide()
{
    if (image_is_on_disk) read_background();
    if (background && background_filled()) {
        the_mouse.hide();
        putimage(x - 4, y - TH - 1, background, COPY_PUT);
        the_mouse.show();
        // The restored block already holds no outline; drawing one more
        // in XOR would leave a dotted frame on the screen.
        outlined = 0;
    }
    shown = 0;
}

void Gstring::draw_cursor(int erase)
{
    viewporttype vp;
    getviewsettings(&vp);
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    if (erase) setwritemode(COPY_PUT);
    setcolor(erase ? inbgd : infgd);
    if (_MX > x - 20 && _MX < x + length + 20 && _MY > y - 20 && _MY < y + 40) the_mouse.hide();
    line(curpos, y - TH + 2, curpos, y + TH - 2);
    the_mouse.show();
    setviewport(vp.left, vp.top, vp.right, vp.bottom, vp.clip);
    if (erase) setcolor(infgd);
}

void Gstring::move_cursor(int newindex, int newcurpos)
{
    draw_cursor(1);
    xpos = x + newindex;
    curpos = newcurpos;
    if (curson) draw_cursor(0);
}

void Gstring::blink()
{
    int32_t now = getticks();
    if (!blink_started) {
        blink_stamp = now;
        blink_started = 1;
    }
    int32_t d = now - blink_stamp;
    // A negative difference means the tick count restarted at midnight.
    if (d >= 3 || d < 0) {
        if (curson) {
            draw_cursor(1);
            curson = 0;
        } else {
            draw_cursor(0);
            curson = 1;
        }
        blink_stamp = now;
    }
}

void Gstring::input()
{
    if (!shown) show();
    setcolor(infgd);
    blink();
    if (!kbhit() || altkey() || ctrlkey()) {
        // Idle until a key or the next blink.
        int32_t left = 3 - (getticks() - blink_stamp);
        platform_wait(left < 1 ? 1 : left);
        return;
    }
    int c = getch();
    firstchar = 0;
    int index = xpos - x;
    int len = (int)strlen(laststring);

    if (c == KEY_ENTER) {
        retrn = 1;
        return;
    }
    if (c == KEY_ESC) {
        escape = 1;
        return;
    }
    if (c == KEY_TAB) {
        tab = 1;
        return;
    }

    if (c == 0) {
        int sc = getch();
        switch (sc) {
        case SCAN_HOME: move_cursor(0, x - 1); break;
        case SCAN_END: {
            int n = len < strlength ? len : strlength;
            move_cursor(n, x + len * CW - 1);
            break;
        }
        case SCAN_LEFT: {
            int n = index > 0 ? index - 1 : 0;
            int cp = curpos - CW;
            if (cp <= x) cp = x - 1;
            move_cursor(n, cp);
            break;
        }
        case SCAN_RIGHT:
            if (index < len) {
                int n = index + 1;
                if (n > strlength) n = strlength;
                int cp = curpos + CW;
                if (n == strlength) cp = x + len * CW - 1;
                move_cursor(n, cp);
            }
            break;
        case SCAN_DEL:
            if (index >= len) {
                beep();
            } else {
                strdel(laststring, index + 1);
                clear_text_bg();
                if (curson) draw_cursor(0);
            }
            break;
        case SCAN_UP: uparrow = 1; break;
        case SCAN_DOWN: dnarrow = 1; break;
        default: break;
        }
    } else if (c == KEY_BACKSPACE) {
        if (index == len && len > 0) {
            laststring[len - 1] = 0;
            clear_text_bg();
            move_cursor(len - 1, curpos - CW);
        } else if (index == 0) {
            beep();
        } else {
            strdel(laststring, index);
            clear_text_bg();
            move_cursor(index - 1, curpos - CW);
        }
    } else {
        if (len < strlength && index < strlength) {
            char ch = (char)c;
            if (ucase == 1) ch = (char)toupper((unsigned char)ch);
            if (index >= len) {
                laststring[len] = ch;
                laststring[len + 1] = 0;
            } else {
                strins(laststring, index, ch);
                clear_text_bg();
            }
            move_cursor(index + 1, curpos + CW);
        } else {
            beep();
        }
    }
    redraw_text();
}

namespace {

// The field takes typed keys while one of its loops runs: the host may
// bring up a keyboard for it.
struct Typing {
    Typing() { platform_text_field(true); }
    ~Typing() { platform_text_field(false); }
};

} // namespace

void Gstring::get_input()
{
    Typing typing;
    // Tab ends this loop too, so a Tab left from an earlier loop must not
    // end it before the first key.
    escape = retrn = tab = 0;
    if (curson) draw_cursor(0);
    while (!retrn && !escape && !tab) input();
    if (curson) draw_cursor(1);
}

void Gstring::get_form_input()
{
    Typing typing;
    escape = retrn = tab = uparrow = dnarrow = 0;
    while (!retrn && !escape && !tab && !uparrow && !dnarrow) input();
    if (curson) draw_cursor(1);
}

void Gstring::get_form_mouse_input()
{
    Typing typing;
    escape = retrn = tab = uparrow = dnarrow = 0;
    while (!retrn && !escape && !tab && !uparrow && !dnarrow) {
        if (the_mouse.LBP()) break;
        input();
    }
    if (curson) draw_cursor(1);
}

void Gstring::preset(const char* text)
{
    strncpy(laststring, text, sizeof laststring - 1);
    laststring[sizeof laststring - 1] = 0;
    curpos = x + (int)strlen(laststring) * CW - 1;
    xpos = x + strlength;
}

void Gstring::reset()
{
    xpos = x;
    laststring[0] = 0;
    shown = escape = retrn = uparrow = dnarrow = infgd = 0;
    inbgd = 7;
    curpos = x - 1;
    curson = 1;
    firstchar = 1;
}

int Gstring::hit()
{
    the_mouse.get_status();
    return _MX > x - 4 && _MX < x + length + 4 && _MY > y - TH - 1 && _MY < y + TH + 2;
}

int Gstring::clicked()
{
    return kit_clicked(*this);
}

int Gstring::LBDCLK()
{
    return kit_double_click(*this);
}

void Gstring::outline(int colour, int d)
{
    kit_outline(x - d - 4, y - TH - d - 1, x + length + d + 6, y + TH + d + 2, colour);
    outlined = !outlined;
}

void Gstring::move(int nx, int ny)
{
    kit_take_down(*this);
    if (nx < 4) nx = 4;
    if (ny - TH < 1) ny = TH + 1;
    if (nx + length + 2 > getmaxx()) nx = getmaxx() - length - 6;
    if (ny + 14 > getmaxy()) ny = getmaxy() - 10;
    int index = xpos - x;
    curpos += nx - x;
    x = nx;
    y = ny;
    xpos = x + index;
    kit_put_up(*this);
}
