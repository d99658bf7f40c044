// The structure viewers the main loop calls: 0 when the active pane now shows
// the picture.
#pragma once

int loadpcc();
int loadpcm();
