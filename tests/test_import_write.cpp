// dbm import writing the program's grammars: what they cannot hold is
// refused and not written, and what they hold fits the text pane.
#include <gtest/gtest.h>

#include "tests/support/mcif_import.h"
#include "tests/support/source_tree.h"
#include "views/loadpic.h"
#include "views/loadpic_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <dirent.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include <csignal>
#include <ftw.h>

namespace {

using namespace mcif_test;

// Every name under `top`, folders included, as paths below it.
std::vector<std::string> tree_of(const std::string& top)
{
    static std::vector<std::string>* names;
    static size_t skip;
    std::vector<std::string> v;
    names = &v;
    skip = top.size() + 1;
    nftw(
        top.c_str(),
        [](const char* p, const struct stat*, int, struct FTW*) {
            if (std::strlen(p) > skip) names->push_back(p + skip);
            return 0;
        },
        16, FTW_PHYS);
    std::sort(v.begin(), v.end());
    return v;
}

// Each file is written whole under a temporary name, synced, then renamed:
// a write or a sync that fails in the compound's folder refuses the
// compound with the reason, and neither a failure nor a kill while a file
// is being written leaves a temporary or the check folder behind.
TEST(Import, AFileThatCannotBeWrittenWholeIsRefusedAndLeavesNoTemporary)
{
    struct Case {
        const char* what;
        std::map<std::string, std::string> fault;
        int status;
        const char* refused; // in refused.md, or "" when killed
    };
    const Case cases[] = {
        {"record, sync fails",
         {{"KORV_FAULT_PATH", "m-mnf2/.record"},
          {"KORV_FAULT_OP", "fsync"},
          {"KORV_FAULT_ERRNO", "EIO"}},
         1,
         "| mnf2.mcif | cannot write src/m-mnf2/record: Input/output error |"},
        {"crystal data, disk full midway",
         {{"KORV_FAULT_PATH", "m-mnf2/.mnf2.c0"}, {"KORV_FAULT_AFTER", "100"}},
         1,
         "| mnf2.mcif | cannot write src/m-mnf2/mnf2.c0: No space left on device |"},
        {"killed writing the magnetic data",
         {{"KORV_FAULT_PATH", "m-mnf2/.mnf2.m1"}, {"KORV_FAULT_SIGNAL", std::to_string(SIGTERM)}},
         128 + SIGTERM,
         ""},
    };
    for (const Case& c : cases) {
        std::string top = make_temp_dir("import-fault");
        write_file(top + "/mnf2.mcif", rutile("3.3010(2)", "67", "?"));
        std::map<std::string, std::string> env = c.fault;
        env["LD_PRELOAD"] = std::string(KORVELIN_BIN_DIR) + "/tests/faultinject.so";
        env["KORV_FAULT_PROG"] = "dbm";
        RunResult r =
            run_tool("dbm", top, {"import", "--refused", "refused.md", "mnf2.mcif", "src"}, env);
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.err;
        if (*c.refused) {
            std::string list = read_file(top + "/refused.md");
            EXPECT_NE(list.find(c.refused), std::string::npos) << c.what << "\n" << list;
            // Named as refused on standard error too, as the program reads it.
            std::string line = c.refused;
            line = "refused " + line.substr(2, line.find(" | ") - 2) + ": " +
                   line.substr(line.find(" | ") + 3, line.rfind(" |") - line.find(" | ") - 3);
            EXPECT_NE(r.err.find(line + "\n"), std::string::npos) << c.what << "\n" << r.err;
        }
        for (const std::string& n : tree_of(top + "/src"))
            EXPECT_TRUE(n.find(".korv-") == std::string::npos &&
                        n.find(".import-check") == std::string::npos)
                << c.what << ": " << n;
    }
}

// Compounds are written several at a time, each synced before it takes its
// place: a sync that fails refuses its compound alone, a kill at the last
// one leaves none of the others' new folders behind, and an import over the
// tree replaces every folder and leaves nothing of the old ones.
TEST(Import, CompoundsWrittenTogetherFailAloneAndLeaveNothingBehind)
{
    std::string top = make_temp_dir("import-batch");
    const char* const cells[] = {"3.30", "3.60", "3.90", "4.20", "4.50"};
    std::vector<std::string> files;
    for (const char* c : cells) {
        files.push_back(std::string("c") + c + ".mcif");
        write_file(top + "/" + files.back(), rutile(c, "67", "?"));
    }
    auto import = [&](const std::string& src, const std::map<std::string, std::string>& fault) {
        std::map<std::string, std::string> env = fault;
        if (!fault.empty()) {
            env["LD_PRELOAD"] = std::string(KORVELIN_BIN_DIR) + "/tests/faultinject.so";
            env["KORV_FAULT_PROG"] = "dbm";
        }
        std::vector<std::string> args = {"import", "--refused", "refused.md"};
        args.insert(args.end(), files.begin(), files.end());
        args.push_back(src);
        return run_tool("dbm", top, args, env);
    };
    RunResult r = import("whole", {});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> whole = tree_of(top + "/whole");
    std::vector<std::string> folders;
    for (const std::string& n : whole)
        if (n.find('/') == std::string::npos) folders.push_back(n);
    ASSERT_EQ(folders.size(), 5u) << r.out;

    // The third compound's record cannot be synced.
    const std::string third = folders[2];
    r = import("src", {{"KORV_FAULT_PATH", third + "/.record"},
                       {"KORV_FAULT_OP", "fsync"},
                       {"KORV_FAULT_ERRNO", "EIO"}});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(read_file(top + "/refused.md")
                  .find("cannot write src/" + third + "/record: Input/output error |"),
              std::string::npos)
        << read_file(top + "/refused.md");
    std::vector<std::string> rest;
    for (const std::string& n : whole)
        if (n.compare(0, third.size(), third) != 0) rest.push_back(n);
    EXPECT_EQ(tree_of(top + "/src"), rest);

    // Killed writing the last compound: the four before it are written and
    // wait for their syncs, in folders of the import's own.
    r = import("killed", {{"KORV_FAULT_PATH", folders[4] + "/." + folders[4].substr(2) + ".m1"},
                          {"KORV_FAULT_SIGNAL", std::to_string(SIGTERM)}});
    EXPECT_EQ(r.status, 128 + SIGTERM) << r.err;
    EXPECT_EQ(tree_of(top + "/killed"), std::vector<std::string>{});

    // Over the tree: every compound replaces the folder it made before,
    // by a new one, under the same names ("Mn F2 #2" stays the second: the
    // records of these entries are the ones replaced), and the tree is the
    // first one again, byte for byte, with nothing of the old left.
    auto contents = [&](const std::string& src) {
        std::map<std::string, std::string> m;
        for (const std::string& n : tree_of(top + "/" + src))
            if (n.find('/') != std::string::npos) m[n] = read_file(top + "/" + src + "/" + n);
        return m;
    };
    auto inodes = [&]() {
        std::map<std::string, ino_t> m;
        for (const std::string& f : folders) {
            struct stat st;
            m[f] = stat((top + "/whole/" + f).c_str(), &st) == 0 ? st.st_ino : 0;
        }
        return m;
    };
    const auto first = contents("whole");
    const auto before = inodes();
    r = import("whole", {});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(tree_of(top + "/whole"), whole) << r.out;
    EXPECT_TRUE(contents("whole") == first);
    const auto after = inodes();
    for (const std::string& f : folders) EXPECT_NE(before.at(f), after.at(f)) << f;

    // One of them again alone: its own folder is replaced, and the others,
    // the compound of the plain name among them, keep their folders and
    // names.
    files = {"c3.90.mcif"};
    r = import("whole", {});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("-> whole/" + third + " "), std::string::npos) << r.out;
    EXPECT_EQ(tree_of(top + "/whole"), whole) << r.out;
    EXPECT_TRUE(contents("whole") == first);
    const auto alone = inodes();
    for (const std::string& f : folders)
        if (f == third)
            EXPECT_NE(alone.at(f), after.at(f));
        else
            EXPECT_EQ(alone.at(f), after.at(f)) << f;
}

TEST(Import, WhatTheGrammarCannotHoldIsRefusedWithTheReasonAndNotWritten)
{
    // A general position of a hexagonal group: -y, x-y is no translation
    // plus or minus one coordinate of x, y, z.
    std::string hex =
        "data_h\n_parent_space_group.name_H-M_alt 'P 3'\n_cell_length_a 5\n_cell_length_b "
        "5\n_cell_length_c 4\n"
        "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 120\n"
        "loop_\n_space_group_symop_magn_operation.id\n_space_group_symop_magn_operation.xyz\n"
        "1 x,y,z,+1\n2 -y,x-y,z,+1\n3 -x+y,-x,z,+1\n"
        "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n_"
        "atom_site_fract_z\n"
        "Fe1 Fe 0.1234 0.3571 0\n"
        "loop_\n_atom_site_moment.label\n_atom_site_moment.crystalaxis_x\n_atom_site_moment."
        "crystalaxis_y\n"
        "_atom_site_moment.crystalaxis_z\nFe1 0 0 2\n";
    // One atom type more than the readers' tables hold.
    std::string many = "data_m\n_parent_space_group.name_H-M_alt 'P 1'\n_cell_length_a "
                       "5\n_cell_length_b 5\n_cell_length_c 5\n"
                       "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n"
                       "loop_\n_space_group_symop_magn_operation.id\n_space_group_symop_magn_"
                       "operation.xyz\n1 x,y,z,+1\n"
                       "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_"
                       "site_fract_y\n_atom_site_fract_z\n";
    for (int i = 1; i <= MAX_DATA_TYPES + 1; ++i)
        many += "O" + std::to_string(i) + " O 0." + std::to_string(i + 10) + " 0 0\n";
    many += "loop_\n_atom_site_moment.label\n_atom_site_moment.crystalaxis_x\n_atom_site_moment."
            "crystalaxis_y\n"
            "_atom_site_moment.crystalaxis_z\nO1 0 0 2\n";
    std::string dir = make_temp_dir("refuse");
    write_file(dir + "/hex.mcif", hex);
    write_file(dir + "/many.mcif", many);
    write_file(dir + "/good.mcif", rutile("3.3", "67", "?"));
    Imported im = import_and_build({dir + "/hex.mcif", dir + "/many.mcif", dir + "/good.mcif"});
    EXPECT_EQ(im.run.status, 1);
    ASSERT_EQ(im.recs.size(), 2u); // not the one of twelve types
    EXPECT_EQ(im.recs[1].name, "Mn F2");
    // The positions x-y terms give are written as sites of their own.
    EXPECT_EQ(im.recs[0].name, "Fe");
    EXPECT_NE(im.run.err.find("the 3 positions of Fe1 written as 3 sites"), std::string::npos)
        << im.run.err;
    std::string x = extract(im, im.recs[0], 1);
    compare(expect_of(dir + "/hex.mcif"), x + "/fe.c0", x + "/fe.m1", im.recs[0].phases[0].second);
    EXPECT_EQ(np, 3);
    const std::string types = std::to_string(MAX_DATA_TYPES + 1) + " sites, more than the " +
                              std::to_string(MAX_DATA_TYPES) +
                              " kinds of atom the viewers tell apart";
    EXPECT_NE(im.refused.find("| many.mcif | " + types + " |"), std::string::npos) << im.refused;
}

// A phase line shows the parent group in the file's setting with that
// group's own system; the viewers still draw the magnetic cell by its own
// angles, whatever the group's system.
TEST(Import, ThePhaseLineShowsTheParentGroupInItsSettingAndItsSystem)
{
    struct Case {
        const char *group, *number, *angles;
        const char *shown, *system; // the record's group, the word on the phase line
        bool hex, oblique;          // the frame the crystal viewer draws in
    } cases[] = {
        {"P 1 1 2_1/a", "14", "90 90 90", "P 1 1 21/a", "monoc", false, false},
        {"P 1 2_1/c 1", "14", "90 95 90", "P 21/c", "monoc", false, true},
        {"P n m a", "62", "90 100 90", "P n m a", "ortho", false, true},
        {"P 6_3/m m c", "194", "90 90 90", "P 63/m m c", "hexag", false, false},
        {"P 6_3/m m c", "194", "90 90 120", "P 63/m m c", "hexag", true, false},
        {"F m -3 m", "225", "90 90 90", "F m -3 m", "cubic", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group) + " " + c.angles);
        std::istringstream ang(c.angles);
        std::string al, be, ga;
        ang >> al >> be >> ga;
        std::string f = cell_file("", {{"Fe1", "Fe", {0.1, 0.2, 0.3}, 1, {0, 0, 2}}});
        f = replaced(f, "_parent_space_group.name_H-M_alt 'P 1'",
                     std::string("_parent_space_group.name_H-M_alt '") + c.group +
                         "'\n_parent_space_group.IT_number " + c.number);
        f = replaced(f, "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90",
                     "_cell_angle_alpha " + al + "\n_cell_angle_beta " + be +
                         "\n_cell_angle_gamma " + ga);
        std::string dir = make_temp_dir("group");
        write_file(dir + "/1.1_Fe.mcif", f);
        Imported im = import_and_build({dir + "/1.1_Fe.mcif"});
        ASSERT_EQ(im.recs.size(), 1u) << im.run.err;
        EXPECT_EQ(im.recs[0].group, c.shown);
        std::string x = extract(im, im.recs[0], 1);
        std::string c0 = x + "/" + im.recs[0].cif + ".c0";
        std::string text = read_file(c0);
        size_t at = text.find(std::string(" ") + c.system + " " + c.shown + " ");
        ASSERT_NE(at, std::string::npos) << text;
        std::string line = text.substr(at, text.find('\n', at) - at);
        EXPECT_EQ(line.substr(line.find('[')), std::string("[") + c.number + "]") << line;
        ASSERT_EQ(read_cryst(c0.c_str(), im.recs[0].phases[0].second.c_str()), 0);
        CellFrame fr = cell_frame_of(true);
        EXPECT_EQ(fr.hex, c.hex);
        EXPECT_EQ(fr.oblique, c.oblique);
    }
}

// What the pane shows of the texts: every line within its 38 characters,
// the first line of the magnetic text with the entry's formula included.
TEST(Import, TextsFitThePane)
{
    const V3 up{0, 0, 3};
    std::vector<FSite> eufe = eu_fe_co_as2(up);
    std::string dir = make_temp_dir("fit");
    write_file(dir + "/2.4_Eu(Fe0.82Co0.18)As2.mcif", cell_file("", eufe));
    Imported im = import_and_build({dir + "/2.4_Eu(Fe0.82Co0.18)As2.mcif"});
    ASSERT_EQ(im.recs.size(), 1u) << im.run.err;
    const Rec& r = im.recs[0];
    std::string x = extract(im, r, 1);
    std::string m1 = read_file(x + "/" + r.cif + ".m1");
    EXPECT_EQ(m1.substr(0, m1.find('\n')), "Formula: Eu Fe1.64 Co0.36 As2");
    for (const char* ext : {".c0", ".m1", ".ref"}) {
        std::istringstream in(read_file(x + "/" + r.cif + ext));
        for (std::string line; std::getline(in, line);) EXPECT_LE(line.size(), 38u) << line;
    }
}

// Each text gives the entry's formula in full: in its first line where it
// fits, else the list name there and the formula in a line of its own after
// what the readers read, which still read the texts.
TEST(Import, EachTextGivesTheFormulaInFullAndTheSharedSites)
{
    const std::string full = "Bi0.85 Ca0.15 Fe0.55 Mn0.45 O3";
    std::vector<FSite> sites = std::vector<FSite>{{"Bi1", "Bi", {0, 0, 0}, 0.85, {0, 0, 0}},
                                                  {"Ca1", "Ca", {0, 0, 0}, 0.15, {0, 0, 0}},
                                                  {"Fe1", "Fe", {0.5, 0.5, 0.5}, 0.55, {0, 0, 3}},
                                                  {"Mn1", "Mn", {0.5, 0.5, 0.5}, 0.45, {0, 0, 0}}} +
                               row("O", 3, 0.7);
    std::string dir = make_temp_dir("full");
    write_file(dir + "/1.2_BiCaFeMnO3.mcif", cell_file(full, sites));
    Imported im = import_and_build({dir + "/1.2_BiCaFeMnO3.mcif"});
    ASSERT_EQ(im.recs.size(), 1u) << im.run.err;
    const Rec& r = im.recs[0];
    std::string x = extract(im, r, 1);
    for (const char* ext : {".c0", ".m1"}) {
        SCOPED_TRACE(ext);
        std::string text = read_file(x + "/" + r.cif + ext);
        std::string first = text.substr(0, text.find('\n')) + " ";
        EXPECT_EQ(first.compare(0, 9 + r.name.size() + 1, "Formula: " + r.name + " "), 0) << text;
        size_t own = text.find("\nFormula " + full + "\n");
        EXPECT_NE(own, std::string::npos) << text;
        size_t read_to = text.find(ext == std::string(".c0") ? "\nCell angles" : "\nMAGN SPACE");
        EXPECT_GT(own, read_to);
    }
    // The sites shared between elements say so, after what the reader reads.
    std::string c0 = read_file(x + "/" + r.cif + ".c0");
    std::string joined = std::regex_replace(c0, std::regex("\n  "), " ");
    size_t occ = joined.find("\nOccupancies below 1: Bi1 0.85, Ca1 0.15, Fe1 0.55, Mn1 0.45.\n");
    EXPECT_NE(occ, std::string::npos) << c0;
    EXPECT_GT(occ, joined.find("\nCell angles"));
}

} // namespace
