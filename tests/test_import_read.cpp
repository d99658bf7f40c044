// dbm import reading files as they are: the older tag names, uncertainties
// and line ends, the defects real files carry, and the parent group's
// spelling.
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

// Runs one rutile file through the whole chain: written to a temporary directory, imported and
// built into records, extracted again, then compared with what expect_of derives from the same
// file. The temperature passed in as 67 must come back in the phase label as T<67K, and the 'Mn
// F2' and 'P 4_2/m n m' of the text as the record's name and group, the underscore gone.
TEST(Import, OlderTagNamesUncertaintiesAndCarriageReturnsReadBackExactly)
{
    std::string dir = make_temp_dir("rutile");
    write_file(dir + "/mnf2.mcif", rutile("3.3010(2)", "67", "?"));
    Imported im = import_and_build({dir + "/mnf2.mcif"});
    EXPECT_EQ(im.run.status, 0) << im.run.err;
    ASSERT_EQ(im.recs.size(), 1u);
    // A reference into im.recs, so im has to stay alive and unchanged while r is used.
    const Rec& r = im.recs[0];
    // The record's cif is the file name without its extension, which is also the stem of the .c0,
    // .m1 and .ref files read below.
    EXPECT_EQ(r.cif, "mnf2");
    EXPECT_EQ(r.name, "Mn F2");
    EXPECT_EQ(r.group, "P 42/m n m");
    ASSERT_EQ(r.phases.size(), 1u);
    EXPECT_EQ(r.phases[0].first, "antiferro coll");
    EXPECT_EQ(r.phases[0].second, "T<67K");
    std::string x = extract(im, r, 1);
    // The label goes in as well, since the expectation taken from the file is checked against both
    // extracted texts under that phase's label.
    compare(expect_of(dir + "/mnf2.mcif"), x + "/mnf2.c0", x + "/mnf2.m1", r.phases[0].second);
    // Two Mn, the one at the body centre turned round by the time reversal.
    ASSERT_EQ(np, 6);
    // 460 is the 4.6 of the file's moment row times a hundred, its uncertainty (1) dropped.
    // Neither np nor a is local to this test: they are state shared with the helpers, so these
    // checks belong after the calls above.
    EXPECT_EQ(a[0].mz, 460);
    EXPECT_EQ(a[1].mz, -460);
    std::string ref = read_file(x + "/mnf2.ref");
    EXPECT_NE(ref.find("R. A. Erickson, Phys. Rev. 90, 779"), std::string::npos) << ref;
    // The C++ escape stands for one backslash, so the text looked for is a backslash followed by
    // mB.
    EXPECT_NE(ref.find("\\mB"), std::string::npos);
    EXPECT_NE(ref.find("Gallego"), std::string::npos);
}

// One file per kind of defect real files carry: each is read, with the
// warning naming the file and the line, and the compound it holds comes out
// whole; where the meaning is lost the file is refused with the reason.
TEST(Import, DefectsOfRealFilesAreReadWithAWarningOrRefusedWithTheReason)
{
    // The sound file that each case below damages in one respect. Its lines end in a bare carriage
    // return, so a replacement that adds or spans lines must use \r, not \n.
    const std::string good = rutile("3.3010(2)", "67", "?");
    struct Case {
        const char* what;
        std::string text;
        const char* message; // warning (imported) or reason (refused)
        bool imported;
        // Left as an empty string where the references have nothing particular to show; the check
        // at the end of the loop is then skipped.
        const char* in_ref; // text the references must show
    };
    // The moment row of the sound file, kept in one place because several cases alter it. It has
    // to match the text rutile writes character for character.
    const std::string mn = "Mn1 0 0 4.6(1)";
    std::vector<Case> cases = {
        {"curly quotes", replaced(good, "'Mn F2'", "\xe2\x80\x9cMn F2\xe2\x80\x9d"),
         ":2: curly quote read as a straight one", true, ""},
        {"unclosed quote", replaced(good, "'R. A. Erickson'", "'R. A. Erickson"),
         ":10: unclosed quote closed at the end of the line", true, "R. A. Erickson, Phys. Rev."},
        {"repeated header", replaced(good, "data_test\r", "data_test\r\rdata_test\r"),
         ":3: repeated data_ header dropped", true, ""},
        {"control bytes",
         replaced(good, "1953",
                  "19\x02"
                  "53"),
         ":7: control byte 0x02 dropped", true, "(1953)"},
        {"duplicated tag",
         replaced(good, "_citation_year 1953", "_citation_year 1953\r_citation_year 1999"),
         ":8: tag _citation_year given again, the first value kept", true, "(1953)"},
        {"value with blanks", replaced(good, "'Phys. Rev.'", "Phys. Rev."),
         ":4: value with blanks read as one", true, "Phys. Rev. 90, 779"},
        {"trailing dot", replaced(good, "3.3010(2)", "3.3010(2)."),
         "number '3.3010(2).' read as 3.3010", true, ""},
        {"dotted uncertainty", replaced(good, mn, "Mn1 0 0 4.6(1.3)"),
         "number '4.6(1.3)' read as 4.6", true, ""},
        {"double dot", replaced(good, "_cell_length_c 3.3010(2)", "_cell_length_c 3..3010(2)"),
         "number '3..3010(2)' read as 3.3010", true, ""},
        {"unclosed uncertainty", replaced(good, mn, "Mn1 0 0 4.6(1"), "number '4.6(1' read as 4.6",
         true, ""},
        {"minus sign",
         replaced(good, mn,
                  "Mn1 0 0 \xe2\x88\x92"
                  "4.6(1)"),
         "minus sign or dash read as '-'", true, ""},
        {"group without blanks", replaced(good, "'P 4_2/m n m'", "'P4_2/mnm'"),
         "parent group 'P42/mnm' read as 'P 42/m n m'", true, ""},
        {"tag without '_'", replaced(good, "_citation_journal_volume", "citation_journal_volume"),
         "tag without its '_' read as _citation_journal_volume", true, "Phys. Rev. 90"},
        // Where a number belongs: letters, a comma or a lone bracket after it.
        {"letters after a number",
         replaced(good, "_cell_length_c 3.3010(2)", "_cell_length_c 3.3lS(2)"),
         ":18: number '3.3lS(2)' read as 3.3", true, ""},
        {"comma after a number", replaced(good, mn, "Mn1 0, 0, 4.6(1),"),
         ":58: number '4.6(1),' read as 4.6", true, ""},
        {"bracket without its pair", replaced(good, mn, "Mn1 0 0 4.6)"),
         ":58: number '4.6)' read as 4.6", true, ""},
        {"unit after a temperature", rutile("3.3010(2)", "67K", "?"),
         ":11: number '67K' read as 67", true, ""},
        {"magnitude not the components'",
         replaced(good, "_atom_site_moment_crystalaxis_z\r" + mn,
                  "_atom_site_moment_crystalaxis_z\r_atom_site_moment_magnitude\r" + mn + " 2.3"),
         ":59: the moment of Mn1 is 4.6 muB by its components but 2.3 muB by its magnitude "
         "column: the components taken",
         true, ""},
        {"brackets in a vector's brackets",
         replaced(good, "_citation_year 1953\r",
                  "_citation_year 1953\rloop_\r_parent_propagation_vector.id\r"
                  "_parent_propagation_vector.kxkykz\rk1 [0 0 0]\rk2 [1/2 [1/2 1/2] ]\r"),
         ":12: brackets inside a vector's brackets dropped: k2 [1/2 1/2 1/2]", true, ""},
        {"lost cell constant", replaced(good, "_cell_length_c 3.3010(2)", "_cell_length_c ?"),
         "cell constants missing", false, ""},
        // A digit after the letters: the value is lost.
        {"lost moment", replaced(good, mn, "Mn1 0 0 4.x6"), "moment of Mn1 unknown", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = make_temp_dir("defect");
        // The same file name for every case, so the extracted stem and the row in the list of
        // refusals stay the same; the fresh directory keeps the cases from seeing each other's
        // output.
        write_file(dir + "/mnf2.mcif", c.text);
        Imported im = import_and_build({dir + "/mnf2.mcif"});
        // A refusal shows in three ways: exit status 1, no record at all, and a row in the refused
        // list giving the bare file name and then the reason. Nothing can be extracted, hence the
        // continue.
        if (!c.imported) {
            EXPECT_EQ(im.run.status, 1);
            EXPECT_TRUE(im.recs.empty());
            EXPECT_NE(im.refused.find(std::string("| mnf2.mcif | ") + c.message), std::string::npos)
                << im.refused;
            continue;
        }
        // A warning alone does not make the import fail: the status stays 0.
        EXPECT_EQ(im.run.status, 0) << im.run.err;
        std::string warning = "warning: " + dir + "/mnf2.mcif";
        size_t at = im.run.err.find(warning);
        ASSERT_NE(at, std::string::npos) << im.run.err;
        // The search starts at the first warning that names this file and runs to the end of the
        // output, so the expected message may also stand in a later warning when a defect causes
        // several.
        EXPECT_NE(im.run.err.find(c.message, at), std::string::npos) << im.run.err;
        ASSERT_EQ(im.recs.size(), 1u);
        const Rec& r = im.recs[0];
        EXPECT_EQ(r.name, "Mn F2");
        EXPECT_EQ(r.group, "P 42/m n m");
        std::string x = extract(im, r, 1);
        // The expectation is read from the damaged file itself, so this shows that the extracted
        // texts agree with it; the fixed name, group and moment size around it tie the result to
        // the sound compound.
        compare(expect_of(dir + "/mnf2.mcif"), x + "/mnf2.c0", x + "/mnf2.m1", r.phases[0].second);
        // Only the size is checked, because the minus sign case turns 4.6 into -4.6. It also shows
        // which value won: the magnitude column's 2.3 would give 230.
        EXPECT_EQ(std::abs(a[0].mz), 460);
        if (*c.in_ref) {
            EXPECT_NE(read_file(x + "/mnf2.ref").find(c.in_ref), std::string::npos)
                << read_file(x + "/mnf2.ref");
        }
    }
}

// The parent group in one spelling for one group, the table's blanks, its
// letters kept where the file names it otherwise.
TEST(Import, ParentGroupsAreSpacedAsTheTableSpacesThem)
{
    // The file column is what the mcif says, the shown column what the record must hold. Doubled
    // blanks collapse and joined symbols are parted without a warning, and 'P 1 21/c 1' comes out
    // in its short form 'P 21/c'.
    struct Case {
        const char *file, *shown;
        bool warned; // only a lost blank after the lattice letter is a defect
    } cases[] = {
        {"R  -3c", "R -3 c", false},     {"P 6_3c  m", "P 63 c m", false},
        {"P4/nmm", "P 4/n m m", true},   {"C m c e", "C m c e", false},
        {"P 1 21/c 1", "P 21/c", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string dir = make_temp_dir("group");
        // The generated cell names its parent group 'P 1'. The quotes are replaced along with it
        // and put back, so that a group with blanks in it remains a single value.
        write_file(dir + "/1.1_Fe.mcif",
                   replaced(cell_file("Fe", {{"Fe1", "Fe", {0.1, 0.2, 0.3}, 1, {0, 0, 2}}}),
                            "'P 1'", std::string("'") + c.file + "'"));
        Imported im = import_and_build({dir + "/1.1_Fe.mcif"});
        ASSERT_EQ(im.recs.size(), 1u) << im.run.err;
        EXPECT_EQ(im.recs[0].group, c.shown);
        // Checked both ways: the phrase must appear for P4/nmm and must be absent for the others,
        // so a needless warning fails the test too.
        EXPECT_EQ(im.run.err.find("parent group") != std::string::npos, c.warned) << im.run.err;
    }
}

} // namespace
