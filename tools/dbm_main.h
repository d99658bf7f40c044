// dbm's whole command, callable in process: the arguments as main gets
// them, the exit status as the result (dbm_cli.cpp is the program; the page,
// which cannot start one, calls it in place).
#pragma once

int dbm_main(int argc, char** argv);
