// The dbm program: its command line is dbm_main's.
#include "tools/dbm.h"

int main(int argc, char** argv)
{
    return dbm_main(argc, argv);
}
