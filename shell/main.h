// Start-up, main loop and shut-down (main.cpp).
#pragma once

// The whole program: the arguments as main gets them. It returns only when
// start-up fails (with the exit status); otherwise the program ends in run.
int korvelin_main(int argc, char** argv);

void initgraphic();
void env_check();
[[noreturn]] void run();
void early_exit();

// The command codes the menu options carry and trackbar returns; 0 is a
// divider. Codes the table does not name (the menu bar's "nothing chosen")
// do nothing.
enum MenuCode : int {
    MENU_DIVIDER = 0,
    MENU_PRINT = 2,
    MENU_EXIT = 4,
    MENU_CRYST_TEXT = 10,
    MENU_MAGN_TEXT = 11,
    MENU_CRYST_STRUCT = 12,
    MENU_MAGN_STRUCT = 13,
    MENU_REFERENCES = 14,
    MENU_HELP_INDEX = 21,
    MENU_ABOUT = 22,
    MENU_SEARCH_COMPOUND = 41,
    MENU_SEARCH_GROUP = 42,
    MENU_SEARCH_ELEMENT = 43,
    MENU_SEARCH_MAGN = 44,
    MENU_BROWSE = 45,
    MENU_SEARCH_MAGN_GROUP = 46,
    MENU_SEARCH_VECTOR = 47,
    MENU_SEARCH_TRANSITION = 48,
    MENU_SEARCH_ENTRY = 49,
};
