#include "widgets/pcx.h"

#include <cstdlib>
#include <cstring>

#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/raster.h"

int PCX_PALETTE_SIZE = 16;

static uint16_t get16(const uint8_t* b)
{
    return (uint16_t)(b[0] | (b[1] << 8));
}
static void put16(uint8_t* b, uint16_t v)
{
    b[0] = (uint8_t)(v & 0xFF);
    b[1] = (uint8_t)(v >> 8);
}

void pcx_header_from_bytes(const uint8_t* b, PCX_HEADER* h)
{
    h->pcx_id = b[0];
    h->version = b[1];
    h->encoding = b[2];
    h->bppixel = b[3];
    h->start_X = get16(b + 4);
    h->start_Y = get16(b + 6);
    h->end_X = get16(b + 8);
    h->end_Y = get16(b + 10);
    h->resolution_X = get16(b + 12);
    h->resolution_Y = get16(b + 14);
    memcpy(h->palette, b + 16, 48);
    h->reserved = b[64];
    h->nplanes = b[65];
    h->bppscan = get16(b + 66);
    h->palette_type = get16(b + 68);
    h->screen_X = get16(b + 70);
    h->screen_Y = get16(b + 72);
    memcpy(h->filler, b + 74, 54);
}

void pcx_header_to_bytes(const PCX_HEADER* h, uint8_t* b)
{
    b[0] = h->pcx_id;
    b[1] = h->version;
    b[2] = h->encoding;
    b[3] = h->bppixel;
    put16(b + 4, h->start_X);
    put16(b + 6, h->start_Y);
    put16(b + 8, h->end_X);
    put16(b + 10, h->end_Y);
    put16(b + 12, h->resolution_X);
    put16(b + 14, h->resolution_Y);
    memcpy(b + 16, h->palette, 48);
    b[64] = h->reserved;
    b[65] = h->nplanes;
    put16(b + 66, h->bppscan);
    put16(b + 68, h->palette_type);
    put16(b + 70, h->screen_X);
    put16(b + 72, h->screen_Y);
    memcpy(b + 74, h->filler, 54);
}

// The 256-colour palette block: the byte 12, then 768 bytes, at the end.
static int has_palette_mark(FILE* f)
{
    if (fseek(f, -769L, SEEK_END) != 0) return 0;
    return getc(f) == 12;
}

PCX::PCX() {}

PCX::~PCX()
{
    if (initial_palette == 0) restore_palette();
    free(saved_palette);
    saved_palette = nullptr;
    free(pcx_palette);
    pcx_palette = nullptr;
}

int PCX::read_header(FILE* file)
{
    uint8_t raw[128];
    if (fseek(file, 0L, SEEK_SET) != 0 || fread(raw, 1, sizeof raw, file) != sizeof raw) {
        header_read = 0;
        return 0;
    }
    pcx_header_from_bytes(raw, &pcx_header);
    width = (int)pcx_header.end_X - (int)pcx_header.start_X + 1;
    depth = (int)pcx_header.end_Y - (int)pcx_header.start_Y + 1;
    header_read = 1;
    return 1;
}

void PCX::init(const char* name, int nx, int ny)
{
    // Whatever extension was given becomes ".pcx" (only in the last path
    // component, so a directory with a dot in its name stays intact).
    char stem[sizeof pcxname - 4];
    snprintf(stem, sizeof stem, "%s", name ? name : "");
    char* base = strrchr(stem, '/');
    char* dot = strchr(base ? base + 1 : stem, '.');
    if (dot) *dot = 0;
    snprintf(pcxname, sizeof pcxname, "%s.pcx", stem);

    // A second init starts from the screen's own colours again.
    if (initial_palette == 0) restore_palette();
    free(saved_palette);
    saved_palette = nullptr;
    free(pcx_palette);
    pcx_palette = nullptr;
    palette_entries = 0;

    is_256 = 0;
    PCX_PALETTE_SIZE = 16;
    pcx_header = PCX_HEADER{};
    width = depth = 0;
    header_read = 0;
    if (FILE* f = dos_open_regular(pcxname)) {
        if (read_header(f) && has_palette_mark(f)) {
            is_256 = 1;
            PCX_PALETTE_SIZE = 256;
        }
        fclose(f);
    }

    pcx_palette = (PCX_PALETTE*)malloc(sizeof(PCX_PALETTE) * (size_t)PCX_PALETTE_SIZE);
    if (pcx_palette) palette_entries = PCX_PALETTE_SIZE;
    saved_palette = (uint8_t*)malloc(768);
    save_initial_palette();
    initial_palette = 1;
    x = nx;
    y = ny;
}

void PCX::show(int nx, int ny)
{
    x = nx;
    y = ny;
    initial_palette = 0;
    if (is_256)
        unpackpcxfile();
    else
        PCX_Read();
}

void PCX::restore_palette()
{
    Restore_initial_palette();
    initial_palette = 1;
}

void PCX::save_initial_palette()
{
    if (saved_palette) bios_get_dac_block(0, 256, saved_palette);
}

void PCX::set_orig_palette()
{
    if (saved_palette) bios_set_dac_block(0, 256, saved_palette);
}

void PCX::Restore_initial_palette()
{
    set_orig_palette();
    free(saved_palette);
    saved_palette = nullptr;
}

void PCX::Set_16_Colors(const uint8_t* pal)
{
    if (pal) bios_set_dac_block(0, 16, pal);
}

void PCX::Set_PCX_Palette()
{
    if (!pcx_palette || palette_entries < 16) return;
    // Keep the screen's colour-number-to-register mapping; change the colours.
    for (int i = 0; i < 16; i++) {
        int reg = bios_read_palette_register(i);
        bios_set_dac(reg, pcx_palette[i].red, pcx_palette[i].green, pcx_palette[i].blue);
    }
}

void PCX::set_VGA_palette()
{
    if (!pcx_palette || palette_entries < 256) return;
    uint8_t rgb[768];
    for (int i = 0; i < 256; i++) {
        pcx_palette[i].red >>= 2;
        pcx_palette[i].green >>= 2;
        pcx_palette[i].blue >>= 2;
        rgb[3 * i] = pcx_palette[i].red;
        rgb[3 * i + 1] = pcx_palette[i].green;
        rgb[3 * i + 2] = pcx_palette[i].blue;
    }
    bios_set_dac_block(0, 256, rgb);
}

int PCX::PCX_Read_Init(FILE* file)
{
    if (!file || !read_header(file)) return 0;
    if (pcx_header.pcx_id != 10 || pcx_header.encoding != 1) return 0;
    // Sizes the line buffer and the planes cannot hold are refused.
    if (width < 1 || depth < 1) return 0;
    if (pcx_header.nplanes < 1 || pcx_header.nplanes > 4) return 0;
    bytes = (width + 7) / 8;
    if (pcx_header.bppscan < bytes) return 0;
    if (!pcx_palette || palette_entries < 16) return 0;
    memcpy(pcx_palette, pcx_header.palette, sizeof pcx_header.palette);
    page_offset = 0;
    mask = (width % 8 == 0) ? 0xFF : ((0xFF << (8 - width % 8)) & 0xFF);
    return 1;
}

int PCX::PCX_Read_Line(FILE* file, uint8_t* buffer, int count)
{
    int n = 0;
    while (n < count) {
        int c = getc(file);
        if (c == EOF) return 0;
        if (c >= 0xC0) {
            int v = getc(file);
            if (v == EOF) return 0;
            int run = c & 0x3F;
            if (run > count - n) run = count - n; // cut at the end of the line
            memset(buffer + n, v, (size_t)run);
            n += run;
        } else {
            buffer[n++] = (uint8_t)c;
        }
    }
    return 1;
}

void PCX::Put_EGA_Line(const uint8_t* buffer, long offset)
{
    uint8_t* pix = raster_pixels();
    int W = raster_width(), H = raster_height();
    int stride = W / 8;
    if (!pix || !buffer || stride <= 0 || offset < 0) return;
    long row = offset / stride;
    int col = (int)(offset % stride);
    if (row >= H) return;
    int planes = pcx_header.nplanes < 4 ? pcx_header.nplanes : 4;
    uint8_t* line = pix + row * (long)W;
    for (int p = 0; p < planes; p++) {
        const uint8_t* src = buffer + p * (int)pcx_header.bppscan;
        uint8_t bit = (uint8_t)(1 << p);
        for (int j = 0; j < bytes && col + j < stride; j++) {
            uint8_t b = src[j];
            if (j == bytes - 1) b &= (uint8_t)mask;
            uint8_t* dst = line + (col + j) * 8;
            for (int k = 0; k < 8; k++) {
                if (b & (0x80 >> k))
                    dst[k] |= bit;
                else
                    dst[k] &= (uint8_t)~bit;
            }
        }
    }
}

int PCX::PCX_Read()
{
    FILE* f = dos_open_regular(pcxname);
    if (!f) return 0;
    if (!PCX_Read_Init(f)) {
        fclose(f);
        return 0;
    }
    if (y < 0) y = pcx_header.start_Y;
    if (x < 0) x = pcx_header.start_X;
    int bytecol = (x + 7) / 8;
    // The picture must lie on the 16-colour screen as a whole.
    int stride = raster_width() / 8;
    if (!raster_graphics_on() || raster_colors() != 16 || !raster_pixels() ||
        bytecol + bytes > stride || y + depth > raster_height()) {
        fclose(f);
        return 0;
    }
    int count = pcx_header.nplanes * (int)pcx_header.bppscan;
    uint8_t* buffer = (uint8_t*)malloc((size_t)count);
    if (!buffer) {
        fclose(f);
        return 0;
    }
    fseek(f, 128L, SEEK_SET);
    for (int i = 0; i < 16; i++) {
        pcx_palette[i].red >>= 2;
        pcx_palette[i].green >>= 2;
        pcx_palette[i].blue >>= 2;
    }
    Set_PCX_Palette();
    int result = 1;
    for (int i = 0; i < depth; i++) {
        if (!PCX_Read_Line(f, buffer, count)) {
            result = 0;
            break;
        }
        Put_EGA_Line(buffer, (long)(y + i) * stride + bytecol);
    }
    raster_touch();
    fclose(f);
    free(buffer);
    return result;
}

int PCX::readpcxline(uint8_t* destination, FILE* file)
{
    if (!destination || bytes <= 0) return 0;
    memset(destination, 0, (size_t)bytes);
    return PCX_Read_Line(file, destination, bytes);
}

void PCX::unpackpcxfile()
{
    FILE* f = dos_open_regular(pcxname);
    if (!f) return;
    // The file may have changed since init: it must still be a 256-colour
    // file, and this object must hold a 256-entry palette.
    uint8_t pal[768];
    if (!pcx_palette || palette_entries < 256 || !has_palette_mark(f) ||
        fread(pal, 1, sizeof pal, f) != sizeof pal || !read_header(f) || width < 1 || depth < 1 ||
        pcx_header.bppscan < 1) {
        fclose(f);
        return;
    }
    memcpy(pcx_palette, pal, sizeof pal);
    bytes = pcx_header.bppscan;
    if (y < 0) y = pcx_header.start_Y;
    if (x < 0) x = pcx_header.start_X;
    uint8_t* pix = raster_pixels();
    int W = raster_width(), H = raster_height();
    // Lines must fit across the screen; rows stop at its bottom.
    if (!raster_graphics_on() || raster_colors() != 256 || !pix || x + bytes > W || y >= H) {
        fclose(f);
        return;
    }
    int rows = depth;
    if (rows > getmaxy() + 1) rows = getmaxy() + 1;
    if (rows > H - y) rows = H - y;
    fseek(f, 128L, SEEK_SET);
    set_VGA_palette();
    for (int i = 0; i < rows; i++)
        if (!readpcxline(pix + (long)W * (y + i) + x, f)) break;
    raster_touch();
    fclose(f);
}
