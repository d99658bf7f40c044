// Real files as they are: the defects mCIF files carry are mended before
// the CIF parser sees them, each mend a warning "FILE:LINE: what".
#pragma once

#include <string>
#include <vector>

namespace mcif {

// The text of a file with its defects mended. Letters beyond ASCII are kept
// as "`HH", their code page 437 byte (decode_text turns them back).
std::string tolerant_text(const std::string& raw, const std::string& path,
                          std::vector<std::string>& warnings);
// A mistyped number mended ("5..88848(6)" -> "5.88848"), or "".
std::string mended_number(const std::string& t);

} // namespace mcif
