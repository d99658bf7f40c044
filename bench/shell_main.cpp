// The program's main module compiled in (the heap checkpoint, the exit
// handler) without its entry point.
#define main korvelin_main
#include "shell/main.cpp"
