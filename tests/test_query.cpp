// The SQLite database beside the index and `dbm query` over it: the
// spellings a question may use, what dbm build stores from a compound's
// texts and its search facts, the answers, and the refusals.
#include <gtest/gtest.h>

#include "search/phasedb.h"
#include "tests/support/source_tree.h"

#include <algorithm>

namespace {

// A spelling the parser refuses becomes "(none)", so accepted and refused texts can be compared as
// plain strings.
std::string key_of(const std::string& text)
{
    double v[3];
    // The array is not initialised, so it may only be read once the parse has succeeded.
    if (!kvector_parse(text, v)) return "(none)";
    return kvector_key(v);
}

// Two vectors are the same when they differ by sign, by whole numbers in each component, or by
// both. "-1/3 2/3 0" less (0, 1, 0) is -1/3 -1/3 0, the negative of "1/3 1/3 0". "3/4 1/2 0" stays
// apart from "1/4 0 0" because of the half in its second component.
TEST(PhaseTerms, EquivalentVectorsShareOneKeyAndOthersDoNot)
{
    const struct {
        const char *a, *b;
        bool same;
    } cases[] = {
        {"1/2 0 0", "0.5 0 0", true},
        {"1/2 0 0", "(1/2,0,0)", true},
        {"1/2 0 0", "-1/2 0 0", true}, // its negative
        {"1/2 0 0", "3/2 1 -2", true}, // plus whole numbers
        {"0 0 0", "k=0", true},
        {"0 0 0", "1 0 -1", true},
        {"1/3 1/3 0", "-1/3 2/3 0", true}, // -1/3 = 2/3 - 1
        {"1/3 1/3 0", "0.333 0.3333 0", true},
        {"0 0 0.1651", "0 0 -0.1651", true},
        {"0 0 0.1651", "0 0 0.8349", true},
        {"k1 = [0 1/2 1/4]", "0 -1/2 -1/4", true},
        {"1/2 0 0", "0 1/2 0", false},
        {"1/2 1/2 0", "1/2 0 0", false},
        {"1/4 0 0", "3/4 1/2 0", false},
        {"0 0 0.1651", "0 0 0.165", false},
    };
    // No single tolerance satisfies the whole table: 0.333 lies 0.00033 from 1/3 and must match
    // it, while 0.165 lies only 0.0001 from 0.1651 and must not.
    for (const auto& c : cases)
        EXPECT_EQ(key_of(c.a) == key_of(c.b), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(key_of("-1/2 0 1"), "1/2 0 0");
    // "k=0" is accepted as short for the zero vector, but "k=1/2" is refused: any other vector
    // needs exactly three components, each with a usable denominator.
    for (const char* bad : {"", "1/2 0", "1 2 3 4", "a b c", "1/0 0 0", "x=0", "k=1/2"})
        EXPECT_EQ(key_of(bad), "(none)") << bad;
}

TEST(PhaseTerms, FormulasInAnyOrderAndSpacingShareOneKey)
{
    // The key sorts the elements by symbol and leaves out a count of 1, so Ba has no number.
    EXPECT_EQ(formula_key("Ba Fe2 As2"), "As2 Ba Fe2");
    EXPECT_EQ(formula_key("BaFe2As2"), formula_key("As2Fe2Ba"));
    EXPECT_EQ(formula_key("Bi0.85Ca0.15Fe0.55Mn0.45O3"),
              formula_key("O3 Mn0.45 Fe0.55 Ca0.15 Bi0.85"));
    // A group multiplies its counts; one element written twice is one.
    EXPECT_EQ(formula_key("Er(Co0.667Ga0.333)2"), "Co1.334 Er Ga0.666");
    // Copper appears at both ends, and 1 + 1 gives Cu2.
    EXPECT_EQ(formula_key("CuFeO2Cu"), "Cu2 Fe O2");
    // Letter case separates the symbols: "Co" is one element, "CO" is two.
    EXPECT_NE(formula_key("Co O"), formula_key("CO"));
    EXPECT_EQ(formula_key("123"), "");
}

// A leading dash means an open lower end and not a minus sign, so "-20" is everything up to 20. An
// open end is returned as 1e300 or -1e300. At least one end must be given, and the lower may not
// exceed the upper, though they may be equal.
TEST(PhaseTerms, TemperatureRangesTakeOpenEndsAndRefuseTheRest)
{
    const struct {
        const char* text;
        bool ok;
        double lo, hi;
    } cases[] = {
        {"10-80", true, 10, 80},       {"300-", true, 300, 1e300}, {"-20", true, -1e300, 20},
        {"4.2 - 4.2", true, 4.2, 4.2}, {"-", false, 0, 0},         {"80-10", false, 0, 0},
        {"10", false, 0, 0},           {"a-b", false, 0, 0},       {"1-2-3", false, 0, 0},
    };
    for (const auto& c : cases) {
        double lo = 0, hi = 0;
        ASSERT_EQ(t_range_parse(c.text, lo, hi), c.ok) << c.text;
        // The bounds are checked for accepted texts alone; after a refusal this test expects
        // nothing of them.
        if (c.ok) {
            EXPECT_TRUE(lo == c.lo && hi == c.hi) << c.text;
        }
    }
}

// A magnetic text with search facts after its magnetic space group.
std::string with_facts(const std::string& facts)
{
    // The heading takes a line of its own, which the line numbers expected in QueryFacts count on.
    // Each fact in the argument must bring its own line feed.
    return sample_m1() + "SEARCH FACTS:\n" + facts;
}

// Every test gets a newly built database of three compounds and four phases in its own directory,
// so a test may delete or damage the files without affecting the others.
struct Query : ::testing::Test {
    std::string top;
    void SetUp() override
    {
        top = make_temp_dir("query");
        SrcDir src(top + "/src");
        src.add("01-mnf2", "mnf2",
                "cif = mnf2\nname = Mn F2\ntype = MAGNDATA 0.15\ngroup = P 42/m n m\n"
                "phase 1 = antiferro coll | T<67K\n",
                {1},
                {{"mnf2.m1", with_facts("entry: 0.15\nmagnetic group: P4_2'/mnm'\n"
                                        "BNS: 136.499\nk: 0 0 0\ntransition: 67\n"
                                        "moment: Mn1 0 0 4.6\n")}});
        // The second phase states neither formula, parent nor magnetic group, which shows what is
        // filled in: the JSON test expects the formula of phase 1 for it, but parent number 136
        // where phase 1 has 62.
        src.add("02-mnbi", "mnbi",
                "cif = mnbi\nname = Mn Bi Sr O\ngroup = P n m a\n"
                "phase 1 = antiferro coll | T<300K\n"
                "phase 2 = antiferro sinemod incommens | 4.2<T<120K\n",
                {1, 2},
                {{"mnbi.m1", with_facts("entry: 1.31\nBNS: 62.448\nmagnetic group: Pn'ma'\n"
                                        "k: 1/2 0 0\nformula: Sr2MnBiO6\nparent: 62 P n m a\n")},
                 {"mnbi.m2", with_facts("entry: 1.0.48\nBNS: 14.75\nk: 0 0 0.1651\n"
                                        "k: 1/2 0 0.1651\n")}});
        // No search facts are given here, so the phase has no entry number and appears as "-" in
        // the expected columns below.
        src.add("03-fe", "fe",
                "cif = fe\nname = Fe\ngroup = I m -3 m\nphase 1 = ferro coll | T=5K\n");
        RunResult b = run_tool("dbm", top, {"build", "src", "db"});
        // A fatal failure in SetUp makes googletest skip the test body, so no query runs against a
        // database that was not built.
        ASSERT_EQ(b.status, 0) << b.err;
    }
    RunResult query(std::vector<std::string> args)
    {
        // The options go after the subcommand and the database, whose relative name works because
        // the tool runs in `top`.
        args.insert(args.begin(), {"query", "--db", "db"});
        return run_tool("dbm", top, args);
    }
};

// --t-range looks at the transition temperature, not at the span of the label: "-100" finds the 67
// K phase but not T<300K, and T=5K counts as no transition. Both ends are included, so "67-300"
// takes 67, 120 and 300. --type ignores case but not where the word begins: "FERRO" does not find
// "antiferro".
TEST_F(Query, EachOptionFindsThePhasesItNamesAndOptionsTogetherMustAllHold)
{
    // The entry column of each matching phase, one a line.
    const struct {
        std::vector<std::string> args;
        const char* entries;
    } cases[] = {
        {{"--entry", "1.31"}, "1.31"},
        {{"--entry", "1.0.48"}, "1.0.48"},
        {{"--bns", "62.448"}, "1.31"},
        {{"--magnetic-group", "P n' m a'"}, "1.31"},
        {{"--magnetic-group", "P 4_2' / m n m'"}, "0.15 1.0.48 -"},
        {{"--k", "-1/2 0 1"}, "1.31"},
        {{"--k", "k=0"}, "0.15"},
        {{"--k", "(0.5,0,-0.1651)"}, "1.0.48"}, // the second of two vectors
        {{"--k", "incommensurate"}, "1.0.48"},
        {{"--t-range", "67-300"}, "0.15 1.31 1.0.48"},
        {{"--t-range", "-100"}, "0.15"},
        {{"--t-range", "121-299"}, ""},
        {{"--t-range", "100-120"}, "1.0.48"}, // the upper end of 4.2<T<120K
        {{"--type", "antiferro s"}, "1.0.48"},
        {{"--type", "FERRO"}, "-"},
        // The elements of the full formula and of the list name.
        {{"--element", "sr"}, "1.31 1.0.48"},
        {{"--element", "Mn", "--element", "F"}, "0.15"},
        {{"--group", "Pnma"}, "1.31 1.0.48"},
        {{"--group", "62"}, "1.31"},
        {{"--element", "Mn", "--t-range", "200-"}, "1.31"},
        {{"--element", "Fe", "--entry", "1.31"}, ""},
    };
    for (const auto& c : cases) {
        RunResult r = query(c.args);
        std::string got;
        // The search starts at the line feed that ends the heading line, so the heading is not
        // taken for a phase. With no output at all the loop does not run and `got` stays empty.
        size_t at = r.out.find('\n');
        while (at != std::string::npos && at + 1 < r.out.size()) {
            size_t end = r.out.find('\n', at + 1);
            std::string line = r.out.substr(at + 1, end - at - 1);
            got += (got.empty() ? "" : " ") + line.substr(0, line.find(' '));
            at = end;
        }
        std::string what = c.args[0] + " " + c.args[1];
        EXPECT_EQ(got, c.entries) << what << "\n" << r.out << r.err;
        // Finding nothing is status 1, which keeps it apart from the status 2 of a bad query.
        EXPECT_EQ(r.status, *c.entries ? 0 : 1) << what << r.err;
    }
}

TEST_F(Query, JsonGivesOneObjectAPhaseWithEveryVector)
{
    RunResult r = query({"--element", "Bi", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Each object is one line. The transition of 120 comes from the upper end of the label
    // 4.2<T<120K, as that phase states no transition fact.
    EXPECT_EQ(r.out,
              "{\"record\":2,\"cif\":\"mnbi\",\"name\":\"Mn Bi Sr O\",\"formula\":\"Sr2MnBiO6\","
              "\"phase\":1,\"label\":\"T<300K\",\"type\":\"antiferro coll\",\"entry\":\"1.31\","
              "\"bns\":\"62.448\",\"magnetic_group\":\"Pn'ma'\",\"parent_group\":\"P n m a\","
              "\"parent_number\":62,\"k\":[\"1/2 0 0\"],\"t_transition\":300}\n"
              "{\"record\":2,\"cif\":\"mnbi\",\"name\":\"Mn Bi Sr O\",\"formula\":\"Sr2MnBiO6\","
              "\"phase\":2,\"label\":\"4.2<T<120K\",\"type\":\"antiferro sinemod incommens\","
              "\"entry\":\"1.0.48\",\"bns\":\"14.75\",\"magnetic_group\":\"P 42'/m n m'\","
              "\"parent_group\":\"P n m a\",\"parent_number\":136,"
              "\"k\":[\"0 0 0.1651\",\"1/2 0 0.1651\"],\"t_transition\":120}\n");
}

TEST_F(Query, BadQueriesAndADatabaseWithoutTheFileEndWithStatusTwo)
{
    // Each entry breaks one rule, such as a BNS number without its second part, a range without a
    // dash, an option without its value or a blank group.
    const std::vector<std::vector<std::string>> bad = {
        {"--bns", "62"},      {"--entry", "x"},   {"--k", "1/2 0"}, {"--t-range", "300"},
        {"--element", "Xyz"}, {"--color", "red"}, {"--entry"},      {"--magnetic-group", " "},
    };
    for (const auto& args : bad) {
        RunResult r = query(args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_EQ(r.out, "") << args[0];
        EXPECT_NE(r.err.find("dbm query: "), std::string::npos) << args[0];
    }
    // An unknown option is named as one, even as the last word; --help is
    // no bad query.
    EXPECT_NE(query({"--colour"}).err.find("unknown option '--colour'"), std::string::npos);
    RunResult help = query({"--help"});
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_EQ(help.out.rfind("usage: dbm query", 0), 0u) << help.out;
    // Only the SQLite file goes; the index stays, and the query must still refuse.
    ASSERT_EQ(unlink((top + "/db/korvelin.sqlite").c_str()), 0);
    RunResult r = query({"--entry", "1.31"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("no SQLite file"), std::string::npos) << r.err;
}

TEST_F(Query, WithoutDbItAsksTheDatabaseTheProgramWouldOpen)
{
    // Whether the answer is the fixture's ("Mn Bi Sr O" is no bundled name)
    // or the bundled collection's.
    auto answer = [&](const std::string& dir) {
        RunResult r = run_tool("dbm", dir, {"query", "--element", "Mn"});
        // The fixture's own compound name is looked for first, since status 0 alone would not tell
        // which database answered.
        return r.out.find("Mn Bi Sr O") != std::string::npos ? "fixture"
               : r.status == 0                               ? "bundled"
                                                             : "none";
    };
    // The current directory's database first; where there is none, the one
    // beside the program; KORVELIN_DB before them all.
    EXPECT_STREQ(answer(top + "/db"), "fixture");
    // `top` only contains a database directory and is not one itself, so the search moves on to
    // the database beside the program.
    EXPECT_STREQ(answer(top), "bundled");
    setenv("KORVELIN_DB", (top + "/db").c_str(), 1);
    EXPECT_STREQ(answer(top), "fixture");
    // The variable belongs to the test process and would otherwise reach the tools run by later
    // tests.
    unsetenv("KORVELIN_DB");
}

TEST_F(Query, ADamagedOrForeignFileIsNamedAndNeverCrashes)
{
    // The good bytes are read before the first overwrite, because the later cases are cut from
    // them. SQLite opens a zero-length file as an empty database, hence the different message for
    // the first case. The last case keeps the 100-byte SQLite header and spoils everything after
    // it, so the file is still recognised but its pages are not.
    const std::string path = top + "/db/korvelin.sqlite", whole = read_file(path);
    const struct {
        std::string bytes;
        const char* says;
    } cases[] = {
        {"", "not a database of this program"},
        {"not a database at all, but long enough to be looked at as one......", "not an SQLite"},
        {whole.substr(0, whole.size() / 2), "damaged"},
        {whole.substr(0, 100) + std::string(whole.size() - 100, '\x55'), "damaged"},
    };
    for (const auto& c : cases) {
        write_file(path, c.bytes);
        RunResult r = query({"--element", "Mn"});
        EXPECT_EQ(r.status, 2) << c.says << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        RunResult k = run_tool("dbm", top, {"check", "--db", "db"});
        // The same damage is status 1 from check, which reports it as a finding, and status 2 from
        // query.
        EXPECT_EQ(k.status, 1) << c.says;
    }
}

TEST(QueryFacts, CheckReportsSearchFactsThatBreakTheGrammarWithTheirLine)
{
    std::string top = make_temp_dir("facts");
    SrcDir src(top + "/src");
    src.add("1", "mnf2", "cif = mnf2\nname = Mn F2\nphase 1 = antiferro coll | T<67K\n", {1},
            {{"mnf2.m1", with_facts("BNS: 136.499\ntransition 67\nT: cold\nmoment: Mn1 0 0\n"
                                    "future: kept for later\n")}});
    RunResult r = run_tool("dbm", top, {"check", "src"});
    EXPECT_EQ(r.status, 1);
    const std::string m1 = sample_m1();
    // With N line feeds in the sample text, the heading is line N + 1, the valid BNS fact N + 2
    // and the first faulty fact N + 3. The other two faulty facts follow directly.
    const int first = int(std::count(m1.begin(), m1.end(), '\n')) + 3;
    for (auto& want : {std::make_pair(first, "search facts: expected KEY: VALUE"),
                       std::make_pair(first + 1, "search facts: T: not a number"),
                       std::make_pair(first + 2, "search facts: moment: expected SITE MA MB MC")})
        EXPECT_NE(r.err.find("mnf2.m1:" + std::to_string(want.first) + ": " + want.second),
                  std::string::npos)
            << r.err;
    EXPECT_EQ(r.err.find("future"), std::string::npos) << r.err; // other keys are left alone
}

TEST_F(Query, CheckFindsAnIndexOfAnotherBuild)
{
    // The untouched database must pass first, so that the complaints below can only come from the
    // exchanged index.
    EXPECT_EQ(run_tool("dbm", top, {"check", "--db", "db"}).status, 0);
    SrcDir other(top + "/other");
    other.add("01-mnf2", "mnf2",
              "cif = mnf2\nname = Mn F2\ngroup = P 42/m n m\nphase 1 = antiferro coll | T<68K\n");
    ASSERT_EQ(run_tool("dbm", top, {"build", "other", "db2"}).status, 0);
    // The rename replaces the three-record index with one of a single record, while the SQLite
    // file and kelp.dbm stay as they were.
    ASSERT_EQ(rename((top + "/db2/index.dbm").c_str(), (top + "/db/index.dbm").c_str()), 0);
    RunResult r = run_tool("dbm", top, {"check", "--db", "db"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("1 records in index.dbm, 3 compounds"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("'T<68K' 'antiferro coll' in the index, 'T<67K'"), std::string::npos)
        << r.err;
    // The new index knows only the first compound, so the stored text of fe has no record left
    // that refers to it.
    EXPECT_NE(r.err.find("kelp.dbm: fe.c0 belongs to no record"), std::string::npos) << r.err;
}

} // namespace
