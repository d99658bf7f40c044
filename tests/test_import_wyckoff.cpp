// dbm import naming each site's Wyckoff position in the parent group, after
// the blocks of the crystal text: the file's own origin and setting, a
// magnetic cell larger than the parent's, and a parent group the atoms do
// not have; and the changes of cell as files write them.
#include <gtest/gtest.h>

#include "import/wyckoff.h"
#include "tests/support/mcif_import.h"
#include "tests/support/source_tree.h"

#include <gemmi/symmetry.hpp>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <numeric>
#include <set>
#include <sstream>
#include <unistd.h>

namespace {

using namespace mcif_test;

// The crystal text's lines after the blocks that name the positions,
// joined as one.
std::string positions_said(const std::string& c0)
{
    std::string out;
    std::stringstream in(c0);
    std::string line;
    bool in_para = false;
    while (std::getline(in, line)) {
        if (line.compare(0, 17, "Wyckoff positions") == 0)
            in_para = true, out += (out.empty() ? "" : " ") + line;
        else if (in_para && line.compare(0, 2, "  ") == 0)
            out += " " + line.substr(2);
        else
            in_para = false;
    }
    return out;
}

std::string fraction(int num, int den)
{
    if (num == 0) return "";
    int g = std::gcd(std::abs(num), den);
    return (num > 0 ? "+" : "-") + std::to_string(std::abs(num) / g) + "/" +
           std::to_string(den / g);
}

// The operations of a tetragonal group, with c `cells` times the
// parent's, as magnetic operations that keep a moment along c at the body
// centre: each reverses time where it would turn the moment over. A
// doubled cell has the moment reversed from z = 1/4 to 3/4, by the
// translation of half its c with time reversed.
std::string operations(const char* group, int cells)
{
    std::ostringstream f;
    f << "loop_\n_space_group_symop_magn_operation.id\n_space_group_symop_magn_operation.xyz\n";
    int id = 1;
    for (const gemmi::Op& op : gemmi::find_spacegroup_by_name(group)->operations()) {
        const int D = gemmi::Op::DEN;
        std::string t;
        for (int i = 0; i < 3; ++i) {
            std::string row;
            for (int j = 0; j < 3; ++j)
                if (op.rot[i][j]) row += std::string(op.rot[i][j] > 0 ? "+" : "-") + "xyz"[j];
            row += fraction(op.tran[i], i == 2 ? D * cells : D);
            if (row[0] == '+') row.erase(0, 1);
            t += (i ? "," : "") + row;
        }
        int th = (op.det_rot() > 0 ? 1 : -1) * (op.rot[2][2] > 0 ? 1 : -1);
        // In the doubled cell the moments at z = 1/4 and 3/4 are opposed.
        double z = op.rot[2][2] / double(D) * 0.25 + op.tran[2] / double(D * cells);
        if (cells == 2 && std::fabs(z - std::floor(z) - 0.75) < 1e-9) th = -th;
        f << id++ << " " << t << "," << (th > 0 ? "+1" : "-1") << "\n";
    }
    f << "loop_\n_space_group_symop_magn_centering.id\n_space_group_symop_magn_centering.xyz\n"
         "1 x,y,z,+1\n";
    if (cells == 2) f << "2 x,y,z+1/2,-1\n";
    return f.str();
}

// Mn O in P 4/m m m, Mn at the body centre (1d) and O at the corner (1a),
// with `tags` of the parent group's.
std::string mno_file(const std::string& tags, int cells = 1, const char* group = "P 4/m m m",
                     int number = 123)
{
    std::ostringstream f;
    f << "data_t\n_chemical_formula_sum 'Mn O'\n_transition_temperature 100\n"
         "_experiment_temperature 4\n"
      << "_parent_space_group.name_H-M_alt '" << group << "'\n_parent_space_group.IT_number "
      << number << "\n"
      << tags << "_cell_length_a 3.9\n_cell_length_b 3.9\n_cell_length_c " << 4.1 * cells
      << "\n_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n"
      << operations("P 4/m m m", cells)
      << "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n"
         "_atom_site_fract_y\n_atom_site_fract_z\n"
      << "Mn1 Mn 0.5 0.5 " << 0.5 / cells << "\nO1 O 0 0 0\n"
      << "loop_\n_atom_site_moment.label\n_atom_site_moment.crystalaxis_x\n"
         "_atom_site_moment.crystalaxis_y\n_atom_site_moment.crystalaxis_z\nMn1 0 0 4.2\n";
    return f.str();
}

TEST(Import, EachSiteIsNamedByItsWyckoffPositionInTheParentGroupAsTheFileSetsIt)
{
    const struct {
        const char* name;
        std::string file, said;
    } cases[] = {
        // A site on (x, x, 0) of a non-symmorphic group.
        {"rutile", rutile("3.3010", "67", "4.2"),
         "Wyckoff positions in the parent group P 42/m n m: Mn1 2a, F1 4f."},
        // The file's origin names the positions, whichever origin spglib
        // takes: 1a and 1d swap with it.
        {"origin", mno_file(""), "Wyckoff positions in the parent group P 4/m m m: Mn1 1d, O1 1a."},
        // The file's origin half a cell from the standard one.
        {"shifted",
         mno_file("_parent_space_group.transform_Pp_abc 'a,b,c;1/2,1/2,1/2'\n"
                  "_parent_space_group.child_transform_Pp_abc 'a,b,c;0,0,0'\n"),
         "Wyckoff positions in the parent group P 4/m m m: Mn1 1a, O1 1d."},
        // The magnetic cell twice the parent's along c: its atoms are
        // folded into the parent's cell.
        {"doubled", mno_file("_parent_space_group.child_transform_Pp_abc 'a,b,2c;0,0,0'\n", 2),
         "Wyckoff positions in the parent group P 4/m m m: Mn1 1d, O1 1a."},
        // A parent group the atoms do not have is named no position of
        // another group.
        {"other group", mno_file("", 1, "P 4/m", 83),
         "Wyckoff positions in the parent group P 4/m not found: the atoms have the symmetry of "
         "P4/mmm [123]."},
        {"unreadable",
         mno_file("_parent_space_group.child_transform_Pp_abc '(1,0,0),(0,1,0),(0,0,1)'\n"),
         "Wyckoff positions in the parent group P 4/m m m not found: the file's change of cell "
         "is unreadable."},
    };
    std::string dir = make_temp_dir("wyckoff");
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        std::string path = dir + "/" + std::string(k.name).substr(0, 5) + ".mcif";
        write_file(path, k.file);
        Imported im = import_and_build({path});
        ASSERT_EQ(im.recs.size(), 1u) << im.run.err;
        std::string x = extract(im, im.recs[0], 1);
        std::string c0 = read_file(x + "/" + im.recs[0].cif + ".c0");
        EXPECT_EQ(positions_said(c0), k.said) << c0;
        // After the blocks, where the readers do not read: the phase still
        // comes back as the file has it.
        compare(expect_of(path), x + "/" + im.recs[0].cif + ".c0", x + "/" + im.recs[0].cif + ".m1",
                im.recs[0].phases[0].second);
        std::stringstream lines(c0);
        std::string line;
        while (std::getline(lines, line)) EXPECT_LE(line.size(), 38u) << line;
    }
}

// A file whose positions an earlier file of the same import has named is
// named as it is imported alone, also where its atoms have more symmetry
// than the group, or are near more than they have: a fluorine 0.014 A off
// the mirror of 4f, and a cell 0.015 A longer in b than in a, which the
// atoms follow.
TEST(Import, FilesOfOneImportAreNamedAsEachAlone)
{
    // A P 4/m structure names 1a and 1d of P 4/m; a later file said to be
    // P 4/m whose atoms are P 4/m m m is not named.
    const std::string p4m =
        replaced(mno_file("", 1, "P 4/m", 83), operations("P 4/m m m", 1), operations("P 4/m", 1));
    const std::string files[] = {
        replaced(p4m, "O1 O 0 0 0\n", "O1 O 0 0 0\nO2 O 0.31 0.12 0\n"),
        replaced(mno_file("", 1, "P 4/m", 83), "_transition_temperature 100",
                 "_transition_temperature 120"),
        rutile("3.3010", "67", "4.2"),
        replaced(rutile("3.3010", "68", "4.2"), "F1 F 0.3050(2) 0.3050(2)",
                 "F1 F 0.3050(2) 0.3030(2)"),
        replaced(rutile("3.3010", "69", "4.2"), "_cell_length_b 4.8736(3)",
                 "_cell_length_b 4.8886(3)"),
    };
    std::string dir = make_temp_dir("wyckoff-batch");
    std::vector<std::string> paths;
    std::vector<std::string> alone;
    for (size_t i = 0; i < std::size(files); ++i) {
        paths.push_back(dir + "/f" + std::to_string(i) + ".mcif");
        write_file(paths.back(), files[i]);
        Imported im = import_and_build({paths.back()});
        ASSERT_EQ(im.recs.size(), 1u) << im.run.err;
        alone.push_back(
            positions_said(read_file(extract(im, im.recs[0], 1) + "/" + im.recs[0].cif + ".c0")));
    }
    EXPECT_EQ(alone[0], "Wyckoff positions in the parent group P 4/m: Mn1 1d, O1 1a, O2 4j.");
    EXPECT_EQ(alone[1], "Wyckoff positions in the parent group P 4/m not found: the atoms have the "
                        "symmetry of P4/mmm [123].");
    // The rutiles are not alike: one named, one otherwise, one not found.
    EXPECT_EQ(alone[2], "Wyckoff positions in the parent group P 42/m n m: Mn1 2a, F1 4f.");
    EXPECT_NE(alone[3], alone[2]);
    EXPECT_NE(alone[4].find("not found"), std::string::npos) << alone[4];
    Imported im = import_and_build(paths);
    ASSERT_EQ(im.recs.size(), std::size(files)) << im.run.err;
    std::multiset<std::string> together, each(alone.begin(), alone.end());
    for (const Rec& r : im.recs)
        together.insert(positions_said(read_file(extract(im, r, 1) + "/" + r.cif + ".c0")));
    EXPECT_EQ(together, each);
}

TEST(Import, ChangesOfCellAreReadAsFilesWriteThem)
{
    const struct {
        const char* text;
        double P[3][3], p[3];
    } good[] = {
        {"a,b,2c;0,0,0", {{1, 0, 0}, {0, 1, 0}, {0, 0, 2}}, {0, 0, 0}},
        {"'a-b,a+b,c;1/4,-1/4,0'", {{1, 1, 0}, {-1, 1, 0}, {0, 0, 1}}, {0.25, -0.25, 0}},
        {"-1/2a+1/2b,a/2+b/2,-c", {{-0.5, 0.5, 0}, {0.5, 0.5, 0}, {0, 0, -1}}, {0, 0, 0}},
        {"b,c,a;0, 0.5, 3/8", {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {0, 0.5, 0.375}},
    };
    for (const auto& k : good) {
        SCOPED_TRACE(k.text);
        double P[3][3], p[3];
        ASSERT_TRUE(mcif::parse_basis_change(k.text, P, p));
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(p[i], k.p[i]);
            for (int j = 0; j < 3; ++j) EXPECT_DOUBLE_EQ(P[i][j], k.P[i][j]) << i << j;
        }
    }
    // No cell, or one without volume.
    for (const char* bad : {"?", "", "(0,0,2),(0,1,0),(-2,0,0)", "a,b", "a,b,c;1/0,0,0", "a,a,c",
                            "a,b,d;0,0,0", "a,b,c;0,0"}) {
        double P[3][3], p[3];
        EXPECT_FALSE(mcif::parse_basis_change(bad, P, p)) << bad;
    }
}

// Real files of well-known structures, where they are beside the source
// tree: the positions every textbook gives them.
TEST(Import, RealStructuresHaveTheWyckoffPositionsTheyAreKnownBy)
{
    const std::pair<const char*, const char*> known[] = {
        {"mcif/1.6_NiO.mcif", "F m -3 m: Ni1 4a, O1 4b."},
        {"mcif/1.31_MnO.mcif", "F m -3 m: Mn1 4a, O1 4b."},
        {"mcif/0.15_MnF2.mcif", "P 42/m n m: Mn1 2a, F1 4f."},
        {"mcif/0.59_Cr2O3.mcif", "R -3 c: Cr1 12c, O1 18e."},
        // B site 4b, A site 4c, oxygen 4c and 8d, in the P b n m setting.
        {"mcif-more/0.592_DyCrO3.mcif", "P b n m: Cr1 4b, Dy1 4c, O1 4c, O2 8d."},
        // Origin choice 1 of P 4/n m m.
        {"mcif-corpus/0.618_KMnBi.mcif", "P 4/n m m: Mn1 2a, K1 2c, Bi1 2c."},
        // 4c and 4d swap with the origin.
        {"mcif-corpus/1.721_UCu5.mcif", "F -4 3 m: U1 4a, Cu1 4c, Cu2 16e, Cu3 16e."},
    };
    std::string shared = std::string(KORVELIN_SOURCE_DIR) + "/../shared/";
    std::vector<std::string> files;
    for (const auto& k : known)
        if (access((shared + k.first).c_str(), R_OK) == 0) files.push_back(shared + k.first);
    if (files.size() != sizeof known / sizeof known[0])
        GTEST_SKIP() << "../shared/mcif* are absent beside the source tree (or lack "
                        "NiO, MnO, MnF2, Cr2O3, DyCrO3, KMnBi or UCu5)";
    Imported im = import_and_build(files);
    ASSERT_EQ(im.recs.size(), files.size()) << im.run.err;
    std::set<std::string> said;
    for (const Rec& r : im.recs) {
        std::string x = extract(im, r, 1);
        said.insert(positions_said(read_file(x + "/" + r.cif + ".c0")));
    }
    for (const auto& k : known) {
        std::string line = std::string("Wyckoff positions in the parent group ") + k.second;
        EXPECT_TRUE(said.count(line)) << k.first << ": " << line;
    }
}

} // namespace
