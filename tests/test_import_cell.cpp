// dbm import generating the magnetic cell: the sizes of the moments in an
// oblique cell.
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

// In an oblique cell the size written is the moment's length in the cell's
// metric: (1, 0, 1) along a and c at 120 degrees is 1 muB, not 1.41; its
// direction is the one in the true cell, a along x: (1/2, 0, sqrt(3)/2),
// stated as that frame in the text.
TEST(Import, MomentSizesAreMetricLengthsInObliqueCells)
{
    std::string f = "data_o\n_chemical_formula_sum 'Fe'\n_parent_space_group.name_H-M_alt 'P 1'\n"
                    "_cell_length_a 4\n_cell_length_b 5\n_cell_length_c 6\n"
                    "_cell_angle_alpha 90\n_cell_angle_beta 120\n_cell_angle_gamma 90\n"
                    "loop_\n_space_group_symop_magn_operation.id\n"
                    "_space_group_symop_magn_operation.xyz\n1 x,y,z,+1\n"
                    "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n"
                    "_atom_site_fract_y\n_atom_site_fract_z\nFe1 Fe 0.1 0.2 0.3\n"
                    "loop_\n_atom_site_moment.label\n_atom_site_moment.crystalaxis_x\n"
                    "_atom_site_moment.crystalaxis_y\n_atom_site_moment.crystalaxis_z\n"
                    "Fe1 1 0 1\n";
    std::string dir = make_temp_dir("oblique");
    write_file(dir + "/fe.mcif", f);
    Imported im = import_and_build({dir + "/fe.mcif"});
    EXPECT_EQ(im.run.status, 0) << im.run.err;
    ASSERT_EQ(im.recs.size(), 1u);
    std::string x = extract(im, im.recs[0], 1);
    std::string m1 = read_file(x + "/" + im.recs[0].cif + ".m1");
    EXPECT_NE(m1.find("\nFe1 1\n"), std::string::npos) << m1;
    EXPECT_NE(m1.find("\n\\q, \\f: x along a, y in the ab plane\n\nMAG PARM:"), std::string::npos)
        << m1;
    compare(expect_of(dir + "/fe.mcif"), x + "/" + im.recs[0].cif + ".c0",
            x + "/" + im.recs[0].cif + ".m1", im.recs[0].phases[0].second);
    ASSERT_EQ(np, 1);
    EXPECT_NEAR(a[0].mx, 50, 1);
    EXPECT_NEAR(a[0].my, 0, 1);
    EXPECT_NEAR(a[0].mz, 86.6, 1);
}

} // namespace
