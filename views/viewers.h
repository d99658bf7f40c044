// The structure viewers the main loop calls: 0 when the active pane now shows
// the picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/shapes.h"

int loadpcc();
int loadpcm();

// Each picture dump also writes a PNG of the same pixels and an SVG of the
// same view beside the PCX file (--no-png turns both off).
extern bool dump_png;

// The dump's picture as SVG: the shapes the viewer drew (shapes.h) in the
// pixels of the w x h rectangle at (left, top) of the screen, each 8 x 8
// glyph's pixels as rectangles; where something was drawn that is no shape,
// the pixels of `picture` (the dump's, w x h colour numbers) as rectangles.
std::string picture_svg(int left, int top, int w, int h, const std::vector<Shape>& shapes,
                        const uint8_t* picture);
