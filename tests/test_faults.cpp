// The whole program on a damaged installation: no index, an archive that is
// missing, cut short or not an archive, no extraction tool, an index whose
// last record is cut. Each run shows what a user sees (the dialog, the exit
// status) and what is left on disk.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>

#include "tests/support/session.h"

namespace {

const std::string START = "wait 40\n"; // the About box has gone
// Search / Element "fe", the first compound, its first phase.
const std::string PICK_FE =
    "key Alt+S\nkey e\nwait 5\ntype fe\nkey Enter\nwait 5\nkey Enter\nwait 5\nkey Enter\nwait 10\n";
const std::string EXIT = "key Alt+F\nkey x\n";
const std::string BIN_DIR = KORVELIN_BIN_DIR;

std::string sample(const char* name)
{
    return read_file(BIN_DIR + "/" + name);
}

// The critical error box: its red title over the grey face where the
// dialogs stand.
bool critical_box(const Shot& s)
{
    return s.ok() && s.count(250, 183, 370, 192, 4) > 20 && s.at(300, 240) == 7;
}

struct Damage {
    const char* what;
    std::string kelp; // contents of kelp.dbm; "-" for no file
};

TEST(Faults, ADamagedArchiveIsACriticalErrorAndLeavesNoWorkingFile)
{
    const std::string kelp = sample("kelp.dbm");
    ASSERT_GT(kelp.size(), 1000u);
    const Damage cases[] = {
        {"missing", "-"},
        {"cut in half", kelp.substr(0, kelp.size() / 2)},
        {"cut before the directory's end", kelp.substr(0, kelp.size() - 10)},
        {"not an archive", std::string(4000, 'x')},
        {"members' data overwritten", kelp.substr(0, 60) + std::string(kelp.size() / 3, '\x55') +
                                          kelp.substr(60 + kelp.size() / 3)},
    };
    for (const Damage& d : cases) {
        std::string dir = make_temp_dir("faults-kelp");
        write_file(dir + "/index.dbm", sample("index.dbm"));
        if (d.kelp != "-") write_file(dir + "/kelp.dbm", d.kelp);
        RunResult s = run_script(dir, START + PICK_FE + "shot err.png\nkey Enter\nwait 20\n");
        EXPECT_EQ(1, s.status) << d.what << "\n" << s.err;
        EXPECT_TRUE(critical_box(read_shot(dir + "/err.png"))) << d.what;
        // Nothing half-extracted stays behind as if whole: neither the
        // working files nor the archive's members.
        std::set<std::string> expect = {"index.dbm"};
        if (d.kelp != "-") expect.insert("kelp.dbm");
        EXPECT_EQ(expect, names_in(dir)) << d.what;
    }
}

TEST(Faults, TheSameArchiveWholeExtractsAndExitsCleanly)
{
    // The control for the cases above: the sample archive as built.
    std::string dir = make_temp_dir("faults-whole");
    write_file(dir + "/index.dbm", sample("index.dbm"));
    write_file(dir + "/kelp.dbm", sample("kelp.dbm"));
    RunResult s = run_script(dir, START + PICK_FE + "shot ok.png\n" + EXIT + "wait 10\n");
    EXPECT_EQ(0, s.status) << s.err;
    EXPECT_FALSE(critical_box(read_shot(dir + "/ok.png")));
    EXPECT_EQ((std::set<std::string>{"index.dbm", "kelp.dbm"}),
              names_in(dir)); // working files deleted at exit
}

TEST(Faults, NoExtractionToolIsACriticalError)
{
    // The program alone in a folder of its own, and a PATH without catalog.
    std::string bin = make_temp_dir("faults-bin");
    std::string prog = bin + "/korvelin";
    write_file(prog, read_file(KORVELIN_BIN));
    ASSERT_EQ(0, chmod(prog.c_str(), 0755));
    std::string dir = make_temp_dir("faults-nocat");
    write_file(dir + "/index.dbm", sample("index.dbm"));
    write_file(dir + "/kelp.dbm", sample("kelp.dbm"));
    write_file(dir + "/s.script", START + PICK_FE + "shot err.png\nkey Enter\nwait 20\n");
    std::string cmd =
        "cd '" + dir +
        "' && env -i PATH=/usr/bin:/bin KORVELIN_VIDEO=headless KORVELIN_SCRIPT=s.script '" + prog +
        "' >out.txt 2>err.txt";
    int st = system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(1, WEXITSTATUS(st)) << read_file(dir + "/err.txt");
    EXPECT_TRUE(critical_box(read_shot(dir + "/err.png")));
    for (const char* f : {"cryst.out", "magne.out", "refer.out"})
        EXPECT_FALSE(file_exists(dir + "/" + f)) << f;
}

TEST(Faults, NoIndexEndsWithStatusOneAtTheFirstSearch)
{
    std::string dir = make_temp_dir("faults-noindex");
    write_file(dir + "/kelp.dbm", sample("kelp.dbm"));
    // The program starts without it; the search is what needs it.
    RunResult s = run_script(
        dir,
        START + "shot main.png\nkey Alt+S\nkey b\nwait 10\nshot err.png\nkey Enter\nwait 20\n");
    EXPECT_EQ(1, s.status) << s.err;
    Shot main = read_shot(dir + "/main.png");
    ASSERT_TRUE(main.ok());
    EXPECT_EQ(3, main.at(319, 300));
    EXPECT_TRUE(critical_box(read_shot(dir + "/err.png")));
}

TEST(Faults, AnIndexCutInItsLastRecordListsTheWholeRecordsOnly)
{
    const std::string index = sample("index.dbm");
    ASSERT_EQ(0u, index.size() % 537);
    const size_t n = index.size() / 537;
    ASSERT_GE(n, 3u);
    // Browse, down past the end of the list (it stops at the last compound),
    // its first phase: the crystal text it shows in pane 1.
    std::string downs;
    for (size_t i = 0; i < n + 2; i++) downs += "key Down\n";
    auto last_listed = [&](const std::string& idx, const char* tag) {
        std::string dir = make_temp_dir(tag);
        write_file(dir + "/index.dbm", idx);
        write_file(dir + "/kelp.dbm", sample("kelp.dbm"));
        RunResult s = run_script(dir, START + "key Alt+S\nkey b\nwait 10\n" + downs +
                                          "wait 3\nkey Enter\nwait 5\nkey Enter\nwait 10\n"
                                          "shot pane.png\n" +
                                          EXIT + "wait 10\n");
        EXPECT_EQ(0, s.status) << tag << "\n" << s.err;
        return read_shot(dir + "/pane.png");
    };
    auto same_pane = [](const Shot& a, const Shot& b) { return a.same(b, 8, 36, 311, 466); };
    Shot whole = last_listed(index, "faults-index-whole");
    Shot fewer = last_listed(index.substr(0, (n - 1) * 537), "faults-index-fewer");
    Shot cut = last_listed(index.substr(0, index.size() - 100), "faults-index-cut");
    ASSERT_TRUE(whole.ok() && fewer.ok() && cut.ok());
    EXPECT_FALSE(same_pane(whole, fewer)); // the two last compounds differ
    EXPECT_TRUE(same_pane(fewer, cut));    // the cut record is not listed
}

TEST(Faults, ADumpThatCannotBeWrittenIsANoticeAndTheViewerGoesOn)
{
    // The dumps' place is refused: the pictures directory is open to
    // everyone's writes.
    std::string dir = sample_dir("faults-dump");
    const std::string here = dir + "/here", pictures = dir + "/home/Pictures";
    ASSERT_EQ(0, mkdir(here.c_str(), 0755));
    ASSERT_EQ(0, mkdir((dir + "/home").c_str(), 0700));
    ASSERT_EQ(0, mkdir(pictures.c_str(), 0777));
    ASSERT_EQ(0, chmod(pictures.c_str(), 0777));
    RunResult s =
        run_korvelin(here,
                     START + PICK_FE +
                         "key Alt+W\nkey s\nwait 10\nkey d\nwait 10\nshot notice.png\n"
                         "key Enter\nwait 5\nshot after.png\nkey d\nwait 10\nkey Esc\nwait 3\n" +
                         EXIT + "wait 10\n",
                     {{"HOME", dir + "/home"}, {"XDG_CONFIG_HOME", ""}, {"KORVELIN_DB", dir}}, {});
    EXPECT_EQ(0, s.status) << s.err;
    // The notice (red title, yellow warning sign) in the middle of the
    // screen, where every notice stands, although the viewer draws in the
    // pane's viewport.
    auto notice = [](const Shot& sh) {
        return sh.count(199, 176, 422, 196, 4) > 10 && sh.count(207, 207, 238, 238, 14) > 200;
    };
    Shot shown = read_shot(here + "/notice.png");
    ASSERT_TRUE(shown.ok());
    EXPECT_TRUE(notice(shown));
    Shot after = read_shot(here + "/after.png");
    ASSERT_TRUE(after.ok());
    EXPECT_FALSE(notice(after));
    EXPECT_GT(after.count(10, 60, 300, 440, 0), 5000); // the viewer's black pane again
    // The reason on stderr, for each of the two; nothing written anywhere.
    const std::string why = "korvelin: the dump cannot be written: other users can write into "
                            "the directory " +
                            pictures + ": not used\n";
    const size_t first = s.err.find(why);
    ASSERT_NE(std::string::npos, first) << s.err;
    EXPECT_NE(std::string::npos, s.err.find(why, first + 1)) << s.err;
    EXPECT_EQ((std::set<std::string>{}), names_in(pictures)); // no korvelin/ made
    EXPECT_EQ((std::set<std::string>{}), names_in(here));
}

} // namespace
