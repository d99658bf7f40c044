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

// The active pane's whole text as print_text gives it, line ends plain
// (with a viewer in the pane, the text it showed before); empty when the
// pane has none.
std::string pane_text();
// Ctrl+C on the main screen: the active pane's text to the clipboard.
void copy_pane();
