// The base of every widget: a position and the saved screen block under the
// widget, which hide() puts back. The block can be parked in a temporary file
// while the widget is hidden, to give its memory back.
#pragma once

#include <cstdint>

#include "platform/dos.h"
#include "platform/graphics.h"
#include "widgets/general.h"

class Point {
public:
    Point();
    ~Point();
    Point(const Point&) = delete;
    Point& operator=(const Point&) = delete;

    int Getx() { return x; }
    int Gety() { return y; }
    int Getcolor() { return color; }

    // Discards the saved block, from memory or from disk.
    void elim();
    // Moves the block into a new temporary file in the current directory
    // (1), or leaves it in memory when the file cannot be made (0).
    int write_background();
    // Brings a parked block back into memory and deletes its file (1); 0
    // when nothing is parked, or the block or file cannot be had.
    int read_background();

    // --- Background bookkeeping shared by the widgets ------------------------
    // Computes the block size for the rectangle and allocates a fresh,
    // still unfilled block. A rectangle too large for one block leaves the
    // widget without saving (background stays null); returns 1 when a block
    // was made.
    int alloc_background(int left, int top, int right, int bottom);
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
    int background_filled() const { return filled; }

    int x, y;
    int color;                 // held for the widget; the kit never sets it
    unsigned char* background; // owned, allocated with new[]
    int32_t backgroundsize;
    char tempfile[80];
    int image_is_on_disk;

private:
    int filled = 0;
};

// --- The protocol steps every widget shares ----------------------------------
// Toggles the dotted XOR rectangle (left, top)-(right, bottom) in `color`,
// under a hidden mouse cursor; leaves copy mode on.
void kit_outline(int left, int top, int right, int bottom, int color);
// Polls the mouse; 1 when it is inside the rectangle, bounds included.
int kit_mouse_in(int left, int top, int right, int bottom);
// Polls the mouse; 1 when it is less than 2 pixels each way from the
// corner (right, bottom): a widget's sizer.
int kit_corner_in(int right, int bottom);
// Click counting of a widget's clicked(): `inside` is its hit() result.
int kit_count_click(int inside, int32_t now, int32_t& last_tick, int& clickcount);
// Keeps a widget of w x h (as its move measures it) on the screen.
void kit_clamp(int& x, int& y, int w, int h);

// Show's first step: the screen under the rectangle into the block, when
// the widget has one, under a hidden mouse cursor.
void kit_save_under(Point& p, int left, int top, int right, int bottom);
// Hide's step: a parked block fetched back, then the block put back on the
// screen under a hidden mouse cursor, when the widget has one.
void kit_put_back(Point& p);

// The steps below work on the protocol fields every widget declares for
// itself (shown, wasshown, outlined, wasoutlined, last_tick, clickcount).

// A widget's clicked(): counts the clicks of the left button while the mouse
// is on it (its hit()).
template <class W> int kit_clicked(W& w)
{
    int32_t now = getticks();
    return kit_count_click(w.hit(), now, w.last_tick, w.clickcount);
}

// A widget's LBDCLK(): 1 on the second click in quick succession, which
// starts the count afresh.
template <class W> int kit_double_click(W& w)
{
    if (w.clicked() && w.clickcount >= 2) {
        w.clickcount = 0;
        return 1;
    }
    return 0;
}

// First half of a move: the outline off, then the widget hidden, both
// remembered for kit_put_up.
template <class W> void kit_take_down(W& w)
{
    w.wasoutlined = w.outlined;
    if (w.outlined) w.outline(15, 0);
    w.wasshown = w.shown;
    if (w.shown) w.hide();
}

// Second half of a move or a resize: what was shown is shown again, then
// the outline goes back. Shown before the outline goes back: drawn first,
// the outline would be captured into the saved block and painted over, and
// the next hide would leave it behind on the screen.
template <class W> void kit_put_up(W& w)
{
    if (w.wasshown) w.show();
    if (w.wasoutlined) w.outline(15, 0);
}

// First half of a resize of a widget with a w x h extent: the block let go,
// the widget hidden and its outline off, the new size kept on the screen
// and at least `least` pixels each way.
template <class W> void kit_resize_begin(W& wd, int nw, int nh, int least)
{
    wd.elim();
    wd.wasshown = wd.shown;
    wd.wasoutlined = wd.outlined;
    if (wd.shown) wd.hide();
    if (wd.outlined) wd.outline(15, 0);
    wd.w = nw;
    wd.h = nh;
    if (getmaxx() < wd.x + wd.w) wd.w = getmaxx() - wd.x;
    if (wd.w < least) wd.w = least;
    if (getmaxy() < wd.y + wd.h) wd.h = getmaxy() - wd.y;
    if (wd.h < least) wd.h = least;
}

// Second half of a resize: a new block for the rectangle (x, y)-(right,
// bottom) when `save` asks for one and memory allows, then kit_put_up.
template <class W> void kit_resize_end(W& wd, int save, int right, int bottom)
{
    wd.backgroundsize = (int32_t)imagesize(wd.x, wd.y, right, bottom);
    if (save && wd.backgroundsize > 0 && (unsigned long)wd.backgroundsize < farcoreleft())
        wd.alloc_background(wd.x, wd.y, right, bottom);
    kit_put_up(wd);
}
