// Type words and remarks: what the program's lists and texts call a
// structure's order and its crystal system, and the remarks that change
// a phase's meaning.
#pragma once

#include "import/structure.h"

#include <string>
#include <vector>

namespace mcif {

// The kind of order and structure (st.kind, st.structure) and the phase's
// type words of both (st.faza); false when no moment is found.
bool classify(Structure& st, std::string& why);
// The crystal system of the parent group as the crystal data name it:
// "cubic", "hexag", ...; the cell's where the group's number is unknown.
std::string system_word(const Structure& st);
// What the remarks say in short: "field-induced 5.8 T", "moment size
// arbitrary", "pressure 2 GPa".
std::vector<std::string> remarks_of(const std::string& text);

} // namespace mcif
