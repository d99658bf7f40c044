// Timing on the virtual clock: what the program does while it waits, and
// what a script's waits see of it.
#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "tests/support/source_tree.h"

#include <string>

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

} // namespace
