// dbm import's type words and remarks: the kind of order, and what a
// file's remarks say that changes a phase.
#include <gtest/gtest.h>

#include "import/kind.h"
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

// The type words: antiferro under a hundredth of a Bohr magneton of net
// moment per atom, or for moments of one size (within 10 %) whose net
// moment is under 10 % of their sum; ferro when the net moment is over 90 %
// of the sum of the sizes and no moment points against it, canted or not;
// ferri otherwise.
TEST(Import, TypeWordsPutCantedFerromagnetsUnderFerro)
{
    struct Case {
        const char* what;
        std::vector<V3> moments;
        const char* faza;
    } cases[] = {
        {"parallel", {{0, 0, 2}, {0, 0, 2}}, "ferro coll"},
        {"canted ferromagnet", {{0.3, 0, 2}, {-0.3, 0, 2}}, "ferro noncoll"},
        {"weak ferromagnet (canted antiferromagnet)",
         {{2, 0, 0.1}, {-2, 0, 0.1}},
         "antiferro noncoll"},
        {"antiparallel, refined a little unequal", {{0, 0, 2}, {0, 0, -1.9}}, "antiferro coll"},
        {"canted, of two sizes", {{2, 0, 0.1}, {-2.4, 0, 0.1}}, "ferri noncoll"},
        {"antiparallel", {{0, 0, 2}, {0, 0, -2}}, "antiferro coll"},
        {"unequal antiparallel", {{0, 0, 3}, {0, 0, -1}}, "ferri coll"},
        {"one against the net", {{0, 0, 2}, {0, 0, 2}, {0, 0, -0.1}}, "ferri coll"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<FSite> sites;
        for (size_t i = 0; i < c.moments.size(); ++i)
            sites.push_back(
                {"Fe" + std::to_string(i + 1), "Fe", {0.1 + 0.3 * i, 0.2, 0.3}, 1, c.moments[i]});
        std::string dir = make_temp_dir("types");
        write_file(dir + "/1.1_Fe.mcif", cell_file("Fe", sites));
        Imported im = import_and_build({dir + "/1.1_Fe.mcif"});
        ASSERT_EQ(im.recs.size(), 1u) << im.run.err;
        ASSERT_EQ(im.recs[0].phases.size(), 1u);
        EXPECT_EQ(im.recs[0].phases[0].first, c.faza);
    }
}

// The files' remarks that change what a phase is show in its magnetic text
// and references; a field or a pressure shows in its label too. Remarks on
// other phases, on zero field or on the directions of the moments do not.
TEST(Import, RemarksThatChangeAPhaseShowInItsTextAndItsLabel)
{
    auto details = [](const std::string& text) {
        return "_exptl_crystal_magnetic_properties_details\n;\n" + text + "\n;\n";
    };
    struct Case {
        const char* what;
        std::string text;
        const char* label;
        std::vector<std::string> remarks;
        bool no_temperature = false; // the file gives none
    } cases[] = {
        {"spin flop under a field",
         "Phase stabilized under magnetic field along c.\nSpin flop above 5.8 T: the spins flop.\n"
         "The moment has been given an arbitrary value.",
         "T<67K field",
         {"field-induced 5.8 T", "moment size arbitrary"}},
        {"pressure",
         "Pressure induced phase with FM spin canting.\nSpin arrangement at 2.25 GPa.\nBetween 1 "
         "and "
         "4 GPa the canting increases. At zero pressure the phase is another.",
         "T<67K 2.25GPa",
         {"pressure 2.25 GPa"}},
        {"size unknown", "Magnitude of the moment unknown.", "T<67K", {"moment size unknown"}},
        // Within the 14 characters of the phase list.
        {"field, no temperature", "Field-induced phase.", "T? field", {"field-induced"}, true},
        {"other phases only",
         "For the structure under magnetic field along b see #0.253. The direction of the spins "
         "is undetermined, chosen arbitrarily. Synthesized under high pressure.",
         "T<67K",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = make_temp_dir("remarks");
        std::string f =
            cell_file("Fe", {{"Fe1", "Fe", {0.1, 0.2, 0.3}, 1, {0, 0, 2}}}, false, details(c.text));
        if (c.no_temperature)
            f = replaced(f, "_transition_temperature 67\n_experiment_temperature 4\n", "");
        write_file(dir + "/1.1_Fe.mcif", f);
        Imported im = import_and_build({dir + "/1.1_Fe.mcif"});
        ASSERT_EQ(im.recs.size(), 1u) << im.run.err;
        ASSERT_EQ(im.recs[0].phases.size(), 1u);
        EXPECT_EQ(im.recs[0].phases[0].second, c.label);
        std::string x = extract(im, im.recs[0], 1);
        std::string m1 = read_file(x + "/" + im.recs[0].cif + ".m1");
        // The references as one text, their lines joined again.
        std::string ref = std::regex_replace(read_file(x + "/" + im.recs[0].cif + ".ref"),
                                             std::regex("\n  "), " ");
        // The magnetic text: the label and type, then the remarks, one a
        // line, and the frame last in the title block.
        std::string want = "\n" + std::string(c.label) + " ferro coll\n";
        for (const std::string& r : c.remarks) want += r + "\n";
        EXPECT_NE(m1.find(want + MAG_FRAME_LINE + "\n\n"), std::string::npos) << m1;
        for (const std::string& r : c.remarks) EXPECT_NE(ref.find(r), std::string::npos) << ref;
        for (const char* word : {"field-induced", "moment size", "pressure"}) {
            bool due = std::any_of(c.remarks.begin(), c.remarks.end(),
                                   [&](const std::string& r) { return r.find(word) == 0; });
            if (!due) {
                EXPECT_EQ(m1.find(word), std::string::npos) << m1;
            }
        }
    }
}

// Every remark sentence of the real collections that speaks of a field, a
// pressure or an arbitrary size means what the table says, negations and
// other phases included: "Phase without applied field" is none, "under a
// magnetic fiel of 2T" is a field.
TEST(Import, RemarkSentencesMeanWhatTheTableSays)
{
    std::map<std::string, std::string> table = remark_table(KORVELIN_SOURCE_DIR);
    ASSERT_FALSE(table.empty());
    for (const auto& row : table) {
        std::set<std::string> kinds;
        for (const std::string& r : mcif::remarks_of(row.first)) {
            if (r.compare(0, 13, "field-induced") == 0) kinds.insert("field");
            if (r.compare(0, 8, "pressure") == 0) kinds.insert("pressure");
            if (r == "moment size arbitrary") kinds.insert("arbitrary");
            if (r == "moment size unknown") kinds.insert("unknown");
        }
        std::string got;
        for (const char* k : {"field", "pressure", "arbitrary", "unknown"})
            if (kinds.count(k)) got += (got.empty() ? "" : ",") + std::string(k);
        EXPECT_EQ(got.empty() ? "none" : got, row.second) << row.first;
    }
}

} // namespace
