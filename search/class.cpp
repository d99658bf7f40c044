// The search dialogs: list, radio and input boxes, all in one frame in the
// middle of the screen.
#include "search/class.h"

#include "platform/dos.h"
#include "platform/keys.h"
#include "search/search.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

enum { FRAME_X = 180, FRAME_Y = 162, FRAME_W = 232, FRAME_H = 180, TITLE_X = 240, TITLE_Y = 181 };

// The button is drawn pressed until the mouse button is released or the
// pointer leaves it; the caller acts in either case.
void wait_on(Button& b)
{
    b.press();
    while (the_mouse.LBP() && b.hit()) platform_wait(0);
    b.show();
}

// A key's answer: the button is drawn pressed, then raised again.
void tap(Button& b)
{
    b.press();
    b.show();
}

void frame_init(Bevel& box, Button& ok, Button& cancel)
{
    box.init(FRAME_X, FRAME_Y, FRAME_W, FRAME_H, 0, 1);
    ok.init(205, 300, "  OK  ", 0, 0);
    cancel.init(331, 301, "Cancel", 0, 0);
}

} // namespace

// --- scrollbox -------------------------------------------------------------

void scrollbox::init(const char* t)
{
    frame_init(box, ok, cancel);
    title.init(TITLE_X, TITLE_Y, t, 0, 7, 1, 0);
    lb.init(230, 200, 3, 0);
    // Low four bits on the 16-colour display: black on white, black on light blue.
    lb.nfg = 0;
    lb.nbg = 63;
    lb.hfg = 0;
    lb.hbg = 57;
}

void scrollbox::add(const char* text)
{
    lb.append_item(text);
}

void scrollbox::show()
{
    box.show();
    ok.show();
    cancel.show();
    title.show();
    lb.force_size(110, 3);
    lb.show();
}

int scrollbox::track()
{
    for (;;) {
        lb.reactivate();
        if (kbhit()) {
            ch = char(getch());
            if (ch == 0) {
                ungetch(0); // the list reads the extended key itself
                lb.tracklist();
            } else if (ch == KEY_ENTER) {
                tap(ok);
                return lb.is_current_index();
            } else if (ch == KEY_ESC) {
                tap(cancel);
                return -1;
            } else if ((unsigned char)ch >= ' ' && (unsigned char)ch < 127) {
                ungetch((unsigned char)ch); // typed letters find an entry
                lb.tracklist();
            }
        }
        if (the_mouse.LBP()) {
            if (ok.hit()) {
                wait_on(ok);
                return lb.is_current_index();
            }
            if (cancel.hit()) {
                wait_on(cancel);
                return -1;
            }
            lb.tracklist();
        }
        platform_wait(0);
    }
}

char* scrollbox::selected()
{
    return lb.is_current_string();
}

void scrollbox::hide()
{
    ok.hide();
    cancel.hide();
    title.hide();
    lb.hide();
    box.hide();
}

// --- radiobox --------------------------------------------------------------

void radiobox::init(int count, const char* t, const char* l0, const char* l1, const char* l2,
                    const char* l3, const char* l4)
{
    frame_init(box, ok, cancel);
    title.init(TITLE_X, TITLE_Y, t, 0, 7, 1, 0);
    const char* labels[5] = {l0, l1, l2, l3, l4};
    how_m = count < 1 ? 1 : count > 5 ? 5 : count;
    for (int i = 0; i < how_m; ++i) gr[i].init(220, 207 + 15 * i, labels[i] ? labels[i] : "", 0);
}

void radiobox::show()
{
    box.show();
    ok.show();
    cancel.show();
    title.show();
    for (int i = 0; i < how_m; ++i) gr[i].show();
    gr[0].check();
    checked = 0;
}

int radiobox::track()
{
    for (;;) {
        if (kbhit()) {
            ch = char(getch());
            if (ch == KEY_ENTER) {
                tap(ok);
                return checked;
            }
            if (ch == KEY_ESC) {
                tap(cancel);
                return -1;
            }
            if (ch == 0) {
                int scan = getch();
                if (scan == SCAN_UP || scan == SCAN_DOWN) {
                    gr[int(checked)].uncheck();
                    checked = char(scan == SCAN_UP ? (checked + how_m - 1) % how_m
                                                   : (checked + 1) % how_m);
                    gr[int(checked)].check();
                }
            }
        }
        if (the_mouse.LBP()) {
            if (ok.hit()) {
                wait_on(ok);
                return checked;
            }
            if (cancel.hit()) {
                wait_on(cancel);
                return -1;
            }
            for (int i = 0; i < how_m; ++i)
                if (gr[i].hit()) {
                    gr[int(checked)].uncheck();
                    gr[i].check();
                    checked = char(i);
                    while (the_mouse.LBP()) platform_wait(0);
                }
        }
        platform_wait(0);
    }
}

void radiobox::hide()
{
    ok.hide();
    cancel.hide();
    for (int i = 0; i < how_m; ++i) gr[i].hide();
    title.hide();
    box.hide();
}

// --- input box and the magnetic-type choice --------------------------------

int inputbox(char* destination, const char* title)
{
    Bevel box;
    Button ok, cancel;
    Gstring field;
    Gtext t;
    frame_init(box, ok, cancel);
    box.show();
    ok.show();
    cancel.show();
    field.init(238, 226, 14, 0, 0);
    field.show();
    t.init(FRAME_X + (FRAME_W - 8 * int(std::strlen(title))) / 2, TITLE_Y, title, 0, 7, 1, 0);
    t.show();

    field.get_form_mouse_input();
    int answer = -1;
    if (field.returnhit())
        answer = 1;
    else if (field.escapehit())
        answer = 0;
    while (answer < 0) {
        if (kbhit()) {
            int c = getch();
            if (c == KEY_ENTER) {
                tap(ok);
                answer = 1;
            } else if (c == KEY_ESC) {
                tap(cancel);
                answer = 0;
            }
        } else if (the_mouse.LBP()) {
            if (ok.hit()) {
                wait_on(ok);
                answer = 1;
            } else if (cancel.hit()) {
                wait_on(cancel);
                answer = 0;
            }
        }
        if (answer < 0) platform_wait(0);
    }
    if (answer) {
        // The destination holds 14 characters: a longer answer is cut.
        const char* text = field.getstring();
        const size_t n = std::min<size_t>(std::strlen(text), 14);
        std::memcpy(destination, text, n);
        destination[n] = 0;
    }
    t.hide();
    field.hide();
    ok.hide();
    cancel.hide();
    box.hide();
    return answer;
}

int radioinput(char* destination)
{
    radiobox kind, structure, commens;
    kind.init(3, "Search for:", ntype[0], ntype[1], ntype[2], nullptr, nullptr);
    kind.show();
    int t = kind.track();
    kind.hide();
    if (t < 0) return -1;

    char title[40];
    std::snprintf(title, sizeof title, "%s:", ntype[t]);
    structure.init(5, title, nsubtype[0], nsubtype[1], nsubtype[2], nsubtype[3], nsubtype[4]);
    structure.show();
    int s = structure.track();
    structure.hide();
    if (s < 0) return -1;

    int c = 0;
    if (s == 2 || s == 3) {
        std::snprintf(title, sizeof title, "%s:", nsubtype[s]);
        commens.init(3, title, nsubsubtype[0], nsubsubtype[1], nsubsubtype[2], nullptr, nullptr);
        commens.show();
        c = commens.track();
        commens.hide();
        if (c < 0) return -1;
    }
    if (s == 4)
        std::sprintf(destination, "%s", type[t]);
    else if (s == 2 || s == 3)
        std::sprintf(destination, "%s %s %s", type[t], subtype[s], subsubtype[c]);
    else
        std::sprintf(destination, "%s %s", type[t], subtype[s]);
    return 1;
}
