// The database builder's pieces: the source tree of compounds, its checks,
// and the writers of index.dbm and kelp.dbm.
#pragma once

#include "search/search.h"
#include "tools/dbm_main.h"

#include <string>
#include <vector>

struct SrcPhase {
    int k = 0;     // slot, 1 to 9
    int numer = 0; // stored phase number (k unless given)
    std::string faza, temp;
    int line = 0;
};

struct SrcCompound {
    std::string dir; // folder of the compound inside the source tree
    std::string cif, name, typ, group;
    int atoms = 0;
    std::vector<SrcPhase> phases;
    int line_cif = 0, line_name = 0, line_type = 0, line_group = 0, line_atoms = 0;
};

// Problems are collected as "FILE:LINE: text" (LINE 0: the file as a whole).
struct Problems {
    std::vector<std::string> list;
    void add(const std::string& file, int line, const std::string& text);
};

// Reads every compound folder of `src` in name order.
std::vector<SrcCompound> read_source(const std::string& src, Problems& pr);
// Reads the one compound folder `dir`.
SrcCompound read_compound(const std::string& dir, Problems& pr);

// Catalog's limit on a member: a larger one could never be extracted.
const long long MAX_MEMBER_BYTES = 4 << 20;
// True when `path` is a regular file (a link to one counts) of at most
// MAX_MEMBER_BYTES; else false with the reason in `why` ("" when there is
// no such file). Opened without waiting: a FIFO never blocks.
bool member_file(const std::string& path, std::string* why = nullptr);
// Field widths, phase slots, names and member files.
void check_compounds(const std::vector<SrcCompound>& cs, Problems& pr);
// Crystal and magnetic members as the program's readers would take them
// (dbm_readers.cpp).
void check_members(const std::vector<SrcCompound>& cs, Problems& pr);

rek make_record(const SrcCompound& c);
// A directory and its missing parents, as mkdir -p.
bool make_dirs(const std::string& path);
// Member files of a compound that go into the archive, as (name, path).
std::vector<std::pair<std::string, std::string>> members(const SrcCompound& c);

// `dbm import ARGS...` (dbm_import.cpp): argv[0] is "import".
// Its result is dbm's exit status.
int dbm_import(int argc, char** argv);
