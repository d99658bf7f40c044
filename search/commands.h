// The search commands of the Search menu and the phase choice of the Window
// menu: what the main loop calls for its menu codes.
#pragma once

void search_comp();
void search_group();
void search_elem();
void search_magn();
void browse();
void load_magne();
// The first compound of the index with its first phase, as if chosen in a
// search (a database just imported from files opens so). 0 when the index
// has none.
int open_first_compound();
