// Where things are: the database the program reads, the directory its
// working files and dumps go to, and the tools it runs. Every place the
// program looks is chosen here.
//
// The database (index.dbm with kelp.dbm) is the first of: the --db
// directory, $KORVELIN_DB, the current directory (when it holds index.dbm),
// the installed one (the program's own directory in a build tree,
// ../share/korvelin beside the program, or the prefix it was built for).
// A directory named by --db or KORVELIN_DB is taken as it is, holding the
// database or not, so that a wrong name is reported instead of passed over:
// paths_setup says so on standard error at once.
//
// The working directory is the --dir directory, else the current directory
// when the database is there and it can be written (both shared with other
// instances, and locked), else a directory of the instance's own
// (platform/workdir.h). It becomes the current directory. Nothing goes
// into the installed data.
//
// Dumps go to the shared working directory, else to korvelin/ in the
// user's pictures directory (XDG_PICTURES_DIR of user-dirs.dirs, else
// ~/Pictures), refused when it or a directory above it up to the home is
// another user's or open to others' writes; without a home, to the
// current directory when it can be written.
#pragma once

#include <string>

// Chooses the database and the working directory (creating it when
// needed). `db` and `dir` are the options' values or nullptr. On failure
// returns false with the reason in `error`.
bool paths_setup(const char* db, const char* dir, std::string* error);
// Makes the working directory the current one.
bool paths_enter(std::string* error);

// True when the working directory is the instance's own.
bool paths_work_is_per_user();
const std::string& paths_work_dir();

// The directory dumps go to, made when needed. false with the reason.
bool paths_dump_dir(std::string* dir, std::string* error);

// $XDG_CONFIG_HOME/korvelin (else ~/.config/korvelin); empty without a home.
// Not made here.
std::string paths_config_dir();

// The database is now the one in `dir` (files dropped on the window were
// imported there); the working directory stays.
void paths_use_db(const std::string& dir);

// Full name of a file of the database ("index.dbm", "kelp.dbm").
std::string paths_db_file(const char* name);

// Says on stderr that the database was not found, naming the places looked at.
void paths_report_missing_db();

// How to start a tool of the program: beside the program, then under
// ../libexec/korvelin, then the prefix it was built for; else the bare
// name, which is then searched on PATH.
std::string paths_tool(const char* name);
