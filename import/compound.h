// The compound: a structure made ready to write, structures of one formula
// and cell grouped as the phases of one compound, and each compound's
// labels and names as the program's lists show them.
#pragma once

#include "import/structure.h"

#include <set>
#include <string>
#include <vector>

namespace mcif {

// The cell generated, within the readers' tables, the moments sized, the
// sites split where they must be, the type words and the formula worked
// out; false with the reason where the structure cannot be written.
bool prepare(Structure& st, std::string& why);
Phase make_phase(Structure* st);
// Cells of one compound: lengths within 0.5 %, angles within 0.2 degrees.
bool cells_agree(const Structure& a, const Structure& b);
// The CIF name of a list name: at most 9 letters and digits, distinct from
// those in `used` (where it goes too).
std::string cif_name_for(const std::string& name, std::set<std::string>& used);
// The text the compound search compares: no spaces, lower case.
std::string normalised(const std::string& n);
// Each phase's temperature range, its label and its atoms' temperature.
void label_phases(Compound& c);
// Whether the crystal reader picks each phase's atoms by their temperature.
bool temps_select(Compound& c, std::string& why);
// Atom labels of at most three characters and the site letters.
void name_sites(Compound& c);
// Whether the names, labels and phases fit the program's fields and tables.
bool fits(const Compound& c, std::string& why);
// The list name, CIF name, title and type of the compound, distinct from
// every name in `used` (where they go too).
void finish(Compound& c, std::set<std::string>& used);
// The entry's id as the record's type lists it: the name up to its '_'
// ("1.16" of "1.16_BaFe2As2"), a name without one whole.
std::string entry_id(const std::string& entry);
// label_phases, finish and name_sites: the compound as it is written.
void name_compound(Compound& c, std::set<std::string>& used);
// Whether entry a comes before entry b: their ids ("0.59", "1.0.48", the
// file name up to its '_') part by part as whole numbers, 0.59 before
// 0.110; a name without an id after every id, by its text.
bool entry_before(const std::string& a, const std::string& b);
// name_compound for each, the compound of the lowest entry first, so that
// of one formula the lowest entry keeps the plain name; otherwise in order.
void name_compounds(std::vector<Compound>& cs, std::set<std::string>& used);
// Structures of one formula whose cells agree are one compound, nine
// phases at most; each kept apart says why in `notes` ("kept apart: ...").
std::vector<Compound> group_structures(const std::vector<Structure*>& sts,
                                       std::vector<std::string>& notes);

} // namespace mcif
