// The program's global objects and program-wide state: the names through
// which the parts of the application share what the screen shows. The pane
// stores are in shell/panes.h, the operations in their modules' headers.
#pragma once

class Screen;
class Bevel;
class menubar;
class pulldown;

// --- Global objects (constructed in this order, global.cpp) -----------------
extern Screen screen;
extern Bevel panel1, panel2;
extern menubar mb;
extern pulldown pd1, pd2, pd3, pd4;

// --- Program-wide state; all start at 0 -------------------------------------
extern int activ_w;        // active pane, 1 or 2
extern char succ_srch;     // a compound has been extracted (never reset)
extern char w1_gr, w2_gr;  // the pane shows a structure picture
extern int find_e, find_m; // the pane holds loaded text
extern int k_e, k_m;       // lines held
extern int p_e, p_m;       // first line shown
extern char w1_name[15], w2_name[15];
extern char ch;                     // last key of a modal loop
extern unsigned int ncmp, npm, npc; // dump numbering
extern int nr_mif;                  // chosen phase, from 1
