// The read-back check: what the importer writes is read back with the
// program's own readers and compared atom by atom with the structure it
// came from; a compound that does not come back is refused, never kept.
#pragma once

#include "import/structure.h"

#include <functional>
#include <string>
#include <vector>

class SafeWriteBatch;

namespace mcif {

// The check folder, with all it holds, and the files in writing are
// removed on every exit, signals included.
void clean_on_exit(const std::string& check_dir);
// Reads the compound's files in `dir` back and compares every atom.
bool verify(const Compound& c, const std::string& dir, std::string& why);
// Phases selectable, within the tables, written into `dir` and read back;
// `durable` as write_compound's.
bool write_checked(Compound& c, const std::string& dir, std::string& why, bool durable = true);
// The same in two steps, for compounds written in batches: the files added
// to `batch`, and once it is committed, verify.
bool write_batched(Compound& c, const std::string& dir, SafeWriteBatch& batch, std::string& why);
// The whole check in the check folder `dir`, left empty after it: the
// compound named (names kept apart from no other record) and written
// checked.
// `also`, when given, checks the files written in `dir` further.
bool check_compound(Compound& c, const std::string& dir, std::string& why,
                    const std::function<bool(const std::string& dir, std::string& why)>& also = {});
// The compounds' phases that cannot share one crystal file (checked in
// `dir`) go apart, each into the first compound that takes it or one of
// its own; each kept apart says why in `notes`.
std::vector<Compound> keep_apart(const std::vector<Compound>& comps, const std::string& dir,
                                 std::vector<std::string>& notes);

} // namespace mcif
