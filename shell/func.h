// The text panes, the About box and the heap checkpoint (func.cpp).
#pragma once

void a_border(); // the active pane's frame and scroll marks
void load_text(const char* name);
int openfile(const char* name);
void scroll(int direct);
void _gprint(int xloc, int yloc, const char* str);
void greek(int xloc, int yloc, char c);
void about(int wait);
// Heap checkpoint: ends the program when the heap is corrupt. The line and
// module name identify the caller in the source only.
void _fmem(int line, const char* fname);
