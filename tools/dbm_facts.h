// The facts of the SQLite database read from a compound's source folder,
// and the commands over a built database (dbm query, dbm check --db).
#pragma once

#include "search/phasedb.h"
#include "tools/dbm.h"

#include <string>
#include <vector>

// The search facts of a magnetic text (the lines after "SEARCH FACTS:")
// into `p`, the full formula into `formula`; a line that breaks the grammar
// goes to `problems` as "LINE: what".
void read_search_facts(const std::vector<std::string>& lines, PhaseFacts& p, std::string* formula,
                       std::vector<std::string>* problems);
// The search facts of every magnetic member that break the grammar, as
// problems of their file and line.
void check_search_facts(const std::vector<SrcCompound>& cs, Problems& pr);
// Everything the database holds of one compound, the record-th of the index.
CompoundFacts compound_facts(const SrcCompound& c, int record);

// `dbm query ARGS...` and `dbm check --db DIR` (dbm_query.cpp); argv[0] is
// the command. Their results are dbm's exit status.
int dbm_query(int argc, char** argv);
int dbm_check_db(const std::string& dir);
