// dbm: the records it writes, the archive beside them, its listing, and the
// problems check reports with file and line.
#include <gtest/gtest.h>

#include "tests/support/source_tree.h"

#include <cstdint>
#include <cstring>

namespace {

// Runs the dbm tool on small source trees built for each test and compares exit status, output
// text and the bytes of the files with what is expected. Each test gets its own temporary
// directory: SetUp makes it with an output folder and an empty source tree, the test adds folders
// through src, and dbm() then runs a build, list or check there. Building comes before listing,
// since list reads the index that build wrote. field() and i16() pick values out of the raw index,
// and the catalog tool lists the archive written beside it.
struct Dbm : ::testing::Test {
    std::string top, out;
    // Owned by the fixture: made in SetUp and deleted in TearDown. It stays null if SetUp stops
    // early, and deleting null does nothing.
    SrcDir* src = nullptr;
    void SetUp() override
    {
        top = make_temp_dir("dbm");
        out = top + "/out";
        mkdir(out.c_str(), 0755);
        src = new SrcDir(top + "/src");
    }
    void TearDown() override { delete src; }
    // Relative arguments such as "src" and "out/index.dbm" resolve under top, so the tests can
    // look for the same files through the absolute path in out.
    RunResult dbm(const std::vector<std::string>& args) { return run_tool("dbm", top, args); }
};

// Reads a fixed-width text field and cuts it at the first zero byte. Without a zero, find gives
// npos and the full width comes back, so a field that lost its terminator shows up as extra text.
std::string field(const std::string& rec, size_t off, size_t width)
{
    std::string f = rec.substr(off, width);
    return f.substr(0, f.find('\0'));
}
// Joins two bytes, low byte first, and reads them as signed: FE FF becomes 0xFFFE, which is -2.
// The unsigned char casts matter, because a negative char would be sign-extended and overwrite the
// high byte.
int i16(const std::string& rec, size_t off)
{
    return int16_t(uint16_t((unsigned char)rec[off] | (unsigned char)rec[off + 1] << 8));
}

TEST_F(Dbm, BuildWritesOneRecordPerFolderInNameOrderAtTheFixedOffsets)
{
    // The second folder is added first on purpose: the record order must come from the folder
    // names, not from the order of creation.
    src->add("02-second", "zz",
             "cif = zz\nname = Zn O\ngroup = P 63 m c\nphase 1 = ferro coll | T<5 K\n");
    // The list {3} names the one phase given a magnetic member. Phase 9 says numer 0, so it needs
    // none.
    src->add("01-first", "ab12",
             "# a comment\ncif = ab12\nname = Fe3 O4\ntype = spinel\natoms = -2\ngroup = F d -3 m\n"
             "phase 3 = antiferro spiral incommens | 4.2<T<300 K\n"
             "phase 9 = ferri noncoll | T<858 K | numer 0\n",
             {3});
    RunResult r = dbm({"build", "src", "out"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string idx = read_file(out + "/index.dbm");
    // A record is 69 bytes of head (10 + 15 + 30 + 2 + 12) and nine phase slots of 52 (2 + 30 +
    // 20), so 69 + 468 = 537. This has to be an ASSERT: the substr and index calls below rely on
    // two whole records.
    ASSERT_EQ(idx.size(), 2u * 537);
    std::string a = idx.substr(0, 537), b = idx.substr(537);
    EXPECT_EQ(field(a, 0, 10), "ab12");
    EXPECT_EQ(field(a, 10, 15), "Fe3 O4");
    EXPECT_EQ(field(a, 25, 30), "spinel");
    EXPECT_EQ(i16(a, 55), -2);
    EXPECT_EQ(field(a, 57, 12), "F d -3 m");
    // Slot n starts at 69 + 52 * (n - 1): slot 3 at 173 and slot 9 at 485, whose end is 537, the
    // end of the record.
    const size_t s3 = 69 + 52 * 2, s9 = 69 + 52 * 8;
    // The phase line has no numer piece, so the number stored is that of the slot itself.
    EXPECT_EQ(i16(a, s3), 3);
    EXPECT_EQ(field(a, s3 + 2, 30), "antiferro spiral incommens");
    EXPECT_EQ(field(a, s3 + 32, 20), "4.2<T<300 K");
    EXPECT_EQ(i16(a, s9), 0);
    EXPECT_EQ(field(a, s9 + 2, 30), "ferri noncoll");
    // Slots without a line are all zero.
    EXPECT_EQ(a.substr(69, 104), std::string(104, '\0'));
    EXPECT_EQ(field(b, 0, 10), "zz");
    // The archive holds every member of both compounds, and only those.
    RunResult l = run_tool("catalog", top, {"-l", "out/kelp.dbm"});
    EXPECT_EQ(l.status, 0);
    // There is no ab12.m9, because phase 9 has number 0.
    EXPECT_EQ(l.out, "ab12.c0\nab12.m3\nab12.ref\nzz.c0\nzz.m1\nzz.ref\n");
}

TEST_F(Dbm, ListPrintsEveryRecordInTheSourceSyntax)
{
    src->add("a", "ab12",
             "cif = ab12\nname = Mn O\ntype = rock salt\natoms = 2\ngroup = F m -3 m\n"
             "phase 1 = antiferro coll | T<118 K\nphase 4 = ferro coll | x | numer 7\n");
    ASSERT_EQ(dbm({"build", "src", "out"}).status, 0);
    // A trailing piece shorter than a record is not a record.
    write_file(out + "/index.dbm", read_file(out + "/index.dbm") + std::string(100, 'x'));
    // The index is now 637 bytes: one record and 100 bytes over. The leftover is reported in the
    // listing but does not change the exit status.
    RunResult r = dbm({"list", "out/index.dbm"});
    EXPECT_EQ(r.status, 0) << r.err;
    // An exact match, so empty slots must print nothing. Phase 1 shows no numer because its number
    // equals its slot; phase 4 keeps "numer 7" because the two differ.
    EXPECT_EQ(
        r.out,
        "# record 1\ncif   = ab12\nname  = Mn O\ntype  = rock salt\natoms = 2\ngroup = F m -3 m\n"
        "phase 1 = antiferro coll | T<118 K\nphase 4 = ferro coll | x | numer 7\n"
        "\n# 100 trailing bytes: not a record\n");
}

TEST_F(Dbm, AnEmptySourceGivesAnEmptyIndexAndArchive)
{
    ASSERT_EQ(dbm({"build", "src", "out"}).status, 0);
    EXPECT_EQ(read_file(out + "/index.dbm"), "");
    RunResult l = run_tool("catalog", top, {"-l", "out/kelp.dbm"});
    EXPECT_EQ(l.status, 0) << l.err;
    EXPECT_EQ(l.out, "");
}

TEST_F(Dbm, CheckReportsEveryBadFieldWithItsFileAndLine)
{
    src->add("01-bad", "x",
             "cif = ab;touch X\n"                                 // 1
             "name = ABCDEFGHIJKLMNO\n"                           // 2: 15 characters
             "group = P 42/m n m c\n"                             // 3: 12 characters
             "type = 123456789012345678901234567890\n"            // 4: 30 characters
             "phase 0 = ferro coll | T<5 K\n"                     // 5
             "phase 10 = ferro coll | T<5 K\n"                    // 6
             "phase 2 = antiferro spiral incommens commens | x\n" // 7: 34 characters
             "phase 3 = ferro coll | 12345678901234567890\n"      // 8: 20 characters
             "phase 3 = ferro coll | T<5 K\n"                     // 9
             "atoms = lots\n"                                     // 10
             "colour = red\n"                                     // 11
             "phase 4 = ferro coll\n");                           // 12
    src->add("02-upper", "Mno", "cif = Mno\nname = Mn O\n");
    // Ten letters would fill the 10-byte CIF field and leave no room for its closing zero.
    src->add("03-long", "abcdefghij", "cif = abcdefghij\nname = X\n");
    src->add("04-dash", "-rf", "cif = -rf\nname = X\n");
    RunResult r = dbm({"check", "src"});
    EXPECT_EQ(r.status, 1);
    const char* want[] = {"01-bad/record:1: cif",
                          "01-bad/record:2: name: 15 characters, at most 14",
                          "01-bad/record:3: group: 12 characters, at most 11",
                          "01-bad/record:4: type: 30 characters, at most 29",
                          "01-bad/record:5: phase slot '0'",
                          "01-bad/record:6: phase slot '10'",
                          "01-bad/record:7: phase type: 34 characters, at most 29",
                          "01-bad/record:8: phase temperature: 20 characters, at most 19",
                          "01-bad/record:9: phase 3: given twice",
                          "01-bad/record:10: atoms",
                          "01-bad/record:11: unknown key 'colour'",
                          "01-bad/record:12: phase:",
                          "02-upper/record:1: cif: 'Mno' must be lower case",
                          "03-long/record:1: cif",
                          "04-dash/record:1: cif"};
    // Searches for each message anywhere in the error text, so neither the order nor additional
    // messages are checked. Entries that stop after the key, such as "record:1: cif", leave the
    // reason open.
    for (const char* w : want) EXPECT_NE(r.err.find(w), std::string::npos) << w << "\n" << r.err;
    // build refuses the same tree and writes nothing.
    EXPECT_EQ(dbm({"build", "src", "out"}).status, 1);
    EXPECT_FALSE(file_exists(out + "/index.dbm"));
    EXPECT_FALSE(file_exists(out + "/kelp.dbm"));
}

TEST_F(Dbm, CheckReportsMembersThatAreMissingOrThatTheReadersRefuse)
{
    std::string c0 = sample_c0();
    std::string no_cell_type = c0; // the phase line loses its centring letter
    // Two characters are replaced by two blanks, so the line keeps its length and its other
    // columns stay in place. If the sample no longer held this text, replace would throw on npos.
    size_t p = no_cell_type.find("P 42/m");
    no_cell_type.replace(p, 2, "  ");
    std::string strange = sample_m1(); // a magnetic block for an atom the crystal lacks
    // The search takes in the following "positions" line to hit the head of the atom's block and
    // not some other mention of Mn1. Only the four characters of "\nMn1" are replaced, so the rest
    // of the block is unchanged.
    size_t q = strange.find("\nMn1\npositions");
    strange.replace(q, 4, "\nCo1");
    // Two members are absent here: aa.ref, given as "-", and aa.m2, which phase 2 calls for but
    // the list {1} does not provide.
    src->add("01-missing", "aa",
             "cif = aa\nname = A\nphase 1 = ferro coll | T<5 K\nphase 2 = ferro coll | T<9 K\n",
             {1}, {{"aa.ref", "-"}});
    src->add("02-long", "bb", "cif = bb\nname = B\nphase 1 = ferro coll | T<5 K\n", {1},
             {{"bb.c0", std::string(44, 'x') + "\n" + c0}});
    src->add("03-cell", "cc", "cif = cc\nname = C\nphase 1 = ferro coll | T<5 K\n", {1},
             {{"cc.c0", no_cell_type}});
    src->add("04-atom", "dd", "cif = dd\nname = D\nphase 1 = ferro coll | T<5 K\n", {1},
             {{"dd.m1", strange}});
    // Phase 2 has number 0, so the lack of an ee.m2 is no error and this folder must not appear in
    // the output.
    src->add("05-good", "ee",
             "cif = ee\nname = E\nphase 1 = ferro coll | T<5 K\nphase 2 = x | y | numer 0\n");
    RunResult r = dbm({"check", "src"});
    EXPECT_EQ(r.status, 1);
    // The readers' messages are listed apart from their file names, so the test shows that both
    // appear but not that they share a line.
    const char* want[] = {"01-missing/aa.ref: missing member",
                          "01-missing/aa.m2: missing member",
                          "02-long/bb.c0:1: line of 44 characters, at most 43",
                          "03-cell/cc.c0:",
                          "No cell type !",
                          "04-atom/dd.m1:",
                          "Strange atom type !"};
    for (const char* w : want) EXPECT_NE(r.err.find(w), std::string::npos) << w << "\n" << r.err;
    EXPECT_EQ(r.err.find("05-good"), std::string::npos) << r.err;
}

// A list takes '&' as a hot-letter mark and a lone "-" as a divider: the
// entry chosen would not match its record or phase, and another one would
// be opened.
TEST_F(Dbm, CheckRefusesNamesAndLabelsTheListsWouldAlter)
{
    struct Case {
        const char* record;
        const char* want;
    };
    // In the last case only blanks stand between the two bars, and that counts as an empty
    // temperature.
    const Case cases[] = {
        {"cif = aa\nname = Fe&Co\nphase 1 = ferro coll | T<5 K\n", "record:2: name: '&'"},
        {"cif = aa\nname = -\nphase 1 = ferro coll | T<5 K\n", "record:2: name: a lone '-'"},
        {"cif = aa\nname = A\nphase 1 = ferro coll | 4&5 K\n", "record:3: phase temperature: '&'"},
        {"cif = aa\nname = A\nphase 1 = ferro coll | -\n",
         "record:3: phase temperature: a lone '-'"},
        {"cif = aa\nname = A\nphase 1 = ferro coll |  | numer 1\n",
         "record:3: phase temperature: empty"},
    };
    // Each case gets a tree of its own, so a message caused by one record cannot satisfy the check
    // for another. The fixture's src stays empty until the good record after the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        std::string one = make_temp_dir("dbm");
        SrcDir tree(one + "/src");
        tree.add("01", "aa", c.record);
        RunResult r = run_tool("dbm", one, {"check", "src"});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.want), std::string::npos) << r.err;
        EXPECT_EQ(run_tool("dbm", one, {"build", "src", "."}).status, 1);
        EXPECT_FALSE(file_exists(one + "/index.dbm"));
    }
    // A '-' inside a label, as in a temperature range, is fine.
    src->add("01", "aa", "cif = aa\nname = A-B\nphase 1 = ferro coll | 4-300 K\n");
    RunResult r = dbm({"check", "src"});
    EXPECT_EQ(r.status, 0) << r.err;
}

// Every list entry must open its own record: the lookup takes the first
// record whose name or CIF name equals the entry without spaces and case.
TEST_F(Dbm, CheckRefusesRecordsEqualWithoutSpacesAndCase)
{
    // Without spaces and case this name is "srmno3", the same as the name in 02-b. The name in
    // 03-c then meets the CIF name of 02-b, which covers a clash between the two kinds of name.
    src->add("01-a", "srmno3", "cif = srmno3\nname = Sr Mn O3\nphase 1 = ferro coll | T<5 K\n");
    src->add("02-b", "srmno3b", "cif = srmno3b\nname = SrMnO3\nphase 1 = ferro coll | T<5 K\n");
    src->add("03-c", "mno", "cif = mno\nname = srmno3b\nphase 1 = ferro coll | T<5 K\n");
    // Its own CIF name as a name is the same record: fine.
    src->add("04-d", "fe", "cif = fe\nname = Fe\nphase 1 = ferro coll | T<5 K\n");
    RunResult r = dbm({"check", "src"});
    EXPECT_EQ(r.status, 1);
    // Both texts end just before the path of the earlier record; the search for "01-a/record"
    // below covers that path for the first clash.
    const char* want[] = {"02-b/record:2: name 'SrMnO3' is the name 'Sr Mn O3' of ",
                          "03-c/record:2: name 'srmno3b' is the cif 'srmno3b' of "};
    for (const char* w : want) EXPECT_NE(r.err.find(w), std::string::npos) << w << "\n" << r.err;
    EXPECT_NE(r.err.find("01-a/record"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("04-d"), std::string::npos) << r.err;
    EXPECT_EQ(dbm({"build", "src", "out"}).status, 1);
    EXPECT_FALSE(file_exists(out + "/index.dbm"));
}

// Lattice constants and temperatures no cell can have are the readers'
// data errors, so check and build refuse them.
TEST_F(Dbm, CheckRefusesCellsAndTemperaturesNoCrystalHas)
{
    std::string c0 = sample_c0();
    std::string negative = c0, cold = c0;
    // The search for "c=" starts at "CELL:", so an earlier "c=" in the member cannot be hit, and +
    // 2 puts the minus sign directly before the number.
    negative.insert(negative.find("c=", negative.find("CELL:")) + 2, "-"); // c=-3.3
    cold.insert(cold.find("T<") + 2, "-");                                 // T<-67K
    src->add("01-neg", "aa", "cif = aa\nname = A\nphase 1 = ferro coll | T<67\n", {1},
             {{"aa.c0", negative}});
    src->add("02-cold", "bb", "cif = bb\nname = B\nphase 1 = ferro coll | T<67\n", {1},
             {{"bb.c0", cold}});
    // No member is replaced here: the odd temperature is only in the record's label, yet the error
    // is expected against cc.c0, so the label takes part in reading that member.
    src->add("03-label", "cc", "cif = cc\nname = C\nphase 1 = ferro coll | T<-1000000000K\n");
    RunResult r = dbm({"check", "src"});
    EXPECT_EQ(r.status, 1);
    const char* want[] = {"01-neg/aa.c0:", "No latt. const. !",
                          "02-cold/bb.c0:", "03-label/cc.c0:", "No cell type !"};
    for (const char* w : want) EXPECT_NE(r.err.find(w), std::string::npos) << w << "\n" << r.err;
    EXPECT_EQ(dbm({"build", "src", "out"}).status, 1);
}

} // namespace
