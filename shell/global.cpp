// The global objects, constructed before main in this order, and the state
// the parts of the application share.
#include "shell/global.h"
#include "shell/panes.h"
#include "widgets/gui.h"

Screen screen;
Bevel panel1;
Bevel panel2;
menubar mb;
pulldown pd1;
pulldown pd2;
pulldown pd3;
pulldown pd4;

int activ_w = 0;
char succ_srch = 0;
char w1_gr = 0, w2_gr = 0;
int find_e = 0, find_m = 0;
char e[LINE_SLOT * LINE_SLOTS];
char m[LINE_SLOT * LINE_SLOTS];
int k_e = 0, k_m = 0;
int p_e = 0, p_m = 0;
char w1_name[15];
char w2_name[15];
unsigned char* ptr = nullptr;
char ch = 0;
unsigned int ncmp = 0, npm = 0, npc = 0;
int nr_mif = 0;
