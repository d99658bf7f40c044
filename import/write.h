// Writing a compound in the program's grammars: the crystal data, the
// magnetic data of each phase, the references and the record, each file
// whole or not at all.
#pragma once

#include "import/structure.h"

#include <string>

class SafeWriteBatch;

namespace mcif {

// Writes the compound's files into `dir` (made when missing); false with
// "cannot write PATH: reason" at the first file that cannot be written.
// `durable` false: a scratch copy that is read back and removed (the check),
// written without syncing each file. `batch` given: the files are added to
// it, to be synced and named when it is committed.
bool write_compound(const Compound& c, const std::string& dir, std::string& why,
                    bool durable = true, SafeWriteBatch* batch = nullptr);

} // namespace mcif
