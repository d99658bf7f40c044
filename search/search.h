// The compound index and the database searches: the record layout of
// index.dbm, the scans over it, the five search commands and the
// extraction of a compound's files from kelp.dbm.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

// --- Index record (on disk: 537 bytes, integers 16-bit little-endian) --------
enum { REK_SIZE = 537, MIF_SIZE = 52, MIF_COUNT = 9 };

#pragma pack(push, 1)
struct mif {       // one magnetic phase slot
    int16_t numer; // in use when equal to its 1-based slot number
    char faza[30]; // magnetic structure type, short words ("antiferro coll")
    char temp[20]; // label shown in phase lists: the temperature (range)
};
struct rek {            // one compound
    char nazwa_cif[10]; // base name of the compound's archive members
    char nazwa[15];     // formula shown in result lists
    char typ[30];       // carried, never read by the program
    int16_t ile_pierw;  // carried, never read by the program
    char grupa[12];     // symmetry group of the first phase
    mif mifs[MIF_COUNT];
};
#pragma pack(pop)
static_assert(sizeof(mif) == MIF_SIZE, "phase slot layout");
static_assert(sizeof(rek) == REK_SIZE, "index record layout");

// (Called `index` in the old sources; renamed: the C library declares index().)
extern FILE* index_file; // the open index stream, or nullptr
extern rek rektmp;       // the record last read / the chosen compound
// The compound whose files were extracted last: a search cancelled later
// leaves rektmp on another record, and Magn text and the viewers stay with
// this one.
extern rek rek_extracted;

// Magnetic-structure vocabulary: long words for the dialogs, short words as
// stored in mif::faza.
extern const char* const ntype[3];
extern const char* const type[3];
extern const char* const nsubtype[5];
extern const char* const subtype[5];
extern const char* const nsubsubtype[3];
extern const char* const subsubtype[3];

// --- Scans over the index (search_index.cpp) ---------------------------------
// Opens "index.dbm" into `index`; a failure is the critical error
// "Unable open INDEX.DBM".
void open_index();
void close_index(); // closes `index` when open
// The index open for one search: closed on every way out of it.
struct IndexOpen {
    IndexOpen() { open_index(); }
    ~IndexOpen() { close_index(); }
    IndexOpen(const IndexOpen&) = delete;
    IndexOpen& operator=(const IndexOpen&) = delete;
};
// Reads the next whole record into rektmp; 0 at end of file or on a short
// trailing piece.
int read_rek();

void convert(char* text);   // drop spaces, lower case (29 chars max)
int find_all(char* result); // 1 / 0
// Every remaining record's name, in file order, handed to add as find_all
// would give them one by one, leaving rektmp as find_all does at the end;
// the number of names.
int find_all_names(void (*add)(const char* name, void* to), void* to);
int find_elem(const char* element, char* result); // 1 / 0; opens the index itself
// find_elem, and also every record whose place (from 0) is marked.
int find_elem_marked(const char* element, const std::vector<unsigned char>& marks, char* result);
int find_index_cif(char* name);                          // 1 / 0; from the first record
int find_group(char* group, char* result);               // 1 / 0
int find_mag_group(const char* type_text, char* result); // 9 / -1
// The magnetic-type prefix test of one phase slot, letter case ignored.
int faza_matches(const mif& m, const char* type_text);

// A CIF name the program will put into member and file names: 1 to 9
// letters, digits, '_' or '-', not starting with '-'.
inline int cif_name_ok(const char* name)
{
    int n = 0;
    if (name[0] == '-') return 0;
    for (; name[n]; ++n) {
        char c = name[n];
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-';
        if (!ok || n >= 9) return 0;
    }
    return n >= 1;
}

// --- Extraction (search_unpack.cpp) ------------------------------------------
// Extracts C.c0, C.m<phase> and C.ref from kelp.dbm with the catalog tool
// and copies them to cryst.out, magne.out and refer.out; every failure is a
// critical error. Sets succ_srch.
void unpack(const char* cif_name, int phase);
// The phase list of a compound: its phases in use, or with `magn_type` those
// whose structure type it begins (faza_matches). Sets nr_mif to the chosen
// phase (of equal labels the last slot, in use or not); false when the
// compound has none ("No MIF information!") or the list is cancelled.
bool choose_phase(const rek& r, const char* magn_type);
// The same list of the phases in use whose slots (1 to 9) are bits of `slots`.
bool choose_phase_in(const rek& r, unsigned slots);
int copy_file(const char* from, const char* to); // 1 / 0

// The search commands and load_magne are declared in search/commands.h.
