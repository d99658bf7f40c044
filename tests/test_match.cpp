// The matching rules of the searches, over a small index built with dbm.
#include <gtest/gtest.h>

#include "search/search.h"
#include "tests/support/source_tree.h"

#include <unistd.h>

#include <functional>

namespace {

using Names = std::vector<std::string>;

// Records in file order. Equal names (2 and 5), a slot whose number marks
// it empty, a type that ends right after the structure word, and formulas
// whose first occurrence of an element is followed by a letter.
struct MatchIndex : ::testing::Test {
    static std::string dir;
    static void SetUpTestSuite()
    {
        std::string top = make_temp_dir("match");
        SrcDir src(top + "/src");
        src.add("01", "fe3o4",
                "cif = fe3o4\nname = Fe3 O4\ngroup = F d -3 m\nphase 1 = ferri coll | T<858 K\n");
        src.add("02", "mno",
                "cif = mno\nname = Mn O\ngroup = F m -3 m\nphase 1 = antiferro coll | T<118 K\n");
        src.add(
            "03", "mnf2",
            "cif = mnf2\nname = Mn F2\ngroup = P 42/m n m\nphase 1 = antiferro coll | T<67 K\n");
        src.add("04", "fecl2",
                "cif = fecl2\nname = Fe Cl2\ngroup = R -3 m\n"
                "phase 1 = antiferro coll | T<24 K\n"
                "phase 2 = antiferro spiral | 4.2 K\n"
                "phase 3 = Ferro SineMod incommens | 1 K | numer 0\n",
                {1, 2});
        src.add("05", "dup2",
                "cif = dup2\nname = Mn O\ngroup = P 1\nphase 1 = ferro coll | T<5 K\n");
        src.add("06", "cl2c3", "cif = cl2c3\nname = Cl2 C3\ngroup = P 1\n", {});
        RunResult r = run_tool("dbm", top, {"build", "src", "."});
        ASSERT_EQ(r.status, 0) << r.err;
        dir = top;
    }
    std::string old;
    void SetUp() override
    {
        char buf[4096];
        old = getcwd(buf, sizeof buf);
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void TearDown() override
    {
        close_index();
        ASSERT_EQ(chdir(old.c_str()), 0);
    }
    // Every name a scan reports, in order.
    static Names scan(const std::function<int(char*)>& next)
    {
        open_index();
        Names v;
        char name[15];
        while (next(name)) v.push_back(name);
        close_index();
        return v;
    }
};
std::string MatchIndex::dir;

TEST(Convert, DropsSpacesOnlyAndLowersCase)
{
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"P 4/m M m", "p4/mmm"},
        {"p4/mmm", "p4/mmm"},
        {" fe 3 o4 ", "fe3o4"},
        {"a\tB", "a\tb"},
        {"", ""},
        {"abcdefghij klmnopqrst uvwxyz0123456789", "abcdefghijklmnopqrstuvwxyz012"}, // 29 at most
    };
    for (auto& c : cases) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s", c.in);
        convert(buf);
        EXPECT_STREQ(buf, c.out) << c.in;
    }
}

TEST_F(MatchIndex, ElementNeedsADigitSpaceOrEndAfterItsFirstOccurrence)
{
    struct {
        const char* elem;
        Names want;
    } cases[] = {
        {"fe", {"Fe3 O4", "Fe Cl2"}},
        {"Fe", {"Fe3 O4", "Fe Cl2"}},
        {"FE", {}},       // the second letter is taken as typed
        {"f", {"Mn F2"}}, // F of Fe is followed by a letter
        {"c", {}},        // first C of "Cl2 C3" is in Cl
        {"cl", {"Fe Cl2", "Cl2 C3"}},
        {"o", {"Fe3 O4", "Mn O", "Mn O"}}, // O at the end of the name
        {"", {"Fe3 O4", "Mn O", "Mn F2", "Fe Cl2", "Mn O", "Cl2 C3"}},
        {"mn ", {}}, // a space in the probe is kept
    };
    for (auto& c : cases) {
        EXPECT_EQ(scan([&](char* r) { return find_elem(c.elem, r); }), c.want)
            << "'" << c.elem << "'";
    }
}

TEST_F(MatchIndex, ElementScanOpensTheIndexItself)
{
    char r[15];
    ASSERT_EQ(index_file, nullptr);
    EXPECT_EQ(find_elem("cl", r), 1);
    EXPECT_STREQ(r, "Fe Cl2");
    EXPECT_NE(index_file, nullptr);
}

TEST_F(MatchIndex, GroupIsASubstringAfterNormalisation)
{
    struct {
        const char* group;
        Names want;
    } cases[] = {
        {"p42/MNM", {"Mn F2"}},
        {"P 4 2 / m", {"Mn F2"}},
        {"-3m", {"Fe3 O4", "Mn O", "Fe Cl2"}},
        {"  ", {"Fe3 O4", "Mn O", "Mn F2", "Fe Cl2", "Mn O", "Cl2 C3"}},
        {"p 2", {}},
    };
    for (auto& c : cases) {
        char g[32];
        std::snprintf(g, sizeof g, "%s", c.group);
        EXPECT_EQ(scan([&](char* r) { return find_group(g, r); }), c.want) << "'" << c.group << "'";
    }
}

TEST_F(MatchIndex, MagneticTypeIsAPrefixOfAnySlotInUseOrNot)
{
    struct {
        const char* text;
        Names want;
    } cases[] = {
        {"antiferro", {"Mn O", "Mn F2", "Fe Cl2"}},
        {"ANTIFERRO COLL", {"Mn O", "Mn F2", "Fe Cl2"}},
        {"ferro", {"Fe Cl2", "Mn O"}}, // Fe Cl2 by its slot with numer 0
        {"ferro sinemod ", {"Fe Cl2"}},
        {"antiferro spiral", {"Fe Cl2"}},
        {"antiferro spiral ", {}}, // "both": the stored type ends after "spiral"
        {"ferri", {"Fe3 O4"}},
    };
    for (auto& c : cases) {
        EXPECT_EQ(scan([&](char* r) { return find_mag_group(c.text, r) == MIF_COUNT; }), c.want)
            << c.text;
    }
    open_index();
    char r[15];
    while (find_mag_group("x", r) != -1) {}
    EXPECT_EQ(find_mag_group("x", r), -1);
}

TEST_F(MatchIndex, CompoundLookupIsExactOnNameOrCifNameAndTheFirstRecordWins)
{
    struct {
        const char* text;
        int found;
        const char* cif;
        const char* name;
    } cases[] = {
        {"fe 3 o4", 1, "fe3o4", "fe3o4"},
        {"MNF2", 1, "mnf2", "mnf2"},
        {"Mn O", 1, "mno", "mno"},  // not dup2, also named Mn O
        {"DUP2", 1, "dup2", "mno"}, // by its CIF name, whatever its name
        {"mn", 0, "", ""},          // a part of a name is not enough
        {"", 0, "", ""},
    };
    open_index();
    for (auto& c : cases) {
        char t[32];
        std::snprintf(t, sizeof t, "%s", c.text);
        ASSERT_EQ(find_index_cif(t), c.found) << c.text;
        if (!c.found) continue;
        EXPECT_STREQ(rektmp.nazwa_cif, c.cif) << c.text;
        EXPECT_STREQ(rektmp.nazwa, c.name) << c.text;
    }
}

TEST_F(MatchIndex, TheLookupStartsAgainFromTheFirstRecord)
{
    open_index();
    char r[15];
    while (find_all(r)) {} // the stream is at its end
    char t[32] = "fe3o4";
    EXPECT_EQ(find_index_cif(t), 1);
    EXPECT_EQ(int(rektmp.mifs[0].numer), 1); // (a packed field: read by value)
    EXPECT_STREQ(rektmp.mifs[0].temp, "T<858 K");
}

TEST_F(MatchIndex, ATrailingPieceIsNotARecordAndAnEmptyIndexHasNone)
{
    std::string idx = read_file("index.dbm");
    std::string keep = idx;
    write_file("index.dbm", idx + std::string(536, 'x'));
    EXPECT_EQ(scan(find_all).size(), 6u);
    write_file("index.dbm", "");
    EXPECT_TRUE(scan(find_all).empty());
    EXPECT_TRUE(scan([](char* r) { return find_elem("", r); }).empty());
    write_file("index.dbm", keep);
}

} // namespace
