// The Wyckoff position of each site in the parent space group, found from
// the nuclear structure of the magnetic cell.
#pragma once

#include "import/structure.h"

#include <string>

namespace mcif {

// The distance in angstrom within which atoms count as one position and
// the structure as symmetric.
const double WYCKOFF_TOLERANCE = 0.01;

// Sets each site's parent_site ("4c") where the atoms of the cell (moments
// aside, each element and occupancy a kind) have the parent group's
// symmetry, in the file's own setting of it; else leaves them empty and
// says why in st.parent_sites_why. After generate(): it needs the positions.
void parent_sites(Structure& st);

// A change of basis as the file writes it, "a,b,2c;0,0,0" or
// "-1/2a+1/2b,a/2+b/2,c;1/4,0,0": the new axes as columns of P in the old
// ones, and the new origin p; false where the text is none.
bool parse_basis_change(const std::string& text, double P[3][3], double p[3]);

} // namespace mcif
