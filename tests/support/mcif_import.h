// mCIF files through dbm import, for the importer's tests: what a file
// says, worked out here on its own (gemmi's triplet parser), the import and
// build of a set of files, the readers' cell compared with the file's, and
// small files made by hand.
#pragma once

#include "tests/support/session.h"

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace mcif_test {

using V3 = std::array<double, 3>;

struct XAtom {
    V3 p, m; // position in [0, 1), moment in the viewers' frame (muB)
    V3 c;    // the moment in Cartesian space
};
struct XSite {
    std::string label, elem;
    std::vector<XAtom> atoms;
    V3 fc{0, 0, 0}, fs{0, 0, 0};
    bool fourier = false;
    bool clash = false; // operations that keep an atom in place change its moment
};
struct Expect {
    std::vector<XSite> sites;
    bool modulated = false, hex = false;
    std::vector<V3> k;
    std::string faza;
    int natoms = 0;
    std::string remarks; // the two tags of remarks, as the importer reads them
};

double norm(const V3& v);
// The remark sentences of a text that speak of a field, a pressure or an
// arbitrary size (split as the importer splits them: at line ends and at a
// point before a blank), and the table that says what each means
// (fixtures/import-remarks.tsv: sentence -> "field", "pressure",
// "arbitrary", "field,arbitrary", ... or "none").
std::vector<std::string> remark_sentences(const std::string& text);
std::map<std::string, std::string> remark_table(const std::string& source_dir);
// The structure a file holds, worked out from the text the importer reads
// (dbm import --mended, whose mending is checked on its own).
Expect expect_of(const std::string& path);

// A record of index.dbm.
struct Rec {
    std::string cif, name, typ, group;
    std::vector<std::pair<std::string, std::string>> phases; // faza, temp
};
struct Imported {
    std::string top, out;
    RunResult run;
    std::vector<Rec> recs;
    std::string refused;
};

// The files imported by dbm import (the refusals listed in refused.md)
// into TOP/src, and that tree built into TOP/out.
Imported import_and_build(const std::vector<std::string>& files);
// Extracts a compound's members with catalog, as the program does.
std::string extract(const Imported& im, const Rec& r, int phase);
// The readers' cell against the file's: the same atoms per element,
// positions within one cell unit, moments within 0.02 muB (a site of the
// file may be written as several types, so types are not matched to sites),
// and every moment of the magnetic text (compare_moments): the frame
// stated, each direction within 0.5 degrees of the Cartesian one and each
// size within 0.01 muB.
void compare(const Expect& e, const std::string& c0, const std::string& mk,
             const std::string& temp);
void compare_moments(const Expect& e, const std::string& mk);

// A rutile antiferromagnet in the older underscore tag names, with
// uncertainties, '?' values, CR line ends and a byte that is not UTF-8.
std::string rutile(const std::string& c, const std::string& tn, const std::string& texp,
                   const std::string& fx = "0.3050(2)");
// s with its first `from` replaced by `to` (which must be in it).
std::string replaced(std::string s, const std::string& from, const std::string& to);

// A cell of 4 x 5 x 6 A with the sites given, each of one position (two
// with a centring), moments where given; `extra` goes in before the cell.
struct FSite {
    std::string label, elem;
    V3 x;
    double occ;
    V3 m;
};
std::string cell_file(const std::string& sum, const std::vector<FSite>& sites, bool centred = false,
                      const std::string& extra = "");
// n sites of one element along a line, fully occupied, without moments.
std::vector<FSite> row(const std::string& elem, int n, double z);
std::vector<FSite> operator+(std::vector<FSite> a, const std::vector<FSite>& b);
// Eu (Fe0.82 Co0.18)2 As2: Eu Fe1.64 Co0.36 As2, 20 characters spaced, a
// moment on Eu only.
std::vector<FSite> eu_fe_co_as2(const V3& up);

} // namespace mcif_test
