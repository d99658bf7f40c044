// dbm check: names and phase labels that the program's lists would not show
// as stored, or that would pick another phase.
#include <gtest/gtest.h>

#include "tests/search_fixture.h"

namespace {

// A list takes '&' as a hot-letter mark and a lone "-" as a divider: the
// entry chosen would not match its record or phase, and another one would
// be opened.
TEST(Review3Dbm, CheckRefusesNamesAndLabelsTheListsWouldAlter)
{
    struct Case {
        const char* record;
        const char* want;
    };
    const Case cases[] = {
        {"cif = aa\nname = Fe&Co\nphase 1 = ferro coll | T<5 K\n", "record:2: name: '&'"},
        {"cif = aa\nname = -\nphase 1 = ferro coll | T<5 K\n", "record:2: name: a lone '-'"},
        {"cif = aa\nname = A\nphase 1 = ferro coll | 4&5 K\n", "record:3: phase temperature: '&'"},
        {"cif = aa\nname = A\nphase 1 = ferro coll | -\n",
         "record:3: phase temperature: a lone '-'"},
        {"cif = aa\nname = A\nphase 1 = ferro coll |  | numer 1\n",
         "record:3: phase temperature: empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        std::string top = make_temp_dir("r3dbm");
        SrcDir src(top + "/src");
        src.add("01", "aa", c.record);
        ToolRun r = run_tool("dbm", top, {"check", "src"});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.want), std::string::npos) << r.err;
        EXPECT_EQ(run_tool("dbm", top, {"build", "src", "."}).status, 1);
        EXPECT_FALSE(file_exists(top + "/index.dbm"));
    }
    // A '-' inside a label, as in a temperature range, is fine.
    std::string top = make_temp_dir("r3dbm");
    SrcDir src(top + "/src");
    src.add("01", "aa", "cif = aa\nname = A-B\nphase 1 = ferro coll | 4-300 K\n");
    ToolRun r = run_tool("dbm", top, {"check", "src"});
    EXPECT_EQ(r.status, 0) << r.err;
}

} // namespace
