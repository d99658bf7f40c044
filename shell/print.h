// Printing the active pane's text (print.cpp).
#pragma once

#include <string>

void print();
int prnstat(int lpt);
int p_error(int what);

// A piece of a pane's line as the spooler gets it: UTF-8, each Greek escape
// as the letter the pane draws (a backslash and m: small mu, U+03BC), the
// code page's letters as theirs.
std::string print_text(const char* piece);

// A working file's whole text as print_text gives it, line ends plain;
// empty when it cannot be read.
std::string file_text(const char* name);
// The active pane's whole text, as file_text gives its file's; empty when
// the pane has none.
std::string pane_text();
// Ctrl+C on the main screen: the active pane's text to the clipboard.
void copy_pane();
// Ctrl+C in a viewer: the text of what it shows (cryst.out, magne.out).
void copy_file(const char* name);
