// The search commands of the Search menu and the phase choice of the Window
// menu: what the main loop calls for its menu codes.
#pragma once

void search_comp();
void search_group();
void search_elem();
void search_magn();
void browse();
// The searches of the SQLite database beside the index: by magnetic space
// group (BNS number or symbol), propagation vector, transition temperature
// range and MAGNDATA entry.
void search_magn_group();
void search_vector();
void search_transition();
void search_entry();
// The compound and phase of a MAGNDATA entry, as if chosen in a search; 0
// when the database has no such entry (or no SQLite file, which is said).
int open_entry(const char* id);
// The compound of that list name (case and blanks aside) with phase
// `phase` (1 to 9), as if chosen in a search; 0 when there is none.
int open_listed(const char* name, int phase);
void load_magne();
// The first compound of the index with its first phase, as if chosen in a
// search (a database just imported from files opens so). 0 when the index
// has none.
int open_first_compound();
