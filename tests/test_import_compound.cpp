// dbm import making compounds: files of one compound as its phases, and
// the phases' temperature ranges.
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

TEST(Import, FilesOfOneCompoundArePhasesWhenTheirCellsAgreeAndApartOtherwise)
{
    std::string dir = make_temp_dir("phases");
    // The fluorine sits a little elsewhere in each: a phase given the atoms
    // of another would show it.
    write_file(dir + "/a.mcif", rutile("3.3010", "67", "4.2", "0.3050"));
    write_file(dir + "/b.mcif", rutile("3.3020", "90", "80", "0.3150"));
    write_file(dir + "/c.mcif", rutile("3.6000", "40", "?"));
    write_file(dir + "/d.mcif",
               rutile("3.3015", "120", "10", "0.2950")); // another study, measured low
    Imported im =
        import_and_build({dir + "/a.mcif", dir + "/b.mcif", dir + "/c.mcif", dir + "/d.mcif"});
    // a and b, in order of their transitions, the upper reaching down to the
    // lower, each with the atoms and the temperature of its own experiment.
    // d (another study, measured at 10 K) would make the reader pick the
    // 10 K atoms for a's range, so it stands apart; c has another cell.
    ASSERT_EQ(im.recs.size(), 3u) << im.run.out << im.run.err;
    const Rec& r = im.recs[0];
    ASSERT_EQ(r.phases.size(), 2u);
    EXPECT_EQ(r.name, "Mn F2");
    EXPECT_EQ(r.phases[0].second, "T<67K");
    EXPECT_EQ(r.phases[1].second, "67<T<90K");
    for (int k = 1; k <= 2; ++k) {
        std::string x = extract(im, r, k);
        compare(expect_of(dir + (k == 1 ? "/a.mcif" : "/b.mcif")), x + "/" + r.cif + ".c0",
                x + "/" + r.cif + ".m" + std::to_string(k), r.phases[k - 1].second);
        std::string c0 = read_file(x + "/" + r.cif + ".c0");
        EXPECT_NE(c0.find(k == 1 ? "\nT=4.2 K\n" : "\nT=80 K\n"), std::string::npos) << c0;
    }
    EXPECT_NE(im.run.err.find("kept apart: d (with a: the crystal reader cannot pick each phase's "
                              "atoms by their temperatures 4.2K 80K 10K)"),
              std::string::npos)
        << im.run.err;
    EXPECT_NE(im.run.err.find("kept apart: c (its cell is not the one of a)"), std::string::npos)
        << im.run.err;
    // Every entry has a name and a CIF name of its own, the first the plain
    // formula, each opening its own data.
    std::set<std::string> seen;
    for (const Rec& o : im.recs) {
        std::string n;
        for (char ch : o.name)
            if (ch != ' ') n += char(std::tolower((unsigned char)ch));
        EXPECT_TRUE(seen.insert(n).second) << o.name;
        if (n != o.cif) {
            EXPECT_TRUE(seen.insert(o.cif).second) << o.cif;
        }
        EXPECT_LE(o.name.size(), 14u);
    }
    EXPECT_EQ(im.recs[1].name, "Mn F2 #2");
    EXPECT_EQ(im.recs[2].name, "Mn F2 #3");
    std::string x = extract(im, im.recs[1], 1);
    compare(expect_of(dir + "/d.mcif"), x + "/" + im.recs[1].cif + ".c0",
            x + "/" + im.recs[1].cif + ".m1", im.recs[1].phases[0].second);
    EXPECT_EQ(im.recs[1].phases[0].second, "T<120K");
}

// Two studies of one transition: neither range is empty ("67<T<67K").
// A phase without an experiment's temperature has its atoms picked by the
// middle of its range; that number is shown as no temperature: its cell
// says "T not given", its records mark it, and a line after the blocks
// says what it is. The reader still picks each phase's own atoms.
TEST(Import, APhaseWithoutATemperatureShowsNoneInItsCrystalText)
{
    std::string dir = make_temp_dir("no_texp");
    write_file(dir + "/a.mcif", rutile("3.3010", "67", "4.2", "0.3050"));
    write_file(dir + "/b.mcif", rutile("3.3020", "90", "?", "0.3150"));
    Imported im = import_and_build({dir + "/a.mcif", dir + "/b.mcif"});
    ASSERT_EQ(im.recs.size(), 1u) << im.run.err;
    const Rec& r = im.recs[0];
    ASSERT_EQ(r.phases.size(), 2u);
    for (int k = 1; k <= 2; ++k) {
        std::string x = extract(im, r, k);
        compare(expect_of(dir + (k == 1 ? "/a.mcif" : "/b.mcif")), x + "/" + r.cif + ".c0",
                x + "/" + r.cif + ".m" + std::to_string(k), r.phases[k - 1].second);
    }
    std::string c0 = read_file(extract(im, r, 1) + "/" + r.cif + ".c0");
    EXPECT_NE(c0.find("\nT=4.2 K\n"), std::string::npos) << c0;
    EXPECT_NE(c0.find("\nT not given\n"), std::string::npos) << c0;
    EXPECT_EQ(c0.find("T=78.5"), std::string::npos) << c0;
    // The 67 to 90 K phase's records at 78.5, marked; the measured ones not.
    EXPECT_NE(c0.find("Mn1 2a 4.2\n"), std::string::npos) << c0;
    EXPECT_NE(c0.find(" 78.5*\n"), std::string::npos) << c0;
    EXPECT_NE(c0.find("\n* No temperature given: the number\n  only picks the phase's atoms.\n"),
              std::string::npos)
        << c0;
}

TEST(Import, PhasesOfOneTransitionHaveNoEmptyRange)
{
    std::string dir = make_temp_dir("one_tn");
    write_file(dir + "/a.mcif", rutile("3.3010", "67", "4.2", "0.3050"));
    write_file(dir + "/b.mcif", rutile("3.3012", "67", "60", "0.3150"));
    Imported im = import_and_build({dir + "/a.mcif", dir + "/b.mcif"});
    ASSERT_FALSE(im.recs.empty()) << im.run.err;
    int phases = 0;
    for (const Rec& r : im.recs)
        for (auto& p : r.phases) {
            ++phases;
            EXPECT_TRUE(p.second == "T<67K" || p.second == "T<67K #2") << p.second;
        }
    EXPECT_EQ(phases, 2);
}

// Of one formula the plain name goes to the lowest entry, its id compared
// part by part as whole numbers, whatever the order of the files.
TEST(Import, ThePlainNameOfAFormulaGoesToTheLowestEntry)
{
    std::vector<FSite> cr2o3 = std::vector<FSite>{{"Cr1", "Cr", {0.1, 0.1, 0.1}, 1, {0, 0, 3}},
                                                  {"Cr2", "Cr", {0.6, 0.6, 0.1}, 1, {0, 0, -3}}} +
                               row("O", 3, 0.7);
    // Each in a cell of its own, so that each is a compound.
    const std::pair<const char*, const char*> files[] = {
        {"0.110_Cr2O3", "4"}, {"0.59_Cr2O3", "4.5"}, {"1.0.48_Cr2O3", "5"}, {"1.0.9_Cr2O3", "5.5"}};
    std::string dir = make_temp_dir("lowest");
    std::vector<std::string> paths;
    for (auto& f : files) {
        paths.push_back(dir + "/" + f.first + ".mcif");
        write_file(paths.back(), replaced(cell_file("Cr2 O3", cr2o3), "_cell_length_a 4\n",
                                          std::string("_cell_length_a ") + f.second + "\n"));
    }
    Imported im = import_and_build(paths);
    ASSERT_EQ(im.recs.size(), 4u) << im.run.err;
    std::map<std::string, std::string> name_of;
    for (const Rec& r : im.recs) name_of[r.typ] = r.name;
    EXPECT_EQ(name_of["MAGNDATA 0.59"], "Cr2 O3");
    EXPECT_EQ(name_of["MAGNDATA 0.110"], "Cr2 O3 #2");
    EXPECT_EQ(name_of["MAGNDATA 1.0.9"], "Cr2 O3 #3");
    EXPECT_EQ(name_of["MAGNDATA 1.0.48"], "Cr2 O3 #4");
}

// A site keeps the file's label where it fits the three characters; a
// label that does not fit gets a name no site of the file has.
TEST(Import, SitesKeepTheFilesLabelsWhereTheyFit)
{
    const V3 up{0, 0, 2};
    std::vector<FSite> sites = {{"Mn1_1", "Mn", {0, 0.25, 0.25}, 1, up},
                                {"Mn1_2", "Mn", {0, 0.75, 0.25}, 1, up},
                                {"Mn2", "Mn", {0.5, 0, 0}, 1, up},
                                {"O3", "O", {0.5, 0.5, 0.5}, 1, {0, 0, 0}},
                                {"O2_2", "O", {0.25, 0.5, 0.5}, 1, {0, 0, 0}}};
    std::string dir = make_temp_dir("labels");
    write_file(dir + "/1.1_Mn3O2.mcif", cell_file("Mn3 O2", sites));
    Imported im = import_and_build({dir + "/1.1_Mn3O2.mcif"});
    ASSERT_EQ(im.recs.size(), 1u) << im.run.err;
    std::string c0 = read_file(extract(im, im.recs[0], 1) + "/" + im.recs[0].cif + ".c0");
    std::vector<std::string> names;
    const std::string head = "\n  x       y       z\n\n";
    ASSERT_NE(c0.find(head), std::string::npos) << c0;
    std::istringstream in(c0.substr(c0.find(head) + head.size()));
    for (std::string line; std::getline(in, line) && !line.empty();) {
        names.push_back(line.substr(0, line.find(' ')));
        std::getline(in, line); // the coordinates
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Mn1", "Mn3", "Mn2", "O3", "O1"})) << c0;
}

} // namespace

// A transition temperature in any tag and spelling the files use reaches the
// label, to the file's own precision; none, a bound or a word says unknown,
// and the crystal text says so too, with no placeholder in its place.
TEST(Import, EveryTemperatureTheFileGivesIsInTheLabel)
{
    struct Case {
        const char* temps; // the file's temperature tags
        const char* label;
        const char* phase_line; // the crystal text's phase line begins so
    } cases[] = {
        {"_Neel_temperature 6.6\n_magn_diffrn_temperature 1.4\n", "T<6.6K", "T<6.6K "},
        {"_transition_temperature 160K\n_experiment_temperature 4.2K\n", "T<160K", "T<160K "},
        {"_transition_temperature 520(?)\n", "T<520K", "T<520K "},
        {"_transition_temperature 0.75\n_experiment_temperature 0.064\n", "T<0.75K", "T<0.75K "},
        {"_transition_temperature 51-78\n", "T<78K", "T<78K "},
        {"_transition_temperature >300\n_experiment_temperature 5\n", "T=5K", "T? "},
        {"_transition_temperature unkown\n_experiment_temperature ?\n", "T unknown", "T? "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.temps);
        std::string dir = make_temp_dir("temps");
        write_file(dir + "/1.1_Fe.mcif",
                   replaced(cell_file("Fe", {{"Fe1", "Fe", {0.1, 0.2, 0.3}, 1, {0, 0, 2}}}),
                            "_transition_temperature 67\n_experiment_temperature 4\n", c.temps));
        Imported im = import_and_build({dir + "/1.1_Fe.mcif"});
        ASSERT_EQ(im.recs.size(), 1u) << im.run.err;
        EXPECT_EQ(im.recs[0].phases[0].second, c.label);
        std::string x = extract(im, im.recs[0], 1);
        std::string c0 = read_file(x + "/" + im.recs[0].cif + ".c0");
        EXPECT_NE(c0.find("\nPHASES:\n" + std::string(c.phase_line)), std::string::npos) << c0;
        EXPECT_EQ(c0.find("2000"), std::string::npos) << c0;
    }
}
