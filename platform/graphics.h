// The graphics operations the program draws with: an indexed raster with a
// viewport, write modes, line styles, fills, the 8 x 8 font and image blocks.
// Names and meanings follow the old graphics library the program was written
// against; the raster itself is ours (see raster.h for direct access).
#pragma once

#include <cstdint>

enum COLORS {
    BLACK,
    BLUE,
    GREEN,
    CYAN,
    RED,
    MAGENTA,
    BROWN,
    LIGHTGRAY,
    DARKGRAY,
    LIGHTBLUE,
    LIGHTGREEN,
    LIGHTCYAN,
    LIGHTRED,
    LIGHTMAGENTA,
    YELLOW,
    WHITE
};

enum graphics_drivers { DETECT = 0, VGA = 9 };
enum graphics_modes { VGALO = 0, VGAMED = 1, VGAHI = 2 };
enum graphics_errors {
    grOk = 0,
    grNoInitGraph = -1,
    grNotDetected = -2,
    grFileNotFound = -3,
    grInvalidDriver = -4,
    grInvalidMode = -10,
    grError = -11
};

enum line_styles {
    SOLID_LINE = 0,
    DOTTED_LINE = 1,
    CENTER_LINE = 2,
    DASHED_LINE = 3,
    USERBIT_LINE = 4
};
enum line_widths { NORM_WIDTH = 1, THICK_WIDTH = 3 };
enum fill_patterns { EMPTY_FILL = 0, SOLID_FILL = 1 };
enum putimage_ops { COPY_PUT = 0, XOR_PUT = 1, OR_PUT = 2, AND_PUT = 3, NOT_PUT = 4 };
enum text_just { LEFT_TEXT = 0, CENTER_TEXT = 1, RIGHT_TEXT = 2, BOTTOM_TEXT = 0, TOP_TEXT = 2 };
enum font_names { DEFAULT_FONT = 0 };
enum { HORIZ_DIR = 0, VERT_DIR = 1 };

struct viewporttype {
    int left, top, right, bottom, clip;
};
struct textsettingstype {
    int font, direction, charsize, horiz, vert;
};
struct linesettingstype {
    int linestyle;
    unsigned upattern;
    int thickness;
};
struct fillsettingstype {
    int pattern, color;
};

// A display driver "linked in" rather than loaded from disk.
struct bgi_driver {
    const char* name;
};
extern const bgi_driver EGAVGA_driver_far;
extern const bgi_driver VGA256_driver_far;

// Mode
int registerfarbgidriver(const bgi_driver* driver);       // driver number, or < 0
int installuserdriver(const char* name, int (*detect)()); // driver number, or < 0
void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver);
void closegraph();
void restorecrtmode();
int graphresult();
void cleardevice();
int getmaxx();
int getmaxy();
int getmaxcolor();

// Colour and style (only the low 4 bits of a colour count in 16-colour modes).
// Fill patterns: EMPTY_FILL fills with the background, every other pattern
// fills solid. Line styles are 16-bit patterns whose bit i (from bit 0) sets
// the i-th pixel along a line: solid FFFF, dotted 3333 (two on, two off).
// Write mode XOR affects line, lineto, linerel, rectangle and drawpoly only.
void setcolor(int color);
int getcolor();
void setbkcolor(int color);
int getbkcolor();
void setfillstyle(int pattern, int color);
void getfillsettings(fillsettingstype* fs);
void setlinestyle(int linestyle, unsigned upattern, int thickness);
void getlinesettings(linesettingstype* ls);
void setwritemode(int mode);

// Palette: 16-colour modes map a colour number through a palette register
// to one of 256 DAC entries (6-bit red, green, blue), as a VGA does.
void setpalette(int colornum, int dacindex);
void setrgbpalette(int dacindex, int red, int green, int blue);

// Shapes
void line(int x1, int y1, int x2, int y2);
void moveto(int x, int y);
void moverel(int dx, int dy);
void lineto(int x, int y);
void linerel(int dx, int dy);
int getx();
int gety();
void rectangle(int left, int top, int right, int bottom);
void bar(int left, int top, int right, int bottom);
void fillpoly(int numpoints, const int* polypoints);
void drawpoly(int numpoints, const int* polypoints);
void fillellipse(int x, int y, int xradius, int yradius);
void circle(int x, int y, int radius);
void arc(int x, int y, int stangle, int endangle, int radius);
void putpixel(int x, int y, int color);
unsigned getpixel(int x, int y); // relative to the viewport, bounded by the screen only

// Text (the built-in 8 x 8 font, code page 437). Sizes 1 to 10; each font
// pixel becomes size x size. Justification places the text's box: x is its
// left edge, centre (x - width / 2) or right end (x - width); y its top,
// centre (y - height / 2) or bottom (y - height). Only the set pixels of a
// glyph are drawn, in the current colour, clipped pixel by pixel. Vertical
// text is the horizontal text turned a quarter left, reading upwards.
void settextstyle(int font, int direction, int charsize);
void settextjustify(int horiz, int vert);
void gettextsettings(textsettingstype* ts);
void outtextxy(int x, int y, const char* text);
void outtext(const char* text);
int textwidth(const char* text);
int textheight(const char* text);

// Image blocks. A block is a 6-byte header of three little-endian 16-bit
// words: width - 1, height - 1 and a mode tag (4 for 16 colours, 8 for 256),
// then the pixels row by row from the top. With tag 4 a row is (w + 1) / 2
// bytes, two pixels a byte, the left one in the high nibble (the last low
// nibble of an odd width is 0); with tag 8 a row is w bytes, one a pixel.
// imagesize keeps the old library's sizes, 6 + ((w + 7) / 8) * 4 * h in
// 16-colour modes and 6 + w * h in the 256-colour mode (never less than what
// getimage writes), and reports 0 when that reaches 64 KB, so exactly the
// same rectangles can be saved as on the original; getimage stores nothing
// for such a rectangle. getimage reads the screen (0 outside it), putimage
// is clipped like any drawing and supports all five operations.
unsigned imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom, void* bitmap);
void putimage(int left, int top, const void* bitmap, int op);

// Viewport
void setviewport(int left, int top, int right, int bottom, int clip);
void getviewsettings(viewporttype* vp);
void clearviewport();
