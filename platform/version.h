// The name and build of this program, for the --version of the program and
// its tools.
#pragma once

// "KORVELIN ver 0.99f", the line the About box shows.
const char* korvelin_about_line();
// The build: the commit it was configured from and the build type.
const char* korvelin_build();
