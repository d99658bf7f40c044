// dbm import over the real collections: every file's compound read back
// with the program's readers and compared, atom by atom, with the structure
// worked out here on its own, or the file refused for a reason that holds.
#include <gtest/gtest.h>

#include "tests/support/mcif_import.h"
#include "tests/support/source_tree.h"
#include "views/loadpic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <dirent.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

using namespace mcif_test;

std::string shared_dir(const std::string& name)
{
    return std::string(KORVELIN_SOURCE_DIR) + "/../shared/" + name;
}

std::vector<std::string> mcif_files(const std::string& dir)
{
    std::vector<std::string> v;
    DIR* d = opendir(dir.c_str());
    if (!d) return v;
    while (dirent* de = readdir(d)) {
        std::string n = de->d_name;
        if (n.size() > 5 && n.compare(n.size() - 5, 5, ".mcif") == 0) v.push_back(dir + "/" + n);
    }
    closedir(d);
    std::sort(v.begin(), v.end());
    return v;
}

std::string base_of(const std::string& p)
{
    std::string b = p.substr(p.find_last_of('/') + 1);
    return b.substr(0, b.size() - 5);
}

// The entries of a compound's phases, in order, from its crystal file's
// closing lines ("  entry 0.110_Cr2O3").
std::vector<std::string> entries_of(const std::string& c0)
{
    std::vector<std::string> v;
    std::stringstream ss(c0);
    std::string line;
    while (std::getline(ss, line))
        if (line.compare(0, 8, "  entry ") == 0) v.push_back(line.substr(8));
    return v;
}

// Whether some spelling of the formula in the list's 14 characters (less
// the " #N" the name carries) lets the element search find every element:
// surely so when each symbol with its count to a whole number (at most its
// atoms in the cell) fits, each count then a digit after its symbol.
bool searchable_fits(const std::string& name, const Expect& e)
{
    std::map<std::string, size_t> atoms;
    for (const XSite& s : e.sites) atoms[s.elem] += s.atoms.size();
    size_t len = 0;
    for (auto& a : atoms) len += a.first.size() + std::to_string(a.second).size();
    size_t mark = name.rfind(" #");
    return len + (mark == std::string::npos ? 0 : name.size() - mark) <= 14;
}

// The transition temperature a file gives, read here from its raw text: the
// first of the tags that name one, its number whatever follows it ("160K",
// "520(?)"), the upper end of a range ("51-78"); NAN for none, a bound
// ("<300") or a word.
double transition_of(const std::string& path)
{
    std::string text = read_file(path);
    std::smatch m;
    static const std::regex tag("(^|[\\r\\n])_(transition|neel)_temperature[ \\t]+([^\\r\\n]*)",
                                std::regex::icase);
    std::string::const_iterator from = text.begin();
    std::string value;
    while (std::regex_search(from, text.cend(), m, tag)) {
        value = m[3].str();
        if (value.find_first_not_of(" \t?.") != std::string::npos) break;
        from = m[0].second;
        value.clear();
    }
    static const std::regex range("^\\s*([0-9.]+)\\s*-\\s*([0-9.]+)");
    static const std::regex lead("^\\s*['\"]?([0-9]+(\\.[0-9]+)?)");
    if (std::regex_search(value, m, range)) return std::stod(m[2]);
    if (std::regex_search(value, m, lead)) return std::stod(m[1]);
    return NAN;
}

// The characters a phase list shows of a label.
const size_t LIST_CHARS_SHOWN = 14;

int failures_so_far()
{
    return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

// Every file of the real collections (../shared/mcif and the corpus of
// ../shared/mcif-corpus) imported as a user would, in one run: each
// compound's phases read back with the program's readers and compared,
// atom by atom, with the structure worked out here on its own; every other
// file refused for a reason that holds. Prints the share imported and the
// refusals by reason.
TEST(Import, EveryRealFileComesBackAsTheFileSaysOrIsRefusedForItsReason)
{
    std::vector<std::string> files;
    for (const char* d : {"mcif", "mcif-corpus", "mcif-more"})
        for (const std::string& f : mcif_files(shared_dir(d))) files.push_back(f);
    if (files.empty())
        GTEST_SKIP() << "../shared/mcif and ../shared/mcif-corpus are absent beside the source "
                        "tree (or hold no .mcif file)";
    std::map<std::string, std::string> by_entry;
    for (const std::string& f : files) by_entry[base_of(f).substr(0, 30)] = f;
    Imported im = import_and_build(files);
    ASSERT_FALSE(im.recs.empty()) << im.run.err;

    // Every member at once: catalog reads the archive once, not per compound.
    std::string dir = make_temp_dir("extract");
    {
        std::vector<std::string> args = {"-o", im.top + "/out/kelp.dbm"};
        for (const Rec& r : im.recs) {
            args.push_back(r.cif + ".c0");
            for (size_t k = 1; k <= r.phases.size(); ++k)
                args.push_back(r.cif + ".m" + std::to_string(k));
        }
        RunResult c = run_tool("catalog", dir, args);
        ASSERT_EQ(c.status, 0) << c.err;
    }
    const std::map<std::string, std::string> table = remark_table(KORVELIN_SOURCE_DIR);
    std::set<std::string> imported;
    int checked = 0, differing = 0;
    for (const Rec& r : im.recs) {
        SCOPED_TRACE(r.cif);
        std::vector<std::string> entries = entries_of(read_file(dir + "/" + r.cif + ".c0"));
        ASSERT_EQ(entries.size(), r.phases.size());
        for (size_t k = 0; k < entries.size(); ++k) {
            ASSERT_TRUE(by_entry.count(entries[k])) << entries[k];
            const std::string& f = by_entry[entries[k]];
            SCOPED_TRACE(f);
            imported.insert(f);
            int before = failures_so_far();
            Expect e = expect_of(f);
            EXPECT_EQ(r.phases[k].first, e.faza);
            // The transition, as the file gives it, bounds the label's range.
            double tn = transition_of(f);
            if (!std::isnan(tn)) {
                std::smatch lm;
                const std::string& label = r.phases[k].second;
                ASSERT_TRUE(std::regex_search(label, lm, std::regex("T<([0-9.]+)K")))
                    << label << " for " << tn;
                EXPECT_NEAR(std::stod(lm[1]), tn, 1e-6) << label;
            }
            // The element search finds the compound under each of its elements
            // wherever a spelling that lets it fits: the first occurrence of the
            // symbol is followed by a count or a space. (Unless the file's
            // formula and its atoms disagree, as warned.)
            bool self_contradicting =
                im.run.err.find("warning: " + f + ": formula sum") != std::string::npos;
            if (searchable_fits(r.name, e) && !self_contradicting)
                for (const XSite& xs : e.sites) {
                    std::string padded = " " + r.name + " ";
                    size_t at = padded.find(xs.elem);
                    ASSERT_NE(at, std::string::npos) << xs.elem << " in " << r.name;
                    char after = padded[at + xs.elem.size()];
                    EXPECT_TRUE(after == ' ' || std::isdigit((unsigned char)after))
                        << xs.elem << " in " << r.name;
                }
            // Each remark sentence is in the table, and what the table says
            // of them is what the phase's text and label carry.
            std::set<std::string> says;
            for (const std::string& s : remark_sentences(e.remarks)) {
                auto row = table.find(s);
                if (row == table.end()) {
                    ADD_FAILURE() << "remark not in the table: " << s;
                    continue;
                }
                std::stringstream kinds(row->second);
                for (std::string kind; std::getline(kinds, kind, ',');) says.insert(kind);
            }
            const std::string mk = dir + "/" + r.cif + ".m" + std::to_string(k + 1);
            const std::string mtext = read_file(mk), title = mtext.substr(0, mtext.find("\n\n"));
            const std::string& label = r.phases[k].second;
            const std::string plain = label.substr(0, label.find(" #"));
            struct {
                const char *kind, *line, *tag;
            } shown[] = {{"field", "\nfield-induced", "field"},
                         {"pressure", "\npressure", "pressure"},
                         {"arbitrary", "\nmoment size arbitrary\n", nullptr}};
            for (const auto& w : shown) {
                EXPECT_EQ(title.find(w.line) != std::string::npos, says.count(w.kind) > 0)
                    << w.kind << " in " << title;
                // The list shows 14 characters: the label carries it where
                // it has room.
                if (!w.tag || !says.count(w.kind)) continue;
                const bool carried =
                    plain.find(w.tag) != std::string::npos ||
                    (w.kind == std::string("pressure") && plain.find("GPa") != std::string::npos);
                EXPECT_TRUE(carried || plain.size() + 7 > LIST_CHARS_SHOWN) << label;
            }
            compare(e, dir + "/" + r.cif + ".c0", mk, r.phases[k].second);
            ++checked;
            if (failures_so_far() != before) ++differing;
        }
    }

    // Every other file is refused, for a reason that holds.
    std::map<std::string, int> reasons;
    for (const std::string& f : files) {
        if (imported.count(f)) continue;
        SCOPED_TRACE(f);
        std::string b = f.substr(f.find_last_of('/') + 1);
        size_t at = im.refused.find("| " + b + " | ");
        ASSERT_NE(at, std::string::npos) << "neither imported nor refused";
        std::string why = im.refused.substr(at + b.size() + 5);
        why = why.substr(0, why.find(" |"));
        reasons[std::regex_replace(why, std::regex("[0-9]+"), "N")]++;
        Expect e = expect_of(f);
        std::smatch m;
        const std::string types = std::to_string(MAX_DATA_TYPES);
        if (std::regex_search(why, m,
                              std::regex("^the magnetic cell holds (\\d+) atoms, more than the " +
                                         std::to_string(MAX_CELL_ATOMS) + " the viewers draw$"))) {
            EXPECT_EQ(std::stoi(m[1]), e.natoms);
            EXPECT_GT(e.natoms, MAX_CELL_ATOMS);
        } else if (std::regex_search(why, m,
                                     std::regex("^(\\d+) sites, more than the " + types +
                                                " kinds of atom the viewers tell apart$"))) {
            EXPECT_EQ(std::stoul(m[1]), e.sites.size());
            EXPECT_GT(e.sites.size(), size_t(MAX_DATA_TYPES));
        } else if (std::regex_search(why, m,
                                     std::regex("^(\\d+) kinds of atom once the sites whose "
                                                "positions cannot all be written from one are "
                                                "split, more than the " +
                                                types + " the viewers tell apart$"))) {
            // Sites written as several: more types than the file's sites.
            EXPECT_LE(e.sites.size(), size_t(MAX_DATA_TYPES));
            EXPECT_GT(std::stoul(m[1]), e.sites.size());
        } else if (std::regex_search(why, m,
                                     std::regex("^the cell does not fit the symmetry operations: "
                                                "the moments of (\\S+) come out of different "
                                                "sizes$"))) {
            bool differ = false;
            for (const XSite& xs : e.sites)
                if (xs.label == m[1].str())
                    for (const XAtom& xa : xs.atoms)
                        differ = differ || std::fabs(norm(xa.c) - norm(xs.atoms[0].c)) > 0.01;
            EXPECT_TRUE(differ) << why;
        } else if (std::regex_search(why, m,
                                     std::regex("^the moment given for (\\S+) breaks the symmetry "
                                                "of its site: operations that keep the atom in "
                                                "place turn it into another$"))) {
            bool clash = false;
            for (const XSite& xs : e.sites) clash = clash || (xs.label == m[1].str() && xs.clash);
            EXPECT_TRUE(clash) << why;
        } else if (why == "no parent space group, and no magnetic group to take one from") {
            std::string text = read_file(f);
            EXPECT_FALSE(std::regex_search(
                text, std::regex("_parent_space_group[._]name_H-M", std::regex::icase)))
                << why;
            EXPECT_FALSE(std::regex_search(
                text, std::regex("_space_group_magn[._]name_BNS", std::regex::icase)))
                << why;
        } else if (std::regex_search(why, m,
                                     std::regex("^more sites of ([A-Z][a-z]?) than labels of "
                                                "three characters tell apart$"))) {
            int n = 0;
            for (const XSite& xs : e.sites) n += xs.elem == m[1].str();
            EXPECT_GT(n, m[1].length() == 1 ? 99 : 60) << why;
        } else {
            ADD_FAILURE() << "reason not checked here: " << why;
        }
    }
    size_t share10 = files.empty() ? 0 : 1000 * imported.size() / files.size();
    std::printf("imported %zu of %zu files (%zu.%zu %%); %d phases compared, %d with differences\n",
                imported.size(), files.size(), share10 / 10, share10 % 10, checked, differing);
    for (auto& r : reasons) std::printf("  refused: %s: %d\n", r.first.c_str(), r.second);
    EXPECT_EQ(differing, 0);
    EXPECT_GE(share10, 950u);
}

} // namespace
