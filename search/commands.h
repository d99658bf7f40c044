// The search commands of the Search menu and the phase choice of the Window
// menu: what the main loop calls for its menu codes.
#pragma once

void search_comp();
void search_group();
void search_elem();
void search_magn();
void browse();
void load_magne();
