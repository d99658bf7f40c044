// The command line and the places the program uses: which database it reads,
// where its working files go, where it finds catalog. The real program is
// run from directories set up for each case, in the build tree and as an
// installed copy (bin/, libexec/korvelin/, share/korvelin/ under a prefix).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/session.h"

namespace {

const std::string BIN_DIR = KORVELIN_BIN_DIR;
const std::string START = "wait 40\n"; // the About box has gone
// A compound search for fe2o3, its first phase, and a look at the screen.
const std::string PICK_FE = "click 80 5\nkey c\ntype fe2o3\nkey Enter\nkey Enter\nwait 10\n";
// The crystal viewer, a dump and back.
const std::string DUMP = "key Alt+W\nkey s\nwait 10\nkey d\nwait 10\nkey Esc\nwait 3\n";

std::string sample(const char* name)
{
    return read_file(BIN_DIR + "/" + name);
}

void put_sample_db(const std::string& dir)
{
    write_file(dir + "/index.dbm", sample("index.dbm"));
    write_file(dir + "/kelp.dbm", sample("kelp.dbm"));
}

// A database without compounds: a search in it finds nothing.
void put_empty_db(const std::string& dir)
{
    write_file(dir + "/index.dbm", "");
    write_file(dir + "/kelp.dbm", sample("kelp.dbm"));
}

std::string sub(const std::string& dir, const char* name)
{
    std::string d = dir + "/" + name;
    mkdir(d.c_str(), 0755);
    return d;
}

// The environment of a headless run that says nothing of its own places.
std::map<std::string, std::string> plain_env(const std::string& home)
{
    return {{"KORVELIN_DB", ""},
            {"XDG_DATA_HOME", home + "/xdg"},
            {"HOME", home},
            {"XDG_CONFIG_HOME", ""},
            {"XDG_RUNTIME_DIR", ""}};
}

// Pane 1 shows a compound's crystal text (black letters on its grey face).
bool shows_compound(const Shot& s)
{
    return s.ok() && s.count(10, 40, 300, 200, 0) > 300;
}

TEST(CommandLine, HelpVersionAndBadOptionsNeverOpenAWindow)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* out; // the start of standard output
        const char* err; // found in standard error ("" : it is empty)
    };
    const Case cases[] = {
        {{"--help"}, 0, "Usage: korvelin [OPTION]... [FILE.mcif]...\n", ""},
        {{"-h"}, 0, "Usage: korvelin", ""},
        {{"--scale", "3", "--fullscreen", "--no-png", "--db", "x", "--dir", "y", "--help"},
         0,
         "Usage: korvelin",
         ""},
        {{"--version"}, 0, "KORVELIN ver 0.99f\nMagnetic structures\nbuild ", ""},
        {{"--bogus"}, 2, "", "korvelin: unknown option '--bogus'\nUsage: korvelin"},
        {{"--scale", "0"}, 2, "", "the scale must be 1 to 16, not '0'"},
        {{"--scale=x"}, 2, "", "the scale must be 1 to 16, not 'x'"},
        {{"--db"}, 2, "", "a value is needed after '--db'"},
        {{"--dir="}, 2, "", "an empty directory name"},
        {{"--fullscreen=1"}, 2, "", "no value is taken by '--fullscreen'"},
        {{"--help=me"}, 2, "", "no value is taken by '--help'"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        std::string dir = make_temp_dir("cmdline");
        // A window would fail here for want of a display, with status 1.
        auto env = plain_env(dir);
        env["KORVELIN_VIDEO"] = "sdl";
        env["DISPLAY"] = "";
        env["WAYLAND_DISPLAY"] = "";
        RunResult s = run_korvelin(dir, "", env, c.args);
        EXPECT_EQ(c.status, s.status) << s.err;
        EXPECT_EQ(0u, s.out.rfind(c.out, 0)) << s.out;
        if (*c.err) {
            EXPECT_NE(std::string::npos, s.err.find(c.err)) << s.err;
        } else {
            EXPECT_EQ("", s.err);
        }
        if (c.status == 2) {
            EXPECT_NE(std::string::npos, s.err.find("--no-png")) << "the usage";
        }
    }
}

// The tools keep the program's conventions: --help on stdout with status 0,
// --version naming the same build, the usage and status 2 for a bad line.
TEST(CommandLine, ToolsHaveHelpVersionAndUsage)
{
    std::string dir = make_temp_dir("tools-cmdline");
    RunResult program = run_korvelin(dir, "", {}, {"--version"});
    const std::string build = program.out.substr(program.out.rfind("build "));
    struct Case {
        const char* tool;
        std::vector<std::string> args;
        int status;
        std::vector<std::string> out, err; // lines found
    };
    const Case cases[] = {
        {"dbm",
         {"--help"},
         0,
         {"usage: dbm build SRC OUT", "dbm check SRC", "dbm list INDEX",
          "dbm import [--quiet] [--refused", "dbm import --mended", "exit status:"},
         {}},
        {"dbm", {"--version"}, 0, {"dbm (KORVELIN ver 0.99f)\n", build}, {}},
        {"dbm", {"--bogus"}, 2, {}, {"usage: dbm build", "dbm import"}},
        {"dbm", {}, 2, {}, {"usage: dbm build"}},
        {"catalog",
         {"--help"},
         0,
         {"usage: catalog -l ARCHIVE", "catalog -o ARCHIVE MEMBER...", "exit status: 0"},
         {}},
        {"catalog", {"--version"}, 0, {"catalog (KORVELIN ver 0.99f)\n", build}, {}},
        {"catalog", {"--bogus"}, 2, {}, {"usage: catalog -l ARCHIVE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + (c.args.empty() ? "" : c.args[0]));
        RunResult r = run_tool(c.tool, dir, c.args);
        EXPECT_EQ(c.status, r.status) << r.err;
        for (const std::string& line : c.out)
            EXPECT_NE(std::string::npos, r.out.find(line)) << r.out;
        for (const std::string& line : c.err)
            EXPECT_NE(std::string::npos, r.err.find(line)) << r.err;
        if (c.status == 0) {
            EXPECT_EQ("", r.err);
        }
    }
}

// --db, then KORVELIN_DB, then the current directory, then the one beside
// the program (the build tree's sample database).
TEST(Places, TheDatabaseIsTheFirstOfDbOptionEnvironmentCurrentDirectoryInstalled)
{
    struct Case {
        const char* tag;
        bool db_option, db_env, here_full;
        bool found; // fe2o3 is found (the sample database was read)
    };
    for (const Case& c :
         {Case{"option", true, false, false, true},
          Case{"option-over-env", true, true, false, true}, Case{"env", false, true, false, true},
          Case{"here-empty", false, false, false, false},
          Case{"here-full", false, false, true, true}}) {
        SCOPED_TRACE(c.tag);
        std::string top = make_temp_dir("places-db");
        std::string full = sub(top, "full"), empty = sub(top, "empty"), here = sub(top, "here");
        put_sample_db(full);
        put_empty_db(empty);
        if (c.here_full)
            put_sample_db(here);
        else
            put_empty_db(here);
        auto env = plain_env(top);
        std::vector<std::string> args;
        // Whatever is named first is the full one, the next ones empty.
        if (c.db_option) args = {"--db", full};
        if (c.db_env) env["KORVELIN_DB"] = c.db_option ? empty : full;
        RunResult s = run_korvelin(here, START + PICK_FE + "shot s.png\n", env, args);
        EXPECT_EQ(2, s.status) << s.err;
        EXPECT_EQ(c.found, shows_compound(read_shot(here + "/s.png"))) << s.err;
    }
}

TEST(Places, AMissingDatabaseNamesThePlacesLookedAtOnStandardError)
{
    std::string top = make_temp_dir("places-missing");
    std::string none = sub(top, "none"), here = sub(top, "here");
    struct Case {
        std::vector<std::string> args;
        std::string env_db;
        std::string place; // the line that names where it looked
    };
    for (const Case& c : {Case{{"--db", none}, "", "  --db: " + none + "\n"},
                          Case{{}, none, "  KORVELIN_DB: " + none + "\n"}}) {
        SCOPED_TRACE(c.place);
        auto env = plain_env(top);
        env["KORVELIN_DB"] = c.env_db;
        RunResult s = run_korvelin(here, START + "key Alt+S\nkey b\nwait 10\nkey Enter\nwait 20\n",
                                   env, c.args);
        EXPECT_EQ(1, s.status) << s.err;
        EXPECT_NE(std::string::npos, s.err.find("no database (index.dbm) in any of the places"))
            << s.err;
        EXPECT_NE(std::string::npos, s.err.find(c.place)) << s.err;
    }
}

// ... and says so at start, before any search, naming the place.
TEST(Places, AMissingDatabaseIsSaidAtStart)
{
    std::string top = make_temp_dir("places-start");
    std::string none = sub(top, "none"), here = sub(top, "here");
    for (const char* how : {"--db", "KORVELIN_DB"}) {
        auto env = plain_env(top);
        std::vector<std::string> args;
        if (std::string(how) == "--db")
            args = {"--db", none};
        else
            env["KORVELIN_DB"] = none;
        RunResult s = run_korvelin(here, "wait 5\n", env, args);
        EXPECT_EQ(2, s.status) << s.err; // the script ran out: it started
        EXPECT_NE(std::string::npos, s.err.find(std::string("korvelin: ") + how + " names " + none +
                                                ", which holds no database (no index.dbm there)\n"))
            << s.err;
    }
    // A database there: not a word.
    put_sample_db(none);
    RunResult s = run_korvelin(here, "wait 5\n", plain_env(top), {"--db", none});
    EXPECT_EQ(std::string::npos, s.err.find("no database")) << s.err;
}

// The program as installed under a prefix: bin/korvelin, its tool under
// libexec/korvelin, the database under share/korvelin.
struct Installed {
    std::string prefix, bin;
};
Installed install_copy(const std::string& top, bool with_data)
{
    Installed in;
    in.prefix = sub(top, "prefix");
    std::string bin = sub(in.prefix, "bin");
    sub(in.prefix, "libexec");
    std::string libexec = sub(in.prefix + "/libexec", "korvelin");
    in.bin = bin + "/korvelin";
    write_file(in.bin, sample("korvelin"));
    write_file(libexec + "/catalog", sample("catalog"));
    chmod(in.bin.c_str(), 0755);
    chmod((libexec + "/catalog").c_str(), 0755);
    if (with_data) {
        sub(in.prefix, "share");
        put_sample_db(sub(in.prefix + "/share", "korvelin"));
    }
    return in;
}

RunResult run_installed(const Installed& in, const std::string& dir, const std::string& script,
                        const std::map<std::string, std::string>& env)
{
    return run_korvelin(dir, script, env, {}, in.bin);
}

// Instances' own working directories: made in the runtime directory (else
// the temporary one) for the run alone, and gone after it.
std::set<std::string> work_dirs(const std::string& base)
{
    std::set<std::string> found;
    for (const std::string& n : names_in(base))
        if (n.rfind("korvelin-work-", 0) == 0) found.insert(n);
    return found;
}

TEST(Places, AnInstalledCopyReadsItsSharedDatabaseAndRunsItsCatalogAndWorksApart)
{
    std::string top = make_temp_dir("places-installed");
    Installed in = install_copy(top, true);
    std::string here = sub(top, "here");
    auto env = plain_env(top);
    env["PATH"] = "/usr/bin:/bin"; // no catalog on it
    const std::string run = sub(top, "run"), tmp = sub(top, "tmp");
    ASSERT_EQ(0, chmod(run.c_str(), 0700));
    env["XDG_RUNTIME_DIR"] = run;
    env["TMPDIR"] = tmp;
    RunResult s = run_installed(in, here, START + PICK_FE + "shot s.png\n", env);
    EXPECT_EQ(2, s.status) << s.err;
    EXPECT_TRUE(shows_compound(read_shot(here + "/s.png"))) << s.err;
    // The working files were the run's own, and went with it.
    EXPECT_EQ(std::set<std::string>{}, work_dirs(run));
    EXPECT_FALSE(file_exists(here + "/cryst.out"));
    EXPECT_FALSE(file_exists(in.prefix + "/share/korvelin/cryst.out"));
    EXPECT_FALSE(file_exists(top + "/xdg/korvelin"));

    // Started inside the installed data itself, it still writes nothing
    // there: the dump goes to the pictures directory.
    std::string share = in.prefix + "/share/korvelin";
    s = run_installed(in, share, START + PICK_FE + "key Alt+W\nkey s\nwait 10\nkey d\nwait 10\n",
                      env);
    EXPECT_EQ(2, s.status) << s.err;
    EXPECT_EQ((std::set<std::string>{"index.dbm", "kelp.dbm"}), names_in(share));
    EXPECT_TRUE(file_exists(top + "/Pictures/korvelin/crys10.pcx")) << s.err;

    // A runtime directory that is not the user's alone is passed over for
    // the temporary directory.
    ASSERT_EQ(0, chmod(run.c_str(), 0755));
    s = run_installed(in, here, START + PICK_FE + "shot t.png\n", env);
    EXPECT_TRUE(shows_compound(read_shot(here + "/t.png"))) << s.err;
    EXPECT_EQ(std::set<std::string>{}, work_dirs(tmp));
    EXPECT_EQ(std::set<std::string>{}, work_dirs(run));
}

// A start removes the working directories dead instances of the user left,
// and nothing else: not a live one's, not another name, not a link.
TEST(Places, AStartRemovesTheWorkingDirectoriesDeadInstancesLeft)
{
    std::string top = make_temp_dir("places-abandoned");
    std::string here = sub(top, "here"), db = sub(top, "db"), run = sub(top, "run");
    put_sample_db(db);
    ASSERT_EQ(0, chmod(run.c_str(), 0700));
    auto env = plain_env(top);
    env["XDG_RUNTIME_DIR"] = run;
    auto make = [&](const std::string& name, mode_t mode) {
        const std::string d = run + "/" + name;
        mkdir(d.c_str(), 0700);
        chmod(d.c_str(), mode);
        write_file(d + "/cryst.out", "old");
        write_file(d + "/lock", "");
        return d;
    };
    make("korvelin-work-12-dead01", 0700);
    const std::string inner = make("korvelin-work-13-dead02", 0700) + "/sub";
    mkdir(inner.c_str(), 0700);
    write_file(inner + "/x", "x");
    const std::string outside = sub(top, "outside");
    write_file(outside + "/keep", "keep");
    ASSERT_EQ(0, symlink(outside.c_str(), (run + "/korvelin-work-14-link01").c_str()));
    make("korvelin-work-15-open01", 0755); // open to others: not ours to judge
    make("korvelin-work-x-noname", 0700);  // not the pattern
    const std::string live = make("korvelin-work-16-live01", 0700);
    // Without a lock: what a kill leaves as a directory is made or removed
    // (empty, or its lock still under the temporary name) goes at once; one
    // with files in it waits its hour.
    const std::string made = run + "/korvelin-work-17-made01";
    const std::string locking = run + "/korvelin-work-18-lock01";
    const std::string older = run + "/korvelin-work-19-older1";
    for (const std::string& d : {made, locking, older}) ASSERT_EQ(0, mkdir(d.c_str(), 0700));
    write_file(locking + "/.lock-Abc123", "");
    write_file(older + "/cryst.out", "old");
    int held = open((live + "/lock").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(0, flock(held, LOCK_EX));
    RunResult s = run_korvelin(here, START, env, {"--db", db});
    close(held);
    EXPECT_EQ(2, s.status) << s.err;
    EXPECT_EQ((std::set<std::string>{"korvelin-work-14-link01", "korvelin-work-15-open01",
                                     "korvelin-work-x-noname", "korvelin-work-16-live01",
                                     "korvelin-work-19-older1"}),
              work_dirs(run));
    EXPECT_EQ("keep", read_file(outside + "/keep"));
    EXPECT_EQ("old", read_file(live + "/cryst.out"));
}

// The dumps' directory, and those above it up to the home, are used only
// when they are the user's and nobody else can write into them.
TEST(Places, ADumpDirectoryAnotherUserCouldChangeIsRefused)
{
    std::string top = make_temp_dir("places-private");
    std::string here = sub(top, "here"), db = sub(top, "db");
    put_sample_db(db);
    struct Case {
        const char* dir; // under the home
        mode_t mode;
        uid_t owner; // 0: the user's own
        gid_t group; // 0: the user's own
        bool used;
    };
    std::vector<Case> cases = {
        {"Pictures", 0777, 0, 0, false},
        {"Pictures/korvelin", 0703, 0, 0, false},
        {"Pictures", 0770, 0, 0, true}, // the user's own group
        {"Pictures/korvelin", 0755, 0, 0, true},
    };
    if (geteuid() == 0) {
        // Another user's, where the test can make them.
        cases.push_back({"Pictures", 0755, 65534, 0, false});
        cases.push_back({"Pictures/korvelin", 0700, 65534, 0, false});
        cases.push_back({"Pictures", 0770, 0, 65534, false});
    }
    int n = 0;
    for (const Case& c : cases) {
        const std::string home = top + "/home" + std::to_string(n++), planted = home + "/" + c.dir;
        SCOPED_TRACE(planted);
        mkdir(home.c_str(), 0700);
        for (const char* d : {"/Pictures", "/Pictures/korvelin"}) {
            mkdir((home + d).c_str(), 0700);
            if (home + d == planted) break;
        }
        ASSERT_EQ(0, chmod(planted.c_str(), c.mode));
        if (c.owner || c.group) {
            ASSERT_EQ(0, chown(planted.c_str(), c.owner ? c.owner : geteuid(),
                               c.group ? c.group : getegid()));
        }
        auto env = plain_env(home);
        RunResult s = run_korvelin(here, START + PICK_FE + DUMP, env, {"--db", db});
        EXPECT_EQ(c.used, file_exists(home + "/Pictures/korvelin/crys10.pcx")) << s.err;
        if (!c.used) {
            EXPECT_NE(std::string::npos,
                      s.err.find(planted + (c.owner ? " belongs to another user" : "")))
                << s.err;
            EXPECT_NE(std::string::npos, s.err.find("not used")) << s.err;
        }
    }
}

// A database in a directory that cannot be written is read from there; the
// working files go to the instance's own directory, the dumps to the
// pictures directory.
TEST(Places, AReadOnlyDirectoryWithTheDatabaseSendsTheFilesElsewhere)
{
    std::string top = make_temp_dir("places-ro");
    std::string here = sub(top, "here");
    put_sample_db(here);
    // The program is started through a script that makes the directory
    // read-only once the run's own files are open. Root writes into any
    // directory, but not on a read-only mount: one of its own, in a mount
    // namespace of its own.
    const std::string ro_mount = "mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\" "
                                 "\"$0\" && cd \"$0\"";
    if (geteuid() == 0) {
        const std::string probe =
            "unshare -m sh -c '" + ro_mount + " && ! touch probe' " + here + " 2>/dev/null";
        if (system(probe.c_str()) != 0) GTEST_SKIP() << "no read-only mount can be made here";
    }
    const std::string program = top + "/ro-korvelin";
    write_file(program, "#!/bin/sh\n" +
                            (geteuid() == 0 ? "exec unshare -m sh -c '" + ro_mount +
                                                  " && exec \"$@\"' " + here + " "
                                            : "chmod 0555 " + here + " && exec ") +
                            BIN_DIR + "/korvelin \"$@\"\n");
    ASSERT_EQ(0, chmod(program.c_str(), 0755));
    const std::string shots = sub(top, "shots");
    RunResult s = run_korvelin(here, START + PICK_FE + "shot " + shots + "/s.png\n" + DUMP,
                               plain_env(top), {}, program);
    chmod(here.c_str(), 0755);
    EXPECT_EQ(2, s.status) << s.err;
    EXPECT_NE(std::string::npos, s.err.find("korvelin: cannot write into " + here)) << s.err;
    EXPECT_TRUE(shows_compound(read_shot(shots + "/s.png"))) << s.err;
    EXPECT_EQ((std::set<std::string>{"index.dbm", "kelp.dbm"}), names_in(here));
    // The dump went to the pictures directory, and said so.
    EXPECT_NE(std::string::npos, s.err.find("korvelin: dumped " + top +
                                            "/Pictures/korvelin/crys10.pcx, .png and .svg"))
        << s.err;
}

// An instance's own working directory goes when a signal ends it; one a
// killed instance left goes at the next start.
TEST(Places, TheOwnWorkingDirectoryGoesAtASignalAndAfterAKill)
{
    std::string top = make_temp_dir("places-signal");
    std::string here = sub(top, "here"), db = sub(top, "db"), run = sub(top, "run");
    put_sample_db(db);
    ASSERT_EQ(0, chmod(run.c_str(), 0700));
    auto env = plain_env(top);
    env["XDG_RUNTIME_DIR"] = run;
    env["KORVELIN_VIDEO"] = "headless";
    // Headless without a script: it waits for ever, in its own directory.
    auto start = [&]() {
        pid_t pid = fork();
        if (pid == 0) {
            if (chdir(here.c_str()) != 0) _exit(126);
            unsetenv("KORVELIN_SCRIPT");
            for (auto& kv : env) setenv(kv.first.c_str(), kv.second.c_str(), 1);
            if (!freopen("/dev/null", "w", stderr)) _exit(126);
            execl((BIN_DIR + "/korvelin").c_str(), "korvelin", "--db", db.c_str(), (char*)nullptr);
            _exit(127);
        }
        const std::string prefix = "korvelin-work-" + std::to_string(pid) + "-";
        for (int i = 0; i < 500; i++) {
            for (const std::string& n : work_dirs(run))
                if (n.rfind(prefix, 0) == 0 && file_exists(run + "/" + n + "/lock")) return pid;
            usleep(10000);
        }
        ADD_FAILURE() << "no working directory of " << pid << " in " << run;
        return pid;
    };
    auto end = [](pid_t pid, int sig) {
        kill(pid, sig);
        int st = 0;
        waitpid(pid, &st, 0);
        return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    };
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        EXPECT_EQ(128 + sig, end(start(), sig));
        EXPECT_EQ(std::set<std::string>{}, work_dirs(run));
    }
    EXPECT_EQ(128 + SIGKILL, end(start(), SIGKILL));
    EXPECT_EQ(1u, work_dirs(run).size());
    RunResult s = run_korvelin(here, START, env, {"--db", db});
    EXPECT_EQ(2, s.status) << s.err;
    EXPECT_EQ(std::set<std::string>{}, work_dirs(run));
}

// Where a dump goes: --dir, else the directory holding the database where
// the program started, else korvelin/ in the pictures directory that
// user-dirs.dirs names, else in ~/Pictures; without a home, where the
// program started. Each dump is named on stderr; a second run into the
// same folder takes the next free name.
TEST(Places, DumpsGoWhereTheUserFindsThem)
{
    std::string top = make_temp_dir("places-dumps");
    const std::string db = sub(top, "db"), here = sub(top, "here");
    put_sample_db(db);
    struct Case {
        const char* what;
        std::string user_dirs; // user-dirs.dirs under the home's .config, "" none
        std::string config;    // XDG_CONFIG_HOME, "" unset
        bool at_db, with_dir, homeless;
        std::string expect; // under top
    };
    const std::vector<Case> cases = {
        {"--dir", "", "", false, true, false, "/given"},
        {"the database here", "", "", true, false, false, "/db"},
        {"user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "", false, false, false,
         "/home2/Bilder/korvelin"},
        {"switched off there", "# x\nXDG_PICTURES_DIR=\"$HOME/\"\n", "", false, false, false,
         "/home3/Pictures/korvelin"},
        {"absolute, under XDG_CONFIG_HOME", "XDG_PICTURES_DIR=\"" + top + "/pics\"\n",
         top + "/conf4", false, false, false, "/pics/korvelin"},
        {"none named", "", "", false, false, false, "/home5/Pictures/korvelin"},
        {"no home", "", "", false, false, true, "/here"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string home = top + "/home" + std::to_string(n++);
        mkdir(home.c_str(), 0700);
        const std::string conf = c.config.empty() ? home + "/.config" : c.config;
        if (!c.user_dirs.empty()) {
            mkdir(conf.c_str(), 0700);
            write_file(conf + "/user-dirs.dirs", c.user_dirs);
        }
        auto env = plain_env(c.homeless ? top + "/nowhere" : home);
        env["XDG_CONFIG_HOME"] = c.config;
        std::vector<std::string> args = {"--db", db};
        if (c.with_dir) args = {"--db", db, "--dir", top + "/given"};
        const std::string from = c.at_db ? db : here;
        const std::string where = top + c.expect;
        for (const char* name : {"crys10", "crys10-2"}) {
            RunResult s = run_korvelin(from, START + PICK_FE + DUMP, env,
                                       c.at_db ? std::vector<std::string>{} : args);
            EXPECT_NE(std::string::npos, s.err.find("korvelin: dumped " + where + "/" + name +
                                                    ".pcx, .png and .svg\n"))
                << s.err;
            EXPECT_TRUE(file_exists(where + "/" + name + ".pcx"));
            EXPECT_TRUE(read_shot(where + "/" + name + ".png").ok());
        }
    }
}

TEST(Places, WithoutAnyDatabaseTheMessageListsEveryPlaceTried)
{
    std::string top = make_temp_dir("places-none");
    Installed in = install_copy(top, false);
    std::string here = sub(top, "here");
    RunResult s = run_installed(in, here, START + "key Alt+S\nkey b\nwait 10\nkey Enter\nwait 20\n",
                                plain_env(top));
    EXPECT_EQ(1, s.status) << s.err;
    for (const std::string& place :
         {"  the current directory: " + here + "\n", "  beside the program: " + in.prefix + "/bin",
          "  installed: " + in.prefix + "/bin/../share/korvelin\n"})
        EXPECT_NE(std::string::npos, s.err.find(place)) << place << "\n" << s.err;
}

TEST(Places, WorkingFilesGoToDirWhenGivenElseHereWhenTheDatabaseIsHere)
{
    std::string top = make_temp_dir("places-work");
    std::string here = sub(top, "here"), work = sub(top, "work"), db = sub(top, "db");
    put_sample_db(here);
    put_sample_db(db);
    auto env = plain_env(top);
    // The database here: the working files too, and nothing is said.
    RunResult s = run_korvelin(here, START + PICK_FE, env, {});
    EXPECT_EQ(2, s.status) << s.err;
    EXPECT_TRUE(file_exists(here + "/cryst.out"));
    EXPECT_EQ("", s.err.substr(0, s.err.find("script ended")));
    // --dir, made when missing; a shot's name is still taken from where the
    // program was started.
    std::string made = work + "/new/deeper";
    s = run_korvelin(here, START + PICK_FE + "shot s.png\n", env, {"--db", db, "--dir", made});
    EXPECT_EQ(2, s.status) << s.err;
    EXPECT_TRUE(file_exists(made + "/cryst.out"));
    EXPECT_TRUE(file_exists(here + "/s.png"));
    EXPECT_EQ(std::string::npos, s.err.find("working files")) << s.err;
    // A --dir that cannot be made ends the run before it starts.
    write_file(top + "/plain", "x");
    s = run_korvelin(here, START, env, {"--dir", top + "/plain/sub"});
    EXPECT_EQ(2, s.status);
    EXPECT_NE(std::string::npos, s.err.find("cannot make the directory " + top + "/plain/sub"))
        << s.err;
}

} // namespace

namespace {

const std::string FIXTURES = std::string(KORVELIN_SOURCE_DIR) + "/tests/fixtures/open";

// Pane 2 (its face and text, under the menu bar) is the same in both shots.
bool same_pane2(const Shot& a, const Shot& b)
{
    return a.same(b, 324, 30, 635, 475);
}

// Files on the command line: imported into a temporary database, which opens
// with the first compound chosen; a refused file is shown in the other pane
// with the importer's reason, and named on stderr.
TEST(OpenFiles, TheFirstCompoundIsChosenAndRefusalsShowWithTheirReasons)
{
    std::string top = make_temp_dir("open-files");
    std::string here = sub(top, "here");
    const std::string good = FIXTURES + "/mnf2.mcif", broken = FIXTURES + "/broken.mcif";
    auto env = plain_env(top);
    RunResult s = run_korvelin(here, START + "shot s.png\n", env, {good, broken, "/nowhere.mcif"});
    EXPECT_EQ(2, s.status) << s.err;
    EXPECT_NE(std::string::npos,
              s.err.find("korvelin: refused " + broken + ": cell constants missing"))
        << s.err;
    EXPECT_NE(
        std::string::npos,
        s.err.find("korvelin: refused /nowhere.mcif: cannot be read: No such file or directory"))
        << s.err;
    Shot shot = read_shot(here + "/s.png");
    EXPECT_TRUE(shows_compound(shot));
    EXPECT_EQ((std::set<std::string>{}), names_in(here)); // the working files were the run's own
    const std::string refusals =
        "Not imported:\n\nbroken.mcif\n  cell constants missing\n\nnowhere.mcif\n  cannot be "
        "read: No such file or\n  directory\n";
    // Pane 2 shows that text, as References would.
    std::string other = sub(top, "other");
    write_file(other + "/refer.out", refusals);
    run_script(other,
               START +
                   "key Tab\nclick 145 5\nwait 3\nkey r\nwait 3\nkey Tab\nwait 3\nshot r.png\n");
    EXPECT_TRUE(same_pane2(shot, read_shot(other + "/r.png")));

    // Nothing imported: the reasons in pane 1, and a database without compounds.
    s = run_korvelin(here, START + "shot none.png\nkey Alt+S\nkey b\nwait 10\n", env, {broken});
    EXPECT_EQ(2, s.status) << s.err;
    Shot none = read_shot(here + "/none.png");
    EXPECT_TRUE(none.ok() && none.count(10, 40, 300, 80, 0) > 50);
    EXPECT_EQ(0, none.count(330, 40, 630, 200, 0));
    EXPECT_EQ(std::string::npos, s.err.find("Unable open")) << s.err;
}

// What a download may hold: a file the database cannot take beside a good
// one, names that look like the importer's lines, more names than a
// command line holds, a database that cannot be built. The good files
// open, each bad one is named with its reason, and the window always opens.
TEST(OpenFiles, OneBadFileIsRefusedAloneAndTheWindowAlwaysOpens)
{
    std::string top = make_temp_dir("open-hostile");
    std::string here = sub(top, "here");
    auto env = plain_env(top);
    const std::string good = read_file(FIXTURES + "/mnf2.mcif");
    std::string bad = good;
    bad.replace(bad.find("_cell_angle_alpha 90"), 20, "_cell_angle_alpha 1e40");
    // The bad file's name holds what separates a name from its reason.
    write_file(here + "/bad: 1.mcif", bad);
    write_file(here + "/good.mcif", good);
    const std::string fake = "a\nrefused X: fake.mcif";
    write_file(here + "/" + fake, good);
    RunResult s =
        run_korvelin(here, START + "shot s.png\n", env, {"bad: 1.mcif", "good.mcif", fake});
    EXPECT_EQ(2, s.status) << s.err;
    EXPECT_NE(std::string::npos,
              s.err.find("korvelin: refused " + here +
                         "/bad: 1.mcif: cell angle not within 0 to 180 degrees: 1e+40"))
        << s.err;
    EXPECT_EQ(std::string::npos, s.err.find("refused X")) << s.err;
    Shot opened = read_shot(here + "/s.png");
    // A reason that quotes a name with a line end in it is one refusal, the
    // name escaped.
    const std::string broken_row = "b\n| x.mcif";
    write_file(here + "/" + broken_row, "data_x\nloop_\n_a\n_b\n\"u\n");
    RunResult b = run_korvelin(here, START, env, {broken_row, "good.mcif"});
    EXPECT_NE(std::string::npos,
              b.err.find("korvelin: refused " + here +
                         "/b\\n| x.mcif: not a readable CIF: " + here + "/b\\n| x.mcif:2:1"))
        << b.err;
    EXPECT_EQ(std::string::npos, b.err.find("\n| x.mcif")) << b.err;
    EXPECT_TRUE(shows_compound(opened)) << s.err;
    // Pane 2 names the file whole, as References would show that text.
    std::string other = sub(top, "other");
    write_file(other + "/refer.out", "Not imported:\n\nbad: 1.mcif\n  cell angle not within 0 to "
                                     "180\n  degrees: 1e+40\n");
    run_script(other,
               START +
                   "key Tab\nclick 145 5\nwait 3\nkey r\nwait 3\nkey Tab\nwait 3\nshot r.png\n");
    EXPECT_TRUE(same_pane2(opened, read_shot(other + "/r.png")));

    // More names than a command line can hold once they are made absolute
    // (here under a smaller limit: the stack's quarter).
    std::string deep = here;
    for (int i = 0; i < 6; i++) deep = sub(deep, std::string(230, char('a' + i)).c_str());
    std::vector<std::string> names;
    for (int i = 0; i < 100; i++) {
        names.push_back("n" + std::to_string(i) + ".mcif");
        ASSERT_EQ(0, link((FIXTURES + "/mnf2.mcif").c_str(), (deep + "/" + names.back()).c_str()));
    }
    const std::string small_stack = top + "/small-stack";
    write_file(small_stack, "#!/bin/sh\nulimit -s 512 && exec " + BIN_DIR + "/korvelin \"$@\"\n");
    ASSERT_EQ(0, chmod(small_stack.c_str(), 0755));
    s = run_korvelin(deep, START + "shot s.png\n", env, names, small_stack);
    EXPECT_EQ(2, s.status) << s.err;
    EXPECT_EQ(std::string::npos, s.err.find("cannot run dbm")) << s.err;
    EXPECT_EQ(std::string::npos, s.err.find("refused")) << s.err;
    EXPECT_TRUE(shows_compound(read_shot(deep + "/s.png"))) << s.err;

    // A database that cannot be built: the window opens without compounds,
    // and names each file and why.
    const std::string bin = sub(top, "bin");
    write_file(bin + "/korvelin", read_file(BIN_DIR + "/korvelin"));
    write_file(bin + "/dbm", "#!/bin/sh\n[ \"$1\" = build ] || exec " + BIN_DIR +
                                 "/dbm \"$@\"\necho \"dbm: $2/m-mnf2/mnf2.c0:3: line of 60 "
                                 "characters, at most 43\" >&2\nexit 1\n");
    ASSERT_EQ(0, chmod((bin + "/korvelin").c_str(), 0755));
    ASSERT_EQ(0, chmod((bin + "/dbm").c_str(), 0755));
    s = run_korvelin(here, START + "shot none.png\n", env, {"good.mcif"}, bin + "/korvelin");
    EXPECT_EQ(2, s.status) << s.err;
    EXPECT_NE(std::string::npos,
              s.err.find("korvelin: refused " + here +
                         "/good.mcif: the database could not be built: dbm: m-mnf2/mnf2.c0:3: "
                         "line of 60 characters, at most 43"))
        << s.err;
    Shot none = read_shot(here + "/none.png");
    EXPECT_TRUE(none.ok() && none.count(10, 40, 300, 80, 0) > 50) << s.err;
}

// Files dropped on the window open as files named on the command line do,
// in place of the database before: several at once in one import, the
// temporary database before removed, the installed one left; a refused
// drop leaves the database open and shows why. A stand-in dbm beside a
// copy of the program records, at each import, the files it was given and
// the temporary databases there are.
TEST(OpenFiles, FilesDroppedOnTheWindowOpenInPlaceOfTheDatabaseBefore)
{
    std::string top = make_temp_dir("open-drop");
    std::string here = sub(top, "here"), tmp = sub(top, "tmp"), bin = sub(top, "bin");
    auto env = plain_env(top);
    env["TMPDIR"] = tmp;
    const std::string db = sub(top, "db");
    copy_sample_database(db);
    env["KORVELIN_DB"] = db;
    const std::string mnf2 = read_file(FIXTURES + "/mnf2.mcif");
    // The same with a wider cell, to tell which one opened.
    std::string wide = mnf2;
    for (const char* tag : {"_cell_length_a 4.8736(3)", "_cell_length_b 4.8736(3)"})
        wide.replace(wide.find(tag) + 15, 9, "4.9100(3)");
    write_file(here + "/wide.mcif", wide);
    write_file(here + "/mnf2.CIF", mnf2);
    write_file(here + "/notes.txt", "not a structure\n");
    const std::string log = top + "/imports.log";
    for (const char* tool : {"korvelin", "catalog"}) {
        write_file(bin + "/" + tool, read_file(BIN_DIR + "/" + tool));
        ASSERT_EQ(0, chmod((bin + "/" + tool).c_str(), 0755));
    }
    // The list of names follows --from; the imports' directories are
    // korvelin- and six characters.
    const std::string stand_in =
        "#!/bin/sh\n"
        "if [ \"$1\" = import ]; then\n"
        "  prev=; for a; do [ \"$prev\" = --from ] && list=$a; prev=$a; done\n"
        "  echo \"import $(tr '\\0' ' ' < \"$list\")\" >> '@LOG'\n"
        "  echo \"temporaries $(ls '@TMP' | grep -c '^korvelin-[A-Za-z0-9]\\{6\\}$')\" >> '@LOG'\n"
        "fi\n"
        "exec '@BIN/dbm' \"$@\"\n";
    std::string script = stand_in;
    for (const auto& [from, to] :
         std::map<std::string, std::string>{{"@LOG", log}, {"@TMP", tmp}, {"@BIN", BIN_DIR}})
        for (size_t at; (at = script.find(from)) != std::string::npos;)
            script.replace(at, from.size(), to);
    write_file(bin + "/dbm", script);
    ASSERT_EQ(0, chmod((bin + "/dbm").c_str(), 0755));
    const std::string work = sub(top, "work"); // kept after the run to be looked at

    // The sample database first; a drop of two files opens both, the first
    // chosen (the names come from the script's directory).
    RunResult s = run_korvelin(here,
                               START +
                                   "drop wide.mcif mnf2.CIF\nwait 40\nshot a.png\n"
                                   "drop notes.txt " +
                                   FIXTURES +
                                   "/broken.mcif\n"
                                   "wait 40\nshot r.png\n"
                                   "drop mnf2.CIF\nwait 40\nshot b.png\n"
                                   "drop wide.mcif\nwait 40\n",
                               env, {"--dir", work}, bin + "/korvelin");
    EXPECT_EQ(2, s.status) << s.err;
    EXPECT_TRUE(shows_compound(read_shot(here + "/a.png"))) << s.err;
    EXPECT_NE(std::string::npos,
              s.err.find("korvelin: refused " + here + "/notes.txt: not a .mcif or .cif file"))
        << s.err;
    EXPECT_NE(std::string::npos,
              s.err.find("korvelin: refused " + FIXTURES + "/broken.mcif: cell constants missing"))
        << s.err;
    // Only the structure files were imported, each drop once, beside the
    // one open then: the refused drop's went at once, each other when the
    // next one opened.
    EXPECT_EQ("import " + here + "/wide.mcif " + here +
                  "/mnf2.CIF \ntemporaries 1\n"
                  "import " +
                  FIXTURES +
                  "/broken.mcif \ntemporaries 2\n"
                  "import " +
                  here +
                  "/mnf2.CIF \ntemporaries 2\n"
                  "import " +
                  here + "/wide.mcif \ntemporaries 2\n",
              file_exists(log) ? read_file(log) : "<no import>");
    // The refusals in pane 1 with the reasons; the dropped compound still
    // open in pane 2 (its magnetic text).
    Shot r = read_shot(here + "/r.png");
    EXPECT_TRUE(r.ok() && r.count(10, 40, 300, 80, 0) > 50);
    EXPECT_TRUE(r.ok() && r.count(330, 40, 630, 200, 0) > 300);
    EXPECT_EQ("Not imported:\n\nnotes.txt\n  not a .mcif or .cif file\n\nbroken.mcif\n  cell "
              "constants missing\n",
              read_file(work + "/import.out"));
    EXPECT_TRUE(shows_compound(read_shot(here + "/b.png")));
    EXPECT_NE(std::string::npos,
              read_file(work + "/cryst.out").find("CELL: a=4.91 b=4.91 c=3.301"));
    // The database before the drops is where it was, and no temporary one
    // is left.
    EXPECT_TRUE(file_exists(db + "/index.dbm") && file_exists(db + "/kelp.dbm"));
    EXPECT_EQ(std::set<std::string>{}, names_in(tmp));
}

// The temporary database of the files named on the command line goes
// however the run ends; a start removes what a killed run left, of its own
// only.
TEST(OpenFiles, TheTemporaryDatabaseGoesHoweverTheRunEnds)
{
    std::string top = make_temp_dir("open-temp");
    std::string here = sub(top, "here"), tmp = sub(top, "tmp");
    const std::string good = FIXTURES + "/mnf2.mcif";
    auto env = plain_env(top);
    env["TMPDIR"] = tmp;
    // The importer signals the program while it writes the source tree.
    auto signalled = [&](int sig) {
        auto e = env;
        e["LD_PRELOAD"] = BIN_DIR + "/tests/faultinject.so";
        e["KORV_FAULT_PROG"] = "dbm";
        e["KORV_FAULT_PATH"] = "/src/";
        e["KORV_FAULT_PARENT"] = "1";
        e["KORV_FAULT_SIGNAL"] = std::to_string(sig);
        return e;
    };
    struct Ending {
        const char* what;
        std::string script;
        std::map<std::string, std::string> env;
        int status;
    };
    const Ending endings[] = {
        {"the script runs out", START, env, 2},
        {"Exit", START + "key Alt+F\nkey x\nwait 10\n", env, 0},
        {"a script that cannot be read", "bogus\n", env, 2},
        {"SIGTERM while importing", START, signalled(SIGTERM), 128 + SIGTERM},
        {"SIGINT while importing", START, signalled(SIGINT), 128 + SIGINT},
        {"SIGHUP while importing", START, signalled(SIGHUP), 128 + SIGHUP},
    };
    for (const Ending& e : endings) {
        RunResult s = run_korvelin(here, e.script, e.env, {good});
        EXPECT_EQ(e.status, s.status) << e.what << "\n" << s.err;
        EXPECT_EQ(std::set<std::string>{}, names_in(tmp)) << e.what;
    }

    // What killed runs left, and what is not theirs to remove.
    const std::string outside = sub(top, "outside");
    write_file(outside + "/keep", "x");
    auto dir = [&](const char* name, mode_t mode, bool lock) {
        std::string d = tmp + "/" + name;
        mkdir(d.c_str(), mode);
        chmod(d.c_str(), mode);
        write_file(d + "/index.dbm", "");
        if (lock) write_file(d + "/lock", "");
        return d;
    };
    dir("korvelin-Ab12cD", 0700, true);  // killed: nobody holds its lock
    dir("korvelin-Ef34gH", 0700, false); // killed before its lock, a day ago
    struct timespec old[2] = {{time(nullptr) - 2 * 24 * 3600, 0},
                              {time(nullptr) - 2 * 24 * 3600, 0}};
    utimensat(AT_FDCWD, (tmp + "/korvelin-Ef34gH").c_str(), old, 0);
    dir("korvelin-Ij56kL", 0700, false); // being made just now
    dir("korvelin-Mn78oP", 0755, true);  // open to others: not one the program made
    dir("korvelin-toolong", 0700, true); // another name
    int held = open((dir("korvelin-Qr90sT", 0700, true) + "/lock").c_str(), O_RDONLY);
    ASSERT_EQ(0, flock(held, LOCK_EX | LOCK_NB)); // a running program's
    ASSERT_EQ(0, symlink(outside.c_str(), (tmp + "/korvelin-Uv12wX").c_str()));
    write_file(tmp + "/korvelin-Yz34aB", "a file");
    std::set<std::string> stay = {"korvelin-Ij56kL", "korvelin-Mn78oP", "korvelin-toolong",
                                  "korvelin-Qr90sT", "korvelin-Uv12wX", "korvelin-Yz34aB"};
    if (geteuid() == 0) {
        // Another user's, where the test can make one.
        ASSERT_EQ(0, chown(dir("korvelin-Cd56eF", 0700, true).c_str(), 65534, 65534));
        stay.insert("korvelin-Cd56eF");
    }
    RunResult s = run_korvelin(here, START, env, {good});
    close(held);
    EXPECT_EQ(2, s.status) << s.err;
    EXPECT_EQ(stay, names_in(tmp));
    EXPECT_EQ(std::set<std::string>{"keep"}, names_in(outside));
}

// An importer that fails as a whole, with no file refused, is named with
// what it said: its last line of standard error, not its status alone.
TEST(OpenFiles, AnImporterThatFailsWholeIsNamedWithWhatItSaid)
{
    std::string top = make_temp_dir("open-fatal");
    std::string here = sub(top, "here"), tmp = sub(top, "tmp"), bin = sub(top, "bin");
    auto env = plain_env(top);
    env["TMPDIR"] = tmp;
    for (const char* tool : {"korvelin", "catalog"}) {
        write_file(bin + "/" + tool, read_file(BIN_DIR + "/" + tool));
        ASSERT_EQ(0, chmod((bin + "/" + tool).c_str(), 0755));
    }
    write_file(bin + "/dbm", "#!/bin/sh\n[ \"$1\" = import ] || exec '" + BIN_DIR +
                                 "/dbm' \"$@\"\necho 'dbm: cannot make the source tree: No space "
                                 "left on device' >&2\nexit 2\n");
    ASSERT_EQ(0, chmod((bin + "/dbm").c_str(), 0755));
    RunResult s = run_korvelin(here, START, env, {FIXTURES + "/mnf2.mcif"}, bin + "/korvelin");
    EXPECT_NE(std::string::npos,
              s.err.find("dbm import failed with status 2: dbm: cannot make the source tree: "
                         "No space left on device"))
        << s.err;
}

// An importer that hangs is ended at its timeout, and the program says so;
// it never outlives the program, however the program ends. The stand-in
// dbm beside a copy of the program starts a child of its own, and may
// signal the program.
TEST(OpenFiles, AnImporterThatHangsIsEndedAndNeverOutlivesTheProgram)
{
    std::string top = make_temp_dir("open-hang");
    std::string bin = sub(top, "bin"), here = sub(top, "here");
    write_file(bin + "/korvelin", sample("korvelin"));
    write_file(bin + "/dbm", "#!/bin/sh\n"
                             "echo $$ >\"$PIDS\"\n"
                             "sleep 20 &\n"
                             "echo $! >>\"$PIDS\"\n"
                             "[ -z \"$SIG\" ] || kill -s \"$SIG\" $PPID\n"
                             "wait\n");
    ASSERT_EQ(0, chmod((bin + "/korvelin").c_str(), 0755));
    ASSERT_EQ(0, chmod((bin + "/dbm").c_str(), 0755));
    // Gone, or a zombie that nobody reaps.
    auto dead = [](int pid) {
        for (int i = 0; i < 250; i++) {
            std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
            size_t paren = stat.rfind(')');
            if (stat.empty() || (paren != std::string::npos && stat.compare(paren, 4, ") Z ") == 0))
                return true;
            usleep(20000);
        }
        return false;
    };
    struct Case {
        const char* what;
        const char* sig; // what the stand-in sends the program
        int status;
        bool its_child_too; // the stand-in's own child ends too
    };
    const Case cases[] = {
        {"the timeout", "", 2, true},
        {"SIGTERM", "TERM", 128 + SIGTERM, true},
        {"SIGKILL", "KILL", 128 + SIGKILL, false}, // nothing of the program is left to pass it on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string pids = top + "/pids-" + c.sig;
        auto env = plain_env(top);
        env["TMPDIR"] = sub(top, "tmp");
        env["PIDS"] = pids;
        env["SIG"] = c.sig;
        env["KORVELIN_TOOL_TIMEOUT"] = *c.sig ? "60" : "1";
        RunResult s = run_korvelin(here, START, env, {FIXTURES + "/mnf2.mcif"}, bin + "/korvelin");
        EXPECT_EQ(c.status, s.status) << s.err;
        if (!*c.sig) {
            EXPECT_NE(std::string::npos, s.err.find("korvelin: dbm did not finish in 1 s and was "
                                                    "ended\nkorvelin: dbm import failed"))
                << s.err;
        }
        int dbm = 0, child = 0;
        ASSERT_EQ(2, sscanf(read_file(pids).c_str(), "%d %d", &dbm, &child)) << read_file(pids);
        EXPECT_TRUE(dead(dbm));
        if (c.its_child_too) {
            EXPECT_TRUE(dead(child));
        } else {
            kill(child, SIGKILL);
        }
    }
}

} // namespace
