// The magnetic cell: the group's operations, the atoms and moments they
// generate from the sites, and the positions as the crystal data write them.
#pragma once

#include "import/structure.h"

#include <string>
#include <vector>

namespace mcif {

// An operation "x+1/2,-y,z,+1" or, of a superspace group (ssg),
// "x1,-x2,x3+1/2,-x4,-1"; false when it is no such text.
bool parse_op(const std::string& text, bool ssg, Op& op);
// The centring c applied after the operation o.
Op centred(const Op& c, const Op& o);
// The length of a moment given along the unit vectors of the cell's axes.
double metric_length(const Vec& m, double al, double be, double ga);
// Every atom of the cell and its moment (theta * det(R) * R m); false when
// the operations give one position two moments.
bool generate(Structure& st, std::string& why);
// Picks a representative position of the site and writes every generated
// position as a triplet of it; false when no representative reaches all.
bool make_triplets(Site& s, std::string& why);
// The site as several, each of at most `most` positions its first reaches.
std::vector<Site> split_site(const Site& s, size_t most);
// The size of each site's moment in the cell's metric (the largest along a
// modulation); false when the operations change a moment's size.
bool moment_sizes(Structure& st, std::string& why);
// Sites whose positions one block cannot hold, or no one representative
// reaches, written as several, each with a warning.
void split_sites(Structure& st);

} // namespace mcif
