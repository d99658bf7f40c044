// Formulas and list names: the formula of a structure and the name of at
// most 14 characters the result and phase lists show for it.
#pragma once

#include "import/structure.h"

#include <set>
#include <string>
#include <vector>

namespace mcif {

// The element symbol a label or type symbol starts with ("Fe" of "Fe1"),
// "" when it starts with none.
std::string element_of(const std::string& s);
// The contents of the cell per element, divided by the formula units.
Formula cell_contents(const Structure& st);
// The formula of the index: the file's sum formula, the entry's name or
// the cell's contents, whichever agree; a disagreement is warned of.
Formula formula_parts(Structure& st);
// "Sr Zn2 Fe16 O27": every symbol with its count to two decimals.
std::string plain_formula(const Formula& f);
// The list name of a formula in `width` characters; `magnetic` names the
// elements whose finding by the element search comes first.
std::string formula_name(const Formula& f, size_t width,
                         const std::set<std::string>& magnetic = {});
// The elements of a structure that carry a moment.
std::set<std::string> magnetic_elements(const Structure& st);
// The list name of the structure's formula (worked out once), and its
// elements in `elems`.
std::string formula_of(Structure& st, std::vector<std::string>& elems);
// Whether the element search finds element `e` in the name.
bool elem_found(const std::string& name, const std::string& e);

// What a row of the result and phase lists shows.
const size_t LIST_CHARS = 14;
// A phase's temperature range as its list shows it: "T<300K", "5<T<40K".
std::string tn_label(double lo, double hi);

} // namespace mcif
