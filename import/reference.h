// References and accents: the letters of names and titles in the font's
// code page, and the citation of a structure's paper.
#pragma once

#include "import/structure.h"

#include <string>

namespace mcif {

// The code page 437 byte of a code point, a letter the page lacks as the
// nearest one it has; 0 when there is none.
int cp437_of(unsigned cp);
// One UTF-8 sequence at s[i]: its code point and its length in `len`; a
// byte that starts none is taken as Latin-1.
unsigned decode_utf8(const std::string& s, size_t i, size_t& len);
// A value of the mended text in code page 437 ("`HH" back into byte HH).
std::string decode_text(const std::string& s);
// "Authors, title, journal volume, pages (year). doi:..."
std::string citation(const Structure& st);

} // namespace mcif
