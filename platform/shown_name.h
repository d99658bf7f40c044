// A file's name as the program and its tools show it. A name is data: a
// control character in it must not start a line of its own, so it is
// written \n, \t or \ooo, and a backslash \\. The program reads dbm's
// output back by these names, so both write them with this one function.
#pragma once

#include <string>

std::string shown_name(const std::string& name);
