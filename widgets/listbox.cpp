#include "widgets/listbox.h"

#include <cctype>
#include <cstring>
#include <new>
#include <strings.h>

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
const int32_t TICKS_A_DAY = 1573040;
// Chunks of nodes grow from 1 KB to 256 KB.
const size_t CHUNK_FIRST = 1024, CHUNK_MOST = 256 * 1024;

// Room for a node and its text, rounded up so that the next node is aligned.
size_t node_bytes(size_t text_length)
{
    const size_t a = alignof(optionrec);
    return (sizeof(optionrec) + text_length + 1 + a - 1) / a * a;
}

bool is_divider(const char* text)
{
    return strcasecmp(text, "-") == 0;
}

// 1 when `text`, blanks left out and without regard to case, starts with
// `prefix` (lower case, without blanks).
bool starts_with(const char* text, const char* prefix)
{
    for (; *prefix; ++text) {
        if (!*text) return false;
        if (*text == ' ' || *text == '\t') continue;
        if (std::tolower((unsigned char)*text) != *prefix++) return false;
    }
    return true;
}
} // namespace

listbox::listbox() {}

listbox::~listbox()
{
    for (void* c : chunks) ::operator delete(c);
    delete[] row_options;
    delete[] selected_string;
    delete box;
    delete up;
    delete down;
    delete pup;
    delete pdown;
    delete controlpanel;
}

void listbox::init(int nx, int ny, int nrows, int save)
{
    x = nx;
    y = ny;
    free_rows();
    delete[] row_options;
    row_options = nrows > 0 ? new option[nrows] : nullptr;
    row_node.assign(nrows > 0 ? size_t(nrows) : 0, nullptr);
    options_displayed = nrows;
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

void listbox::force_size(int width, int nrows)
{
    forced_width = width;
    forced_height = nrows * ROW + 20;
    size_forced = 1;
}

void listbox::append_item(const char* label)
{
    // The text as the option keeps it: at most 29 characters, the first
    // '&' taken out to mark the hot-key letter.
    char text[30];
    std::strncpy(text, label ? label : "", sizeof text - 1);
    text[sizeof text - 1] = 0;
    int hot = -1;
    if (char* amp = std::strchr(text, '&')) {
        hot = int(amp - text);
        std::memmove(amp, amp + 1, std::strlen(amp + 1) + 1);
    }
    const size_t len = std::strlen(text);
    const size_t need = node_bytes(len);
    if (chunk_left < need) {
        chunk_size =
            chunk_size ? (chunk_size < CHUNK_MOST ? 2 * chunk_size : CHUNK_MOST) : CHUNK_FIRST;
        chunk_free = static_cast<char*>(::operator new(chunk_size));
        chunks.push_back(chunk_free);
        chunk_left = chunk_size;
    }
    optionrec* r = new (chunk_free) optionrec;
    chunk_free += need;
    chunk_left -= need;
    std::memcpy(r->text(), text, len + 1);
    r->entry = nullptr;
    r->index = listend ? listend->index + 1 : 0;
    r->marked = 1;
    r->hot = (signed char)hot;
    r->next = nullptr;
    r->previous = listend;
    if (listend)
        listend->next = r;
    else
        listroot = r;
    listend = r;
    options_in_list++;
    if (!longest || len > std::strlen(longest->text())) longest = r;
    // Each entry once made an option, which set the text style: what the
    // owner draws next may rely on it.
    settextstyle(0, 0, 1);
    if (!top_node && r->index >= index_at_top) top_node = node_at(index_at_top);
    if (shown && (int)len > option_string_length) option_string_length = (int)len;
}

option* listbox::row_of(optionrec* r)
{
    if (!r || !row_options) return nullptr;
    const int k = r->index - index_at_top;
    if (k < 0 || k >= options_displayed) return nullptr;
    option& o = row_options[k];
    if (row_node[k] != r) {
        if (row_node[k]) row_node[k]->entry = nullptr;
        if (r->entry) row_node[size_t(r->entry - row_options)] = nullptr;
        // The option as option::init makes it from the text, in its row.
        o.clear();
        o.x = x + 10;
        o.y = y + 10 + ROW * k;
        std::memcpy(o.text, r->text(), std::strlen(r->text()) + 1);
        o.underline = r->hot >= 0;
        o.underline_position = r->hot >= 0 ? r->hot : 0;
        o.r_value = r->index;
        o.divider = is_divider(o.text);
        o.selectable = !o.divider;
        row_node[k] = r;
        r->entry = &o;
    }
    // Every row is as wide as the widest option once the list was shown.
    o.width = option_width ? option_width : o.selectable ? textwidth(o.text) + 10 : 50;
    o.hl = r->marked;
    return &o;
}

void listbox::free_rows()
{
    for (optionrec*& n : row_node)
        if (n) {
            n->entry = nullptr;
            n = nullptr;
        }
}

optionrec* listbox::current()
{
    // The marked option is the one last drawn marked; options never drawn
    // since they were made count as marked too, and only come first before
    // the list is shown: then the list is searched.
    if (currentsel && currentsel->marked) return currentsel;
    for (optionrec* r = listroot; r; r = r->next)
        if (r->marked) return r;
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

// An option in the window is drawn in its row; one outside it only keeps
// the mark it would have been drawn with.
void listbox::draw(optionrec* r, int fg, int bg, int h)
{
    if (option* o = row_of(r)) {
        o->display(fg, bg, h);
        r->marked = (unsigned char)(o->hl ? 1 : 0);
    } else {
        r->marked = (unsigned char)(h && !is_divider(r->text()) ? 1 : 0);
    }
}

void listbox::draw_normal(optionrec* r)
{
    if (!r) return;
    draw(r, nfg, nbg, 0);
    if (r == currentsel) currentsel = nullptr;
}

void listbox::draw_highlighted(optionrec* r)
{
    if (!r) return;
    draw(r, hfg, hbg, 1);
    currentsel = r;
}

void listbox::show()
{
    if (shown) return;
    // A list shown again after it was scrolled starts over at the top, and
    // no mark from the last showing outside the window may pass for the
    // current option.
    if (index_at_top != 0)
        for (optionrec* r = listroot; r; r = r->next) r->marked = 0;
    free_rows();
    index_at_top = index_at_bottom = 0;
    top_node = listroot;
    currentsel = nullptr;

    // The longest text is the widest: the font is fixed-width.
    option_string_length = longest ? (int)std::strlen(longest->text()) : 0;
    const int widest = longest ? textwidth(longest->text()) : 0;
    if (size_forced)
        option_width = forced_width + 10;
    else if (!listroot)
        option_width = 100;
    else
        option_width = widest + 10;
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
        free_rows();
    }
    for (optionrec* r = top_node; r && r->index - top < options_displayed; r = r->next) {
        draw_normal(r);
        index_at_bottom = r->index;
    }
}

// Scrolling moves the window over the list; the rows are lent to the
// options shown next when they are drawn.
void listbox::scroll_list_up()
{
    if (index_at_top == 0) return;
    index_at_top--;
    if (top_node) top_node = top_node->previous;
    free_rows();
}

void listbox::scroll_list_down()
{
    if (index_at_bottom + 1 >= options_in_list) return;
    index_at_top++;
    index_at_bottom++;
    if (top_node) top_node = top_node->next;
    free_rows();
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
    return r ? r->text() : nullptr;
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
        draw(r, nfg, nbg, 1);
        if (option* o = row_of(r)) o->show_deactivated();
    }
}

void listbox::set_highlight_position(int index)
{
    for (optionrec* r = listroot; r; r = r->next) {
        if (r->index >= index_at_top && r->index <= index_at_bottom && shown)
            draw_normal(r);
        else
            r->marked = 0;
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
    const char* text = r->text();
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

// The mark to the option r: drawn in its row when it stands in the window,
// else the window moved as set_highlight_position moves it.
void listbox::move_mark_to(optionrec* r)
{
    optionrec* c = current();
    const bool in_window = shown && r->index >= index_at_top && r->index <= index_at_bottom;
    if (in_window) {
        if (c != r) draw_normal(c);
        draw_highlighted(r);
        return;
    }
    draw_normal(c);
    // As far as the option, stopping where the last option fills the last row.
    int top = options_in_list - options_displayed;
    if (r->index < top) top = r->index;
    if (top < 0) top = 0;
    show_options(top);
    draw_highlighted(r);
}

void listbox::type_ahead(int c)
{
    const int32_t now = getticks();
    int32_t since = now - typed_tick;
    if (since < 0) since += TICKS_A_DAY;
    if (since > TYPE_PAUSE) typed_length = 0;
    typed_tick = now;
    if (c == ' ') return; // a blank does not count, but keeps the prefix going
    if (typed_length == 0) typed_match = listroot;
    if (typed_length + 1 >= (int)sizeof typed) return;
    typed[typed_length++] = (char)std::tolower(c);
    typed[typed_length] = 0;
    // The first option with the longer prefix comes no earlier than the
    // first with the shorter one.
    optionrec* r = typed_match;
    while (r && !starts_with(r->text(), typed)) r = r->next;
    if (!r) return; // nothing starts so: the mark stays
    typed_match = r;
    move_mark_to(r);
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
            if (c >= ' ' && c < 127) {
                type_ahead(c);
                return 1;
            }
            typed_length = 0;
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
                if (option* o = row_of(r); o && o->hit()) {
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
            if (option* o = row_of(r); o && o->hit()) {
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
