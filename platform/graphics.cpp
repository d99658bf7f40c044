// The graphics library over the raster: modes and drivers, the drawing state
// (colours, styles, viewport, current position, text settings) and every
// drawing operation, with the old library's clipping and write-mode rules.
#include "platform/graphics.h"
#include "platform/shapes.h"
#include "platform/internal/font8x8.h"
#include "platform/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

const bgi_driver EGAVGA_driver_far = {"EGAVGA"};
const bgi_driver VGA256_driver_far = {"VGA256"};

namespace {

struct UserDriver {
    const char* name;
    int (*detect)();
};

struct State {
    // Drivers
    UserDriver user[10] = {};
    int nuser = 0;
    // Mode
    bool on = false;
    int maxx = 639, maxy = 479, maxcolor = 15;
    int result = grOk;
    // Drawing state
    int color = 15, bkcolor = 0;
    int fill_pattern = SOLID_FILL, fill_color = 15;
    int line_style = SOLID_LINE, thickness = NORM_WIDTH;
    unsigned line_pattern = 0xFFFF, user_pattern = 0xFFFF;
    int write_mode = COPY_PUT;
    viewporttype vp = {0, 0, 639, 479, 1};
    int cx1 = 0, cy1 = 0, cx2 = 639, cy2 = 479; // clip rectangle, screen coordinates
    int cpx = 0, cpy = 0;                       // current position, viewport coordinates
    textsettingstype text = {DEFAULT_FONT, HORIZ_DIR, 1, LEFT_TEXT, TOP_TEXT};
    uint8_t palette[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
};

State g;

uint8_t* px; // raster_pixels() of the current mode
int stride;  // raster width

inline uint8_t colour(int c)
{
    return (uint8_t)(c & g.maxcolor);
}

// The value a cleared pixel gets: 0 in 16-colour modes, where the background
// colour is palette register 0; the background colour itself in 256 colours.
inline uint8_t background()
{
    return g.maxcolor == 15 ? 0 : colour(g.bkcolor);
}

void update_clip()
{
    if (g.vp.clip) {
        g.cx1 = g.vp.left;
        g.cy1 = g.vp.top;
        g.cx2 = g.vp.right;
        g.cy2 = g.vp.bottom;
    } else {
        g.cx1 = 0;
        g.cy1 = 0;
        g.cx2 = g.maxx;
        g.cy2 = g.maxy;
    }
}

inline bool inside(int x, int y)
{
    return x >= g.cx1 && x <= g.cx2 && y >= g.cy1 && y <= g.cy2;
}

// --- The shapes kept while recording (shapes.h) ------------------------------

bool recording = false;
std::vector<Shape>* kept = nullptr; // heap-held: outlives static destructors

// What a shape can touch: its bounding box within its clip rectangle.
void touched(const Shape& s, long* x1, long* y1, long* x2, long* y2)
{
    long a = s.x1, b = s.y1, c = s.x2, d = s.y2;
    if (s.kind == Shape::Ellipse) {
        a = (long)s.x1 - s.x2;
        c = (long)s.x1 + s.x2;
        b = (long)s.y1 - s.y2;
        d = (long)s.y1 + s.y2;
    } else if (s.kind == Shape::Poly) {
        a = c = s.points[0];
        b = d = s.points[1];
        for (size_t i = 0; i + 1 < s.points.size(); i += 2) {
            a = std::min(a, (long)s.points[i]);
            c = std::max(c, (long)s.points[i]);
            b = std::min(b, (long)s.points[i + 1]);
            d = std::max(d, (long)s.points[i + 1]);
        }
    } else if (s.kind == Shape::Line) {
        const long t = s.thick ? 1 : 0;
        a = std::min(s.x1, s.x2) - t;
        c = std::max(s.x1, s.x2) + t;
        b = std::min(s.y1, s.y2) - t;
        d = std::max(s.y1, s.y2) + t;
    }
    *x1 = std::max(a, (long)s.cx1);
    *y1 = std::max(b, (long)s.cy1);
    *x2 = std::min(c, (long)s.cx2);
    *y2 = std::min(d, (long)s.cy2);
}

void keep(Shape s)
{
    s.cx1 = g.cx1;
    s.cy1 = g.cy1;
    s.cx2 = g.cx2;
    s.cy2 = g.cy2;
    long x1, y1, x2, y2;
    touched(s, &x1, &y1, &x2, &y2);
    if (x1 > x2 || y1 > y2) return; // wholly clipped away
    if (s.kind == Shape::Rect && (x2 - x1 + 1) * (y2 - y1 + 1) >= 256) {
        // A large opaque rectangle hides whatever lies wholly under it.
        auto hidden = [&](const Shape& o) {
            long a, b, c, d;
            touched(o, &a, &b, &c, &d);
            return a >= x1 && c <= x2 && b >= y1 && d <= y2;
        };
        kept->erase(std::remove_if(kept->begin(), kept->end(), hidden), kept->end());
    }
    kept->push_back(std::move(s));
}

// A filled rectangle in screen coordinates, clipped as drawn.
void keep_rect(long x1, long y1, long x2, long y2, int colour, Shape::Kind kind = Shape::Rect)
{
    if (!recording) return;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    Shape s{};
    s.kind = kind;
    s.x1 = (int)std::max(x1, (long)g.cx1);
    s.y1 = (int)std::max(y1, (long)g.cy1);
    s.x2 = (int)std::min(x2, (long)g.cx2);
    s.y2 = (int)std::min(y2, (long)g.cy2);
    s.colour = colour;
    keep(std::move(s));
}

void keep_unknown(long x1, long y1, long x2, long y2)
{
    keep_rect(x1, y1, x2, y2, 0, Shape::Unknown);
}

// Pixel writes in screen coordinates, clipped.
inline void plot(int x, int y, uint8_t c)
{
    if (inside(x, y)) px[y * stride + x] = c;
}

// Horizontal run in screen coordinates, clipped, copy mode.
void hspan(int x1, int x2, int y, uint8_t c)
{
    if (y < g.cy1 || y > g.cy2) return;
    if (x1 < g.cx1) x1 = g.cx1;
    if (x2 > g.cx2) x2 = g.cx2;
    if (x1 > x2) return;
    memset(px + y * stride + x1, c, (size_t)(x2 - x1 + 1));
}

void fill_rect(long x1, long y1, long x2, long y2, uint8_t c)
{
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = std::max(x1, (long)g.cx1);
    x2 = std::min(x2, (long)g.cx2);
    if (x1 > x2) return;
    for (long y = std::max(y1, (long)g.cy1), ye = std::min(y2, (long)g.cy2); y <= ye; y++)
        hspan((int)x1, (int)x2, (int)y, c);
}

inline uint8_t fill_value()
{
    return g.fill_pattern == EMPTY_FILL ? background() : colour(g.fill_color);
}

// A one-pixel-wide line in screen coordinates with the line pattern, the
// pattern's bit i (counting from bit 0) deciding the i-th pixel along it.
// Step i along the main axis puts the other coordinate at the nearest pixel
// (halves rounded up), so only the steps inside the clip rectangle are walked
// however long the line is. The last pixel is left out when `skip_last`.
void thin_line(long x1, long y1, long x2, long y2, uint8_t c, int mode, unsigned pattern,
               bool skip_last)
{
    long dx = x2 - x1, dy = y2 - y1;
    long adx = std::labs(dx), ady = std::labs(dy);
    bool x_major = adx >= ady;
    long n = x_major ? adx : ady, minor = x_major ? ady : adx;
    long last = skip_last ? n - 1 : n;
    if (last < 0) return;
    int smaj = (x_major ? dx : dy) < 0 ? -1 : 1, smin = (x_major ? dy : dx) < 0 ? -1 : 1;
    long maj0 = x_major ? x1 : y1, min0 = x_major ? y1 : x1;
    long lo = x_major ? g.cx1 : g.cy1, hi = x_major ? g.cx2 : g.cy2;
    long mlo = x_major ? g.cy1 : g.cx1, mhi = x_major ? g.cy2 : g.cx2;
    // Steps whose main coordinate is inside the clip rectangle.
    long i0 = smaj > 0 ? lo - maj0 : maj0 - hi, i1 = smaj > 0 ? hi - maj0 : maj0 - lo;
    i0 = std::max(i0, 0L);
    i1 = std::min(i1, last);
    bool fast = (pattern & 0xFFFF) == 0xFFFF && mode != XOR_PUT;
    if (minor == 0) {
        if (min0 < mlo || min0 > mhi || i0 > i1) return;
        if (x_major && fast) {
            long a = x1 + smaj * i0, b = x1 + smaj * i1;
            hspan((int)std::min(a, b), (int)std::max(a, b), (int)y1, c);
            return;
        }
    }
    // The minor offset of step i is round(i * minor / n), halves up:
    // (2 i minor + n) / 2n, kept as a quotient and a remainder from step to
    // step (minor <= n, so the quotient grows by at most one a step).
    long off = 0;
    unsigned long rem = 0, den = 2 * (unsigned long)n, inc = 2 * (unsigned long)minor;
    if (n && i0 <= i1) {
        unsigned __int128 num = (unsigned __int128)inc * (unsigned long)i0 + (unsigned long)n;
        off = (long)(num / den);
        rem = (unsigned long)(num % den);
    }
    for (long i = i0; i <= i1; i++) {
        if (i > i0 && n) {
            rem += inc;
            if (rem >= den) {
                rem -= den;
                off++;
            }
        }
        if (!(pattern >> (i & 15) & 1)) continue;
        long m = min0 + smin * off;
        if (m < mlo || m > mhi) continue;
        long x = x_major ? maj0 + smaj * i : m, y = x_major ? m : maj0 + smaj * i;
        uint8_t& p = px[y * stride + x];
        p = mode == XOR_PUT ? (uint8_t)(p ^ c) : c;
    }
}

// A line in screen coordinates in the current style; thick lines are three
// parallel thin ones, stacked across the line's main direction.
void style_line(long x1, long y1, long x2, long y2, int mode, bool skip_last = false)
{
    uint8_t c = colour(g.color);
    if (recording) {
        const long t = g.thickness == THICK_WIDTH ? 1 : 0;
        if (mode == XOR_PUT || (g.line_pattern & 0xFFFF) != 0xFFFF) {
            keep_unknown(std::min(x1, x2) - t, std::min(y1, y2) - t, std::max(x1, x2) + t,
                         std::max(y1, y2) + t);
        } else if (std::labs(x1) < 100000 && std::labs(y1) < 100000 && std::labs(x2) < 100000 &&
                   std::labs(y2) < 100000) {
            // A left-out last pixel is the next side's first: the same
            // pixels in copy mode.
            Shape s{};
            s.kind = Shape::Line;
            s.x1 = (int)x1;
            s.y1 = (int)y1;
            s.x2 = (int)x2;
            s.y2 = (int)y2;
            s.colour = c;
            s.thick = t != 0;
            keep(std::move(s));
        } else {
            keep_unknown(std::min(x1, x2) - t, std::min(y1, y2) - t, std::max(x1, x2) + t,
                         std::max(y1, y2) + t);
        }
    }
    if (g.thickness != THICK_WIDTH) {
        thin_line(x1, y1, x2, y2, c, mode, g.line_pattern, skip_last);
        return;
    }
    bool mostly_horizontal = std::labs(x2 - x1) >= std::labs(y2 - y1);
    for (int o = -1; o <= 1; o++) {
        if (mostly_horizontal)
            thin_line(x1, y1 + o, x2, y2 + o, c, mode, g.line_pattern, skip_last);
        else
            thin_line(x1 + o, y1, x2 + o, y2, c, mode, g.line_pattern, skip_last);
    }
}

// Polygon outline in screen coordinates; each vertex is drawn once so that
// XOR mode toggles it like every other pixel.
void poly_outline(int n, const int* pts, int mode)
{
    if (n < 2) return;
    long ox = g.vp.left, oy = g.vp.top;
    bool closed = pts[0] == pts[2 * (n - 1)] && pts[1] == pts[2 * (n - 1) + 1];
    for (int i = 0; i + 1 < n; i++) {
        bool last = i + 2 == n;
        style_line(pts[2 * i] + ox, pts[2 * i + 1] + oy, pts[2 * i + 2] + ox, pts[2 * i + 3] + oy,
                   mode, !last || closed);
    }
}

// An ellipse as rows of pixels: row dy (from the centre, either way) reaches
// `reach` pixels either side, pixel centres within the ellipse of half-axes
// rx + 1/2 and ry + 1/2 (so the four extreme points are on it and no single
// pixel sticks out). Its outline on a row runs from `start`, just past the
// next row's reach, to `reach`, so the outline is closed and what lies
// inside it is the fill. Only rows inside the clip rectangle are visited,
// so huge radii cost no more than the screen.
template <class Row> void ellipse_rows(long ay, long rx, long ry, Row row)
{
    auto half = [rx, ry](long dy) -> long {
        if (dy > ry) return -1;
        double t = (double)dy / ((double)ry + 0.5);
        return (long)std::floor(((double)rx + 0.5) * std::sqrt(std::max(0.0, 1.0 - t * t)));
    };
    long top = std::max(ay - ry, (long)g.cy1), bottom = std::min(ay + ry, (long)g.cy2);
    for (long y = top; y <= bottom; y++) {
        long dy = std::labs(y - ay);
        long reach = half(dy);
        row(y, std::min(reach, half(dy + 1) + 1), reach);
    }
}

// hspan over a range of longs, clipped first.
void span(long a, long b, long y, uint8_t c)
{
    a = std::max(a, (long)g.cx1);
    b = std::min(b, (long)g.cx2);
    if (a <= b) hspan((int)a, (int)b, (int)y, c);
}

// The outline pixels of an ellipse whose angle (degrees, counter-clockwise
// from 3 o'clock, screen y growing downwards) lies in [st, en].
void arc_pixels(long ax, long ay, int st, int en, long rx, long ry, uint8_t c)
{
    bool full = en - st >= 360;
    st %= 360;
    if (st < 0) st += 360;
    en %= 360;
    if (en < 0) en += 360;
    if (en < st) en += 360;
    auto wanted = [&](long dx, long dy) {
        if (full) return true;
        double a = std::atan2((double)-dy * ((double)rx + 0.5), (double)dx * ((double)ry + 0.5)) *
                   180.0 / M_PI;
        if (a < 0) a += 360.0;
        return (a >= st - 1e-9 && a <= en + 1e-9) || a + 360.0 <= en + 1e-9;
    };
    ellipse_rows(ay, rx, ry, [&](long y, long start, long reach) {
        if (full) {
            span(ax + start, ax + reach, y, c);
            span(ax - reach, ax - start, y, c);
            return;
        }
        long lo = std::max(ax + start, (long)g.cx1), hi = std::min(ax + reach, (long)g.cx2);
        for (long x = lo; x <= hi; x++)
            if (wanted(x - ax, y - ay)) px[y * stride + x] = c;
        lo = std::max(ax - reach, (long)g.cx1), hi = std::min(ax - start, (long)g.cx2);
        for (long x = lo; x <= hi; x++)
            if (wanted(x - ax, y - ay)) px[y * stride + x] = c;
    });
}

void curve(int x, int y, int st, int en, int rx, int ry)
{
    long ax = (long)x + g.vp.left, ay = (long)y + g.vp.top;
    keep_unknown(ax - rx - 1, ay - ry - 1, ax + rx + 1, ay + ry + 1);
    uint8_t c = colour(g.color);
    if (g.thickness == THICK_WIDTH) {
        for (int o = -1; o <= 1; o++)
            if (rx + o >= 0 && ry + o >= 0)
                arc_pixels(ax, ay, st, en, (long)rx + o, (long)ry + o, c);
    } else {
        arc_pixels(ax, ay, st, en, rx, ry, c);
    }
}

void draw_glyph(int x, int y, unsigned char ch, int size, uint8_t c, bool vertical)
{
    const unsigned char* rows = font8x8[ch];
    for (int r = 0; r < 8; r++) {
        unsigned bits = rows[r];
        if (!bits) continue;
        // Kept as a rectangle for each run of set bits in a row, or each
        // bit of vertical text.
        for (int col = 0; recording && col < 8;) {
            if (!(bits & (0x80u >> col))) {
                col++;
                continue;
            }
            int end = col;
            while (!vertical && end + 1 < 8 && (bits & (0x80u >> (end + 1)))) end++;
            if (vertical) {
                const long gx = x + r * size, gy = y - (col + 1) * size + 1;
                keep_rect(gx, gy, gx + size - 1, gy + size - 1, c);
            } else {
                const long gx = x + col * size, gy = y + r * size;
                keep_rect(gx, gy, gx + (end - col + 1) * size - 1, gy + size - 1, c);
            }
            col = end + 1;
        }
        for (int col = 0; col < 8; col++) {
            if (!(bits & (0x80u >> col))) continue;
            // Vertical text is the horizontal text turned a quarter left.
            int gx = vertical ? x + r * size : x + col * size;
            int gy = vertical ? y - (col + 1) * size + 1 : y + r * size;
            if (size == 1) {
                plot(gx, gy, c);
            } else {
                for (int sy = 0; sy < size; sy++) hspan(gx, gx + size - 1, gy + sy, c);
            }
        }
    }
}

void set_defaults()
{
    g.color = g.maxcolor;
    g.bkcolor = 0;
    g.fill_pattern = SOLID_FILL;
    g.fill_color = g.maxcolor;
    g.line_style = SOLID_LINE;
    g.line_pattern = 0xFFFF;
    g.thickness = NORM_WIDTH;
    g.write_mode = COPY_PUT;
    g.vp = {0, 0, g.maxx, g.maxy, 1};
    update_clip();
    g.cpx = g.cpy = 0;
    g.text = {DEFAULT_FONT, HORIZ_DIR, 1, LEFT_TEXT, TOP_TEXT};
    static const uint8_t ega[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    memcpy(g.palette, ega, sizeof g.palette);
}

bool start_mode(int width, int height, int colors, int bios_mode)
{
    raster_set_mode(width, height, colors, bios_mode);
    px = raster_pixels();
    stride = raster_width();
    g.on = true;
    g.maxx = width - 1;
    g.maxy = height - 1;
    g.maxcolor = colors - 1;
    set_defaults();
    return true;
}

// Drawing calls outside graphics mode do nothing.
inline bool ready()
{
    if (g.on && raster_graphics_on()) return true;
    g.result = grNoInitGraph;
    return false;
}

int user_driver_number(const bgi_driver* d)
{
    for (int i = 0; i < g.nuser; i++)
        if (strcasecmp(g.user[i].name, d->name) == 0) return 10 + i;
    return -1;
}

} // namespace

// ---- Mode -------------------------------------------------------------------

int registerfarbgidriver(const bgi_driver* driver)
{
    if (driver == &EGAVGA_driver_far) return VGA;
    if (driver == &VGA256_driver_far) {
        int n = user_driver_number(driver);
        if (n >= 0) return n;
    }
    g.result = grInvalidDriver;
    return grInvalidDriver;
}

int installuserdriver(const char* name, int (*detect)())
{
    for (int i = 0; i < g.nuser; i++)
        if (strcasecmp(g.user[i].name, name) == 0) {
            g.user[i].detect = detect;
            return 10 + i;
        }
    if (g.nuser == 10) {
        g.result = grError;
        return grError;
    }
    // Keep our own copy of the name: callers may pass a temporary.
    char* copy = static_cast<char*>(malloc(strlen(name) + 1));
    if (!copy) return grError;
    strcpy(copy, name);
    g.user[g.nuser] = {copy, detect};
    return 10 + g.nuser++;
}

void initgraph(int* graphdriver, int* graphmode, const char* /*pathtodriver*/)
{
    int driver = *graphdriver, mode = *graphmode;
    if (driver == DETECT) {
        driver = VGA;
        mode = VGAHI;
        for (int i = 0; i < g.nuser; i++) {
            if (!g.user[i].detect) continue;
            int m = g.user[i].detect();
            if (m >= 0) {
                driver = 10 + i;
                mode = m;
                break;
            }
        }
    }
    int err = grOk;
    if (driver == VGA) {
        static const int heights[3] = {200, 350, 480};
        static const int bios[3] = {0x0E, 0x10, 0x12};
        if (mode < VGALO || mode > VGAHI)
            err = grInvalidMode;
        else
            start_mode(640, heights[mode], 16, bios[mode]);
    } else if (driver >= 10 && driver < 10 + g.nuser) {
        // Only the 256-colour driver is built in; others would be files.
        if (strcasecmp(g.user[driver - 10].name, VGA256_driver_far.name) != 0)
            err = grFileNotFound;
        else if (mode != 0)
            err = grInvalidMode;
        else
            start_mode(320, 200, 256, 0x13);
    } else {
        err = grInvalidDriver;
    }
    g.result = err;
    if (err != grOk) {
        *graphdriver = err;
        return;
    }
    *graphdriver = driver;
    *graphmode = mode;
}

void closegraph()
{
    g.on = false;
    raster_text_mode();
}

void restorecrtmode()
{
    g.on = false;
    raster_text_mode();
}

int graphresult()
{
    int r = g.result;
    g.result = grOk;
    return r;
}

void cleardevice()
{
    if (!ready()) return;
    memset(px, background(), (size_t)(g.maxx + 1) * (g.maxy + 1));
    if (recording) {
        // The whole screen, whatever the clip.
        Shape all{};
        all.kind = Shape::Rect;
        all.x2 = all.cx2 = g.maxx;
        all.y2 = all.cy2 = g.maxy;
        all.colour = background();
        kept->clear();
        kept->push_back(all);
    }
    g.cpx = g.cpy = 0;
    raster_touch();
}

int getmaxx()
{
    return g.maxx;
}
int getmaxy()
{
    return g.maxy;
}
int getmaxcolor()
{
    return g.maxcolor;
}

// ---- Colour and style -----------------------------------------------------

void setcolor(int color)
{
    g.color = colour(color);
}
int getcolor()
{
    return g.color;
}

void setbkcolor(int color)
{
    g.bkcolor = colour(color);
    if (g.maxcolor == 15 && ready()) bios_set_palette_register(0, g.palette[g.bkcolor]);
}

int getbkcolor()
{
    return g.bkcolor;
}

void setfillstyle(int pattern, int color)
{
    g.fill_pattern = pattern;
    g.fill_color = colour(color);
}

void getfillsettings(fillsettingstype* fs)
{
    fs->pattern = g.fill_pattern;
    fs->color = g.fill_color;
}

void setlinestyle(int linestyle, unsigned upattern, int thickness)
{
    static const unsigned patterns[4] = {0xFFFF, 0x3333, 0x1E3F, 0x1F1F};
    if (linestyle < SOLID_LINE || linestyle > USERBIT_LINE) {
        g.result = grError;
        return;
    }
    g.line_style = linestyle;
    if (linestyle == USERBIT_LINE) g.user_pattern = upattern & 0xFFFF;
    g.line_pattern = linestyle == USERBIT_LINE ? g.user_pattern : patterns[linestyle];
    g.thickness = thickness == THICK_WIDTH ? THICK_WIDTH : NORM_WIDTH;
}

void getlinesettings(linesettingstype* ls)
{
    ls->linestyle = g.line_style;
    ls->upattern = g.line_style == USERBIT_LINE ? g.user_pattern : g.line_pattern;
    ls->thickness = g.thickness;
}

void setwritemode(int mode)
{
    g.write_mode = mode == XOR_PUT ? XOR_PUT : COPY_PUT;
}

void setpalette(int colornum, int dacindex)
{
    if (colornum < 0 || colornum > 15) {
        g.result = grError;
        return;
    }
    g.palette[colornum] = (uint8_t)(dacindex & 63);
    if (ready()) bios_set_palette_register(colornum, dacindex);
}

void setrgbpalette(int dacindex, int red, int green, int blue)
{
    bios_set_dac(dacindex, red, green, blue);
}

// ---- Shapes -----------------------------------------------------------------

void line(int x1, int y1, int x2, int y2)
{
    if (!ready()) return;
    style_line((long)x1 + g.vp.left, (long)y1 + g.vp.top, (long)x2 + g.vp.left, (long)y2 + g.vp.top,
               g.write_mode);
    raster_touch();
}

void moveto(int x, int y)
{
    g.cpx = x;
    g.cpy = y;
}

void moverel(int dx, int dy)
{
    g.cpx += dx;
    g.cpy += dy;
}

void lineto(int x, int y)
{
    int x0 = g.cpx, y0 = g.cpy;
    g.cpx = x;
    g.cpy = y;
    line(x0, y0, x, y);
}

void linerel(int dx, int dy)
{
    lineto(g.cpx + dx, g.cpy + dy);
}

int getx()
{
    return g.cpx;
}
int gety()
{
    return g.cpy;
}

void rectangle(int left, int top, int right, int bottom)
{
    if (!ready()) return;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    long l = (long)left + g.vp.left, t = (long)top + g.vp.top, r = (long)right + g.vp.left,
         b = (long)bottom + g.vp.top;
    // Four sides that do not overlap, so XOR mode toggles each pixel once.
    // Thick sides are three pixels across: the top and bottom reach one
    // pixel further out to fill the outer corners, and the sides start below
    // and end above them.
    long out = g.thickness == THICK_WIDTH ? 1 : 0;
    style_line(l - out, t, r + out, t, g.write_mode);
    if (b > t) style_line(l - out, b, r + out, b, g.write_mode);
    if (b - t > 1 + 2 * out) {
        style_line(l, t + 1 + out, l, b - 1 - out, g.write_mode);
        if (r > l) style_line(r, t + 1 + out, r, b - 1 - out, g.write_mode);
    }
    raster_touch();
}

void bar(int left, int top, int right, int bottom)
{
    if (!ready()) return;
    fill_rect((long)left + g.vp.left, (long)top + g.vp.top, (long)right + g.vp.left,
              (long)bottom + g.vp.top, fill_value());
    keep_rect((long)left + g.vp.left, (long)top + g.vp.top, (long)right + g.vp.left,
              (long)bottom + g.vp.top, fill_value());
    raster_touch();
}

void drawpoly(int numpoints, const int* polypoints)
{
    if (!ready() || numpoints < 2) return;
    poly_outline(numpoints, polypoints, g.write_mode);
    raster_touch();
}

void fillpoly(int numpoints, const int* polypoints)
{
    if (!ready() || numpoints < 2) return;
    int ox = g.vp.left, oy = g.vp.top;
    int ymin = polypoints[1], ymax = polypoints[1];
    for (int i = 1; i < numpoints; i++) {
        ymin = std::min(ymin, polypoints[2 * i + 1]);
        ymax = std::max(ymax, polypoints[2 * i + 1]);
    }
    ymin = std::max(ymin, g.cy1 - oy);
    ymax = std::min(ymax, g.cy2 - oy);
    uint8_t fc = fill_value();
    // The crossings of one row: on the stack for the small polygons the
    // viewers draw by the thousand.
    double small[16];
    std::vector<double> big;
    double* xs = small;
    if (numpoints > 16) {
        big.resize((size_t)numpoints);
        xs = big.data();
    }
    // The edges that are not horizontal, with the rows they span.
    struct Edge {
        double xa, ya, dx, dy;
        int lo, hi; // rows lo .. hi - 1
    };
    Edge small_edges[16];
    std::vector<Edge> big_edges;
    Edge* edges = small_edges;
    if (numpoints > 16) {
        big_edges.resize((size_t)numpoints);
        edges = big_edges.data();
    }
    int ne = 0;
    for (int i = 0; i < numpoints; i++) {
        int j = i + 1 == numpoints ? 0 : i + 1;
        int ya = polypoints[2 * i + 1], yb = polypoints[2 * j + 1];
        if (ya == yb) continue;
        double xa = polypoints[2 * i], xb = polypoints[2 * j];
        edges[ne++] = {
            xa, (double)ya, xb - xa, (double)yb - ya, std::min(ya, yb), std::max(ya, yb)};
    }
    // Even-odd rule at pixel centres: an edge counts on a row when the row
    // lies in its half-open span of y, so shared vertices count once.
    for (int y = ymin; y <= ymax; y++) {
        int nx = 0;
        for (int i = 0; i < ne; i++) {
            const Edge& e = edges[i];
            if (y >= e.lo && y < e.hi) xs[nx++] = e.xa + (y - e.ya) * e.dx / e.dy;
        }
        std::sort(xs, xs + nx);
        const size_t n_xs = (size_t)nx;
        for (size_t k = 0; k + 1 < n_xs; k += 2) {
            double a = std::ceil(xs[k]), b = std::floor(xs[k + 1]);
            if (a > b) continue;
            a = std::max(a, -1e6);
            b = std::min(b, 1e6);
            hspan((int)a + ox, (int)b + ox, y + oy, fc);
        }
    }
    if (recording) {
        Shape p{};
        p.kind = Shape::Poly;
        p.colour = fc;
        for (int i = 0; i < numpoints; i++) {
            p.points.push_back(std::clamp(polypoints[2 * i] + ox, -100000, 100000));
            p.points.push_back(std::clamp(polypoints[2 * i + 1] + oy, -100000, 100000));
        }
        keep(std::move(p));
    }
    // The outline in the current colour and line style, always in copy mode.
    if (polypoints[0] == polypoints[2 * numpoints - 2] &&
        polypoints[1] == polypoints[2 * numpoints - 1]) {
        poly_outline(numpoints, polypoints, COPY_PUT);
    } else {
        std::vector<int> closed(polypoints, polypoints + 2 * numpoints);
        closed.push_back(closed[0]);
        closed.push_back(closed[1]);
        poly_outline((int)closed.size() / 2, closed.data(), COPY_PUT);
    }
    raster_touch();
}

void fillellipse(int x, int y, int xradius, int yradius)
{
    if (!ready()) return;
    long rx = std::labs((long)xradius), ry = std::labs((long)yradius);
    long ax = (long)x + g.vp.left, ay = (long)y + g.vp.top;
    uint8_t fc = fill_value(), c = colour(g.color);
    if (recording && std::labs(ax) < 100000 && std::labs(ay) < 100000 && rx < 100000 &&
        ry < 100000) {
        Shape e{};
        e.kind = Shape::Ellipse;
        e.x1 = (int)ax;
        e.y1 = (int)ay;
        e.x2 = (int)rx;
        e.y2 = (int)ry;
        e.colour = c;
        e.fill = fc;
        keep(std::move(e));
    } else if (recording) {
        keep_unknown(ax - rx, ay - ry, ax + rx, ay + ry);
    }
    ellipse_rows(ay, rx, ry, [&](long row, long start, long reach) {
        if (start > 0) span(ax - start + 1, ax + start - 1, row, fc);
        span(ax + start, ax + reach, row, c);
        span(ax - reach, ax - start, row, c);
    });
    raster_touch();
}

void circle(int x, int y, int radius)
{
    if (!ready()) return;
    curve(x, y, 0, 360, std::abs(radius), std::abs(radius));
    raster_touch();
}

void arc(int x, int y, int stangle, int endangle, int radius)
{
    if (!ready()) return;
    curve(x, y, stangle, endangle, std::abs(radius), std::abs(radius));
    raster_touch();
}

void putpixel(int x, int y, int color)
{
    if (!ready()) return;
    long ax = (long)x + g.vp.left, ay = (long)y + g.vp.top;
    if (ax >= g.cx1 && ax <= g.cx2 && ay >= g.cy1 && ay <= g.cy2)
        px[ay * stride + ax] = colour(color);
    keep_rect(ax, ay, ax, ay, colour(color));
    raster_touch();
}

unsigned getpixel(int x, int y)
{
    // Relative to the viewport but not clipped to it: only the screen bounds it.
    if (!ready()) return 0;
    long ax = (long)x + g.vp.left, ay = (long)y + g.vp.top;
    if (ax < 0 || ay < 0 || ax > g.maxx || ay > g.maxy) return 0;
    return px[ay * stride + ax];
}

// ---- Text -------------------------------------------------------------------

void settextstyle(int font, int direction, int charsize)
{
    if (font != DEFAULT_FONT) g.result = grError; // no stroked fonts: the bitmap font stays
    g.text.font = DEFAULT_FONT;
    g.text.direction = direction == VERT_DIR ? VERT_DIR : HORIZ_DIR;
    g.text.charsize = std::clamp(charsize, 1, 10);
}

void settextjustify(int horiz, int vert)
{
    if (horiz < LEFT_TEXT || horiz > RIGHT_TEXT || vert < BOTTOM_TEXT || vert > TOP_TEXT) {
        g.result = grError;
        return;
    }
    g.text.horiz = horiz;
    g.text.vert = vert;
}

void gettextsettings(textsettingstype* ts)
{
    *ts = g.text;
}

int textwidth(const char* text)
{
    return 8 * g.text.charsize * (int)strlen(text);
}
int textheight(const char*)
{
    return 8 * g.text.charsize;
}

void outtextxy(int x, int y, const char* text)
{
    if (!ready()) return;
    int size = g.text.charsize;
    int w = textwidth(text), h = 8 * size;
    bool vertical = g.text.direction == VERT_DIR;
    // Justification moves the text's box: left/centre/right of x along the
    // writing direction, top/centre/bottom of y across it.
    int along = g.text.horiz == LEFT_TEXT ? 0 : g.text.horiz == CENTER_TEXT ? w / 2 : w;
    int across = g.text.vert == TOP_TEXT ? 0 : g.text.vert == CENTER_TEXT ? h / 2 : h;
    long ax = (long)x + g.vp.left, ay = (long)y + g.vp.top;
    // Nothing to do for text wholly outside the clip rectangle; what is left
    // lies near the screen, in int range.
    long bx1 = vertical ? ax - across : ax - along,
         by1 = vertical ? ay + along - w + 1 : ay - across;
    long bx2 = vertical ? bx1 + h - 1 : bx1 + w - 1, by2 = vertical ? ay + along : by1 + h - 1;
    if (bx2 < g.cx1 || bx1 > g.cx2 || by2 < g.cy1 || by1 > g.cy2) return;
    uint8_t c = colour(g.color);
    if (!vertical) {
        int left = (int)(ax - along), top = (int)(ay - across);
        for (const char* s = text; *s; s++, left += 8 * size)
            draw_glyph(left, top, (unsigned char)*s, size, c, false);
    } else {
        // Vertical text reads upwards; its "top" is its left side.
        int bottom = (int)(ay + along), left = (int)(ax - across);
        for (const char* s = text; *s; s++, bottom -= 8 * size)
            draw_glyph(left, bottom, (unsigned char)*s, size, c, true);
    }
    raster_touch();
}

void outtext(const char* text)
{
    outtextxy(g.cpx, g.cpy, text);
    if (g.text.direction == HORIZ_DIR && g.text.horiz == LEFT_TEXT) g.cpx += textwidth(text);
}

// ---- Image blocks -----------------------------------------------------------

unsigned imagesize(int left, int top, int right, int bottom)
{
    long long w = std::llabs((long long)right - left) + 1,
              h = std::llabs((long long)bottom - top) + 1;
    long long size = g.maxcolor == 255 ? 6 + w * h : 6 + (w + 7) / 8 * 4 * h;
    return size >= 65536 ? 0 : (unsigned)size;
}

namespace {

inline void put16(uint8_t* p, unsigned v)
{
    p[0] = (uint8_t)(v & 0xFF);
    p[1] = (uint8_t)(v >> 8 & 0xFF);
}
inline unsigned get16(const uint8_t* p)
{
    return p[0] | p[1] << 8;
}

enum { TAG_16 = 4, TAG_256 = 8 };

} // namespace

void getimage(int left, int top, int right, int bottom, void* bitmap)
{
    if (!ready()) return;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    // A rectangle too large for a block has no block to go into.
    if (imagesize(left, top, right, bottom) == 0) {
        g.result = grError;
        return;
    }
    int w = right - left + 1, h = bottom - top + 1;
    uint8_t* out = static_cast<uint8_t*>(bitmap);
    bool c256 = g.maxcolor == 255;
    put16(out, (unsigned)(w - 1));
    put16(out + 2, (unsigned)(h - 1));
    put16(out + 4, c256 ? TAG_256 : TAG_16);
    uint8_t* p = out + 6;
    long ox = (long)left + g.vp.left, oy = (long)top + g.vp.top;
    for (int r = 0; r < h; r++) {
        long sy = oy + r;
        bool row_in = sy >= 0 && sy <= g.maxy;
        for (int c = 0; c < w; c++) {
            long sx = ox + c;
            uint8_t v = row_in && sx >= 0 && sx <= g.maxx ? px[sy * stride + sx] : 0;
            if (c256) {
                *p++ = v;
            } else if (c % 2 == 0) {
                *p = (uint8_t)((v & 15) << 4);
                if (c == w - 1) p++;
            } else {
                *p++ |= (uint8_t)(v & 15);
            }
        }
    }
}

void putimage(int left, int top, const void* bitmap, int op)
{
    if (!ready() || !bitmap) return;
    const uint8_t* in = static_cast<const uint8_t*>(bitmap);
    int w = (int)get16(in) + 1, h = (int)get16(in + 2) + 1;
    bool c256 = get16(in + 4) == TAG_256;
    int row_bytes = c256 ? w : (w + 1) / 2;
    long ox = (long)left + g.vp.left, oy = (long)top + g.vp.top;
    uint8_t mask = (uint8_t)g.maxcolor;
    keep_unknown(ox, oy, ox + w - 1, oy + h - 1);
    for (int r = 0; r < h; r++) {
        long sy = oy + r;
        if (sy < g.cy1 || sy > g.cy2) continue;
        const uint8_t* row = in + 6 + (size_t)r * row_bytes;
        long c0 = std::max(0L, g.cx1 - ox), c1 = std::min((long)w - 1, g.cx2 - ox);
        uint8_t* dst_row = px + (size_t)sy * stride;
        for (long c = c0; c <= c1; c++) {
            uint8_t v = c256 ? row[c] : (uint8_t)(c % 2 ? row[c / 2] & 15 : row[c / 2] >> 4);
            v &= mask;
            uint8_t& d = dst_row[ox + c];
            switch (op) {
            case XOR_PUT: d ^= v; break;
            case OR_PUT: d |= v; break;
            case AND_PUT: d &= v; break;
            case NOT_PUT: d = (uint8_t)(~v & mask); break;
            default: d = v; break;
            }
        }
    }
    raster_touch();
}

// ---- Viewport ---------------------------------------------------------------

void setviewport(int left, int top, int right, int bottom, int clip)
{
    if (left < 0 || top < 0 || right > g.maxx || bottom > g.maxy || left > right || top > bottom) {
        g.result = grError;
        return;
    }
    g.vp = {left, top, right, bottom, clip ? 1 : 0};
    update_clip();
    g.cpx = g.cpy = 0;
}

void getviewsettings(viewporttype* vp)
{
    *vp = g.vp;
}

void clearviewport()
{
    if (!ready()) return;
    uint8_t b = background();
    for (int y = g.vp.top; y <= g.vp.bottom; y++)
        memset(px + y * stride + g.vp.left, b, (size_t)(g.vp.right - g.vp.left + 1));
    keep_rect(g.vp.left, g.vp.top, g.vp.right, g.vp.bottom, b);
    g.cpx = g.cpy = 0;
    raster_touch();
}

void shapes_record(bool on)
{
    if (!kept) kept = new std::vector<Shape>;
    if (on) kept->clear();
    recording = on;
}

bool shapes_recording()
{
    return recording;
}

const std::vector<Shape>& shapes_recorded()
{
    if (!kept) kept = new std::vector<Shape>;
    return *kept;
}
