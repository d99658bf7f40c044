// The matching rules of the searches, over a small index built with dbm.
#include <gtest/gtest.h>

#include "search/search.h"
#include "tests/support/source_tree.h"

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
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
        // dbm refuses equal names: the fifth gets its name after the build.
        src.add("05", "dup2",
                "cif = dup2\nname = Mn Q\ngroup = C 1 1 2/m\nphase 1 = ferro coll | T<5 K\n");
        src.add("06", "cl2c3", "cif = cl2c3\nname = Cl2 C3\ngroup = C 2/c\n", {});
        RunResult r = run_tool("dbm", top, {"build", "src", "."});
        ASSERT_EQ(r.status, 0) << r.err;
        std::string idx = read_file(top + "/index.dbm");
        ASSERT_EQ(idx.size(), 6u * REK_SIZE);
        ASSERT_EQ(idx.substr(4 * REK_SIZE + offsetof(rek, nazwa), 5), std::string("Mn Q", 5));
        idx[4 * REK_SIZE + offsetof(rek, nazwa) + 3] = 'O';
        write_file(top + "/index.dbm", idx);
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
        // A monoclinic group by its full symbol or its short one.
        {"C 2/m", {"Mn O"}},
        {"c 1 1 2/m", {"Mn O"}},
        {"C 1 2/c 1", {"Cl2 C3"}},
        {"c2/", {"Mn O", "Cl2 C3"}},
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
    const auto browse_count = [] {
        open_index();
        int n = find_all_names([](const char*, void*) {}, nullptr);
        close_index();
        return n;
    };
    EXPECT_EQ(scan(find_all).size(), 6u);
    EXPECT_EQ(browse_count(), 6);
    write_file("index.dbm", "");
    EXPECT_TRUE(scan(find_all).empty());
    EXPECT_EQ(browse_count(), 0);
    EXPECT_TRUE(scan([](char* r) { return find_elem("", r); }).empty());
    write_file("index.dbm", keep);
}

} // namespace

namespace {

// The scans over an index of many blocks (a block holds 488 records and a
// piece): records planted at block edges are found, each exactly once, and
// a scan that ends leaves the last record in rektmp as a scan a record at a
// time does.
struct LongIndex : ::testing::Test {
    std::string old;
    std::string idx;
    static std::string record(const char* cif, const char* name, const char* group,
                              const char* faza)
    {
        rek r{};
        std::memcpy(r.nazwa_cif, cif, std::strlen(cif));
        std::memcpy(r.nazwa, name, std::strlen(name)); // may fill the field: no terminator
        std::memcpy(r.grupa, group, std::strlen(group));
        r.mifs[0].numer = 1;
        std::memcpy(r.mifs[0].faza, faza, std::strlen(faza));
        std::memcpy(r.mifs[0].temp, "T<5 K", 5);
        return std::string(reinterpret_cast<const char*>(&r), sizeof r);
    }
    void SetUp() override
    {
        char buf[4096];
        old = getcwd(buf, sizeof buf);
        std::string dir = make_temp_dir("longidx");
        const std::vector<int> planted = {487, 488, 976, 2999};
        for (int i = 0; i < 3000; i++) {
            bool p = std::find(planted.begin(), planted.end(), i) != planted.end();
            char cif[10];
            std::snprintf(cif, sizeof cif, "c%d", i);
            idx += p ? record(cif, "Xe Kr1234567890", "Q 9 z", "helix odd")
                     : record(cif, "Fe2 O3", "R -3 c", "antiferro coll");
        }
        idx += std::string(100, 'x'); // and a trailing piece
        write_file(dir + "/index.dbm", idx);
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void TearDown() override
    {
        close_index();
        ASSERT_EQ(chdir(old.c_str()), 0);
    }
    // The CIF names of every record a scan stops on.
    static std::vector<std::string> hits(const std::function<int(char*)>& next)
    {
        std::vector<std::string> v;
        char name[15];
        while (next(name)) v.push_back(rektmp.nazwa_cif);
        return v;
    }
};

TEST_F(LongIndex, EveryScanFindsThePlantedRecordsAcrossBlocks)
{
    const std::vector<std::string> want = {"c487", "c488", "c976", "c2999"};
    char group[16] = "q9Z";
    open_index();
    EXPECT_EQ(hits([&](char* r) { return find_group(group, r); }), want);
    close_index();
    EXPECT_EQ(hits([](char* r) { return find_elem("xe", r); }), want);
    close_index();
    open_index();
    EXPECT_EQ(hits([](char* r) { return find_mag_group("HELIX", r) > 0; }), want);
    close_index();
    open_index();
    Names one_by_one;
    char name[15];
    while (find_all(name)) one_by_one.push_back(name);
    EXPECT_EQ(one_by_one.size(), 3000u);
    close_index();
    // Browse's scan gives the same names in one pass, names that fill their
    // field cut as find_all cuts them.
    open_index();
    Names at_once;
    EXPECT_EQ(find_all_names([](const char* n, void* to) { static_cast<Names*>(to)->push_back(n); },
                             &at_once),
              3000);
    EXPECT_EQ(at_once, one_by_one);
    EXPECT_EQ(at_once[488], "Xe Kr123456789");
    char q[32] = "c976";
    EXPECT_EQ(find_index_cif(q), 1);
    EXPECT_STREQ(rektmp.nazwa_cif, "c976");
    EXPECT_STREQ(rektmp.nazwa, "xekr123456789"); // converted, cut at its field
    char none[32] = "NoSuch";
    EXPECT_EQ(find_index_cif(none), 0);
    close_index();
}

TEST_F(LongIndex, AScanThatEndsLeavesTheLastRecordAndTheTrailingPieceInRektmp)
{
    // What a scan a record at a time leaves: the last whole record with the
    // search's conversion, the trailing piece read over its start.
    open_index();
    char name[15];
    while (find_all(name)) {}
    rek by_records = rektmp;
    close_index();
    for (int which = 0; which < 4; which++) {
        SCOPED_TRACE(which);
        open_index();
        std::memset(&rektmp, 0, sizeof rektmp);
        char text[32] = "zzz";
        if (which == 0)
            EXPECT_EQ(find_elem("Zz", name), 0);
        else if (which == 1)
            EXPECT_EQ(find_mag_group("zzz", name), -1);
        else if (which == 2)
            EXPECT_EQ(find_group(text, name), 0);
        else
            EXPECT_EQ(find_all_names([](const char*, void*) {}, nullptr), 3000);
        EXPECT_EQ(std::memcmp(&rektmp, &by_records, 100), 0);
        EXPECT_EQ(std::memcmp(rektmp.mifs, by_records.mifs, sizeof rektmp.mifs), 0);
        close_index();
    }
}

} // namespace
