// LOADPIC internals shared by the two viewers.
#pragma once

#include "widgets/gui.h"

// The view of one frame: direction to the viewer r, screen axes u (across)
// and v (up), and the cell centre c, in Angstrom.
struct Projection {
    float r[3], u[3], v[3], c[3];
};

// A projected distance in whole pixels, truncated as a cast would, but held
// to a range the drawing takes: a cell of absurd size (or no number at all)
// must not overflow the conversion.
inline int pixel_trunc(float v)
{
    if (!(v > -30000.0f)) return -30000;
    if (v > 30000.0f) return 30000;
    return (int)v;
}

const char* phase_temp(); // temperature text of the chosen phase
void clear_links();
void element_radii();
void add_corners(); // corners, their pseudo-type and the edges
int corner_index(int x, int y, int z);
int pane_left();
void draw_legend(int L, int k);
// The viewer's frame in its pane: black from under the menu bar down, the
// legend, the two lines of keys (the second, `zoom_help`, the viewer's own)
// and the viewport of the picture, `inset` pixels short of the pane's middle.
void open_view(int L, int k, int inset, const char* zoom_help);
// Where cell units lie in space (Angstrom, once dx, dy and dz are divided by
// 500). Orthogonal boxes and hexagonal cells are placed as they always were;
// a monoclinic or triclinic cell with its angles given takes them: a along x,
// b in the x-y plane.
struct CellFrame {
    bool hex = false;
    bool oblique = false;
    float m[3][3] = {}; // oblique: component j of a, b and c, per cell unit, in row j
};
// The frame of the cell read last; `true_angles` false keeps an oblique cell
// a right-angled box (a magnetic text whose angles are not in its frame).
CellFrame cell_frame_of(bool true_angles);
extern CellFrame cell_frame; // the frame the viewer draws in
// Screen points of every entry and the order back to front (dc: position ->
// entry, da: entry -> position).
Projection project(int* dc, int* da);
void position(int i, float* P);
void draw_links(int e, int p, const int* da);
int wait_key();
// Whether the menu bar was opened (the key then counts as Esc). Asked as soon
// as a key is read, while the raster still holds the finished picture: its
// poll may show the raster, and a frame half cleared or half drawn must never
// be what it shows.
bool menu_asked();
// The keys both viewers share: Home, End (zoom), the cursor keys and
// Ctrl+Left, Ctrl+Right (turn, the azimuth up to fi_max), Ins, Del (atom
// size). False for any other key.
bool turn_or_zoom(int c, int fi_max);
void end_view(int L, int k);
