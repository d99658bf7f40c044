// LOADPIC, crystal structure viewer, and what the magnetic viewer shares with
// it: the colour and radius tables, the cell corners and edges, the pane
// frame, the projection and the drawing order.
#include "views/loadpic.h"
#include "views/loadpic_view.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/shapes.h"
#include "platform/keys.h"
#include "search/search.h"
#include "shell/error.h"
#include "shell/global.h"
#include "shell/print.h"
#include "views/viewers.h"

// Draws the crystal as balls and lines that turn and zoom with the keys. loadpcc reads the atoms,
// adds the cell corners as extra atoms, links the nearest partners, then repeats project, draw and
// wait for a key. The atom table a holds npp real atoms first and the corners after them up to np.
// Each row of ia holds partners counted from 1, so 0 is an empty slot; bonds fill the low slots
// and cell edges slots 12 to 14. cell_frame must be set before project, whose drawing order
// draw_links relies on.
ball cr[MAX_TYPES];
uint16_t ia[MAX_ATOMS][LINK_SLOTS];
// tet and fi are the viewing angles in degrees, pw scales the whole picture and rrad the balls
// alone. loadpcc does not reset them.
float tet = 25, fi = 40, pw = 30, rrad = 0.01f;
// 1 makes pcxdmp name its files crys and count with npc; any other value gives magn and npm.
int pic_t;
int bkcol;
CellFrame cell_frame;

namespace {

const ball CR0[FIRST_COLOURS] = {{9, 5}, {12, 5}, {2, 5}, {14, 5}, {5, 5}, {11, 5},
                                 {4, 5}, {10, 5}, {3, 5}, {13, 5}, {6, 5}, {1, 5}};

// Element symbols by rising radius number; Ru, Rh and Pd appear twice, and
// the last ten entries match no label.
const elem ELEM[100] = {
    {"H", 13},  {"Ne", 28}, {"F", 29},  {"O", 29},  {"N", 30},  {"C", 31},  {"B", 33},  {"Be", 36},
    {"He", 37}, {"Ar", 39}, {"Cl", 40}, {"S", 41},  {"P", 42},  {"Si", 44}, {"Kr", 45}, {"Br", 46},
    {"Ni", 46}, {"Co", 46}, {"Se", 46}, {"Mn", 47}, {"Fe", 47}, {"Cu", 47}, {"Al", 47}, {"Cr", 47},
    {"As", 48}, {"V", 49},  {"Ge", 49}, {"Li", 49}, {"Zn", 50}, {"Ru", 50}, {"Rh", 50}, {"Ga", 50},
    {"Os", 50}, {"Ru", 50}, {"Rh", 50}, {"Ir", 51}, {"Tc", 51}, {"Pd", 51}, {"Re", 51}, {"Pd", 51},
    {"W", 52},  {"Pt", 52}, {"Mo", 52}, {"Xe", 52}, {"Ti", 53}, {"I", 53},  {"Ta", 54}, {"Au", 54},
    {"Nb", 54}, {"Ag", 54}, {"Mg", 54}, {"Te", 54}, {"Sb", 56}, {"Sn", 56}, {"U", 57},  {"In", 58},
    {"Sc", 58}, {"Hf", 58}, {"Zr", 58}, {"At", 58}, {"Bi", 58}, {"Po", 58}, {"Pb", 59}, {"Cd", 59},
    {"Tl", 59}, {"Hg", 60}, {"Na", 62}, {"Tm", 62}, {"Lu", 62}, {"Er", 63}, {"Ho", 63}, {"Tb", 64},
    {"Dy", 64}, {"Gd", 64}, {"Sm", 65}, {"Y", 65},  {"Pm", 65}, {"Nd", 66}, {"Ce", 66}, {"Pr", 66},
    {"Th", 66}, {"La", 68}, {"Ca", 70}, {"Yb", 70}, {"Eu", 74}, {"Sr", 76}, {"Ba", 79}, {"K", 81},
    {"Rb", 86}, {"Cs", 94}, {"  ", 66}, {"  ", 68}, {"  ", 70}, {"  ", 70}, {"  ", 74}, {"  ", 76},
    {"  ", 79}, {"  ", 81}, {"  ", 86}, {"  ", 94}};

void show_notice(const char* msg)
{
    error(0, msg);
}

} // namespace

// --- The readers on the working files -----------------------------------------
const char* phase_temp()
{
    // One byte longer than the field, so a field filled to its end is still terminated. The buffer
    // is static: the next call overwrites the text. nr_mif counts from 1, and outside the table
    // the result is an empty string.
    static char temp[sizeof rektmp.mifs[0].temp + 1];
    temp[0] = 0;
    if (nr_mif >= 1 && nr_mif <= MIF_COUNT) {
        memcpy(temp, rek_extracted.mifs[nr_mif - 1].temp, sizeof rektmp.mifs[0].temp);
        temp[sizeof temp - 1] = 0;
    }
    return temp;
}

int dopcc()
{
    // Set before the read, so that the reader's messages go to show_notice.
    reader_notice = show_notice;
    return read_cryst("cryst.out", phase_temp());
}

int dopcm()
{
    reader_notice = show_notice;
    return read_magn("cryst.out", "magne.out", phase_temp());
}

// --- Shared by both viewers ---------------------------------------------------
// Types past the twelfth take the colours again from the first.
void resetcol()
{
    // The whole entry is copied, radius included, so element_radii has to run after this.
    for (int i = 0; i < MAX_TYPES; i++) cr[i] = CR0[i % FIRST_COLOURS];
}

void clear_links()
{
    memset(ia, 0, sizeof ia);
}

void element_radii()
{
    // The first atom of a type decides its radius. Types count from 1, hence the extra element
    // here and the t - 1 when cr is indexed.
    bool seen[MAX_TYPES + 1] = {};
    for (int i = 0; i < npp; i++) {
        const int t = a[i].typ;
        if (t < 1 || t > MAX_TYPES || seen[t]) continue;
        seen[t] = true;
        char sym[4];
        // The symbol is the label up to the first of these characters: "Fe2" gives "Fe".
        size_t n = strcspn(a[i].lab, "12345678(I");
        memcpy(sym, a[i].lab, n);
        sym[n] = 0;
        // No break at a match, so a later entry would win; the doubled symbols carry the same
        // number, which makes their order harmless. A symbol without a match leaves the radius as
        // it was.
        for (const elem& e : ELEM)
            if (!strncmp(e.lab, sym, sizeof e.lab) && strlen(sym) < sizeof e.lab)
                cr[t - 1].rad = e.rad;
    }
}

// Expects npp to be set and ia to be cleared: the corners go behind the real atoms, raising np but
// not npp, and slots not filled here must already read 0.
void add_corners()
{
    // The readers leave at most MAX_CELL_ATOMS atoms, which keeps the seven
    // corners and their rows of ia inside the tables. Said to the compiler,
    // which cannot see it from here (the sanitizers check it).
    if (np < 0 || np > MAX_CELL_ATOMS) __builtin_unreachable();
    // ntyp is still the old count here, which is the 0-based entry of the type about to be added.
    // Radius 0 keeps the corners from showing as balls of an element's size.
    cr[ntyp].rad = 0;
    ntyp++;
    const int16_t pt = (int16_t)ntyp;
    // An atom already at the origin serves as that corner and keeps its own type; a corner is
    // appended there only if none is found.
    int o = -1;
    for (int i = 0; i < npp; i++)
        if (a[i].x == 0 && a[i].y == 0 && a[i].z == 0) o = i;
    auto append = [&](int16_t x, int16_t y, int16_t z) {
        atom& c = a[np++];
        memset(&c, 0, sizeof c);
        c.typ = pt;
        c.x = x;
        c.y = y;
        c.z = z;
    };
    if (o < 0) {
        o = np;
        append(0, 0, 0);
    }
    // The order of the six appends fixes the indices used in rows: N is the x corner, N + 1 y, N +
    // 2 xy, N + 3 z, N + 4 xz, N + 5 yz. With 8 atoms and none at the origin, o is 8, N is 9 and
    // np ends at 15 + 0 once all six are in.
    const int N = np;
    append(500, 0, 0);
    append(0, 500, 0);
    append(500, 500, 0);
    append(0, 0, 500);
    append(500, 0, 500);
    append(0, 500, 500);
    // Slots 14, 13, 12 of each corner's row, 1-based partners; -1 for none.
    const int rows[7][4] = {{o, N, N + 1, N + 3},     {N, o, N + 2, N + 4},
                            {N + 1, o, N + 2, N + 5}, {N + 2, N, N + 1, -1},
                            {N + 3, o, N + 4, N + 5}, {N + 4, N, N + 3, -1},
                            {N + 5, N + 1, N + 3, -1}};
    // Each edge is entered at both its ends, because draw_links draws it from whichever end lies
    // further back. The corner at 500, 500, 500 does not exist, so its three edges are not drawn.
    for (const auto& r : rows)
        for (int s = 0; s < 3; s++)
            if (r[s + 1] >= 0) ia[r[0]][14 - s] = (uint16_t)(r[s + 1] + 1);
}

// Looks only behind the real atoms, so an atom lying on a corner is not returned, nor is one that
// serves as the origin.
int corner_index(int x, int y, int z)
{
    for (int i = npp; i < np; i++)
        if (a[i].x == x && a[i].y == y && a[i].z == z) return i;
    return -1;
}

CellFrame cell_frame_of(bool true_angles)
{
    CellFrame f;
    const bool slanted = cell_angles[0] != 90 || cell_angles[1] != 90 || cell_angles[2] != 90;
    auto near = [](float v, float w) { return fabsf(v - w) < 0.05f; };
    // Angles that were given decide with a tolerance of 0.05 degrees; without them the system's
    // name does.
    f.hex = cell_angles_given
                ? near(cell_angles[0], 90) && near(cell_angles[1], 90) && near(cell_angles[2], 120)
                : !strcmp(sys, "HEXAG");
    f.oblique = true_angles && !f.hex && slanted &&
                (cell_angles_given || !strcmp(sys, "MONOC") || !strcmp(sys, "TRICL"));
    // The matrix is filled only for an oblique frame, so users must test oblique before reading m.
    if (!f.oblique) return f;
    const double r = 3.14159265358979 / 180;
    const double ca = cos(cell_angles[0] * r), cb = cos(cell_angles[1] * r),
                 cg = cos(cell_angles[2] * r), sg = sin(cell_angles[2] * r);
    // Components of a unit vector along c, with a along x and b in the xy plane. For angles 90,
    // 120, 90, cb is -0.5, cy is 0 and cz is sqrt(0.75), about 0.866. The max keeps rounding or
    // impossible angles from giving the root of a negative number.
    const double cy = (ca - cb * cg) / sg, cz = sqrt(std::max(0.0, 1 - cb * cb - cy * cy));
    const double m[3][3] = {{dx, dy * cg, dz * cb}, {0, dy * sg, dz * cy}, {0, 0, dz * cz}};
    for (int j = 0; j < 3; j++)
        for (int k = 0; k < 3; k++) f.m[j][k] = (float)m[j][k];
    return f;
}

void connect(int il, int ih)
{
    // Clears the bond slots only: an atom that serves as the origin corner keeps its cell edges in
    // the slots above.
    for (int i = 0; i < npp; i++) memset(ia[i], 0, BOND_SLOTS * sizeof ia[i][0]);
    // True distances: the frame the crystal viewer draws in.
    const CellFrame f = cell_frame_of(true);
    // Squared distance in the same geometry as position, but between real atoms and unscaled by
    // pw. The oblique branch leaves out the matrix's lower triangle, which is zero.
    auto d2 = [&f](int i, int k) {
        const int gx = a[k].x - a[i].x, gy = a[k].y - a[i].y, gz = a[k].z - a[i].z;
        float ex, ey, ez;
        if (f.oblique) {
            ex = f.m[0][0] * gx + f.m[0][1] * gy + f.m[0][2] * gz;
            ey = f.m[1][1] * gy + f.m[1][2] * gz;
            ez = f.m[2][2] * gz;
        } else if (f.hex) {
            ex = gx * dx - 0.5f * gy * dy;
            ey = sqrtf(3.0f) * 0.5f * gy * dy;
            ez = gz * dz;
        } else {
            ex = gx * dx;
            ey = gy * dy;
            ez = gz * dz;
        }
        return ex * ex + ey * ey + ez * ez;
    };
    float d0 = 500000.0f;
    for (int i = 0; i < npp; i++)
        for (int k = 0; k < npp; k++)
            if (i != k && a[i].typ == il && a[k].typ == ih && d2(i, k) < d0) d0 = d2(i, k);
    // Partners count as nearest up to 2 percent above the smallest squared distance, about 1
    // percent in length: with d0 = 9, anything below 9.18 is linked.
    auto link = [&](int from, int to) {
        for (int i = 0; i < npp; i++) {
            if (a[i].typ != from) continue;
            int s = 0;
            // More than twelve partners at the shortest distance are not drawn.
            for (int k = 0; k < npp && s < BOND_SLOTS; k++)
                if (a[k].typ == to && 0.02f * d0 > d2(i, k) - d0) ia[i][s++] = (uint16_t)(k + 1);
        }
    };
    // Linked from both sides, since either atom may come first in the drawing order.
    link(il, ih);
    link(ih, il);
}

int pane_left()
{
    return activ_w == 1 ? 5 : getmaxx() / 2 + 5;
}

void draw_legend(int L, int k)
{
    setcolor(7);
    int prev = 0;
    // Stops at npp, so the corners' type gets no entry. An entry is made where the type changes
    // from one atom to the next, and one that would pass the pane's edge is left out: with k =
    // 319, type 8 still fits at 290 and 300, type 9 does not.
    for (int i = 0; i < npp; i++) {
        const int t = a[i].typ;
        if (t == prev) continue;
        prev = t;
        if (40 * t - 30 < k - 10) {
            setfillstyle(SOLID_FILL, cr[t - 1].col);
            fillellipse(L + 40 * t - 30, 467, 5, 5);
        }
        if (40 * t - 20 < k - 10) outtextxy(L + 40 * t - 20, 465, a[i].lab);
    }
}

void open_view(int L, int k, int inset, const char* zoom_help)
{
    // The picture's shapes are kept for the dump's SVG.
    shapes_record(true);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    bkcol = getbkcolor();
    setfillstyle(SOLID_FILL, 0);
    bar(L, 19, L + k - inset, 473);
    draw_legend(L, k);
    outtextxy(L + 7, 20, "Rotate - UP,DN,LT,RT CURS   Esc=QUIT");
    outtextxy(L + 7, 30, zoom_help);
    // Set last, since the legend and help above use screen coordinates. They lie outside rows 41
    // to 461, so clearing the viewport between redraws leaves them standing.
    setviewport(L, 41, L + k - inset, 461, 1);
}

Projection project(int* dc, int* da)
{
    // r points towards the viewer, u runs to the right and v upwards on the screen; all three are
    // unit vectors at right angles. dc receives the atoms from back to front, da each atom's place
    // in that order.
    const float f = 3.141592f / 180;
    const float th = tet * f, ph = fi * f;
    Projection p;
    p.r[0] = cosf(th) * cosf(ph);
    p.r[1] = cosf(th) * sinf(ph);
    p.r[2] = sinf(th);
    // At tet = 90 this length is tiny but not zero, because 3.141592 is a little below pi; the
    // division holds and fi still sets the heading.
    float lu = sqrtf(p.r[1] * p.r[1] + p.r[0] * p.r[0]);
    p.u[0] = -p.r[1] / lu;
    p.u[1] = p.r[0] / lu;
    p.u[2] = 0;
    float v0 = -p.r[2] * p.r[0], v1 = -p.r[2] * p.r[1], v2 = 1 - p.r[2] * p.r[2];
    float lv = sqrtf(v0 * v0 + v1 * v1 + v2 * v2);
    p.v[0] = v0 / lv;
    p.v[1] = v1 / lv;
    p.v[2] = v2 / lv;
    const float s3 = sqrtf(3.0f);
    if (cell_frame.oblique) {
        // The cell's centre, 250 being half of the 500 units along an edge. The picture turns
        // about this point.
        for (int j = 0; j < 3; j++)
            p.c[j] = 250 * (cell_frame.m[j][0] + cell_frame.m[j][1] + cell_frame.m[j][2]);
    } else if (cell_frame.hex) {
        p.c[0] = 250 * dx - 125 * dy;
        p.c[1] = s3 * 125 * dy;
        p.c[2] = 250 * dz;
    } else {
        p.c[0] = 250 * dx;
        p.c[1] = 250 * dy;
        p.c[2] = 250 * dz;
    }
    float ds[MAX_ATOMS];
    bool ordered = true;
    for (int i = 0; i < np; i++) {
        float P[3];
        position(i, P);
        const float w = P[0] * p.r[0] + P[1] * p.r[1] + P[2] * p.r[2];
        float q[3];
        for (int j = 0; j < 3; j++) q[j] = (P[j] - p.c[j] - w * p.r[j]) * pw;
        // The centre lands at 150, 270. ib counts upwards and is drawn at 479 - ib, so that is row
        // 209, the middle of the 421-row viewport.
        a[i].ia =
            (int16_t)(pixel_trunc(q[0] * p.u[0] + q[1] * p.u[1] + q[2] * p.u[2] + 0.5f) + 150);
        a[i].ib =
            (int16_t)(pixel_trunc(q[0] * p.v[0] + q[1] * p.v[1] + q[2] * p.v[2] + 0.5f) + 270);
        ds[i] = w;
        dc[i] = i;
        // True only for a depth that is not a number; such values would break the ordering the
        // sort needs.
        if (w != w) ordered = false;
    }
    // Back to front, entries of equal depth in entry order: a stable sort,
    // the order an insertion that moves an entry forward only while it is
    // strictly nearer the back gives. A depth that is no number stops that
    // insertion where it stands, so then it is done that way.
    if (ordered) {
        std::stable_sort(dc, dc + np, [&](int x, int y) { return ds[x] < ds[y]; });
    } else {
        for (int i = 1; i < np; i++)
            for (int pos = i; pos > 0 && ds[dc[pos]] < ds[dc[pos - 1]]; pos--)
                std::swap(dc[pos], dc[pos - 1]);
    }
    // The inverse of dc: an order of 2, 0, 1 gives da = 1, 2, 0.
    for (int p2 = 0; p2 < np; p2++) da[dc[p2]] = p2;
    return p;
}

void position(int i, float* P)
{
    if (cell_frame.oblique) {
        const float g[3] = {(float)a[i].x, (float)a[i].y, (float)a[i].z};
        for (int j = 0; j < 3; j++)
            P[j] =
                cell_frame.m[j][0] * g[0] + cell_frame.m[j][1] * g[1] + cell_frame.m[j][2] * g[2];
        return;
    }
    // The b axis stands at 120 degrees to a, so a step along y also moves back half a step in x.
    if (cell_frame.hex) {
        P[0] = a[i].x * dx - 0.5f * a[i].y * dy;
        P[1] = sqrtf(3.0f) * 0.5f * a[i].y * dy;
    } else {
        P[0] = a[i].x * dx;
        P[1] = a[i].y * dy;
    }
    P[2] = a[i].z * dz;
}

void draw_links(int e, int p, const int* da)
{
    for (int s = 0; s < LINK_SLOTS; s++) {
        const int f = ia[e][s];
        // p is e's own place in the order, so a link is drawn once, from its rear end. Both balls
        // are painted after it and cover its ends.
        if (f && da[f - 1] > p) {
            setcolor(7);
            line(a[e].ia, 479 - a[e].ib, a[f - 1].ia, 479 - a[f - 1].ib);
        }
    }
}

bool turn_or_zoom(int c, int fi_max)
{
    // True means the key was used here and only a redraw is needed; false leaves it to the caller.
    // The steps of 5 are refused near the limits rather than cut short: with fi_max 120, fi goes
    // from 114 to 119, but stays at 115.
    switch (c) {
    case SCAN_HOME: pw = (float)(pw * 1.05); break;
    case SCAN_END: pw = (float)(pw / 1.05); break;
    case SCAN_UP:
        if (tet < 90) tet += 1;
        break;
    case SCAN_DOWN:
        if (tet > 0) tet -= 1;
        break;
    case SCAN_LEFT:
        if (fi > 0) fi -= 1;
        break;
    case SCAN_RIGHT:
        if (fi < fi_max) fi += 1;
        break;
    case SCAN_CTRL_LEFT:
        if (fi > 5) fi -= 5;
        break;
    case SCAN_CTRL_RIGHT:
        if (fi < fi_max - 5) fi += 5;
        break;
    case SCAN_INS: rrad = (float)(rrad * 1.05); break;
    case SCAN_DEL: rrad = (float)(rrad / 1.05); break;
    default: return false;
    }
    return true;
}

bool menu_asked()
{
    return mb.triggered() != 0;
}

int wait_key()
{
    while (!kbhit()) platform_wait(0);
    // An extended key arrives as 0 followed by its scan code; the code is returned without a mark
    // that it was one.
    int c = getch();
    if (c == 0) c = getch();
    return c;
}

void end_view(int L, int k)
{
    shapes_record(false);
    // Back to the whole screen first, as the bar that wipes the help lines is given in screen
    // coordinates.
    setviewport(0, 0, 639, 479, 1);
    setfillstyle(SOLID_FILL, 0);
    bar(L, 19, L + k - 13, 40);
    setbkcolor(bkcol);
    the_mouse.arm();
}

// --- The crystal viewer --------------------------------------------------------
int loadpcc()
{
    ntyp = 0;
    np = 0;
    const int res = dopcc();
    // Leaves before the mouse is unarmed or the view opened, so end_view is not needed on this
    // path.
    if (res) return res;
    pic_t = 1;
    resetcol();
    npp = 0;
    the_mouse.unarm();
    clear_links();
    // Turns edge lengths into lengths per cell unit: an edge of 5 becomes 0.01, and the corner at
    // 500 lands at 5 again. Must come before cell_frame_of and connect, which use the scaled
    // values.
    dx /= 500;
    dy /= 500;
    dz /= 500;
    // Fixed before add_corners raises np; from here npp separates atoms from corners.
    npp = np;
    element_radii();
    clear_links();
    add_corners();
    cell_frame = cell_frame_of(true);
    connect(1, 1);

    const int k = getmaxx() / 2;
    const int L = pane_left();
    open_view(L, k, 13, "Zoom:  atoms INS,DEL,  cell HOME,END");
    outtextxy(230, 420, "ESC quits");

    // add_corners has appended all three, and their indices hold for the whole loop; only their
    // pixel positions change.
    const int cx = corner_index(500, 0, 0), cy = corner_index(0, 500, 0),
              cz = corner_index(0, 0, 500);
    int dc[MAX_ATOMS], da[MAX_ATOMS];
    for (;;) {
        project(dc, da);
        for (int p = 0; p < np; p++) {
            const int e = dc[p];
            draw_links(e, p, da);
            setcolor(7);
            setfillstyle(SOLID_FILL, cr[a[e].typ - 1].col);
            // Rounded to pixels: radius 50 with pw 30 and rrad 0.01 gives 15. HOME and END
            // therefore scale the balls with the cell.
            const int rad = pixel_trunc(cr[a[e].typ - 1].rad * pw * rrad + 0.5f);
            fillellipse(a[e].ia, 479 - a[e].ib, rad, rad);
        }
        // The axis letters come after all balls, so none covers them.
        setcolor(12);
        outtextxy(a[cx].ia - 10, 479 - a[cx].ib, "x");
        setcolor(10);
        outtextxy(a[cy].ia + 5, 479 - a[cy].ib, "y");
        setcolor(9);
        outtextxy(a[cz].ia - 5, 479 - a[cz].ib - 10, "z");

        const int c = wait_key();
        if (c == KEY_ESC) break;
        const bool menu = menu_asked();
        if (!turn_or_zoom(c, 120)) {
            switch (c) {
            // connect clears the earlier bonds, so each of these keys replaces the links shown.
            case SCAN_F1: connect(1, 1); break;
            case SCAN_F2: connect(2, 2); break;
            case SCAN_F3: connect(1, 2); break;
            case KEY_CTRL_C: copy_file("cryst.out"); break;
            // Has to run before clearviewport, as the dump reads the picture from the screen. It
            // wipes the rows it reads, and the next pass draws them again.
            case 'd': pcxdmp(); break;
            default: break;
            }
        }
        clearviewport();
        if (menu) break; // the key counts as Esc: the viewport is left cleared
    }
    end_view(L, k);
    return 0;
}
