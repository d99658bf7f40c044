// Help / Index: five pages of fixed text, paged with buttons or the < > keys.
#include "shell/help.h"
#include "shell/global.h"
#include "widgets/gui.h"

#include "platform/dos.h"
#include "platform/keys.h"

namespace {

struct Line {
    int y;
    const char* text;
};
struct Page {
    const char* headline;
    Line lines[12];
};

const Page pages[5] = {
    {"1. NAVIGATE",
     {{94, "To scroll text in window, you can use up"},
      {104, "and down keys. Also you can click on top"},
      {114, "or bottom of the window."},
      {124, "To switch window press Tab key or click on"},
      {134, "the requested window."},
      {144, "To accept dialog box click on OK button or"},
      {154, "press Enter. To cancel, click Cancel button"},
      {164, "or press Esc."},
      {184, "To close this Help click on Close button or"},
      {194, "press Esc. For next/previous help screen"},
      {204, "please press < > keys or button"}}},
    {"2. SEARCH",
     {{94, "You can search this database in four modes:"},
      {104, "Compound - enter name of requested compound"},
      {114, "Group    - enter name of symmetry group of"},
      {124, "           first phase requested compound"},
      {134, "Element  - enter name of composing element"},
      {144, "Magn struct - choose magn. structure type"},
      {154, "Browse   - review all compound in database"},
      {164, "Text in input field may contain spaces and"},
      {174, "upper- or lowercase."}}},
    {"3. PRINT",
     {{94, "Option Print in the File menu can send to"},
      {104, "your printer only a text window. For the"},
      {114, "graphics windows printing please refer "},
      {124, "to point 4. GRAPHICS "}}},
    {"4. GRAPHICS ",
     {{94, "When the graphics window is activated, you"},
      {104, "can rotate the cell using cursors, change"},
      {114, "the size of the atoms(spins) by pressing"},
      {124, "INS/DEL, and change the size of the cell"},
      {134, "by HOME/END. You can also dump the window"},
      {144, "to a PCX file by pressing the 'd' key.   "},
      {154, "The graphics PCX file is named after the "},
      {164, "respective CIF file. It can be printed or"},
      {174, "pasted into documents by many programs."}}},
    {"5. WINDOWS",
     {{94, "In the Window menu the 'Cryst text' and"},
      {104, "'Magn text' options provide text data"},
      {114, "on the choosen phase. The 'Cryst struct'"},
      {124, "and 'Magn struct' options create pictures"},
      {134, "of crystal and magnetic structures."},
      {144, "The 'References' brings the refs. list."}}},
};

void draw_page(int n)
{
    the_mouse.unarm();
    setfillstyle(1, 7);
    bar(150, 82, 494, 216);
    if (n == 1) bar(150, 220, 280, 240); // where " < " stands
    if (n == 5) bar(364, 220, 494, 240); // where " > " stands
    const Page& pg = pages[n - 1];
    setcolor(9);
    settextjustify(0, 2);
    gprintxy(151, 84, "%s", pg.headline);
    setcolor(0);
    for (const Line& l : pg.lines)
        if (l.text != nullptr) gprintxy(151, l.y, "%s", l.text);
    the_mouse.arm();
}

// Pressed look while the pointer stays on `b` with the button down; the
// release may happen anywhere.
void track(Button& b)
{
    b.press();
    while (b.hit() && the_mouse.LBP()) platform_wait(0);
}

} // namespace

void help()
{
    Bevel bev1;
    Panel p1;
    Gtext title;
    Button prev, close, next;
    bev1.init(143, 57, 358, 189, 0, 1);
    p1.init(148, 62, 347, 18, 1, 0, 0);
    title.init(306, 68, "HELP", 0, 7, 1, 0);
    prev.init(150, 220, " < ", 0, 0);
    close.init(284, 220, " Close ", 0, 0);
    next.init(460, 220, " > ", 0, 0);

    bev1.show();
    p1.show();
    title.show();
    close.show();
    next.show();
    prev.show();
    prev.hide();

    int page = 1;
    draw_page(page);
    bool closing = false;
    while (!closing) {
        int to = page;
        if (kbhit()) {
            // One character at a time: the second byte of an extended key
            // counts as a character of its own.
            ch = (char)getch();
            if (ch == KEY_ESC) {
                close.press();
                closing = true;
            } else if (ch == '>' && page < 5) {
                next.press();
                next.show();
                to = page + 1;
            } else if (ch == '<' && page > 1) {
                prev.press();
                prev.show();
                if (page == 5) next.show();
                to = page - 1;
            }
        } else if (the_mouse.LBP()) {
            if (page < 5 && next.hit()) {
                track(next);
                next.show();
                to = page + 1;
            } else if (page > 1 && prev.hit()) {
                track(prev);
                prev.show();
                if (page == 5) next.show();
                to = page - 1;
            } else if (close.hit()) {
                track(close);
                closing = true;
            }
        }
        if (to != page) {
            if (to == 2) prev.show();
            if (to == 1) prev.hide();
            page = to;
            draw_page(page);
        }
        if (!closing) platform_wait(0);
    }
    bev1.hide();
}
