// The text panes' stores: the lines of pane 1 (`e`) and pane 2 (`m`) and the
// strip buffer the scrolling moves them through. Only the pane code and
// start-up and shut-down see these short names.
#pragma once

// A pane keeps the longest texts the importer writes (up to 512 atoms of
// eight lines each, with their headers); the real collection's reach 1262.
enum { LINE_SLOT = 60, LINE_SLOTS = 5000 };

extern char e[LINE_SLOT * LINE_SLOTS], m[LINE_SLOT * LINE_SLOTS]; // line stores
extern unsigned char* ptr; // strip buffer for scrolling, allocated once in run
