// Direct access to the display memory and the colour registers, standing in
// for what the program did through VGA ports and video BIOS calls.
#pragma once

#include <cstdint>

// The current mode's raster: one byte per pixel holding the colour number
// (0..15 in 16-colour modes, 0..255 in the 256-colour mode), row-major.
uint8_t* raster_pixels();
int raster_width();
int raster_height();
int raster_colors();       // 16 or 256
bool raster_graphics_on(); // false in text mode (before initgraph, after closegraph)

// Call after writing raster_pixels() directly so the window repaints.
void raster_touch();

// Video BIOS palette services (interrupt 10h, AX = 10xxh).
// DAC entries hold 6-bit red, green and blue.
int bios_read_palette_register(int colornum);                      // 1007h
void bios_set_palette_register(int colornum, int dacindex);        // 1000h
void bios_set_dac(int index, int red, int green, int blue);        // 1010h
void bios_set_dac_block(int first, int count, const uint8_t* rgb); // 1012h
void bios_get_dac_block(int first, int count, uint8_t* rgb);       // 1017h

// The colour a pixel value shows as right now, 8 bits per channel
// (through the palette register in 16-colour modes).
void raster_shown_rgb(int value, uint8_t* r, uint8_t* g, uint8_t* b);

// Writes the raster as an indexed PNG whose palette entries are the shown
// colours, so each pixel's value is its colour number. Returns 1 or 0.
int raster_write_png(const char* path);

// Writes `pixels` (width x height colour numbers, row by row) as an indexed
// PNG with the `colors` entries of `palette`, whole or not at all. 1 or 0.
// Pixels of the value `transparent` (when 0 or more) are see-through.
int write_indexed_png(const char* path, int width, int height, const uint8_t* pixels,
                      const uint8_t (*palette)[3], int colors, int transparent = -1);
// The same into `out`, open already, which is left finished but not renamed
// (SafeWrite::finish): for a file that comes whole with another or not at all.
class SafeWrite;
int write_indexed_png(SafeWrite& out, int width, int height, const uint8_t* pixels,
                      const uint8_t (*palette)[3], int colors, int transparent = -1);

// Bumped by every change to the raster or the colours; the display repaints
// only when it moved.
uint32_t raster_generation();

// Mode switches, for the graphics library: a graphics mode starts with every
// pixel 0 and the colour registers at a VGA's defaults for that mode (the EGA
// palette 0, 1, 2, 3, 4, 5, 20, 7, 56..63 over the 64 EGA colours in 16-colour
// modes; the BIOS's standard 256-entry table in the 256-colour mode).
// bios_mode is the video mode byte bios_video_mode() reports.
void raster_set_mode(int width, int height, int colors, int bios_mode);
void raster_text_mode();
