// Timing on the virtual clock: what the program does while it waits, and
// what a script's waits see of it.
#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "tests/support/source_tree.h"

#include <string>
#include <vector>

namespace {

const std::string START = "wait 40\n"; // the About box has gone

// An index of `n` records: the sample's records over and over.
std::string index_dir(const char* tag, int n)
{
    std::string dir = make_temp_dir(tag);
    std::string sample = read_file(std::string(KORVELIN_BIN_DIR) + "/index.dbm");
    std::string idx;
    idx.reserve((size_t)n * 537);
    for (int i = 0; i < n; i++)
        idx.append(sample, (size_t)(i % (int)(sample.size() / 537)) * 537, 537);
    write_file(dir + "/index.dbm", idx);
    write_file(dir + "/kelp.dbm", read_file(std::string(KORVELIN_BIN_DIR) + "/kelp.dbm"));
    return dir;
}

// Building a long result list takes no virtual time: a script's Esc 20 ticks
// after Browse reaches the list, and the session goes on to the main screen.
TEST(Waits, EscTwentyTicksAfterBrowseOfFiveThousandRecordsClosesTheList)
{
    std::string dir = index_dir("wbrowse", 5000);
    RunResult s =
        run_script(dir, START + "shot main.png\nclick 80 5\nkey b\nwait 20\nshot list.png\n"
                                "key Esc\nwait 10\nshot after.png\n");
    EXPECT_EQ(s.status, 2) << s.err;
    Shot main = read_shot(dir + "/main.png"), list = read_shot(dir + "/list.png"),
         after = read_shot(dir + "/after.png");
    ASSERT_TRUE(main.ok());
    ASSERT_TRUE(list.ok()) << "the script ended before the list was shown";
    ASSERT_TRUE(after.ok()) << "the script ended before the list was closed";
    // The list's white rows are up, then gone again.
    EXPECT_EQ(list.at(300, 230), WHITE);
    EXPECT_NE(main.at(300, 230), WHITE);
    for (int y = 14; y < 480; y += 7)
        for (int x = 0; x < 640; x += 5) ASSERT_EQ(after.at(x, y), main.at(x, y)) << x << "," << y;
}

// The text field's cursor in the real program (Search / Compound) turns
// every 3 ticks while the field waits for a key: ten turns in 30 ticks.
// (The script's shots drift a little against the ticks, so one gap may
// read as 2 or 4.)
TEST(Waits, TheFieldCursorBlinksEveryThreeTicks)
{
    std::string dir = index_dir("wblink", 29);
    const int shots = 31;
    std::string script = START + "key Alt+S\nkey c\nwait 2\n";
    for (int i = 0; i < shots; i++) script += "shot b" + std::to_string(i) + ".png\nwait 1\n";
    RunResult s = run_script(dir, script);
    EXPECT_EQ(s.status, 2) << s.err;
    // The cursor line at x 237 of the field at (238, 226).
    std::vector<bool> on;
    for (int i = 0; i < shots; i++) {
        Shot b = read_shot(dir + "/b" + std::to_string(i) + ".png");
        ASSERT_TRUE(b.ok()) << i;
        on.push_back(b.at(237, 226) == BLACK);
    }
    std::vector<int> turns;
    for (int i = 1; i < shots; i++)
        if (on[i] != on[i - 1]) turns.push_back(i);
    EXPECT_NEAR((double)turns.size(), 10, 1);
    for (size_t t = 1; t < turns.size(); t++) {
        EXPECT_GE(turns[t] - turns[t - 1], 2) << t;
        EXPECT_LE(turns[t] - turns[t - 1], 4) << t;
    }
}

} // namespace
