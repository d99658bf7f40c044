// The program's global objects and program-wide state, and the operations
// through which the parts of the application call each other.
#pragma once

#include "widgets/gui.h"

// --- Global objects (constructed in this order, global.cpp) -----------------
extern Screen screen;
extern Bevel panel1, panel2;
extern menubar mb;
extern pulldown pd1, pd2, pd3, pd4;

// --- Program-wide state; all start at 0 -------------------------------------
enum { LINE_SLOT = 60, LINE_SLOTS = 300 }; // a pane keeps every line the reader accepts

extern int activ_w;        // active pane, 1 or 2
extern char succ_srch;     // a compound has been extracted (never reset)
extern char w1_gr, w2_gr;  // the pane shows a structure picture
extern int find_e, find_m; // the pane holds loaded text
extern char e[LINE_SLOT * LINE_SLOTS], m[LINE_SLOT * LINE_SLOTS]; // line stores
extern int k_e, k_m;                                              // lines held
extern int p_e, p_m;                                              // first line shown
extern char w1_name[15], w2_name[15];
extern unsigned char* ptr;          // strip buffer for scrolling, allocated once in run
extern char ch;                     // last key of a modal loop
extern unsigned int ncmp, npm, npc; // dump numbering
extern int nr_mif;                  // chosen phase, from 1

// --- Start-up, main loop, shut-down (main.cpp) -------------------------------
void initgraphic();
void env_check();
[[noreturn]] void run();
void early_exit();
void _fmem(int line, const char* fname);

// --- Text panes (func.cpp) ----------------------------------------------------
void a_border();
void load_text(const char* name);
int openfile(const char* name);
void scroll(int direct);
void _gprint(int xloc, int yloc, const char* str);
void greek(int xloc, int yloc, char c);

// --- Dialogs (error.cpp) ------------------------------------------------------
void error(int level, const char* text);
int p_msg();
void s_icon(int x, int y);
void w_icon(int x, int y);
void p_icon(int x, int y);

// --- Printing (print.cpp) -----------------------------------------------------
void print();
int prnstat(int lpt);
int p_error(int what);

// --- Help and About (help.cpp) ------------------------------------------------
void help();
void about(int wait);

// --- Structure views (views/loadpic.*) ----------------------------------------
int loadpcc();
int loadpcm();

// --- Searches (search/search.*) ----------------------------------------------
void search_comp();
void search_group();
void search_elem();
void search_magn();
void browse();
void load_magne();
