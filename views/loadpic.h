// LOADPIC: the readers of the crystal and magnetic data files, the two 3-D
// structure viewers and the dump of a viewer pane to a PCX file.
//
// Two link targets:
//   korv_readers  the readers alone (C library only, no graphics): read_cryst,
//                 read_magn, tmpcnv, corcnv and the tables they fill. The
//                 database builder links this to check data files.
//   korv_views    the program's side: dopcc/dopcm on the fixed working files,
//                 the viewers loadpcc/loadpcm and the dump pcxdmp.
//
// Every table is static and of fixed size; a file that would overflow one is
// refused as a data error, never truncated silently.
#pragma once

#include <cstdint>
#include <cstdio>

// ---------------------------------------------------------------------------
// Tables shared by the readers and the viewers
// ---------------------------------------------------------------------------
// The tables once held 11 atom types, 73 atoms in the cell and 19
// (magnetic sites 16) positions per site. These are larger so that real
// MAGNDATA files fit: of 1028 measured files, 99.3 % fit all four limits.
// The importer (import/) refuses by the same constants.
enum {
    MAX_PHASES = 10,      // crystal phases of one file
    MAX_DATA_TYPES = 63,  // atom types a file may give (was 11)
    MAX_TYPES = 64,       // entries of pz and of the colour table cr: one more for the corners
    MAX_CELL_ATOMS = 512, // atoms a file may put in the cell (was 73)
    MAX_ATOMS = 519,      // entries of a: the viewers add up to 7 corners
    MAX_GEN = MAX_ATOMS,  // generated positions
    MAX_WYCKOFF = 99,     // highest position number of a Wyckoff block: two digits (was 19)
    MAX_MAG_POS = 64,     // positions of one magnetic atom block (was 16)
    LINK_SLOTS = 15,      // ia row: slots 0..11 bonds, 12..14 cell edges
    BOND_SLOTS = 12,
    FIRST_COLOURS = 12, // colours of the types before they repeat
};

// One atom position as read (a type of the cell).
struct pozy {
    char lab[4];   // label, at most 3 characters
    int16_t mul;   // multiplicity of its Wyckoff position
    char schon;    // Wyckoff letter
    float ss;      // moment magnitude in Bohr magnetons (magnetic reader)
    float x, y, z; // fractional coordinates
};

// One atom of the drawn cell.
struct atom {
    char lab[4];
    int16_t typ;        // 1-based index into pz (or the corners' pseudo-type)
    int16_t x, y, z;    // cell units: 500 is one lattice constant
    int16_t mx, my, mz; // moment in hundredths of a Bohr magneton
    int16_t ia, ib;     // screen point, computed by the viewers
};

extern pozy pz[MAX_TYPES];
extern int ntyp; // entries of pz in use (viewers: corners' type included)
extern atom a[MAX_ATOMS];
extern int np;           // entries of a in use
extern int npp;          // real atoms of a (viewers)
extern float dx, dy, dz; // lattice constants in Angstrom (divided by 500 by dopcm / loadpcc)
extern char sys[6];      // crystal system word of the last phase read: "CUBIC", "HEXAG", ...
// The cell's angles alpha, beta, gamma in degrees, from the crystal text's
// "Cell angles" block; 90 when it has none.
extern float cell_angles[3];
// Whether the text had that block: its angles, not the system word, then
// say whether the cell is hexagonal or oblique (the word is the parent
// group's, whose cell may not be the magnetic cell's).
extern bool cell_angles_given;
// The magnetic text states that its theta and phi are in the Cartesian frame
// of the true cell (x along a, y in the a-b plane): the line MAG_FRAME_LINE.
extern bool mag_cartesian;
extern const char* const MAG_FRAME_LINE;
extern float t1, t2; // result of tmpcnv

// ---------------------------------------------------------------------------
// Readers (korv_readers)
// ---------------------------------------------------------------------------
// Results of the readers: 0 success, 1 a file cannot be opened, 2 crystal data
// error, 3 magnetic data error. Every failure calls reader_notice (when set)
// with its message, e.g. "No crystal data !", "No latt. const. !",
// "Strange atom type !", "Error in MThPhi !".
extern void (*reader_notice)(const char* msg);

// Line (1-based) of the file being read where the last read started; after a
// failure it names the line that was refused (0 when the file did not open).
extern int reader_line;

// Reads the crystal data file `path` for a magnetic phase whose temperature
// text (as in an index record's phase entry, e.g. "4.2<T<300") is `phase_temp`.
// Fills pz/ntyp, a/np, dx/dy/dz and sys. Result 0, 1 or 2.
int read_cryst(const char* path, const char* phase_temp);

// Reads the crystal file, then the magnetic data file `mpath`: moment
// magnitudes into pz[].ss, moments into a[].mx/my/mz, and dx/dy/dz divided by
// 500. Result 0, the crystal result (1, 2), 1 when `mpath` cannot be opened,
// or 3.
int read_magn(const char* cpath, const char* mpath, const char* phase_temp);

// Temperature range text ("4.2<T<300", "T<85K", ...) into t1 and t2.
void tmpcnv(const char* text);
// Angle expression ("\p/2", "1/4-\f", ...) in radians.
float corcnv(const char* text);

// ---------------------------------------------------------------------------
// The program's side (korv_views)
// ---------------------------------------------------------------------------
// The readers on the working files "cryst.out" and "magne.out", for the
// chosen compound's phase nr_mif; messages come as notices (error level 0).
// The callers set np and ntyp to 0 first.
int dopcc();
int dopcm();

// Look of one atom type: colour and radius number.
struct ball {
    int16_t col, rad;
};
// One entry of the element radius table.
struct elem {
    char lab[3];
    int16_t rad;
};
// A point of an arrow head polygon.
struct PTS {
    int16_t x, y;
};

extern ball cr[MAX_TYPES];
extern uint16_t ia[MAX_ATOMS][LINK_SLOTS]; // links, 1-based atom numbers, 0 = empty
extern float tet, fi, pw, rrad; // elevation, azimuth (degrees), pixels per Angstrom, size factor
extern int pic_t;               // 1 crystal, 2 magnetic: names the dump file
extern int bkcol;               // background colour saved by a viewer on entry

void resetcol();
void connect(int il, int ih);
// The viewers loadpcc and loadpcm (views/viewers.h): Window / Cryst struct
// and Window / Magn struct. They return the reader's result when the data
// cannot be read, else 0 after Esc (or a menu-bar trigger), leaving the
// picture in the active pane.

// ---------------------------------------------------------------------------
// Dump (korv_views)
// ---------------------------------------------------------------------------
extern FILE* rys;           // the dump file while written
extern char lin[320];       // colour numbers of one row
extern unsigned int dp, dq; // dumped area: 306 x 433 pixels

// Writes the current viewport's area to "crysNN.pcx" or "magnNN.pcx" in the
// current directory (numbered by ncmp and npc/npm of shell/global.h). When the
// file cannot be created a notice says so and nothing is written.
void pcxdmp();
// Appends lin (dp pixels) to rys as one scan line of four planes.
void convert();
