#include "widgets/listbox.h"

#include <cstring>

#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "widgets/bevel.h"
#include "widgets/button.h"
#include "widgets/general.h"
#include "widgets/mouse.h"
#include "widgets/option.h"
#include "widgets/panel.h"

namespace {
const int ROW = 13; // rows stand 13 pixels apart
} // namespace

struct listbox::Slot {
    optionrec rec;
    option entry;
};

listbox::listbox() {}

listbox::~listbox()
{
    for (Slot* c : chunks) delete[] c;
    delete[] selected_string;
    delete box;
    delete up;
    delete down;
    delete pup;
    delete pdown;
    delete controlpanel;
}

void listbox::init(int nx, int ny, int rows, int save)
{
    x = nx;
    y = ny;
    options_displayed = rows;
    nfg = 0;
    nbg = 15;
    hfg = 14;
    hbg = 1;
    shown = active = changed = size_forced = part_of_structure = should_show_controls = 0;
    options_in_list = 0;
    delete box;
    box = new Bevel;
    box->init(nx, ny, 200, 100, 1, save);
    should_save_bgd = save;
}

void listbox::force_size(int width, int rows)
{
    forced_width = width;
    forced_height = rows * ROW + 20;
    size_forced = 1;
}

void listbox::append_item(const char* text)
{
    if (!slots_left) {
        // Chunks double from 8 slots up to 4096 (about 1 MB).
        chunk_slots = chunk_slots ? (chunk_slots < 4096 ? chunk_slots * 2 : 4096) : 8;
        next_slot = new Slot[chunk_slots];
        chunks.push_back(next_slot);
        slots_left = chunk_slots;
    }
    Slot* slot = next_slot++;
    slots_left--;
    optionrec* r = &slot->rec;
    r->index = listend ? listend->index + 1 : 0;
    r->next = nullptr;
    r->previous = listend;
    r->entry = &slot->entry;
    // Placed relative to the window as it stands, so a list appended to
    // after scrolling keeps its rows 13 pixels apart in index order.
    r->entry->init(x + 10, y + 10 + ROW * (options_in_list - index_at_top), text, r->index);
    if (listend)
        listend->next = r;
    else
        listroot = r;
    listend = r;
    options_in_list++;
    if (!top_node && r->index >= index_at_top) top_node = node_at(index_at_top);
    if (shown) {
        r->entry->set_width(option_width);
        int len = (int)strlen(r->entry->get_text());
        if (len > option_string_length) option_string_length = len;
    }
}

optionrec* listbox::current()
{
    // The marked option is the one last drawn marked; options never drawn
    // since their init count as marked too, and only come first before the
    // list is shown: then the list is searched.
    if (currentsel && currentsel->entry->is_highlighted()) return currentsel;
    for (optionrec* r = listroot; r; r = r->next)
        if (r->entry->is_highlighted()) return r;
    return nullptr;
}

optionrec* listbox::node_at(int index)
{
    if (index < 0 || index >= options_in_list) return nullptr;
    // From the nearest of the top node, the first and the last.
    optionrec* r = listroot;
    int from = 0;
    if (top_node && index >= index_at_top && index - index_at_top < index) {
        r = top_node;
        from = index_at_top;
    }
    if (listend && options_in_list - 1 - index < index - from) {
        r = listend;
        while (r && r->index > index) r = r->previous;
        return r;
    }
    while (r && r->index < index) r = r->next;
    return r && r->index == index ? r : nullptr;
}

void listbox::place(optionrec* r)
{
    r->entry->adjust_pos_to_pulldown(x + 10, y + 10 + ROW * (r->index - index_at_top));
}

void listbox::draw_normal(optionrec* r)
{
    if (!r) return;
    r->entry->display(nfg, nbg, 0);
    if (r == currentsel) currentsel = nullptr;
}

void listbox::draw_highlighted(optionrec* r)
{
    if (!r) return;
    r->entry->display(hfg, hbg, 1);
    currentsel = r;
}

void listbox::show()
{
    if (shown) return;
    // A list shown again after it was scrolled starts over at the top: its
    // options go back to their unscrolled rows, and no mark from the last
    // showing outside the window may pass for the current option.
    if (index_at_top != 0)
        for (optionrec* r = listroot; r; r = r->next) {
            r->entry->adjust_pos_to_pulldown(x + 10, y + 10 + ROW * r->index);
            r->entry->set_highlight_attrib(0);
        }
    index_at_top = index_at_bottom = 0;
    top_node = listroot;
    currentsel = nullptr;

    option_string_length = 0;
    int widest = 0;
    for (optionrec* r = listroot; r; r = r->next) {
        int len = (int)strlen(r->entry->get_text());
        if (len > option_string_length) option_string_length = len;
        int w = textwidth(r->entry->get_text());
        if (w > widest) widest = w;
    }
    if (size_forced)
        option_width = forced_width + 10;
    else if (!listroot)
        option_width = 100;
    else
        option_width = widest + 10;
    for (optionrec* r = listroot; r; r = r->next) r->entry->set_width(option_width);

    if (!selected_string) {
        selected_capacity = option_string_length + 1;
        selected_string = new char[selected_capacity];
        selected_string[0] = 0;
    }

    int h;
    if (size_forced) {
        h = forced_height + 30;
        should_show_controls = 1;
    } else if (options_in_list < options_displayed) {
        h = options_in_list * ROW + 20;
    } else if (options_in_list == options_displayed) {
        h = options_displayed * ROW + 20;
    } else {
        h = options_displayed * ROW + 50;
        should_show_controls = 1;
    }
    // The paging buttons need a frame at least 4w + 20 wide. The frame gets
    // that width before it is first drawn, so that the screen it saves is
    // the one under the list and hide() can put it back.
    int fw = option_width + 20;
    if (should_show_controls) {
        delete controlpanel;
        delete pup;
        delete up;
        delete down;
        delete pdown;
        controlpanel = new Panel;
        pup = new Button;
        up = new Button;
        down = new Button;
        pdown = new Button;
        pup->init(10, 10, "\xAE", 0, 0);
        if (fw < 4 * pup->Getw() + 20) fw = 4 * pup->Getw() + 20;
    }
    box->resize(fw, h, should_save_bgd);
    box->show();

    int rows = options_in_list < options_displayed ? options_in_list : options_displayed;
    int bottom = size_forced ? y + forced_height - 10 : y + 10 + ROW * rows;
    the_mouse.hide();
    setcolor(0);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    rectangle(x + 9, y + 9, x + option_width + 11, bottom);
    the_mouse.show();

    if (should_show_controls) {
        int w = pup->Getw(), bh = pup->Geth();
        int W = box->Getw(), H = box->Geth();
        int by = y + H - 30;
        pup->move(x + W / 2 - 2 * w, by);
        up->init(x + W / 2 - w, by, "<", 0, 0);
        down->init(x + W / 2, by, ">", 0, 0);
        pdown->init(x + W / 2 + w, by, "\xAF", 0, 0);
        controlpanel->init(pup->Getx() - 3, pup->Gety() - 3, 4 * w + 6, bh + 6, 0, 1, 0);
        controlpanel->show();
        pup->show();
        up->show();
        down->show();
        pdown->show();
    }

    show_options(0);
    draw_highlighted(listroot);
    shown = 1;
}

int listbox::rows_bottom_fill() const
{
    if (size_forced) return y + forced_height - 11;
    // A list shorter than its window fills only its own rows: the window's
    // full height would paint past the bottom of the frame.
    int rows = options_in_list < options_displayed ? options_in_list : options_displayed;
    return y + ROW * rows + 9;
}

void listbox::show_options(int top)
{
    the_mouse.hide();
    setfillstyle(SOLID_FILL, 15);
    bar(x + 10, y + 10, x + option_width + 10, rows_bottom_fill());
    the_mouse.show();
    if (top != index_at_top) {
        top_node = node_at(top);
        index_at_top = top;
    }
    for (optionrec* r = top_node; r && r->index - top < options_displayed; r = r->next) {
        place(r);
        draw_normal(r);
        index_at_bottom = r->index;
    }
}

// Scrolling moves the window over the list; the options of the rows shown
// next are placed when they are drawn.
void listbox::scroll_list_up()
{
    if (index_at_top == 0) return;
    index_at_top--;
    if (top_node) top_node = top_node->previous;
}

void listbox::scroll_list_down()
{
    if (index_at_bottom + 1 >= options_in_list) return;
    index_at_top++;
    index_at_bottom++;
    if (top_node) top_node = top_node->next;
}

void listbox::hide()
{
    if (box) {
        box->hide();
        box->elim();
    }
    shown = 0;
}

int listbox::hit()
{
    return box ? box->hit() : 0;
}

int listbox::is_current_index()
{
    optionrec* r = current();
    return r ? r->index : 255;
}

char* listbox::is_current_string()
{
    optionrec* r = current();
    return r ? r->entry->get_text() : nullptr;
}

int listbox::selection_changed()
{
    int c = changed;
    changed = 0;
    return c;
}

void listbox::reactivate()
{
    if (active) return;
    active = 1;
    draw_highlighted(current());
}

void listbox::deactivate()
{
    if (!active) return;
    active = 0;
    optionrec* r = current();
    if (r) {
        r->entry->display(nfg, nbg, 1);
        r->entry->show_deactivated();
    }
}

void listbox::set_highlight_position(int index)
{
    for (optionrec* r = listroot; r; r = r->next) {
        if (r->index >= index_at_top && r->index <= index_at_bottom && shown)
            draw_normal(r);
        else
            r->entry->set_highlight_attrib(0);
    }
    if (index < 0 || index >= options_in_list) return;
    // Scrolling stops where the last option fills the last row, as with PgDn.
    while (index_at_top > index && index_at_top > 0) scroll_list_up();
    while (index_at_top < index && index_at_bottom + 1 < options_in_list) scroll_list_down();
    show_options(index_at_top);
    draw_highlighted(node_at(index));
}

void listbox::confirm(optionrec* r)
{
    if (!r) return;
    const char* text = r->entry->get_text();
    int need = (int)strlen(text) + 1;
    if (need > selected_capacity) {
        // Only an option appended after show can be longer than the buffer.
        delete[] selected_string;
        selected_string = new char[need];
        selected_capacity = need;
    }
    strcpy(selected_string, text);
    selected_index = r->index;
    changed = 1;
}

void listbox::key_up()
{
    optionrec* c = current();
    draw_normal(c);
    if (c && c->index != index_at_top) {
        c = c->previous;
    } else {
        scroll_list_up();
        show_options(index_at_top);
        c = node_at(index_at_top);
    }
    draw_highlighted(c);
}

void listbox::key_down()
{
    optionrec* c = current();
    draw_normal(c);
    if (c && c->index != index_at_bottom) {
        c = c->next;
    } else {
        scroll_list_down();
        show_options(index_at_top);
        c = node_at(index_at_bottom);
    }
    draw_highlighted(c);
}

void listbox::key_pgup()
{
    draw_normal(current());
    for (int i = 0; i < options_displayed; i++) scroll_list_up();
    show_options(index_at_top);
    draw_highlighted(node_at(index_at_top));
}

void listbox::key_pgdn()
{
    draw_normal(current());
    for (int i = 0; i < options_displayed; i++) scroll_list_down();
    show_options(index_at_top);
    draw_highlighted(node_at(index_at_bottom));
}

int listbox::over_button(Button* b)
{
    return b && b->hit();
}

// Pressed look while the pointer is over the button and the left button is
// held; the action runs once if it is released over the button.
int listbox::track_button(Button* b, void (listbox::*action)())
{
    reactivate();
    int pressed_look = 0;
    int over = 0;
    while (the_mouse.LBP()) {
        over = b->hit();
        if (over && !pressed_look) {
            b->press();
            pressed_look = 1;
        } else if (!over && pressed_look) {
            b->show();
            pressed_look = 0;
        }
        platform_wait(0);
    }
    over = b->hit();
    if (pressed_look) b->show();
    if (over) (this->*action)();
    return 1;
}

int listbox::tracklist()
{
    show();
    HeldRepeat held; // scrolling while the button is held above or below the rows
    for (;;) {
        if (kbhit()) {
            if (!active) return 0;
            int c = getch();
            if (c == 0) {
                int sc = getch();
                switch (sc) {
                case SCAN_UP:
                    key_up();
                    flushkeys();
                    return 1;
                case SCAN_DOWN:
                    key_down();
                    flushkeys();
                    return 1;
                case SCAN_PGUP:
                    key_pgup();
                    flushkeys();
                    return 1;
                case SCAN_PGDN:
                    key_pgdn();
                    flushkeys();
                    return 1;
                default: break;
                }
            } else if (c == KEY_ENTER) {
                confirm(current());
                return 1;
            } else if (c == KEY_TAB || c == 10 || c == KEY_ESC) {
                if (part_of_structure)
                    ungetch(c);
                else
                    flushkeys();
            }
        } else if (hit() && the_mouse.LBDCLK()) {
            optionrec* under = nullptr;
            for (optionrec* r = node_at(index_at_top); r && r->index <= index_at_bottom;
                 r = r->next)
                if (r->entry->hit()) {
                    confirm(r);
                    if (!under) under = r;
                }
            reactivate();
            optionrec* c = current();
            if (under && under != c) {
                draw_normal(c);
                draw_highlighted(under);
            }
            return 1;
        }

        if (!the_mouse.LBP()) return 0;

        for (optionrec* r = node_at(index_at_top); r && r->index <= index_at_bottom; r = r->next) {
            if (r->entry->hit()) {
                reactivate();
                optionrec* c = current();
                if (c == r) return 1;
                draw_normal(c);
                draw_highlighted(r);
                return 1;
            }
        }

        int buttons =
            over_button(up) || over_button(down) || over_button(pup) || over_button(pdown);
        if (box->hit() && _MX > x + 9 && _MX < x + option_width + 11 && !buttons) {
            reactivate();
            int zone = _MY < y + 9 || _MY > y + ROW * options_displayed + 11;
            if (!held.due(zone)) {
                // Nothing due: wait for the next step or a move.
            } else if (_MY < y + 9) {
                optionrec* c = current();
                if (c && c->index != index_at_top) draw_normal(c);
                scroll_list_up();
                show_options(index_at_top);
                draw_highlighted(node_at(index_at_top));
            } else if (_MY > y + ROW * options_displayed + 11) {
                optionrec* c = current();
                if (c && c->index != index_at_bottom) draw_normal(c);
                scroll_list_down();
                show_options(index_at_top);
                draw_highlighted(node_at(index_at_bottom));
            }
            platform_wait(held.ticks_left());
            continue; // holding the button keeps scrolling at the repeat pace
        }

        if (over_button(up)) return track_button(up, &listbox::key_up);
        if (over_button(pup)) return track_button(pup, &listbox::key_pgup);
        if (over_button(pdown)) return track_button(pdown, &listbox::key_pgdn);
        if (over_button(down)) return track_button(down, &listbox::key_down);
        return 0;
    }
}
