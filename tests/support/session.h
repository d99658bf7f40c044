// Running the real program on a script and the built tools on their command
// lines, and reading the program's screenshots.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

// How a run of the program or of a tool ended.
struct RunResult {
    int status = -1;      // exit status (128 + signal when killed)
    std::string out, err; // standard output and standard error
};

// A fresh empty directory under the test temp area.
std::string make_temp_dir(const std::string& tag);

// The sample database of the build copied into `dir`, ready for a run of the
// program; sample_dir makes a fresh directory for it.
void copy_sample_database(const std::string& dir);
std::string sample_dir(const std::string& tag);

// Works in a fresh directory of the test temp area while it lives: the
// program's readers and writers take fixed names in the current directory.
struct WorkDir {
    explicit WorkDir(const std::string& tag);
    ~WorkDir();
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;
    std::string path; // empty when it could not be made
    bool entered = false;

private:
    std::string old_;
};

// Runs the program in `dir` with KORVELIN_VIDEO=headless and the script text,
// `dir` being the database directory (KORVELIN_DB) and the working one
// (--dir), as the current directory was on DOS. `env` adds or overrides
// environment variables.
RunResult run_script(const std::string& dir, const std::string& script,
                     const std::map<std::string, std::string>& env = {});
// The same with the command-line arguments `args` and no places set but by
// `env`: for the choice of the places themselves. An empty script runs none
// (for --help and the like). `program` is another copy of the program to
// run (an installed one), or empty for the build's.
RunResult run_korvelin(const std::string& dir, const std::string& script,
                       const std::map<std::string, std::string>& env,
                       const std::vector<std::string>& args, const std::string& program = "");

// Runs the built tool KORVELIN_BIN_DIR/`tool` with `args` in `dir`; `env`
// adds or overrides environment variables.
RunResult run_tool(const std::string& tool, const std::string& dir,
                   const std::vector<std::string>& args,
                   const std::map<std::string, std::string>& env = {});

struct Shot {
    int w = 0, h = 0;
    std::vector<uint8_t> px;       // colour numbers, row-major
    std::vector<uint32_t> palette; // 0xRRGGBB
    bool ok() const { return w > 0; }
    int at(int x, int y) const { return px[(size_t)y * w + x]; }
    // The number of pixels of colour c in the rectangle, corners included.
    int count(int x1, int y1, int x2, int y2, int c) const;
    // Both shots were read and the rectangle, corners included, is the same
    // in both.
    bool same(const Shot& other, int x1, int y1, int x2, int y2) const;
};

Shot read_shot(const std::string& path);

// The names of the files in `dir` besides a run's own (session.*) and its
// screenshots (*.png).
std::set<std::string> names_in(const std::string& dir);

void write_file(const std::string& path, const std::string& text);
std::string read_file(const std::string& path);
bool file_exists(const std::string& path);
