// The importer's model of one magnetic structure: what a file gives, what
// is generated from it, and the compounds its phases make.
#pragma once

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace mcif {

// Bounds on what a file may ask for, checked before the work they would cost.
const size_t MAX_FILE_BYTES = 1024 * 1024;
// Warnings of the mending kept for one file; the rest are counted.
const size_t MAX_WARNINGS = 20;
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
    char letter = 'a';                 // site letter written (numbers the magnetic cell's sites)
    std::string parent_site;           // its Wyckoff position in the parent group ("4c"), or ""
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
    // The parent's cell to the magnetic cell, and to the group's standard
    // setting, as the file writes them ("a,b,2c;0,0,0"); "" when absent.
    std::string child_transform, standard_transform;
    std::string parent_sites_why; // why the sites' Wyckoff positions were not found
    double tn = NAN, texp = NAN;
    std::string kind, structure, faza;
    std::vector<std::string> authors;
    std::string journal, volume, page1, page2, article, year, doi, title;
    std::vector<std::string> warnings; // "FILE:LINE: what" for each defect mended
    Formula formula;                   // worked out once, by formula_of
    std::vector<std::string> remarks;  // what changes the phase's meaning: "field-induced"
    // What the searches ask, as the file writes it: each propagation vector
    // ("1/2 0 0"), the experiment's kind ("NPD"), the OG group.
    std::vector<std::string> kvectors;
    std::string experiment, og;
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

} // namespace mcif
