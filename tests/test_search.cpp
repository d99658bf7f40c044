// The Search menu and Window / Magn text, driven through scripts on the
// bundled sample database and on small made-up indexes: what is extracted,
// what the panes show after a search, the titles of the lists, and the words
// of the dialogs that end a search.
#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "tests/support/drawn_text.h"
#include "tests/support/source_tree.h"

#include <dirent.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <set>

namespace {

// Menus are opened with a click on their titles (Search at x 57 to 114,
// Window at 120 to 177, File at 10 to 51) and options chosen by hot key.
const std::string START = "wait 40\n";          // the About box has gone
const std::string EXIT = "click 25 5\nkey x\n"; // File / Exit
const std::string DATA = std::string(KORVELIN_SOURCE_DIR) + "/data";

// Window / Cryst text, Window / References.
const std::string CRYST_TEXT = "click 145 5\nwait 3\nkey c\nwait 3\n";
const std::string REFERENCES = "click 145 5\nwait 3\nkey r\nwait 3\n";

// Both panes, their markers included (everything under the menu bar).
bool same_panes(const Shot& a, const Shot& b)
{
    return a.same(b, 0, 14, 639, 479);
}

// The screen of a run that shows `left` in pane 1 and `right` in pane 2 by
// the Window menu, with pane `active` active.
Shot panes_showing(const std::string& left, const std::string& right, int active)
{
    std::string dir = make_temp_dir("panes");
    write_file(dir + "/cryst.out", left);
    write_file(dir + "/refer.out", right);
    run_script(dir, START + CRYST_TEXT + "key Tab\n" + REFERENCES +
                        (active == 1 ? "key Tab\n" : "") + "wait 3\nshot ref.png\n");
    return read_shot(dir + "/ref.png");
}

std::string member(const char* folder, const char* name)
{
    return read_file(DATA + "/" + folder + "/" + name);
}

// The files of the run directory besides the database and the script's own.
std::set<std::string> left_over(const std::string& dir)
{
    std::set<std::string> s = names_in(dir);
    for (const char* f : {"index.dbm", "kelp.dbm"}) s.erase(f);
    return s;
}
const std::set<std::string> WORKING = {"cryst.out", "magne.out", "refer.out"};

struct Extraction {
    const char* what;
    std::string keys;   // after the About box
    const char* folder; // compound expected in the panes' files
    const char* cif;
    int phase;
};

// Every search ends with the chosen compound's files in the three working
// files and no extracted member left behind.
TEST(Search, EachCommandExtractsTheChosenCompoundAndPhase)
{
    const Extraction cases[] = {
        {"compound by name, second phase",
         "click 80 5\nkey c\ntype fe 2 o3\nkey Enter\nkey Down\nkey Enter\n", "05-fe2o3", "fe2o3",
         2},
        {"compound by CIF name", "click 80 5\nkey c\ntype MNF2\nkey Enter\nkey Enter\n", "03-mnf2",
         "mnf2", 1},
        {"group", "click 80 5\nkey g\ntype p42/mnm\nkey Enter\nkey Enter\nkey Enter\n", "03-mnf2",
         "mnf2", 1},
        {"element, second entry",
         "click 80 5\nkey e\ntype o\nkey Enter\nkey Down\nkey Enter\nkey Enter\n", "02-nio", "nio",
         1},
        {"element with a count", "click 80 5\nkey e\ntype cr\nkey Enter\nkey Enter\nkey Enter\n",
         "04-cr2o3", "cr2o3", 1},
        {"magnetic type antiferro collinear, fifth entry",
         "click 80 5\nkey m\nkey Down\nkey Down\nkey Enter\nkey Enter\n"
         "key Down\nkey Down\nkey Down\nkey Down\nkey Enter\nkey Down\nkey Enter\n",
         "05-fe2o3", "fe2o3", 2},
        {"browse, third entry", "click 80 5\nkey b\nkey Down\nkey Down\nkey Enter\nkey Enter\n",
         "03-mnf2", "mnf2", 1},
        {"browse, typed: the first entry that starts so, further down the list",
         "click 80 5\nkey b\ntype HO\nkey Enter\nkey Enter\n", "09-ho", "ho", 1},
        {"browse, typed after a pause: a new prefix ('m', then 'ni')",
         "click 80 5\nkey b\nkey m\nwait 25\ntype ni\nkey Enter\nkey Enter\n", "02-nio", "nio", 1},
        {"phase list, typed", "click 80 5\nkey b\ntype ho\nkey Enter\ntype 20\nkey Enter\n",
         "09-ho", "ho", 2},
    };
    for (const Extraction& c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = sample_dir("search");
        RunResult s = run_script(dir, START + c.keys + "wait 20\n");
        // The script runs out without exiting: the working files stay.
        EXPECT_EQ(s.status, 2) << s.err;
        std::string src = DATA + "/" + c.folder + "/" + c.cif;
        EXPECT_EQ(read_file(dir + "/cryst.out"), read_file(src + ".c0"));
        EXPECT_EQ(read_file(dir + "/magne.out"), read_file(src + ".m" + std::to_string(c.phase)));
        EXPECT_EQ(read_file(dir + "/refer.out"), read_file(src + ".ref"));
        EXPECT_EQ(left_over(dir), WORKING);
    }
}

TEST(Search, TheWorkingFilesAreDeletedAtExitOnceACompoundWasExtracted)
{
    std::string dir = sample_dir("search");
    RunResult s =
        run_script(dir, START + "click 80 5\nkey b\nkey Enter\nkey Enter\nwait 10\n" + EXIT);
    EXPECT_EQ(s.status, 0) << s.err;
    EXPECT_TRUE(left_over(dir).empty());
}

// Cancel at any step changes nothing: the files of an earlier run stay as
// they were, and exit leaves them (nothing was extracted in this run).
TEST(Search, CancelAtEveryStepLeavesEverythingAsItWas)
{
    const char* cases[] = {
        "click 80 5\nkey c\ntype mno\nkey Esc\n",
        "click 80 5\nkey c\ntype mno\nkey Enter\nkey Esc\n",
        "click 80 5\nkey g\nkey Esc\n",
        "click 80 5\nkey g\nkey Enter\nkey Esc\n",
        "click 80 5\nkey g\nkey Enter\nkey Enter\nkey Esc\n",
        "click 80 5\nkey e\ntype mn\nkey Enter\nkey Esc\n",
        "click 80 5\nkey e\ntype mn\nkey Enter\nkey Enter\nkey Esc\n",
        "click 80 5\nkey m\nkey Esc\n",
        "click 80 5\nkey m\nkey Up\nkey Enter\nkey Esc\n",
        "click 80 5\nkey m\nkey Up\nkey Enter\nkey Up\nkey Up\nkey Enter\nkey Esc\n", // the third dialog
        "click 80 5\nkey m\nkey Up\nkey Enter\nkey Enter\nkey Esc\n",
        "click 80 5\nkey m\nkey Up\nkey Enter\nkey Enter\nkey Enter\nkey Esc\n",
        "click 80 5\nkey b\nkey Esc\n",
        "click 80 5\nkey b\nkey Enter\nkey Esc\n",
    };
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        std::string dir = sample_dir("cancel");
        for (const std::string& f : WORKING) write_file(dir + "/" + f, "earlier " + f + "\n");
        RunResult s = run_script(dir, START + c + "wait 10\n" + EXIT);
        EXPECT_EQ(s.status, 0) << s.err;
        for (const std::string& f : WORKING)
            EXPECT_EQ(read_file(dir + "/" + f), "earlier " + f + "\n");
        EXPECT_EQ(left_over(dir), WORKING);
    }
}

// The magnetic-type choice makes "antiferro spiral " for spiral / both,
// which no sample type starts with: the search finds nothing and says so
// in the message box with the dark grey border.
TEST(Search, NoMatchesShowsTheMessageBoxAndTheProgramGoesOn)
{
    const char* cases[] = {
        "click 80 5\nkey c\ntype mnf\nkey Enter\n", // a part of a name is not a compound
        "click 80 5\nkey c\nkey Enter\n",           // nor an empty text
        "click 80 5\nkey g\ntype p 9\nkey Enter\n", // no group has a 9
        "click 80 5\nkey e\ntype FE\nkey Enter\n",
        // ferro sinemod: none
        "click 80 5\nkey m\nkey Enter\nkey Down\nkey Down\nkey Enter\nkey Up\nkey Enter\n",
    };
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        std::string dir = sample_dir("nomatch");
        RunResult s = run_script(
            dir, START + c + "wait 10\nshot box.png\nkey Enter\nwait 10\nshot after.png\n" + EXIT);
        EXPECT_EQ(s.status, 0) << s.err;
        Shot box = read_shot(dir + "/box.png"), after = read_shot(dir + "/after.png");
        ASSERT_TRUE(box.ok() && after.ok());
        // The box of a short message: 90 pixels either side of the middle column.
        EXPECT_EQ(box.at(229, 239), 8);
        EXPECT_EQ(box.at(409, 239), 8);
        EXPECT_EQ(box.at(319, 200), 7);
        EXPECT_NE(after.at(229, 239), 8);
        EXPECT_TRUE(left_over(dir).empty());
    }
}

// A record written byte by byte, for indexes that dbm would refuse.
std::string record(const char* cif, const char* name, const char* group,
                   std::vector<std::tuple<int, int, const char*, const char*>> slots)
{
    std::string r(537, '\0');
    std::memcpy(&r[0], cif, std::strlen(cif));
    std::memcpy(&r[10], name, std::strlen(name));
    std::memcpy(&r[57], group, std::strlen(group));
    for (auto& s : slots) {
        size_t off = 69 + 52 * size_t(std::get<0>(s) - 1);
        r[off] = char(std::get<1>(s));
        std::memcpy(&r[off + 2], std::get<2>(s), std::strlen(std::get<2>(s)));
        std::memcpy(&r[off + 32], std::get<3>(s), std::strlen(std::get<3>(s)));
    }
    return r;
}

// A made-up database: two compounds of equal name, one whose slots are all
// marked empty, one with two phases of the same label. dbm refuses equal
// names, so the second is built as "Mn Q" and renamed in the index.
std::string fixture_dir(const char* tag)
{
    std::string top = make_temp_dir(tag);
    SrcDir src(top + "/src");
    src.add("1", "first", "cif = first\nname = Mn O\nphase 1 = antiferro coll | T<118 K\n");
    src.add("2", "second", "cif = second\nname = Mn Q\nphase 1 = antiferro coll | T<118 K\n", {1},
            {{"second.c0", sample_c0() + "\n"}});
    src.add("3", "empty", "cif = empty\nname = X\nphase 1 = antiferro coll | T<5 K | numer 0\n",
            {});
    src.add("4", "twins",
            "cif = twins\nname = Y\nphase 2 = antiferro coll | T<5 K\nphase 5 = antiferro coll | "
            "T<5 K\n",
            {2, 5}, {{"twins.m2", sample_m1() + "2\n"}, {"twins.m5", sample_m1() + "5\n"}});
    RunResult r = run_tool("dbm", top, {"build", "src", "."});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string index = read_file(top + "/index.dbm");
    size_t q = index.find(std::string("Mn Q\0", 5));
    EXPECT_NE(q, std::string::npos);
    if (q != std::string::npos) index[q + 3] = 'O';
    std::string dir = top + "/run";
    mkdir(dir.c_str(), 0755);
    write_file(dir + "/index.dbm", index);
    write_file(dir + "/kelp.dbm", read_file(top + "/kelp.dbm"));
    return dir;
}

// Two compounds of one formula as dbm takes them: the later with a mark of
// its own. Each entry of a list opens its own data, and a name shown in a
// list, typed into the compound search, opens that compound.
TEST(Search, EveryEntryOfOneFormulaOpensItsOwnData)
{
    std::string top = make_temp_dir("formula");
    SrcDir src(top + "/src");
    src.add("1", "srmno3", "cif = srmno3\nname = Sr Mn O3\nphase 1 = antiferro coll | T<260 K\n",
            {1}, {{"srmno3.m1", sample_m1() + "first\n"}});
    src.add("2", "srmno3b",
            "cif = srmno3b\nname = Sr Mn O3 #2\nphase 1 = antiferro coll | T<233 K\n", {1},
            {{"srmno3b.c0", sample_c0() + "\n"}, {"srmno3b.m1", sample_m1() + "second\n"}});
    RunResult b = run_tool("dbm", top, {"build", "src", "."});
    ASSERT_EQ(b.status, 0) << b.err;
    const std::string first = sample_c0(), second = sample_c0() + "\n";
    struct Case {
        const char* how;
        std::string keys;
        const std::string& c0;
        const char* m1_end;
    } cases[] = {
        {"Browse, the first", "key b\nkey Enter\n", first, "first\n"},
        {"Browse, the second", "key b\nkey Down\nkey Enter\n", second, "second\n"},
        {"element Sr, the second", "key e\ntype Sr\nkey Enter\nkey Down\nkey Enter\n", second,
         "second\n"},
        {"compound, the second's name", "key c\ntype Sr Mn O3 #2\nkey Enter\n", second, "second\n"},
        {"compound, the first's name", "key c\ntype Sr Mn O3\nkey Enter\n", first, "first\n"},
        {"compound, without blanks", "key c\ntype srmno3#2\nkey Enter\n", second, "second\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        std::string dir = make_temp_dir("formula_run");
        for (const char* f : {"index.dbm", "kelp.dbm"})
            write_file(dir + "/" + f, read_file(top + "/" + f));
        RunResult s = run_script(dir, START + "click 80 5\n" + c.keys + "key Enter\nwait 10\n");
        EXPECT_EQ(s.status, 2) << s.err;
        EXPECT_EQ(read_file(dir + "/cryst.out"), c.c0);
        std::string m1 = read_file(dir + "/magne.out");
        EXPECT_EQ(m1.substr(m1.size() - std::min(m1.size(), strlen(c.m1_end))), c.m1_end);
    }
}

TEST(Search, OfEqualNamesTheFirstRecordIsAlwaysOpened)
{
    std::string dir = fixture_dir("equal");
    RunResult s =
        run_script(dir, START + "click 80 5\nkey b\nkey Down\nkey Enter\nkey Enter\nwait 10\n");
    EXPECT_EQ(s.status, 2) << s.err;
    EXPECT_EQ(read_file(dir + "/cryst.out"), sample_c0()); // first.c0, not second.c0
}

TEST(Search, OfTwoPhasesWithTheSameLabelTheHigherIsTaken)
{
    std::string dir = fixture_dir("twins");
    RunResult s =
        run_script(dir, START + "click 80 5\nkey c\ntype y\nkey Enter\nkey Enter\nwait 10\n");
    EXPECT_EQ(s.status, 2) << s.err;
    EXPECT_EQ(read_file(dir + "/magne.out"), sample_m1() + "5\n");
}

TEST(Search, ACompoundWithoutPhasesInUseExtractsNothing)
{
    std::string dir = fixture_dir("nomif");
    // Chosen by browsing: "No MIF information!" is a notice, answered with Enter.
    RunResult s = run_script(
        dir, START +
                 "click 80 5\nkey b\nkey Down\nkey Down\nkey Enter\nwait 10\nkey Enter\nwait 10\n" +
                 EXIT);
    EXPECT_EQ(s.status, 0) << s.err;
    EXPECT_TRUE(left_over(dir).empty());
}

TEST(MagnText, ReselectsAPhaseOfTheCurrentCompound)
{
    std::string dir = sample_dir("magn");
    std::string pick_fe2o3 = "click 80 5\nkey c\ntype fe2o3\nkey Enter\nkey Enter\nwait 10\n";
    RunResult s =
        run_script(dir, START + pick_fe2o3 + "click 145 5\nkey m\nkey Down\nkey Enter\nwait 10\n");
    EXPECT_EQ(s.status, 2) << s.err;
    std::string src = DATA + "/05-fe2o3/fe2o3";
    EXPECT_EQ(read_file(dir + "/magne.out"), read_file(src + ".m2"));
    EXPECT_EQ(read_file(dir + "/cryst.out"), read_file(src + ".c0"));
    EXPECT_EQ(left_over(dir), WORKING);

    // Cancelled, it keeps the phase extracted before.
    std::string dir2 = sample_dir("magn");
    s = run_script(dir2, START + pick_fe2o3 + "click 145 5\nkey m\nkey Down\nkey Esc\nwait 10\n");
    EXPECT_EQ(read_file(dir2 + "/magne.out"), read_file(src + ".m1"));
}

TEST(MagnText, BeforeAnySearchThereIsNoPhaseToOffer)
{
    std::string dir = sample_dir("magn");
    RunResult s =
        run_script(dir, START + "click 145 5\nkey m\nwait 10\nkey Enter\nwait 10\n" + EXIT);
    EXPECT_EQ(s.status, 0) << s.err;
    EXPECT_TRUE(left_over(dir).empty());
}

TEST(Search, AMissingIndexIsACriticalError)
{
    std::string dir = make_temp_dir("noindex");
    RunResult s = run_script(dir, START + "click 80 5\nkey b\nwait 10\nkey Enter\nwait 20\n");
    EXPECT_EQ(s.status, 1) << s.err;
}

// A CIF name from the index that is not a plain short name ends the
// program with "I/O error!" before anything runs or is written.
TEST(Search, AnUnsafeCifNameRunsNothingAndWritesNothing)
{
    const char* bad[] = {"a;touch X", "../x", "-o", "x|y", "ab\x01"};
    for (const char* cif : bad) {
        SCOPED_TRACE(cif);
        std::string top = make_temp_dir("unsafe");
        std::string dir = top + "/run";
        mkdir(dir.c_str(), 0755);
        write_file(dir + "/index.dbm", record(cif, "Evil", "P 1", {{1, 1, "ferro coll", "T<5 K"}}));
        write_file(dir + "/kelp.dbm", read_file(std::string(KORVELIN_BIN_DIR) + "/kelp.dbm"));
        RunResult s = run_script(
            dir, START + "click 80 5\nkey b\nkey Enter\nkey Enter\nwait 10\nkey Enter\nwait 20\n");
        EXPECT_EQ(s.status, 1) << s.err;
        EXPECT_TRUE(left_over(dir).empty());
        EXPECT_EQ(names_in(top), std::set<std::string>{"run"});
    }
}

// The references member is not tested before it is copied: its absence
// ends the program after the other two working files were replaced.
TEST(Search, AnArchiveWithoutReferencesEndsWithTheOtherFilesReplaced)
{
    std::string dir = make_temp_dir("noref");
    write_file(dir + "/index.dbm", record("zz", "Zz", "P 1", {{1, 1, "ferro coll", "T<5 K"}}));
    write_file(dir + "/kelp.dbm", make_zip({{"zz.c0", "crystal\n"}, {"zz.m1", "magnetic\n"}}));
    for (const std::string& f : WORKING) write_file(dir + "/" + f, "earlier\n");
    RunResult s = run_script(
        dir, START + "click 80 5\nkey b\nkey Enter\nkey Enter\nwait 10\nkey Enter\nwait 20\n");
    EXPECT_EQ(s.status, 1) << s.err;
    EXPECT_EQ(read_file(dir + "/cryst.out"), "crystal\n");
    EXPECT_EQ(read_file(dir + "/magne.out"), "magnetic\n");
    EXPECT_EQ(read_file(dir + "/refer.out"), "earlier\n");
    EXPECT_EQ(left_over(dir), WORKING);
}

TEST(Search, AfterAChoiceCrystalTextIsInPaneOneMagneticInPaneTwoAndPaneOneActive)
{
    std::string dir = sample_dir("panes");
    // Pane 2 active before the search: the search makes pane 1 active again.
    RunResult s = run_script(
        dir, START + "key Tab\nclick 80 5\nkey c\ntype fe2o3\nkey Enter\nkey Down\nkey Enter\n"
                     "wait 10\nshot after.png\n");
    EXPECT_EQ(s.status, 2) << s.err;
    Shot after = read_shot(dir + "/after.png");
    ASSERT_TRUE(after.ok());
    EXPECT_EQ(after.at(100, 26), BLUE);
    EXPECT_EQ(after.at(400, 26), LIGHTGRAY);
    EXPECT_TRUE(same_panes(
        after, panes_showing(member("05-fe2o3", "fe2o3.c0"), member("05-fe2o3", "fe2o3.m2"), 1)));
}

// Window / Magn text loads the newly chosen phase into the active pane and
// leaves the other pane and the choice of the active pane alone.
TEST(MagnText, LoadsThePhaseIntoTheActivePaneOnly)
{
    const std::string c0 = member("05-fe2o3", "fe2o3.c0"), m1 = member("05-fe2o3", "fe2o3.m1"),
                      m2 = member("05-fe2o3", "fe2o3.m2");
    // A search cancelled at its phase list in between changes nothing: Magn
    // text stays with the compound last extracted.
    const std::string cancelled = "click 80 5\nkey c\ntype mno\nkey Enter\nkey Esc\nwait 10\n";
    struct Case {
        int active;
        std::string left, right, between;
    };
    for (const Case& c : {Case{1, m2, m1, ""}, Case{2, c0, m2, ""}, Case{1, m2, m1, cancelled}}) {
        SCOPED_TRACE(c.active);
        SCOPED_TRACE(c.between);
        std::string dir = sample_dir("magn");
        RunResult s = run_script(
            dir, START + "click 80 5\nkey c\ntype fe2o3\nkey Enter\nkey Enter\nwait 10\n" +
                     c.between + (c.active == 2 ? "key Tab\n" : "") +
                     "click 145 5\nkey m\nkey Down\nkey Enter\nwait 10\nshot after.png\n");
        EXPECT_EQ(s.status, 2) << s.err;
        EXPECT_TRUE(
            same_panes(read_shot(dir + "/after.png"), panes_showing(c.left, c.right, c.active)));
    }
}

// The title of a list dialog at (240, 181), black on light grey.
bool title_reads(const Shot& s, const char* text)
{
    return text_reads(s, 240, 181, text, BLACK);
}

TEST(Search, ListTitles)
{
    struct Case {
        std::string keys;
        const char* results;
    };
    for (const Case& c :
         {Case{"key b\n", "    Browse"}, Case{"key g\nkey Enter\n", "Search result"},
          Case{"key e\ntype o\nkey Enter\n", "Search result"},
          Case{"key m\nkey Down\nkey Down\nkey Enter\nkey Enter\n", "Search result"}}) {
        SCOPED_TRACE(c.results);
        std::string dir = sample_dir("title");
        RunResult s = run_script(dir, START + "click 80 5\n" + c.keys +
                                          "wait 5\nshot list.png\nkey Enter\nwait 5\n"
                                          "shot phases.png\nkey Esc\nwait 5\n");
        EXPECT_EQ(s.status, 2) << s.err;
        EXPECT_TRUE(title_reads(read_shot(dir + "/list.png"), c.results));
        EXPECT_TRUE(title_reads(read_shot(dir + "/phases.png"), "Avaliable phases"));
    }
}

TEST(Search, BrowsingAnEmptyIndexFindsNoMatches)
{
    std::string dir = sample_dir("empty");
    write_file(dir + "/index.dbm", "");
    RunResult s = run_script(
        dir, START + "shot main.png\nclick 80 5\nkey b\nwait 10\nshot box.png\nkey Enter\n"
                     "wait 10\nshot after.png\n");
    EXPECT_EQ(s.status, 2) << s.err;
    Shot box = read_shot(dir + "/box.png");
    ASSERT_TRUE(box.ok());
    // The message box of "No matches!": its dark grey border either side.
    EXPECT_EQ(box.at(229, 239), DARKGRAY);
    EXPECT_EQ(box.at(409, 239), DARKGRAY);
    EXPECT_TRUE(same_panes(read_shot(dir + "/after.png"), read_shot(dir + "/main.png")));
}

// The dialogs that end a search, with their words, and what follows them.
TEST(Search, ErrorsOfTheSearchNameTheProblem)
{
    struct Case {
        const char* what;
        std::string index, archive, keys;
        const char* title;
        const char* message;
        int status;
    };
    const std::string sample_archive = read_file(std::string(KORVELIN_BIN_DIR) + "/kelp.dbm");
    const std::string browse_pick = "click 80 5\nkey b\nkey Enter\nkey Enter\nwait 10\n";
    const Case cases[] = {
        {"no index", "", "", "click 80 5\nkey b\nwait 10\n", "Critical Error!",
         "Unable open INDEX.DBM", 1},
        {"unsafe CIF name", record("../x", "Evil", "", {{1, 1, "ferro coll", "T<5 K"}}),
         sample_archive, browse_pick, "Critical Error!", "I/O error!", 1},
        {"no crystal member", record("zz", "Zz", "", {{1, 1, "ferro coll", "T<5 K"}}),
         make_zip({{"zz.m1", "m\n"}, {"zz.ref", "r\n"}}), browse_pick, "Critical Error!",
         "I/O error!", 1},
        {"no magnetic member", record("zz", "Zz", "", {{1, 1, "ferro coll", "T<5 K"}}),
         make_zip({{"zz.c0", "c\n"}, {"zz.ref", "r\n"}}), browse_pick, "Critical Error!",
         "I/O error!", 1},
        {"no phase in use", record("zz", "Zz", "", {{1, 0, "ferro coll", "T<5 K"}}), sample_archive,
         "click 80 5\nkey b\nkey Enter\nwait 10\n", "     Notice", "No MIF information!", 2},
        {"Magn text before a search", record("zz", "Zz", "", {{1, 1, "ferro coll", "T<5 K"}}),
         sample_archive, "click 145 5\nkey m\nwait 10\n", "     Notice", "No MIF information!", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = make_temp_dir("errors");
        if (!c.index.empty()) write_file(dir + "/index.dbm", c.index);
        if (!c.archive.empty()) write_file(dir + "/kelp.dbm", c.archive);
        RunResult s = run_script(dir, START + c.keys + "shot e.png\nkey Enter\nwait 20\n");
        EXPECT_EQ(s.status, c.status) << s.err;
        Shot e = read_shot(dir + "/e.png");
        EXPECT_TRUE(text_reads(e, 250, 183, c.title, RED));
        EXPECT_TRUE(text_reads(e, 251, 212, c.message, BLACK));
    }
}

// The sample database with its SQLite file, which the searches of the
// SQLite database and the wider compound and element searches use.
std::string sample_dir_with_sqlite(const std::string& tag)
{
    std::string dir = sample_dir(tag);
    write_file(dir + "/korvelin.sqlite",
               read_file(std::string(KORVELIN_BIN_DIR) + "/korvelin.sqlite"));
    return dir;
}

// Each new search, typed into its dialog, ends on the chosen compound and
// phase; the phase list offers the matching phases only, and an entry is
// one phase, opened without a list. With the SQLite file a formula of two
// compounds lists both ("cr2o3" opened Cr2 O3 alone before).
TEST(Search, TheSearchesOfTheSqliteDatabaseOpenTheMatchingPhase)
{
    const Extraction cases[] = {
        {"BNS number, second of three",
         "click 80 5\nkey o\ntype 136.499\nkey Enter\nkey Down\n"
         "key Enter\nkey Enter\n",
         "m-cof2", "cof2", 1},
        {"magnetic group symbol without blanks",
         "click 80 5\nkey o\ntype R-3'c'\nkey Enter\nkey Enter\nkey Enter\n", "04-cr2o3", "cr2o3",
         1},
        {"vector: the negative, and only the matching phases",
         "click 80 5\nkey v\ntype 0.214 0 -0.457\nkey Enter\nkey Enter\nkey Down\nkey Enter\n",
         "m-mnwo4_2", "mnwo4_2", 2},
        // A commensurate vector of the bundled collection's own texts, written
        // as another of its star: 1/2 0 0 plus (-1, 1, 0), the first compound.
        {"commensurate vector, another spelling",
         "click 80 5\nkey v\ntype -0.5 1 0\nkey Enter\nkey Enter\nkey Enter\n", "m-agnio2",
         "agnio2", 1},
        {"vector plus whole numbers",
         "click 80 5\nkey v\ntype (0,1,-0.1651)\nkey Enter\n"
         "key Enter\nkey Enter\n",
         "m-dymn6ge6", "dymn6ge6", 1},
        // Fe2 O3's first phase, T<259.1K, is not offered: Enter takes the second.
        {"transition range, only the phase in it",
         "click 80 5\nkey t\ntype 950-960\nkey Enter\n"
         "key Enter\nkey Enter\n",
         "05-fe2o3", "fe2o3", 2},
        {"transition range",
         "click 80 5\nkey t\ntype 1040-1100\nkey Enter\nkey Down\n"
         "key Enter\nkey Enter\n",
         "m-csfeo2", "csfeo2", 1},
        {"entry: its phase at once", "click 80 5\nkey n\ntype 0.59\nkey Enter\n", "04-cr2o3",
         "cr2o3", 1},
        {"compound: a formula of two compounds lists both",
         "click 80 5\nkey c\ntype cr2o3\nkey Enter\nkey Down\nkey Enter\nkey Enter\n", "m-cr2o3_2",
         "cr2o3", 1},
        {"compound: the formula in another order",
         "click 80 5\nkey c\ntype O3Cr2\nkey Enter\n"
         "key Enter\nkey Enter\n",
         "04-cr2o3", "cr2o3", 1},
    };
    for (const Extraction& c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = sample_dir_with_sqlite("sqlsearch");
        RunResult s = run_script(dir, START + c.keys + "wait 20\n");
        EXPECT_EQ(s.status, 2) << s.err;
        std::string cif;
        for (const std::string& n : names_in(DATA + "/" + c.folder))
            if (n.size() > 3 && n.compare(n.size() - 3, 3, ".c0") == 0)
                cif = n.substr(0, n.size() - 3);
        std::string src = DATA + "/" + c.folder + "/" + cif;
        EXPECT_EQ(read_file(dir + "/cryst.out"), read_file(src + ".c0"));
        EXPECT_EQ(read_file(dir + "/magne.out"), read_file(src + ".m" + std::to_string(c.phase)));
    }
}

TEST(Search, TheCommandLineEntryOpensItsCompoundAndPhase)
{
    std::string dir = sample_dir_with_sqlite("entry");
    RunResult s =
        run_korvelin(dir, START, {{"KORVELIN_DB", dir}}, {"--dir", dir, "--entry", "0.15"});
    EXPECT_EQ(s.status, 2) << s.err;
    EXPECT_EQ(read_file(dir + "/magne.out"), member("03-mnf2", "mnf2.m1"));
    EXPECT_EQ(run_korvelin(dir, "", {}, {"--entry", "x1"}).status, 2);
}

// The element search finds an element that only the full formula names,
// with the SQLite file, and not without it.
TEST(Search, TheElementSearchLooksInTheFullFormula)
{
    std::string top = make_temp_dir("fullformula");
    SrcDir src(top + "/src");
    src.add("1", "srmno3", "cif = srmno3\nname = Sr Mn O3\nphase 1 = antiferro coll | T<260 K\n",
            {1}, {{"srmno3.m1", sample_m1() + "SEARCH FACTS:\nformula: Sr0.9Ba0.1MnO3\n"}});
    ASSERT_EQ(run_tool("dbm", top, {"build", "src", "."}).status, 0);
    for (bool with : {true, false}) {
        SCOPED_TRACE(with ? "with the SQLite file" : "without it");
        std::string dir = make_temp_dir("fullformula_run");
        for (const char* f : {"index.dbm", "kelp.dbm", "korvelin.sqlite"})
            if (with || f[0] != 'k' || f[1] == 'e')
                write_file(dir + "/" + f, read_file(top + "/" + f));
        RunResult s = run_script(dir, START + "click 80 5\nkey e\ntype ba\nkey Enter\nkey Enter\n"
                                              "key Enter\nwait 20\n");
        EXPECT_EQ(s.status, 2) << s.err;
        EXPECT_EQ(file_exists(dir + "/cryst.out"), with);
    }
}

// Without the SQLite file the new searches say so and the program goes on;
// with it, a question nothing answers ends with "No matches!".
TEST(Search, TheNewSearchesWithoutTheSqliteFileSaySoAndNothingFitsSaysNoMatches)
{
    const struct {
        const char* keys;
        bool with;
        const char* err;
    } cases[] = {
        {"key o\ntype 62.448\n", false, "no SQLite file"},
        {"key v\ntype 1/2 0 0\n", false, "no SQLite file"},
        {"key t\ntype 300-\n", false, "no SQLite file"},
        {"key n\ntype 1.31\n", false, "no SQLite file"},
        {"key n\ntype 9.999\n", true, ""},
        {"key t\ntype 5000-\n", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        std::string dir = c.with ? sample_dir_with_sqlite("nosql") : sample_dir("nosql");
        RunResult s = run_script(dir, START + "click 80 5\n" + c.keys +
                                          "key Enter\nwait 10\nshot box.png\nkey Enter\nwait 10\n"
                                          "shot after.png\n" +
                                          EXIT);
        EXPECT_EQ(s.status, 0) << s.err;
        Shot box = read_shot(dir + "/box.png"), after = read_shot(dir + "/after.png");
        ASSERT_TRUE(box.ok() && after.ok());
        EXPECT_FALSE(box.same(after, 180, 200, 460, 280));
        EXPECT_NE(s.err.find(c.err), std::string::npos) << s.err;
        if (c.with) {
            // The box of a short message, as the old searches' "No matches!".
            EXPECT_EQ(box.at(229, 239), 8);
            EXPECT_EQ(box.at(409, 239), 8);
        }
        EXPECT_TRUE(left_over(dir).empty() ||
                    left_over(dir) == std::set<std::string>{"korvelin.sqlite"});
    }
}

} // namespace
