// The mCIF importer's model of one magnetic structure (tools/dbm_import.cpp).
#pragma once

#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace mcif {

// Bounds on what a file may ask for, checked before the work they would cost.
const size_t MAX_FILE_BYTES = 1024 * 1024;
const size_t MAX_OPERATIONS = 4096; // operations times centrings

using Vec = std::array<double, 3>;

// One operation of the magnetic group (centring included): x' = R x + t,
// time reversal th (+1 or -1).
struct Op {
    double R[3][3];
    double t[3];
    int th = 1;
};

struct Site {
    std::string label, elem;
    Vec x{0, 0, 0};                   // fractional coordinates as given
    Vec m{0, 0, 0};                   // moment along the crystal axes, Bohr magnetons
    Vec fcos{0, 0, 0}, fsin{0, 0, 0}; // Fourier terms of a modulated moment
    bool fourier = false;
    // Generated:
    std::vector<Vec> pos;              // every position of the cell, folded into [0, 1)
    std::vector<Vec> mom;              // the moment at each, crystal-axis components
    std::vector<std::string> triplets; // each position as terms of rep
    Vec rep{0, 0, 0};                  // the coordinates written for the site
    double occ = 1;                    // occupancy
    double mag = 0;                    // moment magnitude in the viewers' frame
    std::string name;                  // label written (at most 3 characters)
    char letter = 'a';                 // Wyckoff letter written
    bool split = false;                // one of several sites written for one of the file
};

// Element symbols and their counts, in the order written.
using Formula = std::vector<std::pair<std::string, double>>;

struct Structure {
    std::string path, entry; // file and its base name without ".mcif"
    double a = 0, b = 0, c = 0, al = 90, be = 90, ga = 90;
    bool hex = false; // a and b at 120 degrees
    bool modulated = false;
    std::vector<Op> ops; // operations times centrings
    std::vector<Vec> k;  // wave vectors of a modulated structure
    std::vector<Site> sites;
    int natoms = 0;
    std::string parent, magn_group, bns_no, tn_text, formula_sum;
    int parent_no = 0;
    double tn = NAN, texp = NAN;
    std::string kind, structure, faza;
    std::vector<std::string> authors;
    std::string journal, volume, page1, page2, article, year, doi, title;
    std::vector<std::string> warnings; // "FILE:LINE: what" for each defect mended
    Formula formula;                   // worked out once, by formula_of
    std::vector<std::string> remarks;  // what changes the phase's meaning: "field-induced"
};

struct Phase {
    Structure* st = nullptr;
    std::string label;                                // temperature range shown in phase lists
    double t1 = 0, t2 = 2000, mid = 1000, trec = 300; // range, its middle, atom record temperature
};

struct Compound {
    std::vector<Phase> phases;
    std::string cif, name, title, typ;
    int nelem = 0;
};

// The text of a file with its defects mended, each mend a warning
// "FILE:LINE: what" (tools/dbm_import_text.cpp).
std::string tolerant_text(const std::string& raw, const std::string& path,
                          std::vector<std::string>& warnings);
// A value of the mended text in code page 437.
std::string decode_text(const std::string& s);
// A mistyped number mended ("5..88848(6)" -> "5.88848"), or "".
std::string mended_number(const std::string& t);
// The length of a moment given along the unit vectors of the cell's axes.
double metric_length(const Vec& m, double al, double be, double ga);
bool read_file(const std::string& path, Structure& st, std::string& why);
std::vector<std::string> remarks_of(const std::string& text);
// Every atom of the cell and its moment.
bool generate(Structure& st, std::string& why);
bool make_triplets(Site& s, std::string& why);
// The site as several, each of at most `most` positions its first reaches.
std::vector<Site> split_site(const Site& s, size_t most);
bool classify(Structure& st, std::string& why);
Formula cell_contents(const Structure& st);
Formula formula_parts(Structure& st);
// The list name of a formula in `width` characters; `magnetic` names the
// elements whose finding by the element search comes first.
std::string formula_name(const Formula& f, size_t width,
                         const std::set<std::string>& magnetic = {});
std::set<std::string> magnetic_elements(const Structure& st);
std::string formula_of(Structure& st, std::vector<std::string>& elems);
bool elem_found(const std::string& name, const std::string& e);
std::string citation(const Structure& st);
bool write_compound(const Compound& c, const std::string& dir, std::string& why);
// The check folder and the files in writing are removed on every exit,
// signals included; `checking` names the compound being checked there.
void clean_on_exit(const std::string& check_dir);
void checking(const std::string& cif);
// Written to a new temporary name beside `path` and renamed over it.
bool write_whole(const std::string& path, const std::string& text);
bool verify(const Compound& c, const std::string& dir, std::string& why);

} // namespace mcif
