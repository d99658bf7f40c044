// dbm import's formulas and list names: the formula from the cell, the sum
// formula and the entry's name, and its name shortened so that the element
// search finds it.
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

// The list name follows the cell's contents, occupancies counted, per
// formula unit; a formula sum or an entry name that disagrees with the
// contents is warned of; names longer than the list's 14 characters are
// shortened so that the element search finds every element it can, the
// counts kept as close as that allows.
TEST(Import, TheFormulaFollowsTheOccupanciesAndIsCheckedAgainstTheCell)
{
    const V3 up{0, 0, 3};
    // (Ho0.8 Mn0.2) Mn O3 twice in a centred cell: only the oxygen count
    // is whole.
    std::vector<FSite> homno = std::vector<FSite>{{"Ho1", "Ho", {0, 0, 0}, 0.8, up},
                                                  {"Mn1", "Mn", {0, 0, 0}, 0.2, {0, 0, 0}},
                                                  {"Mn2", "Mn", {0, 0, 0.5}, 1, up}} +
                               row("O", 3, 0.25);
    std::vector<FSite> eufe = eu_fe_co_as2(up);
    std::vector<FSite> eusc =
        std::vector<FSite>{{"Eu1", "Eu", {0, 0, 0}, 1, up}} + row("Sc", 2, 0.2) + row("Te", 4, 0.6);
    std::vector<FSite> ersn =
        std::vector<FSite>{{"Er1", "Er", {0, 0, 0}, 1, up}, {"Er2", "Er", {0.5, 0.5, 0}, 1, up}} +
        row("Sn", 2, 0.2) + row("O", 7, 0.6);
    // La0.333 Ca0.667 Mn O3: 18 characters with its counts, which are
    // left out rather than rounded into another compound's.
    std::vector<FSite> lacamn = std::vector<FSite>{{"La1", "La", {0, 0, 0}, 0.333, {0, 0, 0}},
                                                   {"Ca1", "Ca", {0, 0, 0}, 0.667, {0, 0, 0}},
                                                   {"Mn1", "Mn", {0.5, 0.5, 0.5}, 1, up}} +
                                row("O", 3, 0.25);
    // Ce Mn Co Ge4 O12: each symbol found once the last count goes, wherever
    // the moments are.
    auto cemnco = [&](bool on_ce, bool on_co) {
        return std::vector<FSite>{{"Ce1", "Ce", {0, 0, 0}, 1, on_ce ? up : V3{0, 0, 0}},
                                  {"Mn1", "Mn", {0.5, 0, 0}, 1, up},
                                  {"Co1", "Co", {0, 0.5, 0}, 1, on_co ? up : V3{0, 0, 0}}} +
               row("Ge", 4, 0.4) + row("O", 12, 0.7);
    };
    // Ba Sr Mn Co Ti O6: six symbols, never all found in 14 characters.
    std::vector<FSite> six = std::vector<FSite>{{"Ba1", "Ba", {0, 0, 0}, 1, {0, 0, 0}},
                                                {"Sr1", "Sr", {0.5, 0, 0}, 1, {0, 0, 0}},
                                                {"Mn1", "Mn", {0, 0.5, 0}, 1, up},
                                                {"Co1", "Co", {0.5, 0.5, 0}, 1, up},
                                                {"Ti1", "Ti", {0, 0, 0.5}, 1, {0, 0, 0}}} +
                             row("O", 6, 0.7);
    // Six manganese sites at 0.832: 4.992 atoms, a count that only looks whole.
    std::vector<FSite> mnte = row("Te", 6, 0.5);
    for (int i = 0; i < 6; ++i)
        mnte.push_back(
            {"Mn" + std::to_string(i + 1), "Mn", {0.1 * i, 0.7, 0}, 0.832, i ? V3{0, 0, 0} : up});
    std::vector<FSite> cepdal = std::vector<FSite>{{"Ce1", "Ce", {0, 0, 0}, 1, up},
                                                   {"Pd1", "Pd", {0.5, 0.5, 0}, 1, {0, 0, 0}}} +
                                row("Al", 3, 0.5);
    std::vector<FSite> srcoos = row("Sr", 2, 0.1) +
                                std::vector<FSite>{{"Co1", "Co", {0, 0, 0.5}, 1, {0, 0, 0}},
                                                   {"Os1", "Os", {0.5, 0.5, 0.5}, 1, up}} +
                                row("O", 6, 0.7);
    std::vector<FSite> mnteli = {{"Mn1", "Mn", {0, 0, 0}, 1, up},
                                 {"Te1", "Te", {0.5, 0.5, 0.5}, 1, {0, 0, 0}},
                                 {"Li1", "Li", {0.5, 0, 0}, 0.003, {0, 0, 0}}};
    struct Case {
        const char *file, *sum;
        std::vector<FSite> sites;
        bool centred;
        const char *name, *warning; // "" when none is due
    } cases[] = {
        {"0.648_(Ho0.8Mn0.2)MnO3", "", homno, true, "Ho0.8 Mn1.2 O3", ""},
        {"2.4_Eu(Fe0.82Co0.18)As2", "", eufe, false, "Eu Fe Co As2",
         "the entry's name Eu(Fe0.82Co0.18)As2 disagrees with the cell contents Eu Fe1.64 Co0.36 "
         "As2: the contents taken"},
        {"1.1_EuSc2Te4", "Eu Sc Te4", eusc, false, "Eu Sc2 Te4",
         "formula sum 'Eu Sc Te4' disagrees with the cell contents Eu Sc2 Te4: the entry's name "
         "EuSc2Te4 taken"},
        {"0.238_Er2Pt2O7", "", ersn, false, "Er2 Sn2 O7",
         "the entry's name Er2Pt2O7 disagrees with the cell contents Er2 Sn2 O7: the contents "
         "taken"},
        {"1.2_EuSc2Te4", "Eu Sc2 Te4", eusc, false, "Eu Sc2 Te4", ""},
        {"1.3_MnTe", "", mnte, false, "Mn0.832 Te",
         "the entry's name MnTe disagrees with the cell contents Te Mn0.83: the contents taken"},
        // Past 14 characters the element search finds every symbol where some
        // spelling lets it, the fewest counts left out, never one rounded;
        // else the magnetic ones first, then the most, a last symbol left
        // out if that finds more. The entry's order is kept.
        {"0.1_La0.333Ca0.667MnO3", "", lacamn, false, "La Ca Mn O3", ""},
        {"0.2_CeMnCoGe4O12", "", cemnco(false, true), false, "Ce Mn Co Ge4 O", ""},
        {"0.3_CeMnCoGe4O12", "", cemnco(true, false), false, "Ce Mn Co Ge4 O", ""},
        {"0.4_BaSrMnCoTiO6", "", six, false, "Ba Sr Mn Co Ti", ""},
        // The entry's order, not the sum formula's; O goes before Os only.
        {"1.5_CePdAl3", "Al3 Ce Pd", cepdal, false, "Ce Pd Al3", ""},
        {"1.6_Sr2CoOsO6", "O6 Sr2 Co Os", srcoos, false, "Sr2 Co O6 Os", ""},
        // A trace is written as it is, never as a count 0.
        {"1.7_MnTeLi0.003", "Mn Te Li0.003", mnteli, false, "Mn Te Li0.003", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string dir = make_temp_dir("formula");
        std::string path = dir + "/" + c.file + ".mcif";
        write_file(path, cell_file(c.sum, c.sites, c.centred));
        Imported im = import_and_build({path});
        ASSERT_EQ(im.recs.size(), 1u) << im.run.err;
        EXPECT_EQ(im.recs[0].name, c.name);
        if (*c.warning)
            EXPECT_NE(im.run.err.find("warning: " + path + ": " + c.warning), std::string::npos)
                << im.run.err;
        else
            EXPECT_EQ(im.run.err.find("disagrees"), std::string::npos) << im.run.err;
    }
}

// The program's element search, on the bundled compounds whose formulas
// are shortened to fit the list, finds each under its magnetic ion and its
// other elements, and opens it: a database of that compound alone, the
// element typed, the one entry and its phase chosen.
TEST(Import, TheProgramFindsShortenedBundledCompoundsUnderEachElement)
{
    const std::string data = std::string(KORVELIN_SOURCE_DIR) + "/data/";
    struct Case {
        const char *folder, *cif, *elem;
    } cases[] = {
        {"m-lacamno3", "lacamno3", "mn"},   {"m-prsrmno", "prsrmno", "mn"},
        {"m-balafeo", "balafeo", "fe"},     {"m-ndsrcro_2", "ndsrcro_2", "cr"},
        {"m-eufecoas2", "eufecoas2", "eu"}, {"m-eufecoas2", "eufecoas2", "co"},
        {"m-cacrfeas3", "cacrfeas3", "ca"}, {"m-cacrfeas3", "cacrfeas3", "cr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " under " + c.elem);
        std::string top = make_temp_dir("bundled"), src = data + c.folder + "/" + c.cif;
        ASSERT_TRUE(file_exists(src + ".c0"));
        SrcDir tree(top + "/src");
        std::string rec = read_file(data + c.folder + "/record");
        tree.add(c.folder, c.cif, rec, {1},
                 {{std::string(c.cif) + ".c0", read_file(src + ".c0")},
                  {std::string(c.cif) + ".m1", read_file(src + ".m1")},
                  {std::string(c.cif) + ".ref", read_file(src + ".ref")}});
        RunResult b = run_tool("dbm", top, {"build", "src", "."});
        ASSERT_EQ(b.status, 0) << b.err;
        RunResult r = run_script(top, std::string("wait 40\nclick 80 5\nkey e\ntype ") + c.elem +
                                          "\nkey Enter\nkey Enter\nkey Enter\nwait 20\n");
        EXPECT_EQ(r.status, 2) << r.err;
        // (Unequal texts of some hundred lines each: not printed.)
        EXPECT_TRUE(read_file(top + "/cryst.out") == read_file(src + ".c0")) << "not opened:\n"
                                                                             << rec;
        EXPECT_TRUE(read_file(top + "/magne.out") == read_file(src + ".m1"));
    }
}

} // namespace
