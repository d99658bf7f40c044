// Checks of the crystal and magnetic members as the program reads them.
#include "tools/dbm.h"

#include <fstream>

// The readers take a file in pieces of at most 44 characters, newline
// included, so a longer line is split and misread.
static void check_lines(const std::string& path, Problems& pr) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > 43)
            pr.add(path, n, "line of " + std::to_string(line.size()) + " characters, at most 43");
    }
}

void check_members(const std::vector<SrcCompound>& cs, Problems& pr) {
    for (const SrcCompound& c : cs)
        for (const auto& m : members(c))
            if (m.first.size() > 4 && m.first.compare(m.first.size() - 4, 4, ".ref") != 0)
                check_lines(m.second, pr);
}
