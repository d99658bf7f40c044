// The program: its command line is korvelin_main's.
#include "shell/main.h"

int main(int argc, char** argv)
{
    return korvelin_main(argc, argv);
}
