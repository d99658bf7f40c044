// A scrolling list of one-line options in a bevelled frame, with paging
// buttons when the list is longer than its window. The owner polls it with
// tracklist(); each poll handles at most one key or one mouse action.
#pragma once

#include <cstddef>
#include <vector>

#include "widgets/point.h"

class option;
class Bevel;
class Button;
class Panel;

// One node of the list; the nodes form a doubly linked list in insertion order.
struct optionrec {
    option* entry; // owned
    int index;     // 0-based position in the list
    optionrec* next;
    optionrec* previous;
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

private:
    optionrec* current(); // first marked option, or none
    optionrec* node_at(int index);
    int rows_bottom_fill() const;
    void draw_normal(optionrec* r);
    void draw_highlighted(optionrec* r);
    void key_up();
    void key_down();
    void key_pgup();
    void key_pgdn();
    void confirm(optionrec* r);
    int track_button(Button* b, void (listbox::*action)());
    int over_button(Button* b);

    int selected_capacity = 0; // bytes held by selected_string
    // The nodes and their options are made in chunks, each node beside its
    // option: a long list is a few blocks rather than two for every entry.
    struct Slot;
    std::vector<Slot*> chunks;
    Slot* next_slot = nullptr;
    size_t slots_left = 0, chunk_slots = 0;
    // The node at index_at_top, kept as the window scrolls, so that no key
    // walks the list: a row's position follows from the top index.
    optionrec* top_node = nullptr;
    void place(optionrec* r); // puts a shown row's option where its row is
};
