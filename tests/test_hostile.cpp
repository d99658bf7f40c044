// The whole program in a hostile working directory: links planted under the
// names it writes, write errors injected into every writer (the program's
// and the tools'), and what is left on disk afterwards.
#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/safe_write.h"
#include "tests/support/drawn_text.h"
#include "tests/support/session.h"
#include "tests/support/source_tree.h"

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
    EXPECT_GT(read_file(dir + "/crys10-2.pcx").size(), 128u);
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
    const char* says; // on standard error, where the user sees "I/O error!"
};

TEST(Hostile, AWriteErrorAnywhereIsShownAndLeavesNoCutFile)
{
    const Fault faults[] = {
        {"dump, disk full midway", "crys10.pcx", "write", "ENOSPC", 12288, false, "crys10.pcx", ""},
        {"dump, disk full at once", "crys10.pcx", "write", "ENOSPC", 0, false, "crys10.pcx", ""},
        {"dump, sync fails", "crys10.pcx", "fsync", "EIO", 0, false, "crys10.pcx", ""},
        {"dump, close fails", "crys10.pcx", "close", "EIO", 0, false, "crys10.pcx", ""},
        // The PCX is whole; without its PNG it does not stay either.
        {"dump's PNG, disk full", "crys10.png", "write", "ENOSPC", 100, false, "crys10.pcx", ""},
        {"dump's PNG, close fails", "crys10.png", "close", "EIO", 0, false, "crys10.pcx", ""},
        {"crystal text, disk full", "cryst.out", "write", "ENOSPC", 100, true, "cryst.out",
         "korvelin: cannot write %s/cryst.out: No space left on device\n"},
        {"magnetic text, I/O error", "magne.out", "write", "EIO", 0, true, "magne.out",
         "korvelin: cannot write %s/magne.out: Input/output error\n"},
        {"references, sync fails", "refer.out", "fsync", "EIO", 0, true, "refer.out",
         "korvelin: cannot write %s/refer.out: Input/output error\n"},
        {"catalog's member, disk full", ".catalog-", "write", "ENOSPC", 50, true, "cryst.out",
         "No space left on device\nkorvelin: "},
        {"catalog's member, close fails", ".catalog-", "close", "EIO", 0, true, "cryst.out",
         "Input/output error\nkorvelin: "},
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
            char says[512];
            std::snprintf(says, sizeof says, f.says, dir.c_str());
            EXPECT_NE(std::string::npos, s.err.find(says)) << f.what << "\n" << s.err;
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
    std::string top = sample_dir("hostile-notice");
    // No home, and the directory it starts in is the installed data: the
    // dump has nowhere to go.
    const std::string dir = top + "/share/korvelin";
    ASSERT_EQ(0, mkdir((top + "/share").c_str(), 0755));
    ASSERT_EQ(0, mkdir(dir.c_str(), 0755));
    ASSERT_EQ(0, mkdir((top + "/bin").c_str(), 0755));
    for (const char* f : {"index.dbm", "kelp.dbm"})
        write_file(dir + "/" + f, read_file(top + "/" + f));
    write_file(top + "/bin/korvelin", read_file(std::string(KORVELIN_BIN_DIR) + "/korvelin"));
    write_file(top + "/bin/catalog", read_file(std::string(KORVELIN_BIN_DIR) + "/catalog"));
    chmod((top + "/bin/korvelin").c_str(), 0755);
    chmod((top + "/bin/catalog").c_str(), 0755);
    RunResult s =
        run_korvelin(dir,
                     START + PICK_FE +
                         "key Alt+W\nkey s\nwait 10\nshot before.png\nkey d\nwait 10\n"
                         "shot notice.png\nkey Enter\nwait 5\nshot after.png\n"
                         "key Esc\nwait 3\n" +
                         EXIT + "wait 10\n",
                     {{"HOME", top + "/no-home"}, {"KORVELIN_DB", ""}}, {}, top + "/bin/korvelin");
    EXPECT_NE(std::string::npos,
              s.err.find("the dump cannot be written: no home, and the current directory cannot "
                         "take them"))
        << s.err;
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

std::map<std::string, std::string> shim(std::map<std::string, std::string> env)
{
    env["LD_PRELOAD"] = SHIM;
    return env;
}

bool only_database(const std::string& dir, const std::string& what)
{
    std::set<std::string> left = names_in(dir);
    EXPECT_EQ((std::set<std::string>{"index.dbm", "kelp.dbm"}), left) << what;
    return left.size() == 2;
}

// A second instance in a directory the first one holds says so and goes,
// touching nothing: not even the temporaries a first instance has open.
TEST(Hostile, ASecondInstanceInTheSameDirectoryEndsWithStatusOne)
{
    std::string dir = sample_dir("hostile-lock");
    write_file(dir + "/cryst.out", "the other instance's\n");
    write_file(dir + "/.magne.out.korv-abc123", "being written\n");
    write_file(dir + "/.catalog-Xy12ab", "being extracted\n");
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(0, flock(fd, LOCK_EX | LOCK_NB)); // as the first instance holds it
    RunResult s = run_script(dir, "wait 5\nshot inuse.png\nkey Enter\nwait 10\n");
    close(fd);
    EXPECT_EQ(1, s.status) << s.err;
    EXPECT_NE(std::string::npos, s.err.find("in use")) << s.err;
    EXPECT_TRUE(critical_box(read_shot(dir + "/inuse.png")));
    EXPECT_EQ("the other instance's\n", read_file(dir + "/cryst.out"));
    EXPECT_TRUE(file_exists(dir + "/.magne.out.korv-abc123"));
    EXPECT_TRUE(file_exists(dir + "/.catalog-Xy12ab"));
    // Once it is free, a start takes it (and clears what a killed run left).
    RunResult t = run_script(dir, START + EXIT + "wait 10\n");
    EXPECT_EQ(0, t.status) << t.err;
    EXPECT_FALSE(file_exists(dir + "/.magne.out.korv-abc123"));
    EXPECT_FALSE(file_exists(dir + "/.catalog-Xy12ab"));
}

// A signal while catalog extracts: the program ends the tool, removes the
// temporaries and runs its exit handler; nothing is left.
TEST(Hostile, ASignalDuringTheExtractionEndsTheToolAndLeavesNothing)
{
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        std::string dir = sample_dir("hostile-sigcat");
        const std::string pidfile = dir + "/../" + dir.substr(dir.rfind('/') + 1) + ".pid";
        auto t0 = std::chrono::steady_clock::now();
        RunResult s = run_script(dir, START + PICK_FE + EXIT + "wait 10\n",
                                 shim({{"KORV_FAULT_PROG", "catalog"},
                                       {"KORV_FAULT_PATH", ".catalog-"},
                                       {"KORV_FAULT_SIGNAL", std::to_string(sig)},
                                       {"KORV_FAULT_PARENT", "1"},
                                       {"KORV_FAULT_PIDFILE", pidfile}}));
        double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        EXPECT_EQ(128 + sig, s.status) << sig << "\n" << s.err;
        EXPECT_LT(secs, 10.0) << sig; // the tool did not sleep its 20 s out
        int pid = std::atoi(read_file(pidfile).c_str());
        ASSERT_GT(pid, 0) << sig;
        EXPECT_NE(0, kill(pid, 0)) << sig << ": catalog still runs";
        only_database(dir, "signal " + std::to_string(sig));
    }
}

// A signal while the program writes (here in the middle of a dump): the
// write does not complete under the final name, the exit handler runs.
TEST(Hostile, ASignalDuringADumpRunsTheExitHandler)
{
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        std::string dir = sample_dir("hostile-sigdump");
        RunResult s = run_script(
            dir, START + PICK_FE + DUMP + "key Enter\nwait 5\nkey Esc\nwait 3\nwait 50\n",
            shim({{"KORV_FAULT_PROG", "korvelin"},
                  {"KORV_FAULT_PATH", "crys10.pcx"},
                  {"KORV_FAULT_AFTER", "5000"},
                  {"KORV_FAULT_SIGNAL", std::to_string(sig)}}));
        EXPECT_EQ(128 + sig, s.status) << sig << "\n" << s.err;
        only_database(dir, "signal " + std::to_string(sig)); // working files gone too
    }
}

// Killed outright at chosen moments: nothing half-written under a final
// name, and the next start is clean.
TEST(Hostile, KilledAtAnyMomentLeavesNoCutFileAndTheNextStartIsClean)
{
    struct Moment {
        const char* what;
        const char* prog;
        const char* path;
        long after;
        const char* script;
        int status;            // of the killed run
        const char* not_there; // a final name that must not be there
    } moments[] = {
        {"the dump", "korvelin", "crys10.pcx", 5000, "dump", 137, "crys10.pcx"},
        {"copying the crystal text", "korvelin", "cryst.out", 10, "", 137, "cryst.out"},
        {"catalog writing a member", "catalog", ".catalog-", 10, "", 1, "cryst.out"},
    };
    for (const Moment& m : moments) {
        std::string dir = sample_dir("hostile-kill");
        RunResult s = run_script(dir,
                                 START + PICK_FE + (m.script[0] ? DUMP : "") +
                                     "shot seen.png\nkey Enter\nwait 10\n" + EXIT + "wait 10\n",
                                 shim({{"KORV_FAULT_PROG", m.prog},
                                       {"KORV_FAULT_PATH", m.path},
                                       {"KORV_FAULT_AFTER", std::to_string(m.after)},
                                       {"KORV_FAULT_SIGNAL", "9"}}));
        EXPECT_EQ(m.status, s.status) << m.what << "\n" << s.err;
        EXPECT_FALSE(file_exists(dir + "/" + m.not_there)) << m.what;
        // catalog's end is the program's to clean: "I/O error!" and no
        // member or temporary left.
        if (m.status == 1) {
            EXPECT_TRUE(critical_box(read_shot(dir + "/seen.png"))) << m.what;
            only_database(dir, m.what);
        }
        RunResult next = run_script(dir, START + EXIT + "wait 10\n");
        EXPECT_EQ(0, next.status) << m.what << "\n" << next.err;
        for (const std::string& n : names_in(dir))
            EXPECT_TRUE(n.find(".korv-") == std::string::npos &&
                        n.find(".catalog-") == std::string::npos)
                << m.what << ": " << n;
    }
}

// catalog that never ends (here it stops itself) is killed after the
// tool timeout, and "I/O error!" follows.
TEST(Hostile, AToolThatHangsIsKilledAfterTheTimeout)
{
    std::string dir = sample_dir("hostile-timeout");
    auto t0 = std::chrono::steady_clock::now();
    RunResult s = run_script(dir, START + PICK_FE + "shot seen.png\nkey Enter\nwait 10\n",
                             shim({{"KORV_FAULT_PROG", "catalog"},
                                   {"KORV_FAULT_PATH", ".catalog-"},
                                   {"KORV_FAULT_SIGNAL", std::to_string(SIGSTOP)},
                                   {"KORVELIN_TOOL_TIMEOUT", "2"}}));
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_EQ(1, s.status) << s.err;
    EXPECT_TRUE(critical_box(read_shot(dir + "/seen.png")));
    EXPECT_GE(secs, 1.5);
    EXPECT_LT(secs, 15.0);
    EXPECT_NE(std::string::npos, s.err.find("catalog")) << s.err;
    only_database(dir, "timeout");
}

// Without catalog the user sees "Out of memory!" as before, and stderr says
// what really happened.
TEST(Hostile, AMissingToolIsNamedOnStandardError)
{
    std::string bin = make_temp_dir("hostile-bin");
    std::string prog = bin + "/korvelin";
    write_file(prog, read_file(BIN_DIR + "/korvelin"));
    ASSERT_EQ(0, chmod(prog.c_str(), 0755));
    std::string dir = sample_dir("hostile-nocat");
    RunResult s =
        run_korvelin(dir, START + PICK_FE + "shot seen.png\nkey Enter\nwait 10\n",
                     {{"PATH", "/usr/bin:/bin"}, {"KORVELIN_DB", dir}}, {"--dir", dir}, prog);
    EXPECT_EQ(1, s.status) << s.err;
    EXPECT_TRUE(text_reads(read_shot(dir + "/seen.png"), 251, 212, "Out of memory!", BLACK));
    EXPECT_NE(std::string::npos, s.err.find("catalog")) << s.err;
    EXPECT_NE(std::string::npos, s.err.find("No such file")) << s.err;
}

// A member above catalog's limit (4 MB) is the archive error the user sees
// as "I/O error!", and nothing of the compound is left.
TEST(Hostile, AMemberAboveTheLimitIsAnIOError)
{
    std::string dir = make_temp_dir("hostile-big");
    std::string rec(537, '\0');
    std::memcpy(&rec[0], "zz", 2);
    std::memcpy(&rec[10], "Zz", 2);
    rec[69] = 1; // phase 1 in use
    std::memcpy(&rec[69 + 2], "ferro coll", 10);
    std::memcpy(&rec[69 + 32], "T<5 K", 5);
    write_file(dir + "/index.dbm", rec);
    write_file(dir + "/kelp.dbm", make_zip({{"zz.c0", sample_c0() + std::string(5 << 20, ' ')},
                                            {"zz.m1", sample_m1()},
                                            {"zz.ref", "refs\n"}}));
    RunResult s = run_script(dir, START + "key Alt+S\nkey b\nkey Enter\nkey Enter\nwait 10\n"
                                          "shot seen.png\nkey Enter\nwait 10\n");
    EXPECT_EQ(1, s.status) << s.err;
    EXPECT_TRUE(text_reads(read_shot(dir + "/seen.png"), 251, 212, "I/O error!", BLACK));
    only_database(dir, "member above the limit");
}

// Where a regular file is meant, a FIFO, a device or a directory is refused
// at once: the program neither blocks nor reads forever.
TEST(Hostile, SpecialFilesWhereARegularFileIsMeantAreRefusedAtOnce)
{
    // "Printer is off" at once, then Abort.
    const std::string PRINT =
        "key Alt+F\nkey p\nwait 5\nkey Enter\nwait 20\nshot seen.png\nclick 362 294\nwait 10\n";
    struct Case {
        const char* what;
        const char* name;   // replaced by the special file
        const char* kind;   // fifo, zero (a link to /dev/zero) or dir
        std::string script; // after START
        int status;
        bool boxed; // "shot seen.png" shows a box with the red title
    } cases[] = {
        {"index as FIFO", "index.dbm", "fifo", "key Alt+S\nkey b\nwait 10\nshot seen.png\n", 1,
         true},
        {"index as /dev/zero", "index.dbm", "zero", "key Alt+S\nkey b\nwait 10\nshot seen.png\n", 1,
         true},
        {"archive as FIFO", "kelp.dbm", "fifo", PICK_FE + "shot seen.png\n", 1, true},
        {"archive as /dev/zero", "kelp.dbm", "zero", PICK_FE + "shot seen.png\n", 1, true},
        {"crystal text as FIFO", "cryst.out", "fifo", "key Alt+W\nkey c\nwait 10\n", 0, false},
        {"references as FIFO", "refer.out", "fifo", "key Alt+W\nkey r\nwait 10\n", 0, false},
        {"printer as FIFO", "lpt", "fifo", PICK_FE + PRINT, 0, true},
        {"printer as a directory", "lpt", "dir", PICK_FE + PRINT, 0, true},
    };
    for (const Case& c : cases) {
        std::string dir = sample_dir("hostile-special");
        std::string path = dir + "/" + c.name;
        unlink(path.c_str());
        if (std::string(c.kind) == "fifo")
            ASSERT_EQ(0, mkfifo(path.c_str(), 0644)) << c.what;
        else if (std::string(c.kind) == "zero")
            ASSERT_EQ(0, symlink("/dev/zero", path.c_str())) << c.what;
        else
            ASSERT_EQ(0, mkdir(path.c_str(), 0755)) << c.what;
        RunResult s = run_script(
            dir, START + c.script + "key Enter\nwait 10\nkey Enter\nwait 10\n" + EXIT + "wait 10\n",
            {{"KORVELIN_PRINTER", dir + "/lpt"}});
        EXPECT_EQ(c.status, s.status) << c.what << "\n" << s.err;
        if (c.boxed) {
            Shot seen = read_shot(dir + "/seen.png");
            EXPECT_TRUE(seen.ok() && seen.count(250, 183, 370, 192, 4) > 20) << c.what;
        }
    }
}

TEST(Hostile, AScriptMustBeARegularFileOfAtMostOneMegabyte)
{
    std::string dir = sample_dir("hostile-script");
    ASSERT_EQ(0, mkfifo((dir + "/fifo.script").c_str(), 0644));
    ASSERT_EQ(0, mkdir((dir + "/dir.script").c_str(), 0755));
    write_file(dir + "/big.script", std::string(1100000, '#') + "\n" + EXIT);
    write_file(dir + "/edge.script", "#" + std::string(1000000, ' ') + "\n" + START + EXIT);
    const char* refused[][2] = {{"fifo.script", "not a regular file"},
                                {"dir.script", "directory"},
                                {"big.script", "larger than 1 MB"}};
    for (auto& r : refused) {
        RunResult s = run_script(dir, "", {{"KORVELIN_SCRIPT", dir + "/" + r[0]}});
        EXPECT_EQ(2, s.status) << r[0] << "\n" << s.err;
        EXPECT_NE(std::string::npos, s.err.find(r[1])) << r[0] << "\n" << s.err;
    }
    RunResult edge = run_script(dir, "", {{"KORVELIN_SCRIPT", dir + "/edge.script"}});
    EXPECT_EQ(0, edge.status) << edge.err;
}

// Printing to a file that fills up: "Printing failed!", and the file keeps
// the jobs before this one whole, without a piece of this one.
TEST(Hostile, APrintJobThatCannotBeWrittenLeavesTheFileAsItWas)
{
    for (const char* op : {"write", "fsync"}) {
        std::string dir = sample_dir("hostile-print");
        write_file(dir + "/lpt", "an earlier job\f");
        RunResult s =
            run_script(dir,
                       START + PICK_FE + "key Alt+F\nkey p\nwait 5\nkey Enter\nwait 40\n" +
                           "shot seen.png\nkey Enter\nwait 10\n" + EXIT + "wait 10\n",
                       shim({{"KORVELIN_PRINTER", dir + "/lpt"},
                             {"KORV_FAULT_PROG", "korvelin"},
                             {"KORV_FAULT_PATH", "/lpt"},
                             {"KORV_FAULT_OP", op},
                             {"KORV_FAULT_AFTER", "60"}}));
        EXPECT_EQ(0, s.status) << op << "\n" << s.err;
        EXPECT_TRUE(notice(read_shot(dir + "/seen.png"))) << op;
        EXPECT_EQ("an earlier job\f", read_file(dir + "/lpt")) << op;
    }
}

} // namespace

namespace {

// The tool's run with the fault shim set up by `env`, which goes again after.
RunResult run_tool_with(const std::string& tool, const std::string& dir,
                        const std::vector<std::string>& args,
                        const std::map<std::string, std::string>& env)
{
    for (auto& v : env) setenv(v.first.c_str(), v.second.c_str(), 1);
    RunResult r = run_tool(tool, dir, args);
    for (auto& v : env) unsetenv(v.first.c_str());
    return r;
}

// dbm build writes the database beside its names and renames its files into
// place only once all are whole: links planted under the final or any
// fixed temporary name are replaced, never written through, and a write
// error keeps the old pair (an index never stands beside another archive).
TEST(Hostile, DbmBuildNeverWritesThroughLinksAndKeepsTheOldDatabaseOnAWriteError)
{
    std::string top = make_temp_dir("hostile-dbm");
    SrcDir src(top + "/src");
    src.add("1", "ab12", "cif = ab12\nname = Ab O\nphase 1 = ferro coll | T<5 K\n");
    const std::string out = top + "/out", outside = make_temp_dir("hostile-dbm-outside");
    mkdir(out.c_str(), 0755);
    write_file(outside + "/victim", "precious\n");
    for (const char* n : {"index.dbm.tmp", "kelp.dbm.tmp", "index.dbm"})
        ASSERT_EQ(0, symlink((outside + "/victim").c_str(), (out + "/" + n).c_str()));
    ASSERT_EQ(0, symlink((outside + "/new").c_str(), (out + "/kelp.dbm").c_str()));
    RunResult r = run_tool("dbm", top, {"build", "src", "out"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ("precious\n", read_file(outside + "/victim"));
    EXPECT_FALSE(file_exists(outside + "/new"));
    EXPECT_FALSE(is_link(out + "/index.dbm"));
    EXPECT_FALSE(is_link(out + "/kelp.dbm"));
    EXPECT_EQ(537u, read_file(out + "/index.dbm").size());
    const std::string index = read_file(out + "/index.dbm"), kelp = read_file(out + "/kelp.dbm"),
                      sql = read_file(out + "/korvelin.sqlite");
    ASSERT_FALSE(sql.empty());

    src.add("2", "cd34", "cif = cd34\nname = Cd O\nphase 1 = ferro coll | T<5 K\n");
    for (const char* name : {"index.dbm", "kelp.dbm", "korvelin.sqlite"})
        for (const char* op : {"write", "fsync", "close"}) {
            SCOPED_TRACE(std::string(name) + " " + op);
            RunResult f = run_tool_with("dbm", top, {"build", "src", "out"},
                                        {{"LD_PRELOAD", SHIM},
                                         {"KORV_FAULT_PATH", name},
                                         {"KORV_FAULT_OP", op},
                                         {"KORV_FAULT_AFTER", "100"}});
            EXPECT_EQ(1, f.status) << f.err;
            EXPECT_TRUE(index == read_file(out + "/index.dbm"));
            EXPECT_TRUE(kelp == read_file(out + "/kelp.dbm"));
            EXPECT_TRUE(sql == read_file(out + "/korvelin.sqlite"));
            for (const std::string& n : names_in(out))
                EXPECT_TRUE(n == "index.dbm" || n == "kelp.dbm" || n == "korvelin.sqlite" ||
                            n == "index.dbm.tmp" || n == "kelp.dbm.tmp")
                    << n;
        }
}

} // namespace
