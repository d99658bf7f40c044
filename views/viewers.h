// The structure viewers the main loop calls: 0 when the active pane now shows
// the picture.
#pragma once

int loadpcc();
int loadpcm();

// Each picture dump also writes a PNG of the same pixels beside the PCX
// file (--no-png turns it off).
extern bool dump_png;
