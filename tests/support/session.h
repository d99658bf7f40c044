// Running the real program on a script, and reading its screenshots.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct Session {
    int status = -1;      // exit status (128 + signal when killed)
    std::string out, err; // standard output and standard error
};

// A fresh empty directory under the test temp area.
std::string make_temp_dir(const std::string& tag);

// Runs the program in `dir` with KORVELIN_VIDEO=headless and the script text.
// `env` adds or overrides environment variables.
Session run_script(const std::string& dir, const std::string& script,
                   const std::map<std::string, std::string>& env = {});

struct Shot {
    int w = 0, h = 0;
    std::vector<uint8_t> px;       // colour numbers, row-major
    std::vector<uint32_t> palette; // 0xRRGGBB
    bool ok() const { return w > 0; }
    int at(int x, int y) const { return px[(size_t)y * w + x]; }
    // The number of pixels of colour c in the rectangle, corners included.
    int count(int x1, int y1, int x2, int y2, int c) const;
};

Shot read_shot(const std::string& path);

void write_file(const std::string& path, const std::string& text);
std::string read_file(const std::string& path);
bool file_exists(const std::string& path);
