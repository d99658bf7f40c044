// catalog: listing, extraction, refused names and entries, bad archives.
#include <gtest/gtest.h>

#include "tests/support/source_tree.h"
#include "tools/catalog.h"

#include <archive.h>
#include <archive_entry.h>
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

// Runs the catalog tool on archives built for each test and checks its exit status, its messages
// and the exact set of names left on disk. The fixture gives every test a fresh directory, and the
// helpers below build a deflated archive or overwrite chosen bytes of one. Most tests write the
// archive, start the tool as a separate process and compare the directory's names with an exact
// set, so a stray temporary file fails them too; one test calls catalog_main inside the test
// process instead. The statuses checked are 0 for full success, 1 when some members were refused
// or missing, and 2 for a bad archive or command line.
std::set<std::string> dir_names(const std::string& dir)
{
    std::set<std::string> s;
    // A directory that cannot be opened gives an empty set, the same result as an empty directory.
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* de = readdir(d))
            if (std::string(de->d_name) != "." && std::string(de->d_name) != "..")
                s.insert(de->d_name);
        closedir(d);
    }
    return s;
}

// The tool runs in dir, which sits one level below top, so that a name climbing out with "../"
// would land in top, where a test can see it.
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

// Shared by several tests: the listing test depends on this order, and the missing-member test on
// there being no ab12.m4.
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
    // The old content is 30 bytes and the new one 8, so writing over it without truncating would
    // leave 22 old bytes at the end and fail the comparison.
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
    // One missing name makes the status 1, yet the names before and after it are still extracted.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("ab12.m4"), std::string::npos) << r.err;
    EXPECT_TRUE(file_exists(dir + "/ab12.c0"));
    EXPECT_TRUE(file_exists(dir + "/ab12.ref"));
    EXPECT_FALSE(file_exists(dir + "/ab12.m4"));
}

TEST_F(Catalog, UnsafeNamesAreRefusedEvenWhenTheArchiveHoldsThem)
{
    // Covers parent and absolute paths, both kinds of slash, a leading dash that could pass for an
    // option, control characters, and ".." even inside a plain name.
    const std::vector<std::string> bad = {"../evil",  "sub/evil", "sub\\evil", "-evil", "..",
                                          "ev\x01il", "ev\nil",   "/x/evil",   "ev..il"};
    std::vector<Entry> es;
    // The archive really holds every bad name, so a failure below comes from the refusal and not
    // from a missing member.
    for (const std::string& n : bad) es.push_back({n, "payload\n"});
    es.push_back({"ok.c0", "fine\n"});
    archive(es);
    // With sub present, "sub/evil" has a directory to land in; otherwise a failed open could hide
    // a missing refusal.
    mkdir((dir + "/sub").c_str(), 0755);
    for (const std::string& n : bad) {
        SCOPED_TRACE(n);
        RunResult r = run_tool("catalog", dir, {"-o", "kelp.dbm", n, "ok.c0"});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("refused"), std::string::npos) << r.err;
        EXPECT_TRUE(file_exists(dir + "/ok.c0")); // the good member still comes out
        EXPECT_EQ(dir_names(dir), (std::set<std::string>{"kelp.dbm", "ok.c0", "sub"}));
        EXPECT_TRUE(dir_names(dir + "/sub").empty());
        // "../evil" would show up here, beside work.
        EXPECT_EQ(dir_names(top), std::set<std::string>{"work"});
        // Removed so that the next round's check proves that round extracted it.
        unlink((dir + "/ok.c0").c_str());
    }
}

TEST_F(Catalog, ASymbolicLinkEntryIsNeverExtracted)
{
    // For a link entry the second field is the link's target, not file data.
    archive({{"ab12.c0", "../outside", true}, {"ab12.ref", "references\n"}});
    RunResult r = run_tool("catalog", dir, {"-o", "kelp.dbm", "ab12.c0", "ab12.ref"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("ab12.c0"), std::string::npos) << r.err;
    struct stat st;
    // lstat looks at the link itself. The target does not exist, so stat would fail even if the
    // link had been made, and the test would prove nothing.
    EXPECT_NE(lstat((dir + "/ab12.c0").c_str(), &st), 0);
    EXPECT_TRUE(file_exists(dir + "/ab12.ref"));
}

// A deflated archive: large members from a small file.
std::string deflated_zip(const std::vector<Entry>& es)
{
    // Room for 32 MiB of compressed output. The input may be larger: 64 MB of zero bytes deflates
    // to a small fraction of that.
    std::vector<char> buf(1 << 25);
    size_t used = 0;
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    // The format has to be set first, since this option applies only to a ZIP writer.
    archive_write_zip_set_compression_deflate(a);
    archive_write_open_memory(a, buf.data(), buf.size(), &used);
    for (const Entry& e : es) {
        archive_entry* en = archive_entry_new();
        archive_entry_set_pathname(en, e.name.c_str());
        archive_entry_set_filetype(en, AE_IFREG);
        archive_entry_set_perm(en, 0644);
        archive_entry_set_size(en, la_int64_t(e.data.size()));
        archive_write_header(a, en);
        archive_write_data(a, e.data.data(), e.data.size());
        archive_entry_free(en);
    }
    // Closing writes the central directory and so still raises used; the string may be cut from
    // the buffer only after this.
    archive_write_close(a);
    archive_write_free(a);
    return std::string(buf.data(), used);
}

// The archive with a field of its first central directory entry (at `at`
// from the entry's start, `width` bytes) set to `value`.
std::string patched_central(std::string zip, size_t at, uint32_t value, int width)
{
    // Takes the first central signature, so the archive needs at least one entry and no member
    // data that contains these four bytes.
    size_t cd = zip.find("PK\x01\x02");
    // Writes the value low byte first, as ZIP stores numbers: value 12 with width 2 becomes 0x0c,
    // 0x00.
    for (int k = 0; k < width; k++) zip[cd + at + k] = char((value >> (8 * k)) & 0xff);
    return zip;
}

// The same in the end record.
std::string patched_end(std::string zip, size_t at, uint32_t value)
{
    // Searches from the back because the end record comes last.
    size_t end = zip.rfind("PK\x05\x06");
    for (int k = 0; k < 4; k++) zip[end + at + k] = char((value >> (8 * k)) & 0xff);
    return zip;
}

// A deflated archive whose first member's compressed data is garbled.
std::string damaged_deflate(std::string zip)
{
    // The data follows the 30 fixed bytes of the local header, the name and the extra field, whose
    // lengths are little-endian pairs at 26 and 28. A 7-byte name with no extra field would give
    // 37. The casts keep a length byte of 128 or more from turning negative.
    const size_t data = 30 + (unsigned char)zip[26] + 256u * (unsigned char)zip[27] +
                        (unsigned char)zip[28] + 256u * (unsigned char)zip[29];
    // The low three bits of 0xff announce a final block of type 3, which deflate reserves, so
    // decoding fails at the first byte.
    for (size_t k = data; k < data + 4; k++) zip[k] = char(0xff);
    return zip;
}

TEST_F(Catalog, BadArchivesAndCommandLinesGiveStatusTwoAndLeaveNoFile)
{
    std::string good = make_zip(three);
    // Each case spoils one thing. In the patched ones, the member's offset points about 2 GB into
    // a tiny file, the method becomes 12, the encryption flag is set, or the directory's size
    // becomes 20, less than the 46 fixed bytes of a single entry.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"not an archive", "this is not a zip archive at all\n"},
        {"cut short", good.substr(0, good.size() / 2)},
        {"bad checksum", make_zip({{"ab12.c0", "crystal\n", false, true}})},
        {"damaged compressed data", damaged_deflate(deflated_zip(three))},
        {"member outside the archive", patched_central(good, 42, 0x7fffff00u, 4)},
        {"compression it cannot read", patched_central(good, 10, 12, 2)},
        {"encrypted member", patched_central(good, 8, 1, 2)},
        {"directory cut short", patched_end(good, 12, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(dir + "/kelp.dbm", c.bytes);
        RunResult r = run_tool("catalog", dir, {"-o", "kelp.dbm", "ab12.c0"});
        EXPECT_EQ(r.status, 2) << r.err;
        // A wrong checksum shows only once the whole member has been read, so output put in place
        // before that would be caught here.
        EXPECT_EQ(dir_names(dir), std::set<std::string>{"kelp.dbm"});
    }
    // The remaining checks are an absent archive, no arguments, no member names and an unknown
    // option.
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
    // The working directory belongs to the whole process, so it is saved here and restored before
    // later tests run.
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    // args is a copy, which keeps the strings writable and alive during the call. The program name
    // is inserted before any pointer is taken, because inserting can move the strings. The closing
    // null is not counted: for {"-o"} argc is 2 and argv has 3 elements.
    auto call = [](std::vector<std::string> args) {
        args.insert(args.begin(), "catalog");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        return catalog_main((int)args.size(), argv.data());
    };
    // The failing calls stand between two good ones, so state left by a failure would spoil the
    // last call.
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

// A member above the documented 4 MB is an archive error: nothing is left,
// not even the members before it. Up to the limit is fine.
TEST_F(Catalog, AMemberAboveTheSizeLimitIsAnArchiveErrorAndLeavesNothing)
{
    // 4194304 bytes; the second case is 4194305.
    const size_t limit = 4u << 20;
    struct Case {
        const char* what;
        size_t size;
        int status;
    } cases[] = {{"at the limit", limit, 0},
                 {"one byte more", limit + 1, 2},
                 {"64 MB from a small archive", 64u << 20, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case at the limit leaves both members behind, which would break the later check that
        // only the archive remains.
        for (const std::string& n : dir_names(dir)) unlink((dir + "/" + n).c_str());
        // The small member comes first, so an oversized second one must also undo output that was
        // already complete.
        write_file(dir + "/kelp.dbm", deflated_zip({{"ab12.c0", "crystal\n"},
                                                    {"ab12.m1", std::string(c.size, '\0')}}));
        RunResult r = run_tool("catalog", dir, {"-o", "kelp.dbm", "ab12.c0", "ab12.m1"});
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.status == 0) {
            struct stat st;
            ASSERT_EQ(0, stat((dir + "/ab12.m1").c_str(), &st));
            EXPECT_EQ(size_t(st.st_size), limit);
        } else {
            EXPECT_NE(r.err.find("too large"), std::string::npos) << r.err;
            EXPECT_EQ(dir_names(dir), std::set<std::string>{"kelp.dbm"});
        }
    }
}

TEST_F(Catalog, MembersMatchWithoutRegardToCase)
{
    archive({{"mno.c0", "crystal\n"}, {"MNO.REF", "references\n"}});
    RunResult r = run_tool("catalog", dir, {"-o", "kelp.dbm", "MNO.c0", "mno.ref"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file(dir + "/MNO.c0"), "crystal\n"); // under the name asked for
    EXPECT_EQ(read_file(dir + "/mno.ref"), "references\n");
    // Two names of one member: an error, the second refused; on a disk
    // that ignores case they would be one file.
    for (const char* twice : {"mno.C0", "MNO.c0"}) {
        // One spelling differs from the first name only in case, the other is identical; both
        // count as the same member.
        SCOPED_TRACE(twice);
        // Removed so that the content check below proves this run wrote it again.
        unlink((dir + "/MNO.c0").c_str());
        r = run_tool("catalog", dir, {"-o", "kelp.dbm", "MNO.c0", "mno.ref", twice});
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(std::string(twice) + ": refused: the same member as MNO.c0"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(read_file(dir + "/MNO.c0"), "crystal\n");
        EXPECT_EQ(dir_names(dir), (std::set<std::string>{"kelp.dbm", "MNO.c0", "mno.ref"}));
    }
}

TEST_F(Catalog, AnOutputThatIsTheArchiveIsRefused)
{
    // A member with the archive's own name exists, so the refusal cannot be mistaken for a missing
    // member.
    archive({{"kelp.dbm", "a member named like the archive\n"}, {"ab12.c0", "crystal\n"}});
    const std::string before = read_file(dir + "/kelp.dbm");
    // A second name for the same file, which comparing names alone would not reveal.
    ASSERT_EQ(0, link((dir + "/kelp.dbm").c_str(), (dir + "/hard.c0").c_str()));
    for (const char* n : {"kelp.dbm", "KELP.DBM", "hard.c0"}) {
        SCOPED_TRACE(n);
        RunResult r = run_tool("catalog", dir, {"-o", "kelp.dbm", n, "ab12.c0"});
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("the archive"), std::string::npos) << r.err;
        EXPECT_EQ(read_file(dir + "/kelp.dbm"), before);
        EXPECT_TRUE(file_exists(dir + "/ab12.c0"));
    }
}

TEST_F(Catalog, ListingEscapesControlCharacters)
{
    archive({{"ev\nil", "x"}, {"a\x1b[2Jb", "x"}, {"t\tab\x7f", "x"}});
    RunResult r = run_tool("catalog", dir, {"-l", "kelp.dbm"});
    EXPECT_EQ(r.status, 0) << r.err;
    // A raw line end would split one name over two lines. Characters without a short escape come
    // out in octal: 0x1b is 033 and 0x7f is 177.
    EXPECT_EQ(r.out, "ev\\nil\na\\033[2Jb\nt\\tab\\177\n");
}

// The first entry of a name decides, whatever it is: a directory or a link
// of that name keeps a later regular file from being extracted.
TEST_F(Catalog, TheFirstEntryOfANameDecidesWhateverItsKind)
{
    // The stored name ends in a slash, yet it must still count as the first entry for x.c0.
    Entry d{"x.c0/", ""};
    d.directory = true;
    Entry l{"y.c0", "elsewhere", true};
    archive({d, l, {"x.c0", "later\n"}, {"y.c0", "later\n"}, {"z.c0", "fine\n"}});
    RunResult r = run_tool("catalog", dir, {"-o", "kelp.dbm", "x.c0", "y.c0", "z.c0"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("x.c0: refused"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("y.c0: refused"), std::string::npos) << r.err;
    EXPECT_EQ(dir_names(dir), (std::set<std::string>{"kelp.dbm", "z.c0"}));
}

// Where a regular file is meant, anything else is refused at once instead of
// read: a FIFO would block, a device never end.
TEST_F(Catalog, AnArchiveThatIsNotARegularFileIsRefused)
{
    ASSERT_EQ(0, mkfifo((dir + "/kelp.dbm").c_str(), 0644));
    ASSERT_EQ(0, symlink("/dev/zero", (dir + "/zero.dbm").c_str()));
    ASSERT_EQ(0, mkdir((dir + "/dir.dbm").c_str(), 0755));
    for (const char* a : {"kelp.dbm", "zero.dbm", "dir.dbm"}) {
        SCOPED_TRACE(a);
        for (const char* opt : {"-o", "-l"}) {
            std::vector<std::string> args = {opt, a};
            // Extraction needs a member name; without one the command line itself would give
            // status 2.
            if (opt[1] == 'o') args.push_back("ab12.c0");
            RunResult r = run_tool("catalog", dir, args);
            EXPECT_EQ(r.status, 2) << r.err;
            EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << r.err;
        }
    }
    EXPECT_EQ(dir_names(dir), (std::set<std::string>{"kelp.dbm", "zero.dbm", "dir.dbm"}));
}

// Ended by a signal in the middle of a member (here the tool sends it
// itself, from inside a write): its temporaries go with it.
TEST_F(Catalog, ASignalInTheMiddleOfAMemberLeavesNoTemporary)
{
    // The first member is complete before the signal, which is set to come at 100000, inside the
    // 300000 bytes of the second.
    archive({{"ab12.c0", "crystal\n"}, {"ab12.m1", std::string(300000, 'm')}});
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        // Set in the test's own environment for the tool to inherit, and unset straight after the
        // run so that no later program is affected.
        setenv("LD_PRELOAD", (std::string(KORVELIN_BIN_DIR) + "/tests/faultinject.so").c_str(), 1);
        setenv("KORV_FAULT_PATH", ".catalog-", 1);
        setenv("KORV_FAULT_AFTER", "100000", 1);
        setenv("KORV_FAULT_SIGNAL", std::to_string(sig).c_str(), 1);
        RunResult r = run_tool("catalog", dir, {"-o", "kelp.dbm", "ab12.c0", "ab12.m1"});
        for (const char* v :
             {"LD_PRELOAD", "KORV_FAULT_PATH", "KORV_FAULT_AFTER", "KORV_FAULT_SIGNAL"})
            unsetenv(v);
        // The shell's convention for death by signal: 143 for SIGTERM, 130 for SIGINT, 129 for
        // SIGHUP.
        EXPECT_EQ(r.status, 128 + sig) << r.err;
        // The finished ab12.c0 must be gone as well, not just the temporary of the interrupted
        // member.
        EXPECT_EQ(dir_names(dir), std::set<std::string>{"kelp.dbm"});
    }
}

// An archive as the builder writes it, of more members than the ZIP end
// record counts (65535; the count is then in its Zip64 form): members at the
// start, the middle and the end come out whole, and the list holds them all.
TEST_F(Catalog, ExtractsFromArchivesOfAnySize)
{
    std::vector<Entry> es;
    for (int i = 0; i < 70000; i++) {
        char n[16];
        // Five digits give every name the same 9 characters, which the check on the end of the
        // list relies on.
        snprintf(n, sizeof n, "m%05d.c0", i);
        es.push_back({n, std::string(n) + " holds its own name\n"});
    }
    write_file(dir + "/kelp.dbm", deflated_zip(es));
    // The middle name is asked for in capitals, so matching without regard to case is tried at
    // this size too; its content still holds the lower-case name.
    RunResult r =
        run_tool("catalog", dir, {"-o", "kelp.dbm", "m00000.c0", "M35000.C0", "m69999.c0"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file(dir + "/m00000.c0"), "m00000.c0 holds its own name\n");
    EXPECT_EQ(read_file(dir + "/M35000.C0"), "m35000.c0 holds its own name\n");
    EXPECT_EQ(read_file(dir + "/m69999.c0"), "m69999.c0 holds its own name\n");
    RunResult l = run_tool("catalog", dir, {"-l", "kelp.dbm"});
    EXPECT_EQ(l.status, 0) << l.err;
    // One line end per member; a count kept in 16 bits would have wrapped to 4464.
    EXPECT_EQ(std::count(l.out.begin(), l.out.end(), '\n'), 70000);
    EXPECT_EQ(l.out.substr(l.out.size() - 10), "m69999.c0\n");
}

} // namespace
