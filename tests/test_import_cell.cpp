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

// Copies of one atom that the file's rounded coordinates put a few
// thousandths of an angstrom apart are one atom; atoms farther apart than
// 0.01 A stay apart, however close their coordinates.
TEST(Import, PositionsCloserThanAHundredthOfAnAngstromAreOneAtom)
{
    struct Case {
        const char* x; // of the site; the mirror -x+1/2 makes the other copy
        const char* a; // the cell's a, in angstrom
        int atoms;
    } cases[] = {
        {"0.2506", "4", 1},  // 0.0048 A apart, 0.0012 of the cell
        {"0.2506", "40", 2}, // 0.048 A
        {"0.25004", "4", 1}, // within a thousandth, as before
        {"0.2503", "4", 1},  // 0.0024 A
        {"0.2520", "4", 2},  // 0.016 A
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x) + " in a=" + c.a);
        std::string f = cell_file("Fe", {{"Fe1", "Fe", {0.25, 0.2, 0.3}, 1, {2, 0, 0}}});
        f = replaced(f, "1 x,y,z,+1\n", "1 x,y,z,+1\n2 -x+1/2,y,z,+1\n");
        f = replaced(f, "Fe1 Fe 0.25 ", std::string("Fe1 Fe ") + c.x + " ");
        f = replaced(f, "_cell_length_a 4\n", std::string("_cell_length_a ") + c.a + "\n");
        std::string dir = make_temp_dir("merge");
        write_file(dir + "/1.1_Fe.mcif", f);
        Imported im = import_and_build({dir + "/1.1_Fe.mcif"});
        ASSERT_EQ(im.recs.size(), 1u) << im.run.err;
        std::string m1 = read_file(extract(im, im.recs[0], 1) + "/" + im.recs[0].cif + ".m1");
        int n = 0;
        for (size_t p = m1.find("\nr"); p != std::string::npos; p = m1.find("\nr", p + 1)) ++n;
        EXPECT_EQ(n, c.atoms) << m1;
    }
}

} // namespace
