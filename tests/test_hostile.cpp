// The whole program in a hostile working directory: links planted under the
// names it writes, write errors injected into every writer (the program's
// and the tools'), and what is left on disk afterwards.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string>

#include "platform/safe_write.h"
#include "tests/support/session.h"

namespace {

const std::string START = "wait 40\n"; // the About box has gone
// Search / Element "fe", the first compound, its first phase.
const std::string PICK_FE =
    "key Alt+S\nkey e\nwait 5\ntype fe\nkey Enter\nwait 5\nkey Enter\nwait 5\nkey Enter\nwait 10\n";
// The crystal structure in pane 1, and a dump of it.
const std::string DUMP = "key Alt+W\nkey s\nwait 10\nkey d\nwait 10\n";
const std::string EXIT = "key Alt+F\nkey x\n";
const std::string BIN_DIR = KORVELIN_BIN_DIR;
const std::string SHIM = BIN_DIR + "/tests/faultinject.so";

bool is_link(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool critical_box(const Shot& s)
{
    return s.ok() && s.count(250, 183, 370, 192, 4) > 20 && s.at(300, 240) == 7;
}

// A notice: red title, yellow warning sign.
bool notice(const Shot& s)
{
    return s.ok() && s.count(199, 176, 422, 196, 4) > 10 && s.count(207, 207, 238, 238, 14) > 200;
}

TEST(Hostile, PlantedLinksAreReplacedNeverWrittenThrough)
{
    std::string dir = sample_dir("hostile-links");
    std::string outside = make_temp_dir("hostile-outside");
    write_file(outside + "/victim", "precious\n");
    write_file(outside + "/pic", "picture\n");
    const char* links[][2] = {
        {"cryst.out", "victim"}, // an existing file elsewhere
        {"refer.out", "victim"},
        {"magne.out", "new"}, // dangling: would create a file elsewhere
    };
    for (auto& l : links)
        ASSERT_EQ(0, symlink((outside + "/" + l[1]).c_str(), (dir + "/" + l[0]).c_str()));
    // The first dump's name: a name that is there, which the dump passes over.
    ASSERT_EQ(0, symlink((outside + "/pic").c_str(), (dir + "/crys10.pcx").c_str()));
    // Stops before the exit, which deletes the working files.
    RunResult s = run_script(dir, START + PICK_FE + DUMP + "key Esc\nwait 3\n");
    EXPECT_EQ(2, s.status) << s.err; // the script ran out
    EXPECT_EQ("precious\n", read_file(outside + "/victim"));
    EXPECT_EQ("picture\n", read_file(outside + "/pic"));
    EXPECT_FALSE(file_exists(outside + "/new"));
    for (auto& l : links) {
        EXPECT_FALSE(is_link(dir + "/" + l[0])) << l[0];
        EXPECT_TRUE(file_exists(dir + "/" + l[0])) << l[0];
    }
    EXPECT_TRUE(is_link(dir + "/crys10.pcx"));
    EXPECT_GT(read_file(dir + "/crys11.pcx").size(), 128u);
    EXPECT_NE(std::string::npos, read_file(dir + "/cryst.out").find("Fe"));
}

// The writer in process: what a link, a directory or an abandoned write
// leave, and the removal of what a killed run left.
TEST(SafeWrite, ReplacesLinksAndLeavesNothingWhenNotCommitted)
{
    std::string dir = make_temp_dir("safewrite");
    write_file(dir + "/elsewhere", "keep");
    ASSERT_EQ(0, symlink((dir + "/elsewhere").c_str(), (dir + "/link").c_str()));
    ASSERT_EQ(0, symlink((dir + "/nothing").c_str(), (dir + "/dangling").c_str()));
    for (const char* name : {"link", "dangling", "plain"}) {
        SafeWrite w;
        ASSERT_TRUE(w.open((dir + "/" + name).c_str())) << name;
        ASSERT_TRUE(w.write("new", 3));
        std::fputs("er", w.stream());
        ASSERT_TRUE(w.commit()) << name;
        EXPECT_FALSE(is_link(dir + "/" + name)) << name;
        EXPECT_EQ("newer", read_file(dir + "/" + name)) << name;
    }
    EXPECT_EQ("keep", read_file(dir + "/elsewhere"));
    EXPECT_FALSE(file_exists(dir + "/nothing"));
    {
        // Dropped before the commit: the old file stays, no temporary.
        SafeWrite w;
        ASSERT_TRUE(w.open((dir + "/plain").c_str()));
        w.write("x", 1);
    }
    EXPECT_EQ("newer", read_file(dir + "/plain"));
    ASSERT_EQ(0, mkdir((dir + "/adir").c_str(), 0755));
    SafeWrite d;
    ASSERT_TRUE(d.open((dir + "/adir").c_str()));
    d.write("x", 1);
    EXPECT_FALSE(d.commit()); // a directory is not replaced
    EXPECT_EQ((std::set<std::string>{"adir", "dangling", "elsewhere", "link", "plain"}),
              names_in(dir));
    // What a killed run left: ours and the tool's go, others stay.
    for (const char* n : {".cryst.out.korv-ab12cd", ".catalog-XY12ab", ".catalog-short",
                          "korv-ab12cd", ".x.korv-toolong1"})
        write_file(dir + "/" + n, "left");
    ASSERT_EQ(0, symlink((dir + "/elsewhere").c_str(), (dir + "/.l.korv-abcdef").c_str()));
    EXPECT_EQ(2, safe_write_remove_stale(dir.c_str(), ".catalog-"));
    EXPECT_FALSE(file_exists(dir + "/.cryst.out.korv-ab12cd"));
    EXPECT_FALSE(file_exists(dir + "/.catalog-XY12ab"));
    EXPECT_TRUE(file_exists(dir + "/.catalog-short"));
    EXPECT_TRUE(file_exists(dir + "/korv-ab12cd"));
    EXPECT_TRUE(file_exists(dir + "/.x.korv-toolong1"));
    EXPECT_TRUE(is_link(dir + "/.l.korv-abcdef")); // only regular files
}

struct Fault {
    const char* what;
    const char* path; // which file's writes fail
    const char* op;   // write, fsync or close
    const char* errno_name;
    long after;       // bytes written before it fails
    bool critical;    // "I/O error!" and status 1, else a notice and the viewer goes on
    const char* gone; // a file that must not be there afterwards (final name)
};

TEST(Hostile, AWriteErrorAnywhereIsShownAndLeavesNoCutFile)
{
    const Fault faults[] = {
        {"dump, disk full midway", "crys10.pcx", "write", "ENOSPC", 12288, false, "crys10.pcx"},
        {"dump, disk full at once", "crys10.pcx", "write", "ENOSPC", 0, false, "crys10.pcx"},
        {"dump, sync fails", "crys10.pcx", "fsync", "EIO", 0, false, "crys10.pcx"},
        {"dump, close fails", "crys10.pcx", "close", "EIO", 0, false, "crys10.pcx"},
        {"crystal text, disk full", "cryst.out", "write", "ENOSPC", 100, true, "cryst.out"},
        {"magnetic text, I/O error", "magne.out", "write", "EIO", 0, true, "magne.out"},
        {"references, sync fails", "refer.out", "fsync", "EIO", 0, true, "refer.out"},
        {"catalog's member, disk full", ".catalog-", "write", "ENOSPC", 50, true, "cryst.out"},
        {"catalog's member, close fails", ".catalog-", "close", "EIO", 0, true, "cryst.out"},
    };
    for (const Fault& f : faults) {
        std::string dir = sample_dir("hostile-fault");
        std::map<std::string, std::string> env = {{"LD_PRELOAD", SHIM},
                                                  {"KORV_FAULT_PATH", f.path},
                                                  {"KORV_FAULT_OP", f.op},
                                                  {"KORV_FAULT_ERRNO", f.errno_name},
                                                  {"KORV_FAULT_AFTER", std::to_string(f.after)}};
        RunResult s = run_script(dir,
                                 START + PICK_FE + (f.critical ? "" : DUMP) +
                                     "shot seen.png\nkey Enter\nwait 5\nkey Esc\nwait 3\n" + EXIT +
                                     "wait 10\n",
                                 env);
        Shot seen = read_shot(dir + "/seen.png");
        if (f.critical) {
            EXPECT_EQ(1, s.status) << f.what << "\n" << s.err;
            EXPECT_TRUE(critical_box(seen)) << f.what;
        } else {
            EXPECT_EQ(0, s.status) << f.what << "\n" << s.err;
            EXPECT_TRUE(notice(seen)) << f.what;
        }
        EXPECT_FALSE(file_exists(dir + "/" + f.gone)) << f.what;
        // No temporary or member stays behind either; working files written
        // whole before the failure may.
        for (const std::string& n : names_in(dir))
            EXPECT_TRUE(n == "index.dbm" || n == "kelp.dbm" || n == "cryst.out" || n == "magne.out")
                << f.what << ": " << n;
    }
}

// The dump's notice fits its box: closing it leaves nothing of it beside
// the box.
TEST(Hostile, TheDumpNoticeFitsItsBox)
{
    std::string dir = sample_dir("hostile-notice");
    // Every name the dump could take is there already.
    for (int n = 10; n <= 19; n++)
        ASSERT_EQ(0, mkdir((dir + "/crys" + std::to_string(n) + ".pcx").c_str(), 0755));
    RunResult s = run_script(dir, START + PICK_FE +
                                      "key Alt+W\nkey s\nwait 10\nshot before.png\nkey d\nwait 10\n"
                                      "shot notice.png\nkey Enter\nwait 5\nshot after.png\n"
                                      "key Esc\nwait 3\n" +
                                      EXIT + "wait 10\n");
    EXPECT_EQ(0, s.status) << s.err;
    Shot b = read_shot(dir + "/before.png"), n = read_shot(dir + "/notice.png"),
         a = read_shot(dir + "/after.png");
    ASSERT_TRUE(b.ok() && n.ok() && a.ok());
    ASSERT_TRUE(notice(n));
    int differ = 0;
    for (int y = 205; y <= 225; y++)
        for (int x = 430; x <= 500; x++) differ += b.at(x, y) != a.at(x, y);
    EXPECT_EQ(0, differ);
}

} // namespace
