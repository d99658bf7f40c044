// Magnetic CIF files named on the command line: imported into a temporary
// database that the program then opens.
#pragma once

#include <string>
#include <vector>

// A file not opened, and why. The name is escaped as the importer shows
// names (a control character as \n, \t, \ooo; a backslash as \\).
struct Refusal {
    std::string file, why;
};

struct Imported {
    bool ok = false;
    std::string error;            // why there is no database at all
    std::string db;               // the temporary database directory
    std::vector<Refusal> refused; // the files the importer refused
};

// Removes the temporary databases of runs of the program that ended without
// removing theirs (killed): only directories of this user, of the name the
// program gives them, that no running program holds. Returns how many.
int remove_abandoned_imports();

// Runs `dbm import` on the files into a temporary source tree and `dbm
// build` on it (the dbm found like catalog). The temporary directory goes
// however the program ends. A database is made even when every file is refused (it then
// holds no compound).
Imported import_files(const std::vector<std::string>& files);

// Removes the temporary database of an import now, when the program no
// longer reads it (files dropped on the window replace it). Any other
// import's stays.
void release_import(const Imported& r);

// The refusals as pane text, wrapped to the pane's width, into `name`.
bool write_refusals(const std::vector<Refusal>& refused, const char* name);
