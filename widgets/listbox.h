// A scrolling list of one-line options in a bevelled frame, with paging
// buttons when the list is longer than its window. The owner polls it with
// tracklist(); each poll handles at most one key or one mouse action.
// Typed letters move the mark to the first option that starts with them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "widgets/point.h"

class option;
class Bevel;
class Button;
class Panel;

// One node of the list; the nodes form a doubly linked list in insertion
// order. A node holds its option's text and mark; the option widget that
// draws it is one of the list's rows, lent to the node while it stands in
// the window (a list of a million entries keeps a million texts, not a
// million widgets).
struct optionrec {
    option* entry;        // the row's option while the node is in the window, else none
    int index;            // 0-based position in the list
    unsigned char marked; // the highlight mark: a new option carries it
    signed char hot;      // position of the hot-key letter ('&'), -1 for none
    optionrec* next;
    optionrec* previous;
    // The text as the option shows it (at most 29 characters, '&' removed),
    // stored right after the node.
    char* text() { return reinterpret_cast<char*>(this + 1); }
};

class listbox : public Point {
public:
    listbox();
    ~listbox();
    listbox(const listbox&) = delete;
    listbox& operator=(const listbox&) = delete;

    void init(int x, int y, int rows, int save);
    void force_size(int width, int rows);
    void append_item(const char* text);
    void show();
    void show_options(int top);
    void scroll_list_up();
    void scroll_list_down();
    void hide();
    int tracklist();
    int hit();
    int is_current_index();
    char* is_current_string();
    int is_selected_index() { return selected_index; }
    char* is_selected_string() { return selected_string; }
    int selection_changed();
    void reactivate();
    void deactivate();
    void set_highlight_position(int index);
    // Tab, line feed and Esc go back to the key queue for an enclosing form.
    void set_part_of_structure(int flag) { part_of_structure = flag; }

    // The list's state is open for reading by owners and tests.
    optionrec* listroot = nullptr;
    optionrec* listend = nullptr;
    optionrec* currentsel = nullptr; // the option last drawn marked, while it stays marked
    Bevel* box = nullptr;
    Button* up = nullptr;
    Button* down = nullptr;
    Button* pup = nullptr;
    Button* pdown = nullptr;
    Panel* controlpanel = nullptr;
    int should_show_controls = 0;
    int should_save_bgd = 0;
    int selected_index = 0;
    char* selected_string = nullptr;
    int option_string_length = 0;
    int changed = 0;
    int size_forced = 0, forced_width = 0, forced_height = 0;
    int part_of_structure = 0;
    int options_displayed = 0;
    int options_in_list = 0;
    int option_width = 0;
    int shown = 0;
    int nfg = 0, nbg = 15, hfg = 14, hbg = 1;
    int index_at_top = 0, index_at_bottom = 0;
    int active = 0;

    // Typed letters start a new prefix after a pause of more than this many
    // ticks (about a second).
    enum { TYPE_PAUSE = 18 };

private:
    optionrec* current(); // first marked option, or none
    optionrec* node_at(int index);
    int rows_bottom_fill() const;
    void draw_normal(optionrec* r);
    void draw_highlighted(optionrec* r);
    void draw(optionrec* r, int fg, int bg, int h);
    void key_up();
    void key_down();
    void key_pgup();
    void key_pgdn();
    void confirm(optionrec* r);
    int track_button(Button* b, void (listbox::*action)());
    int over_button(Button* b);
    void type_ahead(int c);
    void move_mark_to(optionrec* r);

    int selected_capacity = 0; // bytes held by selected_string
    // The nodes and their texts are made one after another in chunks: a
    // long list is a few blocks rather than one for every entry.
    std::vector<void*> chunks;
    char* chunk_free = nullptr;
    size_t chunk_left = 0, chunk_size = 0;
    optionrec* longest = nullptr; // the node of the longest text
    // The node at index_at_top, kept as the window scrolls, so that no key
    // walks the list: a row's position follows from the top index.
    optionrec* top_node = nullptr;
    // The rows' options, one for each visible row, and the node each one
    // shows (none while the row is free).
    option* row_options = nullptr;
    std::vector<optionrec*> row_node;
    option* row_of(optionrec* r); // the node's row option, lent to it; none outside the window
    void free_rows();             // every node gives its row back
    // Type-ahead: the letters typed so far (lower case, blanks left out),
    // the tick of the last one, and the first node that starts with them.
    char typed[30] = {};
    int typed_length = 0;
    int32_t typed_tick = 0;
    optionrec* typed_match = nullptr;
};
