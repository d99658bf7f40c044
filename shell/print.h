// Printing the active pane's text (print.cpp).
#pragma once

void print();
int prnstat(int lpt);
int p_error(int what);
