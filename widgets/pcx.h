// PCX pictures: the file header shared with the pane dump, and a viewer that
// puts a 16-colour (four bit planes) or 256-colour file on the screen with
// its colours, and gives the screen its old colours back when destroyed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "widgets/point.h"

struct PCX_PALETTE {
    uint8_t red, green, blue;
};

// 128 bytes on disk, multi-byte fields little-endian.
struct PCX_HEADER {
    uint8_t pcx_id; // 10
    uint8_t version;
    uint8_t encoding; // 1 = run-length encoded
    uint8_t bppixel;  // bits per pixel in each plane
    uint16_t start_X, start_Y;
    uint16_t end_X, end_Y; // included
    uint16_t resolution_X, resolution_Y;
    PCX_PALETTE palette[16];
    uint8_t reserved;
    uint8_t nplanes;
    uint16_t bppscan; // bytes per scan line of one plane
    uint16_t palette_type;
    uint16_t screen_X, screen_Y;
    uint8_t filler[54];
};
static_assert(sizeof(PCX_HEADER) == 128, "PCX header is 128 bytes");
static_assert(offsetof(PCX_HEADER, palette) == 16, "palette at 16");
static_assert(offsetof(PCX_HEADER, nplanes) == 65, "nplanes at 65");
static_assert(offsetof(PCX_HEADER, bppscan) == 66, "bppscan at 66");

// Decodes / encodes the 128 header bytes whatever the host's byte order.
void pcx_header_from_bytes(const uint8_t* b, PCX_HEADER* h);
void pcx_header_to_bytes(const PCX_HEADER* h, uint8_t* b);

// Palette size of the file last opened by a PCX object: 16 or 256.
extern int PCX_PALETTE_SIZE;

class PCX : public Point {
public:
    PCX();
    ~PCX();

    // Opens name with its extension replaced by ".pcx", reads the header,
    // tells a 256-colour file by its palette mark and saves the screen's
    // colours.
    void init(const char* name, int x, int y);
    // Draws the picture at (x, y); a negative coordinate means the
    // picture's own position.
    void show(int x, int y);
    void restore_palette();
    int is_256_color() { return is_256; }

    void save_initial_palette();
    void set_orig_palette();
    void Restore_initial_palette();
    void Set_16_Colors(const uint8_t* pal); // 16 entries of 6-bit r, g, b
    void Set_PCX_Palette();
    void set_VGA_palette();
    // 16-colour path: 1 when every row was drawn, 0 when the file is not
    // accepted (mark, encoding, sizes that do not fit) or ends early.
    int PCX_Read();
    int PCX_Read_Init(FILE* file);
    // Decodes count bytes into buffer; a run reaching past count is cut at
    // count. 0 when the file ends first.
    int PCX_Read_Line(FILE* file, uint8_t* buffer, int count);
    // One decoded line of planes into the 16-colour screen at a byte offset
    // of the planar layout (80 bytes a row at 640 columns).
    void Put_EGA_Line(const uint8_t* buffer, long offset);
    void unpackpcxfile();
    // One 256-colour line of `bytes` pixels at destination; 0 when the file
    // ended inside it.
    int readpcxline(uint8_t* destination, FILE* file);

    char pcxname[80] = {};
    int initial_palette = 1;
    int is_256 = 0;
    int width = 0, depth = 0;
    int bytes = 0;
    int mask = 0xFF;
    uint32_t page_offset = 0;
    PCX_HEADER pcx_header = {};
    PCX_PALETTE* pcx_palette = nullptr; // malloc, palette_entries entries
    uint8_t* saved_palette = nullptr;   // malloc, 768 bytes

private:
    int palette_entries = 0;
    int header_read = 0;
    int read_header(FILE* file);
};
