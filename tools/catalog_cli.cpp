// The catalog program: its command line is catalog_main's.
#include "tools/catalog.h"

int main(int argc, char** argv)
{
    return catalog_main(argc, argv);
}
