// icon: draws the program's icon, a ball with a spin arrow, in the 16
// colours with the program's own graphics library, and writes it as
// indexed PNGs for the desktop's icon theme. Each size is drawn at its own
// size rather than scaled, so that the small ones stay crisp.
//
//   icon OUTDIR SIZE...   writes OUTDIR/korvelin-SIZE.png for each SIZE
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/raster.h"

namespace {

// The picture is drawn on this colour, which the icon never uses, and it
// becomes the transparent entry of the PNG.
const int BACKGROUND = BROWN;
const int TRANSPARENT = 16;

int round_to(double v)
{
    return (int)std::lround(v);
}

// A filled arrow head at (x, y) pointing along the angle `a` (radians,
// screen coordinates: y grows downwards).
void arrow_head(double x, double y, double a, double length, int color)
{
    const double spread = 0.5;
    int pts[6] = {round_to(x),
                  round_to(y),
                  round_to(x - length * std::cos(a - spread)),
                  round_to(y - length * std::sin(a - spread)),
                  round_to(x - length * std::cos(a + spread)),
                  round_to(y - length * std::sin(a + spread))};
    setcolor(color);
    setfillstyle(SOLID_FILL, color);
    fillpoly(3, pts);
}

void draw(int s)
{
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
    setfillstyle(SOLID_FILL, BACKGROUND);
    bar(0, 0, s - 1, s - 1);
    const double c = (s - 1) / 2.0;
    const double r = s * 0.36;
    const int thick = s >= 48 ? THICK_WIDTH : NORM_WIDTH;

    // The ball: blue with a darker rim and a light spot up to the left.
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setcolor(BLUE);
    setfillstyle(SOLID_FILL, LIGHTBLUE);
    fillellipse(round_to(c), round_to(c), round_to(r), round_to(r));
    if (s >= 32) {
        setcolor(LIGHTCYAN);
        setfillstyle(SOLID_FILL, LIGHTCYAN);
        fillellipse(round_to(c - r * 0.4), round_to(c - r * 0.4), round_to(r * 0.22),
                    round_to(r * 0.22));
        putpixel(round_to(c - r * 0.45), round_to(c - r * 0.45), WHITE);
    }

    // The spin: a red arrow up through the ball, its head above the ball.
    const double top = s * 0.04, bottom = c + r * 0.75;
    const double head = std::max(3.0, s * 0.2);
    setcolor(LIGHTRED);
    setlinestyle(SOLID_LINE, 0, thick);
    line(round_to(c), round_to(bottom), round_to(c), round_to(top + head * 0.6));
    if (s >= 128) { // a broader shaft for the large sizes
        setfillstyle(SOLID_FILL, LIGHTRED);
        bar(round_to(c - s * 0.02), round_to(top + head * 0.6), round_to(c + s * 0.02),
            round_to(bottom));
    }
    arrow_head(c, top, -M_PI / 2, head, LIGHTRED);

    // Its turning: a yellow ring about the arrow, seen at a slant, with a
    // head showing the sense of the precession.
    if (s >= 24) {
        const double rx = r * 1.2, ry = r * 0.32, cy = c - r * 0.05;
        setcolor(YELLOW);
        setlinestyle(SOLID_LINE, 0, thick);
        const int steps = 64;
        for (int i = 0; i < steps - 6; i++) {
            double a1 = 2 * M_PI * i / steps, a2 = 2 * M_PI * (i + 1) / steps;
            // the part behind the arrow is hidden by it
            double mid = (a1 + a2) / 2;
            if (std::sin(mid) < 0 && std::fabs(std::cos(mid)) < 0.12) continue;
            line(round_to(c + rx * std::cos(a1)), round_to(cy + ry * std::sin(a1)),
                 round_to(c + rx * std::cos(a2)), round_to(cy + ry * std::sin(a2)));
        }
        double a = 2 * M_PI * (steps - 6) / steps;
        double x = c + rx * std::cos(a), y = cy + ry * std::sin(a);
        double dir = std::atan2(ry * std::cos(a), -rx * std::sin(a));
        arrow_head(x + std::cos(dir) * s * 0.06, y + std::sin(dir) * s * 0.06, dir,
                   std::max(3.0, s * 0.12), YELLOW);
    }
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
}

bool write_icon(const std::string& path, int s)
{
    std::vector<uint8_t> px((size_t)s * s);
    const uint8_t* raster = raster_pixels();
    for (int y = 0; y < s; y++)
        for (int x = 0; x < s; x++) {
            uint8_t v = raster[(size_t)y * raster_width() + x] & 0x0F;
            px[(size_t)y * s + x] = v == BACKGROUND ? TRANSPARENT : v;
        }
    uint8_t pal[TRANSPARENT + 1][3] = {};
    for (int i = 0; i < 16; i++) raster_shown_rgb(i, &pal[i][0], &pal[i][1], &pal[i][2]);
    return write_indexed_png(path.c_str(), s, s, px.data(), pal, TRANSPARENT + 1, TRANSPARENT) == 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: icon OUTDIR SIZE...\n");
        return 2;
    }
    setenv("KORVELIN_VIDEO", "headless", 1);
    unsetenv("KORVELIN_SCRIPT");
    platform_init();
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    if (graphresult() != grOk) {
        fprintf(stderr, "icon: no graphics mode\n");
        return 1;
    }
    for (int i = 2; i < argc; i++) {
        int s = atoi(argv[i]);
        if (s < 16 || s > getmaxy() + 1) {
            fprintf(stderr, "icon: size %s is not from 16 to %d\n", argv[i], getmaxy() + 1);
            return 2;
        }
        draw(s);
        std::string path = std::string(argv[1]) + "/korvelin-" + argv[i] + ".png";
        if (!write_icon(path, s)) {
            fprintf(stderr, "icon: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    closegraph();
    return 0;
}
