#include "widgets/menubar.h"

#include <cctype>
#include <cstring>

#include "platform/dos.h"
#include "platform/graphics.h"
#include "widgets/general.h"
#include "widgets/mouse.h"

// The slots' pulldowns are the callers' (set_title); an empty slot has none
// and is never drawn or tracked.
menubar::menubar()
{
    for (int i = 0; i < MAX_TITLES; i++) {
        titles[i] = new option;
        titles[i]->clear();
        pd[i] = nullptr;
    }
    nfg = nbg = hfg = hbg = 0;
    num_titles = 0;
    memset(hotkeys, 0, sizeof hotkeys);
    kbtrigger_index = 0;
    _3d = 0;
}

menubar::~menubar()
{
    for (option*& t : titles) {
        delete t;
        t = nullptr;
    }
}

void menubar::init(int nf, int nb, int hf, int hb)
{
    nfg = nf;
    nbg = nb;
    hfg = hf;
    hbg = hb;
    _3d = 0;
    num_titles = 0;
    memset(hotkeys, 0, sizeof hotkeys);
}

void menubar::set_title(int n, const char* text, pulldown* menu)
{
    if (n < 0 || n >= MAX_TITLES || !text) return;
    settextstyle(0, 0, 1);
    int tx = 10;
    for (int i = 0; i < n; i++) tx += textwidth(titles[i]->text) + 15;

    // Slot n belongs to title n; a title without '&' has no hot key.
    const char* amp = strchr(text, '&');
    hotkeys[n] = amp ? (char)toupper((unsigned char)amp[1]) : 0;

    titles[n]->init(tx, 0, text, 0);
    pd[n] = menu;
    if (n + 1 > num_titles) num_titles = n + 1;
}

void menubar::make_3d()
{
    for (int i = 0; i < num_titles; i++) {
        titles[i]->_3d = 1;
        if (pd[i])
            for (option& o : pd[i]->options) o._3d = 1;
    }
    _3d = 1;
}

void menubar::display()
{
    the_mouse.hide();
    setfillstyle(1, _3d ? 7 : nbg);
    bar(0, 0, getmaxx(), 12);
    setcolor(0);
    setlinestyle(0, 0, 1);
    line(0, 13, getmaxx(), 13);
    the_mouse.show();
    for (int i = 0; i < num_titles; i++) titles[i]->display(nfg, nbg, 0);
}

int menubar::kb_triggered()
{
    if (!altkey()) return 0;
    while (altkey() && !kbhit()) platform_wait(0);
    if (!kbhit()) return 0; // Alt was released alone
    int c = getch();
    if (c != 0) {
        flushkeys();
        return 0;
    }
    char letter = alt_to_asc(getch());
    if (!letter) return 0;
    for (int i = 0; i < MAX_TITLES; i++)
        if (hotkeys[i] == letter) {
            kbtrigger_index = i;
            return 1;
        }
    return 0;
}

int menubar::mouse_triggered()
{
    return the_mouse.LBP() && hit();
}

int menubar::triggered()
{
    int k = kb_triggered();
    int m = mouse_triggered();
    if (k || m) {
        flushkeys();
        return 1;
    }
    return 0;
}

int menubar::title_under_mouse()
{
    for (int i = 0; i < num_titles; i++)
        if (titles[i]->hit()) return i;
    return -1;
}

int menubar::hit()
{
    return title_under_mouse() >= 0;
}

// Highlights title i and opens its pulldown.
int menubar::open_title(int i)
{
    titles[i]->display(hfg, hbg, 1);
    if (!pd[i]) return 0;
    pd[i]->display();
    return 1;
}

// Closes title i's pulldown if it is open and draws the title normal.
void menubar::close_title(int i)
{
    if (pd[i] && pd[i]->is_shown()) pd[i]->hide();
    titles[i]->display(nfg, nbg, 0);
}

int menubar::trackbar()
{
    if (num_titles == 0) return KEY_NOTHING;
    // BY_MOUSE: no key yet, the bar was opened by a press.
    constexpr int BY_MOUSE = 255;
    int c = BY_MOUSE, r = BY_MOUSE;
    int cur = kbtrigger_index < num_titles ? kbtrigger_index : 0;

    if (altkey()) {
        for (int i = 0; i < num_titles; i++)
            if (pd[i] && pd[i]->is_shown()) pd[i]->hide();
        while (altkey()) platform_wait(0);
    }

    for (int i = 0; i < num_titles; i++)
        if (pd[i] && !pd[i]->is_part_of_menubar()) pd[i]->adjust_pos_to_menubar(titles[i]->Getx());

    // A pulldown that is missing reads as "nothing chosen" from the keyboard.
    auto track = [&](int i) { return pd[i] ? pd[i]->trackmenu() : (int)pulldown::NOTHING; };

    if (!the_mouse.LBP()) {
        // Opened from the keyboard.
        open_title(cur);
        c = track(cur);
        kbtrigger_index = 0;
        flushkeys();
    }

    for (;;) {
        // The keyboard loop.
        while (c == BY_MOUSE && !the_mouse.LBP()) platform_wait(0);
        if (c == pulldown::RIGHT || c == pulldown::LEFT) {
            if (pd[cur]) pd[cur]->hide();
            titles[cur]->display(nfg, nbg, 0);
            cur =
                c == pulldown::RIGHT ? (cur + 1) % num_titles : (cur + num_titles - 1) % num_titles;
            open_title(cur);
            c = track(cur);
            flushkeys();
            continue;
        }
        if (c == pulldown::NOTHING) {
            close_title(cur);
            return KEY_NOTHING;
        }
        if (c != BY_MOUSE && c < 70) {
            close_title(cur);
            return c;
        }

        // The mouse part: BY_MOUSE or BAR_PRESS (a press on the bar row).
        if (!the_mouse.LBP()) return AWAY;
        for (int i = 0; i < num_titles; i++) {
            if (titles[i]->is_highlighted()) titles[i]->display(nfg, nbg, 0);
            if (pd[i] && pd[i]->is_shown()) pd[i]->hide();
        }

        bool to_keyboard = false;
        while (!to_keyboard) {
            cur = title_under_mouse();
            if (cur < 0) return AWAY;
            open_title(cur);

            bool switched = false;
            while (the_mouse.LBP() && !switched) {
                int other = title_under_mouse();
                if (other >= 0 && other != cur) {
                    close_title(cur);
                    switched = true;
                    break;
                }
                if (!pd[cur]) {
                    platform_wait(0);
                    continue;
                }
                pulldown& p = *pd[cur];
                for (int j = 0; j < p.num_options; j++) {
                    if (!p.options[j].hit()) continue;
                    r = p.trackmenu();
                    if (r == pulldown::LEFT || r == pulldown::RIGHT) {
                        c = r;
                        to_keyboard = true;
                        break;
                    }
                    if (r == pulldown::BAR_PRESS) continue;
                    close_title(cur);
                    return r;
                }
                if (to_keyboard) break;
                platform_wait(0);
            }
            if (switched || to_keyboard) continue;

            // The button was released: on the title the pulldown stays open
            // for a second click or the keyboard.
            if (titles[cur]->hit())
                r = track(cur);
            else if (pd[cur])
                pd[cur]->hide();
            if (r == pulldown::LEFT || r == pulldown::RIGHT) {
                c = r;
                to_keyboard = true;
                continue;
            }
            if (r == pulldown::BAR_PRESS) {
                close_title(cur);
                continue;
            }
            close_title(cur);
            return r;
        }
    }
}
