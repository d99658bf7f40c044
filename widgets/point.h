// The base of every widget: a position and the saved screen block under the
// widget, which hide() puts back. The block can be parked in a temporary file
// while the widget is hidden, to give its memory back.
#pragma once

#include <cstdint>

class Point {
public:
    Point();
    ~Point();
    Point(const Point&) = delete;
    Point& operator=(const Point&) = delete;

    int  Getx() { return x; }
    int  Gety() { return y; }
    int  Getcolor() { return color; }

    // Discards the saved block, from memory or from disk.
    void elim();
    // Moves the block into a new temporary file in the current directory
    // (1), or leaves it in memory when the file cannot be made (0).
    int  write_background();
    // Brings a parked block back into memory and deletes its file (1); 0
    // when nothing is parked, or the block or file cannot be had.
    int  read_background();

    // --- Background bookkeeping shared by the widgets ------------------------
    // Computes the block size for the rectangle and allocates a fresh,
    // still unfilled block. A rectangle too large for one block leaves the
    // widget without saving (background stays null); returns 1 when a block
    // was made.
    int  alloc_background(int left, int top, int right, int bottom);
    // Releases the block in memory (not one parked on disk).
    void free_background();
    // getimage of the rectangle into the block, if there is one; the block
    // then counts as filled. Does not touch the mouse cursor.
    void capture_background(int left, int top, int right, int bottom);
    // putimage (copy) of the block at (x, y), only when it was filled by a
    // capture: a block that never held the screen is never drawn. Fetches a
    // parked block back first. Does not touch the mouse cursor.
    void restore_background();
    // 1 while the block in memory holds a captured screen.
    int  background_filled() const { return filled; }

    int      x, y;
    int      color;              // held for the widget; the kit never sets it
    unsigned char* background;   // owned, allocated with new[]
    int32_t  backgroundsize;
    char     tempfile[80];
    int      image_is_on_disk;

private:
    int      filled = 0;
};

// --- The protocol steps every widget shares ----------------------------------
// Toggles the dotted XOR rectangle (left, top)-(right, bottom) in `color`,
// under a hidden mouse cursor; leaves copy mode on.
void kit_outline(int left, int top, int right, int bottom, int color);
// Polls the mouse; 1 when it is inside the rectangle, bounds included.
int  kit_mouse_in(int left, int top, int right, int bottom);
// Click counting of a widget's clicked(): `inside` is its hit() result.
int  kit_count_click(int inside, int32_t now, int32_t& last_tick, int& clickcount);
// Keeps a widget of w x h (as its move measures it) on the screen.
void kit_clamp(int& x, int& y, int w, int h);
