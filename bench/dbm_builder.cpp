// The database builder compiled in, for its record maker, without its entry
// point.
#define main dbm_main
#include "tools/dbm.cpp"
