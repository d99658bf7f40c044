// dbm import writing the program's grammars: what they cannot hold is
// refused and not written, and what they hold fits the text pane.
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
    const std::string types = std::to_string(MAX_DATA_TYPES + 1) + " atom types, more than " +
                              std::to_string(MAX_DATA_TYPES);
    EXPECT_NE(im.refused.find("| many.mcif | " + types + " |"), std::string::npos) << im.refused;
}

// What the pane shows of the texts: every line within its 38 characters,
// the first line of the magnetic text of a 14-character name included.
TEST(Import, TextsFitThePane)
{
    const V3 up{0, 0, 3};
    std::vector<FSite> eufe = eu_fe_co_as2(up);
    std::string dir = make_temp_dir("fit");
    write_file(dir + "/2.4_Eu(Fe0.82Co0.18)As2.mcif", cell_file("", eufe));
    Imported im = import_and_build({dir + "/2.4_Eu(Fe0.82Co0.18)As2.mcif"});
    ASSERT_EQ(im.recs.size(), 1u) << im.run.err;
    const Rec& r = im.recs[0];
    ASSERT_EQ(r.name.size(), 14u) << r.name;
    std::string x = extract(im, r, 1);
    std::string m1 = read_file(x + "/" + r.cif + ".m1");
    EXPECT_EQ(m1.substr(0, m1.find('\n')), "Formula: " + r.name + " magnetic phase");
    for (const char* ext : {".c0", ".m1", ".ref"}) {
        std::istringstream in(read_file(x + "/" + r.cif + ext));
        for (std::string line; std::getline(in, line);) EXPECT_LE(line.size(), 38u) << line;
    }
}

} // namespace
