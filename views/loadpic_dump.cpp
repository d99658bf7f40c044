// LOADPIC, pane dump: the viewer's picture as a 16-colour PCX file, written
// row by row straight from the screen.
#include "views/loadpic.h"
#include "views/viewers.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "platform/raster.h"
#include "platform/safe_write.h"
#include "platform/shapes.h"
#include "shell/error.h"
#include "shell/global.h"

FILE* rys;
char lin[320];
unsigned int dp = 306, dq = 433;
bool dump_png = true;

namespace {

// The palette written into every dump, whatever the screen shows: the
// standard colours, 8-bit and 6-bit.
const uint8_t PAL8[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAB}, {0x00, 0xAB, 0x00}, {0x00, 0xAB, 0xAB},
    {0xAB, 0x00, 0x00}, {0xAB, 0x00, 0xAB}, {0xAB, 0x57, 0x00}, {0xAB, 0xAB, 0xAB},
    {0x57, 0x57, 0x57}, {0x57, 0x57, 0xFF}, {0x57, 0xFF, 0x57}, {0x57, 0xFF, 0xFF},
    {0xFF, 0x57, 0x57}, {0xFF, 0x57, 0xFF}, {0xFF, 0xFF, 0x57}, {0xFF, 0xFF, 0xFF}};
const uint8_t PAL6[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0x2A}, {0x00, 0x2A, 0x00}, {0x00, 0x2A, 0x2A},
    {0x2A, 0x00, 0x00}, {0x2A, 0x00, 0x2A}, {0x2A, 0x15, 0x00}, {0x2A, 0x2A, 0x2A},
    {0x15, 0x15, 0x15}, {0x15, 0x15, 0x3F}, {0x15, 0x3F, 0x15}, {0x15, 0x3F, 0x3F},
    {0x3F, 0x15, 0x15}, {0x3F, 0x15, 0x3F}, {0x3F, 0x3F, 0x15}, {0x3F, 0x3F, 0x3F}};

void put16(uint8_t* b, unsigned v)
{
    b[0] = (uint8_t)(v & 0xFF);
    b[1] = (uint8_t)(v >> 8);
}

void write_header()
{
    uint8_t h[128];
    memset(h, 0, sizeof h);
    h[0] = 0x0A;
    h[1] = 5;
    h[2] = 1;
    h[3] = 1;
    put16(h + 8, dp - 1);
    put16(h + 10, dq - 1);
    put16(h + 12, 640);
    put16(h + 14, 480);
    memcpy(h + 16, PAL8, 48);
    h[65] = 4;
    put16(h + 66, (dp + 7) / 8);
    put16(h + 68, 1);
    put16(h + 70, 640);
    put16(h + 72, 480);
    memcpy(h + 74, PAL6, 48);
    memset(h + 122, 0x0F, 6);
    fwrite(h, 1, sizeof h, rys);
}

} // namespace

void convert()
{
    const unsigned nbytes = (dp + 7) / 8;
    // The four planes in one pass over the row, eight pixels a byte: each
    // colour's four bits spread over the four bytes of a word, one a plane,
    // so that eight pixels shift into all four planes at once.
    static const uint32_t spread[16] = {0x00000000, 0x00000001, 0x00000100, 0x00000101,
                                        0x00010000, 0x00010001, 0x00010100, 0x00010101,
                                        0x01000000, 0x01000001, 0x01000100, 0x01000101,
                                        0x01010000, 0x01010001, 0x01010100, 0x01010101};
    uint8_t planes[4][40];
    for (unsigned i = 0; i < nbytes; i++) {
        uint32_t acc = 0;
        for (unsigned j = 0; j < 8; j++) {
            const unsigned x = i * 8 + j;
            acc = (acc << 1) | spread[x < dp ? (unsigned char)lin[x] & 0x0F : 0];
        }
        planes[0][i] = (uint8_t)acc;
        planes[1][i] = (uint8_t)(acc >> 8);
        planes[2][i] = (uint8_t)(acc >> 16);
        planes[3][i] = (uint8_t)(acc >> 24);
    }
    // The row's runs gathered and written at once.
    uint8_t out[4 * 40 * 2];
    size_t used = 0;
    for (int k = 0; k < 4; k++) {
        const uint8_t* plane = planes[k];
        for (unsigned i = 0; i < nbytes;) {
            const uint8_t v = plane[i];
            unsigned n = 1;
            while (i + n < nbytes && plane[i + n] == v) n++;
            // A single byte of 40h or more gets a count too (only C0h..FFh
            // would be ambiguous; 40h..BFh are written the same way).
            if (n > 1 || v >= 0x40) out[used++] = (uint8_t)(0xC0 + n);
            out[used++] = v;
            i += n;
        }
    }
    fwrite(out, 1, used, rys);
}

namespace {

// --- The SVG beside the pictures ---------------------------------------------------

std::string num(double v)
{
    char b[32];
    snprintf(b, sizeof b, "%.2f", v);
    std::string t = b;
    while (t.back() == '0') t.pop_back();
    if (t.back() == '.') t.pop_back();
    return t == "-0" ? "0" : t;
}

std::string rgb(int c)
{
    char b[8];
    const uint8_t* p = PAL8[c & 15];
    snprintf(b, sizeof b, "#%02x%02x%02x", p[0], p[1], p[2]);
    return b;
}

std::string rect(long x, long y, long w, long h, int c)
{
    return "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
           std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" fill=\"" + rgb(c) +
           "\"/>\n";
}

// The pixels a line of the library sets, as a band around its centre line:
// per step along its main axis the pixel nearest that line, one (or three)
// across, each end taking its whole last pixel.
std::string line_band(const Shape& l, int ox, int oy)
{
    const double x1 = l.x1 - ox + 0.5, y1 = l.y1 - oy + 0.5, x2 = l.x2 - ox + 0.5,
                 y2 = l.y2 - oy + 0.5;
    const double run = x2 - x1, rise = y2 - y1, h = l.thick ? 1.5 : 0.5;
    const bool x_major = std::abs(run) >= std::abs(rise);
    double p[4][2];
    if (x_major) {
        const double m = run != 0 ? rise / run : 0, e = run < 0 ? -0.5 : 0.5;
        const double ax = x1 - e, ay = y1 - e * m, bx = x2 + e, by = y2 + e * m;
        double q[4][2] = {{ax, ay - h}, {bx, by - h}, {bx, by + h}, {ax, ay + h}};
        memcpy(p, q, sizeof p);
    } else {
        const double m = run / rise, e = rise < 0 ? -0.5 : 0.5;
        const double ax = x1 - e * m, ay = y1 - e, bx = x2 + e * m, by = y2 + e;
        double q[4][2] = {{ax - h, ay}, {bx - h, by}, {bx + h, by}, {ax + h, ay}};
        memcpy(p, q, sizeof p);
    }
    std::string d = "M" + num(p[0][0]) + " " + num(p[0][1]);
    for (int i = 1; i < 4; i++) d += "L" + num(p[i][0]) + " " + num(p[i][1]);
    return "<path d=\"" + d + "Z\" fill=\"" + rgb(l.colour) + "\"/>\n";
}

} // namespace

std::string picture_svg(int left, int top, int w, int h, const std::vector<Shape>& shapes,
                        const uint8_t* picture)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
                      std::to_string(w) + "px\" height=\"" + std::to_string(h) +
                      "px\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) +
                      "\" shape-rendering=\"crispEdges\">\n";
    // Pixels no shape accounts for: all of them until an opaque rectangle
    // covers them; again where something else was drawn.
    std::vector<uint8_t> known((size_t)w * h, 0);
    auto mark = [&](const Shape& s, uint8_t v) {
        for (long y = std::max(s.y1, top); y <= std::min(s.y2, top + h - 1); y++)
            for (long x = std::max(s.x1, left); x <= std::min(s.x2, left + w - 1); x++)
                known[(size_t)(y - top) * w + (x - left)] = v;
    };
    std::map<std::string, int> clips;
    for (const Shape& s : shapes) {
        if (s.kind == Shape::Unknown) {
            mark(s, 0);
            continue;
        }
        if (s.kind == Shape::Rect) {
            mark(s, 1);
            const long x1 = std::max(s.x1, left), y1 = std::max(s.y1, top),
                       x2 = std::min(s.x2, left + w - 1), y2 = std::min(s.y2, top + h - 1);
            if (x1 <= x2 && y1 <= y2)
                out += rect(x1 - left, y1 - top, x2 - x1 + 1, y2 - y1 + 1, s.colour);
            continue;
        }
        // Shapes beyond their clip rectangle are drawn through it.
        const std::string clip = std::to_string(s.cx1 - left) + " " + std::to_string(s.cy1 - top) +
                                 " " + std::to_string(s.cx2 - s.cx1 + 1) + " " +
                                 std::to_string(s.cy2 - s.cy1 + 1);
        auto found = clips.find(clip);
        if (found == clips.end()) {
            found = clips.emplace(clip, (int)clips.size()).first;
            out += "<clipPath id=\"c" + std::to_string(found->second) + "\"><rect x=\"" +
                   std::to_string(s.cx1 - left) + "\" y=\"" + std::to_string(s.cy1 - top) +
                   "\" width=\"" + std::to_string(s.cx2 - s.cx1 + 1) + "\" height=\"" +
                   std::to_string(s.cy2 - s.cy1 + 1) + "\"/></clipPath>\n";
        }
        out += "<g clip-path=\"url(#c" + std::to_string(found->second) + ")\">";
        if (s.kind == Shape::Ellipse) {
            // The outline is the ring between the ellipse through the outer
            // pixels' centres and the one a pixel inside it.
            const std::string c =
                "cx=\"" + num(s.x1 - left + 0.5) + "\" cy=\"" + num(s.y1 - top + 0.5) + "\" ";
            out += "<ellipse " + c + "rx=\"" + num(s.x2 + 0.5) + "\" ry=\"" + num(s.y2 + 0.5) +
                   "\" fill=\"" + rgb(s.colour) + "\"/>";
            if (s.x2 > 0 && s.y2 > 0)
                out += "<ellipse " + c + "rx=\"" + num(s.x2 - 0.5) + "\" ry=\"" + num(s.y2 - 0.5) +
                       "\" fill=\"" + rgb(s.fill) + "\"/>";
        } else if (s.kind == Shape::Poly) {
            std::string d;
            for (size_t i = 0; i + 1 < s.points.size(); i += 2)
                d += (i ? "L" : "M") + num(s.points[i] - left + 0.5) + " " +
                     num(s.points[i + 1] - top + 0.5);
            out += "<path d=\"" + d + "Z\" fill-rule=\"evenodd\" fill=\"" + rgb(s.colour) + "\"/>";
        } else {
            out += line_band(s, left, top);
            out.pop_back();
        }
        out += "</g>\n";
    }
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w;) {
            const size_t at = (size_t)y * w + x;
            if (known[at]) {
                x++;
                continue;
            }
            int end = x + 1;
            while (end < w && !known[(size_t)y * w + end] &&
                   picture[(size_t)y * w + end] == picture[at])
                end++;
            out += rect(x, y, end - x, 1, picture[at]);
            x = end;
        }
    return out + "</svg>\n";
}

// One file of a dump: its writer, finished, and its name's ending.
struct DumpFile {
    SafeWrite* file;
    const char* ext;
};

// Takes the first free name of `base`, base-2, base-3 ... for every file of
// the dump together: never replacing a file (a link counts, dangling or
// not), even one another instance made a moment ago; a name is passed over
// when any file of a dump would find its own name taken, also one this dump
// does not write (--no-png), so that a dump's files always share a name.
// Returns the name taken, or "" (errno set): then no file of it is there.
std::string claim_names(const std::string& dir, const std::string& base,
                        const std::vector<DumpFile>& files)
{
    static const char* const ENDINGS[] = {".pcx", ".png", ".svg"};
    for (unsigned k = 1; k < 100000; k++) {
        const std::string name = dir + "/" + (k == 1 ? base : base + "-" + std::to_string(k));
        bool taken = false;
        struct stat st;
        for (const char* e : ENDINGS) taken |= lstat((name + e).c_str(), &st) == 0;
        for (const DumpFile& f : files) taken |= lstat((name + f.ext).c_str(), &st) == 0;
        if (taken) continue;
        size_t done = 0;
        for (; done < files.size(); done++)
            if (!files[done].file->commit_new((name + files[done].ext).c_str())) break;
        if (done == files.size()) return name.substr(dir.size() + 1);
        const int e = errno;
        // A part alone is not a dump; the parts given their names cannot be
        // claimed again, so only the first may try the next name.
        for (size_t i = 0; i < done; i++) unlink((name + files[i].ext).c_str());
        if (done == 0 && e == EEXIST) continue;
        errno = e == EEXIST ? EAGAIN : e;
        return "";
    }
    errno = EEXIST;
    return "";
}

void pcxdmp()
{
    if (ncmp > 9) ncmp = 1;
    const char* stem = pic_t == 1 ? "crys" : "magn";
    unsigned int& counter = pic_t == 1 ? npc : npm;
    const unsigned n = ncmp * 10 + counter;
    if (++counter > 9) counter = 0;
    char digits[16], base[16];
    snprintf(digits, sizeof digits, "%u2", n);
    snprintf(base, sizeof base, "%s%.2s", stem, digits);

    // The viewer draws in the pane's viewport; the notice belongs to the
    // whole screen, and the pane's viewport comes back after it.
    auto cannot_write = [](const std::string& why) {
        fprintf(stderr, "korvelin: the dump cannot be written: %s\n", why.c_str());
        viewporttype vp;
        getviewsettings(&vp);
        setviewport(0, 0, getmaxx(), getmaxy(), 1);
        error(0, "Can't write PCX !");
        setviewport(vp.left, vp.top, vp.right, vp.bottom, vp.clip);
    };
    std::string dir, why;
    if (!paths_dump_dir(&dir, &why)) {
        cannot_write(why);
        return;
    }
    // Written to temporaries in the dump's directory and given their names
    // once all are whole: a full disk leaves no cut picture, a dump is all
    // its pictures or none.
    const std::string first = dir + "/" + base + ".pcx";
    SafeWrite out;
    rys = out.open(first.c_str()) ? out.stream() : nullptr;
    if (!rys) {
        cannot_write(dir + ": " + strerror(errno));
        return;
    }
    write_header();
    // What the viewer drew, before the rows are wiped below.
    viewporttype pane;
    getviewsettings(&pane);
    const std::vector<Shape> shapes = dump_png ? shapes_recorded() : std::vector<Shape>();
    std::vector<uint8_t> picture((size_t)dp * dq);
    for (unsigned y = 0; y < dq; y++) {
        // The row as one image block rather than a pixel at a time (the
        // block is read from the screen like getpixel: 0 outside it).
        static uint8_t row[6 + sizeof lin];
        getimage(0, (int)y, (int)dp - 1, (int)y, row);
        const uint8_t* p = row + 6;
        const bool nibbles = row[4] == 4;
        for (unsigned x = 0; x < dp; x++) {
            lin[x] = (char)((nibbles ? (x & 1 ? p[x / 2] : p[x / 2] >> 4) : p[x]) & 0x0F);
            picture[(size_t)y * dp + x] = (uint8_t)lin[x];
        }
        // Wipes the row as it goes: the viewer redraws after the key.
        line(0, (int)y, (int)dp - 1, (int)y);
        convert();
    }
    rys = nullptr;
    // The same pixels as a PNG beside it, for viewers that cannot open PCX,
    // and the same view as SVG, the viewer's shapes, to be scaled for print.
    SafeWrite png, svg;
    const std::string vector_text =
        dump_png ? picture_svg(pane.left, pane.top, (int)dp, (int)dq, shapes, picture.data()) : "";
    if (!out.finish() ||
        (dump_png && !(png.open((dir + "/" + base + ".png").c_str()) &&
                       write_indexed_png(png, (int)dp, (int)dq, picture.data(), PAL8, 16) &&
                       png.finish() && svg.open((dir + "/" + base + ".svg").c_str()) &&
                       svg.write(vector_text.data(), vector_text.size()) && svg.finish()))) {
        cannot_write(dir + ": " + strerror(errno));
        return;
    }
    std::vector<DumpFile> files = {{&out, ".pcx"}};
    if (dump_png) files.push_back({&png, ".png"});
    if (dump_png) files.push_back({&svg, ".svg"});
    std::string name = claim_names(dir, base, files);
    if (name.empty()) {
        cannot_write(dir + ": " + strerror(errno));
        return;
    }
    std::string listed, endings;
    for (const DumpFile& f : files) {
        listed += (listed.empty() ? "" : ", ") + name + f.ext;
        endings += (endings.empty()       ? ""
                    : &f == &files.back() ? " and "
                                          : ", ") +
                   std::string(f.ext);
    }
    fprintf(stderr, "korvelin: dumped %s/%s%s\n", dir.c_str(), name.c_str(), endings.c_str());
    platform_title(("dumped " + listed).c_str());
}
