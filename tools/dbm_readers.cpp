// Checks of the crystal and magnetic members with the program's own readers.
#include "tools/dbm.h"

#include "views/loadpic.h"

#include <fstream>

namespace {

std::string notice;
void keep_notice(const char* msg)
{
    notice = msg;
}

// The data readers take a file in pieces of at most 44 characters, newline
// included, so a longer line is split and misread. The search facts at a
// magnetic text's end are past what they read, and a DOI or a formula there
// stays whole.
void check_lines(const std::string& path, size_t most, Problems& pr)
{
    std::ifstream in(path, std::ios::binary);
    std::string line;
    int n = 0;
    bool read_on = true;
    while (read_on && std::getline(in, line)) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "SEARCH FACTS:" && most == 43) read_on = false;
        if (line.size() > most)
            pr.add(path, n,
                   "line of " + std::to_string(line.size()) + " characters, at most " +
                       std::to_string(most));
    }
}

} // namespace

void check_members(const std::vector<SrcCompound>& cs, Problems& pr)
{
    reader_notice = keep_notice;
    for (const SrcCompound& c : cs) {
        if (!cif_name_ok(c.cif.c_str())) continue; // reported already
        // A text pane shows 38 characters of a line.
        for (const auto& m : members(c)) {
            bool ref = m.first.size() >= 4 && m.first.compare(m.first.size() - 4, 4, ".ref") == 0;
            check_lines(m.second, ref ? 38 : 43, pr);
        }
        std::string c0 = c.dir + "/" + c.cif + ".c0";
        if (!member_file(c0)) continue; // reported already
        bool any = false;
        for (const SrcPhase& p : c.phases) {
            if (p.numer != p.k) continue;
            any = true;
            std::string mk = c.dir + "/" + c.cif + ".m" + std::to_string(p.k);
            if (!member_file(mk)) continue;
            np = ntyp = 0;
            notice.clear();
            int r = read_magn(c0.c_str(), mk.c_str(), p.temp.c_str());
            if (r == 1 || r == 2)
                pr.add(c0, reader_line,
                       "crystal data for phase " + std::to_string(p.k) + " (" + p.temp +
                           "): " + notice);
            else if (r &&
                     notice != "No modulation yet !") // the viewer's own refusal of a modulation
                pr.add(mk, reader_line, "magnetic data: " + notice);
        }
        if (!any) {
            np = ntyp = 0;
            notice.clear();
            if (read_cryst(c0.c_str(), "") != 0) pr.add(c0, reader_line, "crystal data: " + notice);
        }
    }
}
