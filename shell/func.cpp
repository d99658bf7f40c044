// The two text panes (activity marks, loading, drawing with Greek escapes,
// scrolling) and the About box.
#include "shell/func.h"
#include "shell/error.h"
#include "shell/global.h"
#include "shell/panes.h"
#include "widgets/gui.h"
#include "shell/greek.h"
#include "platform/dos.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The text bounds of a pane: x 8 to 311 for pane 1, 327 to 630 for pane 2.
int text_left(int pane)
{
    return pane == 1 ? 8 : getmaxx() / 2 + 8;
}
int text_right(int pane)
{
    return pane == 1 ? getmaxx() / 2 - 8 : getmaxx() - 9;
}

void draw_marks(int left, int right, int strip_left, int strip_right, int colour)
{
    setcolor(colour);
    line(left, 19, right, 19);
    line(left, 473, right, 473);
    line(left, 19, left, 473);
    line(right, 19, right, 473);
    setfillstyle(1, colour);
    bar(strip_left, 22, strip_right, 30);
}

enum { VIEW_LINES = 43, TEXT_TOP = 36, LINE_STEP = 10, MAX_STORED = 40, SHOWN_CHARS = 38 };

// The old runtime's text mode, as the data readers see the same files:
// carriage returns vanish and a ^Z ends the file.
int text_getc(FILE* f)
{
    for (;;) {
        int c = std::fgetc(f);
        if (c == '\r') continue;
        return c == 26 ? EOF : c;
    }
}

} // namespace

void _fmem(int line, const char* fname)
{
    // The line and module name identify the checkpoint in the source only.
    (void)line;
    (void)fname;
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    bar(400, 2, 550, 8);
    setcolor(BLACK);
    if (farheapcheck() == _HEAPCORRUPT) {
        restorecrtmode();
        printf("\n\nMemory error!\nHeap is corrupted.\n");
        exit(3);
    }
}

void a_border()
{
    the_mouse.hide();
    int c1 = activ_w == 1 ? 1 : 7;
    int c2 = activ_w == 1 ? 7 : 1;
    draw_marks(5, getmaxx() / 2 - 5, text_left(1), text_right(1), c1);
    draw_marks(getmaxx() / 2 + 5, getmaxx() - 5, text_left(2), text_right(2), c2);
    the_mouse.show();
}

void load_text(const char* name)
{
    the_mouse.hide();
    if (activ_w == 1) {
        panel1.show();
        find_e = 0;
    } else {
        panel2.show();
        find_m = 0;
    }
    openfile(name);
    a_border();
    the_mouse.show();
}

int openfile(const char* name)
{
    // A working file that is not a regular file (a FIFO planted under its
    // name) would block: taken as one that cannot be opened.
    FILE* f = dos_open_regular(name);
    _fmem(152, "FUNC");
    if (f == nullptr) {
        error(0, "Unable open file!");
        return -1;
    }
    const int pane = activ_w;
    char* store = pane == 1 ? e : m;
    int& k = pane == 1 ? k_e : k_m;
    int& p = pane == 1 ? p_e : p_m;
    k = 0;
    p = 0;
    int c = 0;
    for (;;) {
        char* slot = store + LINE_SLOT * k;
        int n = 0;
        for (;;) {
            c = text_getc(f);
            if (c == '\n' || c == EOF) break;
            if (n == MAX_STORED) break; // the 41st character is dropped
            slot[n++] = (char)c;
        }
        slot[n] = 0;
        slot[SHOWN_CHARS] = 0;
        k++;
        if (c == EOF || k >= LINE_SLOTS) break;
    }
    if (c != EOF) {
        // The store is full and the text goes on: its last line says so,
        // and how many lines it leaves out (that one with the rest).
        long rest = 0;
        int last = '\n';
        while ((c = text_getc(f)) != EOF) {
            if (c == '\n') ++rest;
            last = c;
        }
        if (last != '\n') ++rest; // a last line without its line feed
        if (rest > 0) {
            const long left_out = rest + 1;
            std::snprintf(store + LINE_SLOT * (k - 1), LINE_SLOT, "... %ld more line%s not shown",
                          left_out, left_out == 1 ? "" : "s");
            store[LINE_SLOT * (k - 1) + SHOWN_CHARS] = 0;
        }
    }

    setcolor(0);
    settextjustify(0, 2);
    (pane == 1 ? panel1 : panel2).show();
    the_mouse.hide();
    for (int j = 0; j < VIEW_LINES && j < k; j++)
        _gprint(text_left(pane), TEXT_TOP + LINE_STEP * j, store + LINE_SLOT * j);
    if (pane == 1)
        find_e = 1;
    else
        find_m = 1;
    the_mouse.show();
    std::fclose(f);
    char* wname = pane == 1 ? w1_name : w2_name;
    std::strncpy(wname, name, sizeof w1_name - 1);
    wname[sizeof w1_name - 1] = 0;
    if (pane == 1)
        w1_gr = 0;
    else
        w2_gr = 0;
    return 0;
}

void scroll(int direct)
{
    the_mouse.hide();
    setcolor(0);
    settextjustify(0, 2);
    const int pane = activ_w;
    const int x1 = text_left(pane), x2 = text_right(pane);
    const char* store = pane == 1 ? e : m;
    int& p = pane == 1 ? p_e : p_m;
    const int k = pane == 1 ? k_e : k_m;
    const int text = pane == 1 ? find_e : find_m;
    const int picture = pane == 1 ? w1_gr : w2_gr;
    if (text == 0 || picture == 1) {
        the_mouse.show();
        return;
    }
    if (direct == 1) {
        p += 10;
        if (p + 33 >= k) {
            p -= 10;
        } else {
            // Lines that stay visible move up as pixels; the bottom eleven are drawn.
            for (int y = 36; y <= 346; y += 10) {
                getimage(x1, y + 100, x2, y + 110, ptr);
                putimage(x1, y, ptr, COPY_PUT);
            }
            setfillstyle(1, 7);
            bar(x1, 356, x2, 466);
            for (int i = p + 32, y = 356; i <= p + 42 && i < k; i++, y += 10)
                _gprint(x1, y, store + LINE_SLOT * i);
        }
    } else {
        p -= 10;
        if (p < 0) {
            p = 0;
        } else {
            for (int y = 456; y >= 146; y -= 10) {
                getimage(x1, y - 100, x2, y - 91, ptr);
                putimage(x1, y, ptr, COPY_PUT);
            }
            setfillstyle(1, 7);
            bar(x1, 36, x2, 146);
            for (int i = p, y = 36; i <= p + 11 && i < k; i++, y += 10)
                _gprint(x1, y, store + LINE_SLOT * i);
        }
    }
    the_mouse.show();
}

void _gprint(int xloc, int yloc, const char* str)
{
    setcolor(0);
    settextjustify(0, 2);
    const char* bs = std::strchr(str, '\\');
    if (bs == nullptr) {
        gprintxy(xloc, yloc, "%s", str);
        return;
    }
    int before = (int)(bs - str);
    if (before > 0) {
        char head[LINE_SLOT];
        if (before > (int)sizeof head - 1) before = (int)sizeof head - 1;
        std::memcpy(head, str, (size_t)before);
        head[before] = 0;
        gprintxy(xloc, yloc, "%s", head);
    }
    if (bs[1] == 0) return; // a backslash at the end ends the line
    int x = xloc + 8 * (int)(bs - str);
    greek(x, yloc, bs[1]);
    _gprint(x + 9, yloc, bs + 2);
}

void greek(int xloc, int yloc, char c)
{
    const unsigned char* glyph = greek_glyph(greek_code(c));
    int colour = getcolor();
    for (int r = 0; r < GREEK_DRAWN_ROWS; r++)
        for (int col = 0; col < 8; col++)
            if (glyph[r] & (0x80 >> col)) putpixel(xloc + col, yloc + r - 1, colour);
}

void about(int wait)
{
    the_mouse.hide();
    Panel dialogpanel;
    dialogpanel.init(220, 150, 200, 85, 0, 0, 1);
    dialogpanel.show();
    the_mouse.hide();
    settextjustify(0, 2);
    setcolor(4);
    gprintxy(240, 165, " KORVELIN ver 0.99f");
    setcolor(14);
    gprintxy(240, 185, "Magnetic structures");
    setcolor(9);
    gprintxy(224, 210, "(C) The KORVELIN team");
    the_mouse.show();
    if (wait != 0) {
        delay(1500);
    } else {
        while (!kbhit() && !the_mouse.LBP()) platform_wait(0);
    }
    flushkeys();
    dialogpanel.hide();
}
