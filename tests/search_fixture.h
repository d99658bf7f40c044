// Test helpers for the database: source trees for dbm, and running the
// built tools.
#pragma once

#include "tests/support/session.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

struct ToolRun {
    int status = -1;
    std::string out, err;
};

// Runs KORVELIN_BIN_DIR/TOOL with `args` in `dir`.
inline ToolRun run_tool(const std::string& tool, const std::string& dir, const std::vector<std::string>& args) {
    std::string path = std::string(KORVELIN_BIN_DIR) + "/" + tool;
    std::string o = dir + "/../" + tool + ".out", e = dir + "/../" + tool + ".err";
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        if (!freopen(o.c_str(), "w", stdout) || !freopen(e.c_str(), "w", stderr)) _exit(126);
        std::vector<char*> argv{const_cast<char*>(path.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    ToolRun r;
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    r.out = read_file(o);
    r.err = read_file(e);
    return r;
}

// Crystal and magnetic data that the program's readers accept: the sample
// MnF2 files, whose magnetic atom is labelled Mn1.
inline std::string sample_c0() { return read_file(std::string(KORVELIN_SOURCE_DIR) + "/data/03-mnf2/mnf2.c0"); }
inline std::string sample_m1() { return read_file(std::string(KORVELIN_SOURCE_DIR) + "/data/03-mnf2/mnf2.m1"); }

// One compound folder of a source tree: its record file and member files.
// Members not given are written from the samples: CIF.c0, CIF.ref and
// CIF.mK for every "phase K = ..." line without a numer.
struct SrcDir {
    std::string root;
    explicit SrcDir(const std::string& r) : root(r) { mkdir(root.c_str(), 0755); }
    std::string add(const std::string& folder, const std::string& cif, const std::string& record,
                    const std::vector<int>& phases = {1}, const std::map<std::string, std::string>& files = {}) {
        std::string d = root + "/" + folder;
        mkdir(d.c_str(), 0755);
        write_file(d + "/record", record);
        std::map<std::string, std::string> all = {{cif + ".c0", sample_c0()}, {cif + ".ref", "refs of " + cif + "\n"}};
        for (int k : phases) all[cif + ".m" + std::to_string(k)] = sample_m1();
        for (auto& f : files) all[f.first] = f.second;
        for (auto& f : all)
            if (f.second != "-") write_file(d + "/" + f.first, f.second);
        return d;
    }
};
