// catalog: listing, extraction, refused names and entries, bad archives.
#include <gtest/gtest.h>

#include "tests/support/source_tree.h"
#include "tools/catalog.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

std::set<std::string> dir_names(const std::string& dir)
{
    std::set<std::string> s;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* de = readdir(d))
            if (std::string(de->d_name) != "." && std::string(de->d_name) != "..")
                s.insert(de->d_name);
        closedir(d);
    }
    return s;
}

struct Catalog : ::testing::Test {
    std::string top, dir;
    void SetUp() override
    {
        top = make_temp_dir("catalog");
        dir = top + "/work";
        mkdir(dir.c_str(), 0755);
    }
    void archive(const std::vector<Entry>& es) { write_file(dir + "/kelp.dbm", make_zip(es)); }
};

const std::vector<Entry> three = {
    {"ab12.c0", "crystal\n"}, {"ab12.m3", "magnetic 3\n"}, {"ab12.ref", "references\n"}};

TEST_F(Catalog, ExtractsTheNamedMembersAndNothingElse)
{
    archive({{"ab12.c0", "crystal\n"},
             {"ab12.m1", "one\n"},
             {"ab12.m3", "magnetic 3\n"},
             {"ab12.ref", "references\n"}});
    RunResult r = run_tool("catalog", dir, {"-o", "kelp.dbm", "ab12.c0", "ab12.m3", "ab12.ref"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file(dir + "/ab12.c0"), "crystal\n");
    EXPECT_EQ(read_file(dir + "/ab12.m3"), "magnetic 3\n");
    EXPECT_EQ(read_file(dir + "/ab12.ref"), "references\n");
    // No temporary file and no member that was not asked for.
    EXPECT_EQ(dir_names(dir),
              (std::set<std::string>{"kelp.dbm", "ab12.c0", "ab12.m3", "ab12.ref"}));
}

TEST_F(Catalog, ExtractionReplacesAnOlderFile)
{
    archive(three);
    write_file(dir + "/ab12.c0", "an older, longer crystal file\n");
    RunResult r = run_tool("catalog", dir, {"-o", "kelp.dbm", "ab12.c0"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file(dir + "/ab12.c0"), "crystal\n");
}

TEST_F(Catalog, ListsTheMembersInArchiveOrder)
{
    archive(three);
    RunResult r = run_tool("catalog", dir, {"-l", "kelp.dbm"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "ab12.c0\nab12.m3\nab12.ref\n");
}

TEST_F(Catalog, AMissingMemberIsNamedAndTheOthersAreStillExtracted)
{
    archive(three);
    RunResult r = run_tool("catalog", dir, {"-o", "kelp.dbm", "ab12.c0", "ab12.m4", "ab12.ref"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("ab12.m4"), std::string::npos) << r.err;
    EXPECT_TRUE(file_exists(dir + "/ab12.c0"));
    EXPECT_TRUE(file_exists(dir + "/ab12.ref"));
    EXPECT_FALSE(file_exists(dir + "/ab12.m4"));
}

TEST_F(Catalog, UnsafeNamesAreRefusedEvenWhenTheArchiveHoldsThem)
{
    const std::vector<std::string> bad = {"../evil",  "sub/evil", "sub\\evil", "-evil", "..",
                                          "ev\x01il", "ev\nil",   "/x/evil",   "ev..il"};
    std::vector<Entry> es;
    for (const std::string& n : bad) es.push_back({n, "payload\n"});
    es.push_back({"ok.c0", "fine\n"});
    archive(es);
    mkdir((dir + "/sub").c_str(), 0755);
    for (const std::string& n : bad) {
        SCOPED_TRACE(n);
        RunResult r = run_tool("catalog", dir, {"-o", "kelp.dbm", n, "ok.c0"});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("refused"), std::string::npos) << r.err;
        EXPECT_TRUE(file_exists(dir + "/ok.c0")); // the good member still comes out
        EXPECT_EQ(dir_names(dir), (std::set<std::string>{"kelp.dbm", "ok.c0", "sub"}));
        EXPECT_TRUE(dir_names(dir + "/sub").empty());
        EXPECT_EQ(dir_names(top), std::set<std::string>{"work"});
        unlink((dir + "/ok.c0").c_str());
    }
}

TEST_F(Catalog, ASymbolicLinkEntryIsNeverExtracted)
{
    archive({{"ab12.c0", "../outside", true}, {"ab12.ref", "references\n"}});
    RunResult r = run_tool("catalog", dir, {"-o", "kelp.dbm", "ab12.c0", "ab12.ref"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("ab12.c0"), std::string::npos) << r.err;
    struct stat st;
    EXPECT_NE(lstat((dir + "/ab12.c0").c_str(), &st), 0);
    EXPECT_TRUE(file_exists(dir + "/ab12.ref"));
}

TEST_F(Catalog, BadArchivesAndCommandLinesGiveStatusTwoAndLeaveNoFile)
{
    std::string good = make_zip(three);
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"not an archive", "this is not a zip archive at all\n"},
        {"cut short", good.substr(0, good.size() / 2)},
        {"bad checksum", make_zip({{"ab12.c0", "crystal\n", false, true}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(dir + "/kelp.dbm", c.bytes);
        RunResult r = run_tool("catalog", dir, {"-o", "kelp.dbm", "ab12.c0"});
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(dir_names(dir), std::set<std::string>{"kelp.dbm"});
    }
    EXPECT_EQ(run_tool("catalog", dir, {"-o", "absent.dbm", "ab12.c0"}).status, 2);
    EXPECT_EQ(run_tool("catalog", dir, {}).status, 2);
    EXPECT_EQ(run_tool("catalog", dir, {"-o", "kelp.dbm"}).status, 2);
    EXPECT_EQ(run_tool("catalog", dir, {"-x", "kelp.dbm", "ab12.c0"}).status, 2);
}

// The web build has no processes: the program calls catalog_main. A bad
// archive or command line in between must leave the next call as good as
// the first, and nothing may end the process.
TEST_F(Catalog, InProcessCallsReturnTheirStatusAndKeepNoState)
{
    archive(three);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    auto call = [](std::vector<std::string> args) {
        args.insert(args.begin(), "catalog");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        return catalog_main((int)args.size(), argv.data());
    };
    EXPECT_EQ(call({"-o", "kelp.dbm", "ab12.c0"}), 0);
    EXPECT_EQ(call({"-o", "absent.dbm", "ab12.m3"}), 2);
    EXPECT_EQ(call({"-o"}), 2);
    EXPECT_EQ(call({"-o", "kelp.dbm", "../ab12.m3"}), 1);
    EXPECT_EQ(call({"-o", "kelp.dbm", "ab12.m3", "ab12.ref"}), 0);
    ASSERT_EQ(chdir(cwd), 0);
    EXPECT_EQ(read_file(dir + "/ab12.c0"), "crystal\n");
    EXPECT_EQ(read_file(dir + "/ab12.m3"), "magnetic 3\n");
    EXPECT_EQ(read_file(dir + "/ab12.ref"), "references\n");
    EXPECT_EQ(dir_names(dir),
              (std::set<std::string>{"kelp.dbm", "ab12.c0", "ab12.m3", "ab12.ref"}));
}

} // namespace
