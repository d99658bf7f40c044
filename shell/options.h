// The program's command line.
#pragma once

#include <string>
#include <vector>

struct Options {
    const char* db = nullptr;       // --db DIR
    const char* dir = nullptr;      // --dir DIR
    const char* entry = nullptr;    // --entry ID
    int scale = 0;                  // --scale N; 0: the largest that fits
    bool fullscreen = false;        // --fullscreen
    bool png = true;                // --no-png turns it off
    std::vector<std::string> files; // magnetic CIF files to open
};

// Reads the command line. --help and --version print and end the process
// with status 0; a bad command line prints the usage on stderr and ends it
// with status 2. Nothing here opens a window.
Options parse_options(int argc, char** argv);
