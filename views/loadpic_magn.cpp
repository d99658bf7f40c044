// LOADPIC, magnetic structure viewer: every atom a small ball with its moment
// as a thick arrow with a cross-shaped head.
#include "views/loadpic.h"
#include "views/loadpic_view.h"

#include <cmath>
#include <cstring>

#include "platform/graphics.h"
#include "platform/keys.h"
#include "shell/global.h"
#include "shell/print.h"
#include "views/viewers.h"

namespace {

struct Vec {
    float x, y, z;
};
Vec operator+(Vec a1, Vec b)
{
    return {a1.x + b.x, a1.y + b.y, a1.z + b.z};
}
Vec operator*(float s, Vec a1)
{
    return {s * a1.x, s * a1.y, s * a1.z};
}

// Projects an offset from the view centre p.c onto the screen axes u and v and scales it by pw
// pixels per unit. The 479 minus flips y, since rows count downwards; arrow's shaft start uses the
// same flip, so both ends agree.
PTS screen_point(const Projection& p, Vec d)
{
    const float du = d.x * p.u[0] + d.y * p.u[1] + d.z * p.u[2];
    const float dv = d.x * p.v[0] + d.y * p.v[1] + d.z * p.v[2];
    PTS s;
    s.x = (int16_t)(pixel_trunc(pw * du + 0.5f) + 150);
    s.y = (int16_t)(479 - (pixel_trunc(pw * dv + 0.5f) + 270));
    return s;
}

// Fills one triangle with its point at tip and a base 0.2 wide centred on b, so q must have unit
// length. The first corner is repeated to close the outline, hence four points.
void head(const Projection& p, Vec b, PTS tip, Vec q, int col)
{
    const PTS s1 = screen_point(p, b + 0.1f * q), s2 = screen_point(p, b + -0.1f * q);
    const int poly[8] = {s1.x, s1.y, tip.x, tip.y, s2.x, s2.y, s1.x, s1.y};
    setfillstyle(SOLID_FILL, col);
    setcolor(col);
    fillpoly(4, poly);
}

void arrow(const Projection& p, int i)
{
    float P[3];
    position(i, P);
    const Vec d = {P[0] - p.c[0], P[1] - p.c[1], P[2] - p.c[2]};
    const Vec m = {(float)a[i].mx, (float)a[i].my, (float)a[i].mz};
    // typ counts from 1, as read_cryst stores it.
    const int col = cr[a[i].typ - 1].col;
    const PTS tip = screen_point(p, d + (rrad * 0.6f) * m);

    setlinestyle(SOLID_LINE, 13, 3);
    setcolor(col);
    line(a[i].ia, 479 - a[i].ib, tip.x, tip.y);
    // Back to thin lines, or the head outlines, links and balls drawn next would come out thick.
    setlinestyle(SOLID_LINE, 13, 1);

    // The tip stands at 0.6 of the scaled moment and the head's base at 0.45, so the head takes
    // the last quarter of the arrow whatever the moment's size.
    const Vec b = d + (rrad * 0.45f) * m;
    const float lh = sqrtf(m.x * m.x + m.y * m.y);
    // A moment along z has no horizontal part to normalise; x stands in and avoids a division by
    // zero.
    const Vec h = lh != 0 ? Vec{m.x / lh, m.y / lh, 0} : Vec{1, 0, 0};
    // Turning h by 90 degrees in the xy plane gives a direction square to m: (300, 400, 0) gives h
    // = (0.6, 0.8, 0) and q = (-0.8, 0.6, 0).
    head(p, b, tip, Vec{-h.y, h.x, 0}, col);

    Vec q;
    // The second blade is square to both m and the first one. This test comes first because the
    // general case divides by m.z.
    if (a[i].mz == 0) {
        q = {0, 0, 1};
    } else if (a[i].mx == 0 && a[i].my == 0) {
        q = {1, 0, 0};
    } else {
        // The z part cancels the dot product with m: (300, 0, 400) gives (-300, 0, 225), which
        // scales to (-0.8, 0, 0.6).
        q = {-m.x, -m.y, (m.x * m.x + m.y * m.y) / m.z};
        const float lq = sqrtf(q.x * q.x + q.y * q.y + q.z * q.z);
        q = (1 / lq) * q;
    }
    head(p, b, tip, q, col);
}

} // namespace

int loadpcm()
{
    resetcol();
    np = 0;
    ntyp = 0;
    const int res = dopcm();
    if (res) return res;
    the_mouse.unarm();
    pic_t = 2;
    clear_links();
    // Must be taken before add_corners: an index below npp means a real atom, which gets a full
    // ball and an arrow, while the rest are cell corners.
    npp = np;
    clear_links();
    add_corners(); // the appended corners start zero-filled: no moment
    // Moments are drawn as the text's angles give them: in the true cell only
    // where the text says they are in its frame.
    cell_frame = cell_frame_of(mag_cartesian);

    const int k = getmaxx() / 2;
    const int L = pane_left();
    open_view(L, k, 10, "Zoom:  spins INS,DEL,  cell HOME,END");
    setbkcolor(0);
    clearviewport();

    // Positions run in 1/500 of a cell edge, so these are the far ends of the three axes, labelled
    // below.
    const int cx = corner_index(500, 0, 0), cy = corner_index(0, 500, 0),
              cz = corner_index(0, 0, 500);
    int dc[MAX_ATOMS], da[MAX_ATOMS];
    for (;;) {
        // Projected anew on each pass, since the last key may have turned or zoomed the view.
        const Projection p = project(dc, da);
        for (int q = 0; q < np; q++) {
            // dc sets the drawing order; later items paint over earlier ones.
            const int e = dc[q];
            draw_links(e, q, da);
            setcolor(7);
            setfillstyle(SOLID_FILL, cr[a[e].typ - 1].col);
            const int rad = pixel_trunc((e < npp ? 15 : 1) * pw * 0.01f + 0.5f);
            const int sx = a[e].ia, sy = 479 - a[e].ib;
            fillellipse(sx, sy, rad, rad);
            if (e == cx) {
                setcolor(12);
                outtextxy(sx - 10, sy, "x");
            }
            if (e == cy) {
                setcolor(10);
                outtextxy(sx + 5, sy, "y");
            }
            if (e == cz) {
                setcolor(9);
                outtextxy(sx - 5, sy - 10, "z");
            }
            if (e < npp) arrow(p, e);
        }

        const int c = wait_key();
        if (c == KEY_ESC) break;
        const bool menu = menu_asked();
        if (!turn_or_zoom(c, 90)) {
            switch (c) {
            case KEY_CTRL_C: copy_file("magne.out"); break;
            case 'd':
                setcolor(7);
                // Written before pcxdmp runs, then wiped by the clearviewport below.
                outtextxy(0, 10, phase_temp());
                pcxdmp();
                break;
            default: break; // F1, F2, F3 and the rest only redraw
            }
        }
        clearviewport();
        if (menu) break; // the key counts as Esc: the viewport is left cleared
    }
    end_view(L, k);
    return 0;
}
