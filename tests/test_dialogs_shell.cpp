// The notice dialog of the application, seen through the real program: its
// look, how it closes, and the screen it leaves behind.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/session.h"

namespace {

// Menus open with a click on their title (File x 30, Search 85, Window 145,
// Help 200 on the bar), then the option's hot letter chooses.
const char* START = "wait 40\n";
const char* REFERENCES = "click 145 5\nwait 3\nkey r\n"; // with no refer.out: "Unable open file!"

bool same(const Shot& a, const Shot& b)
{
    return a.ok() && b.ok() && a.px == b.px;
}

// The notice as drawn: grey box, title strip, yellow warning disc with its
// black mark, red title, black message.
void expect_notice(const Shot& s)
{
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s.at(200, 300), 7);                            // box face
    EXPECT_GT(s.count(207, 207, 238, 238, 14), 400);         // the disc
    EXPECT_GT(s.count(220, 210, 225, 227, 0), 100);          // the bar of the "!"
    EXPECT_EQ(s.at(207, 207), 7);                            // corner outside the disc
    EXPECT_GT(s.count(250, 183, 350, 191, 4), 20);           // "     Notice" in red
    EXPECT_GT(s.count(251, 212, 251 + 17 * 8, 219, 0), 100); // "Unable open file!"
    EXPECT_GT(s.count(272, 285, 340, 310, 0), 20);           // the OK button's text and frame
}

TEST(Notice, MissingFileNoticeClosedByTabAlsoSwitchesThePane)
{
    std::string ref = make_temp_dir("notice");
    run_script(ref, std::string(START) + "key Tab\nshot ref.png\n");
    std::string dir = make_temp_dir("notice");
    RunResult s =
        run_script(dir, std::string(START) + REFERENCES + "shot n.png\nkey Tab\nshot after.png\n");
    EXPECT_EQ(s.status, 2) << s.err;
    expect_notice(read_shot(dir + "/n.png"));
    // The box is gone without a trace, and the Tab reached the main loop.
    Shot after = read_shot(dir + "/after.png");
    EXPECT_EQ(after.at(400, 26), 1);
    EXPECT_TRUE(same(after, read_shot(ref + "/ref.png")));
}

TEST(Notice, ButtonPressedAndReleasedOffItStillCloses)
{
    std::string ref = make_temp_dir("notice");
    run_script(ref, std::string(START) + "shot ref.png\n");
    std::string dir = make_temp_dir("notice");
    RunResult s =
        run_script(dir, std::string(START) + REFERENCES +
                            "move 300 292\npress\nwait 2\nshot held.png\nmove 120 420\nwait 2\n"
                            "release\nwait 3\nshot after.png\n");
    EXPECT_EQ(s.status, 2) << s.err;
    Shot held = read_shot(dir + "/held.png");
    expect_notice(held);
    EXPECT_TRUE(read_shot(dir + "/after.png").px == read_shot(ref + "/ref.png").px);
}

TEST(Notice, ClickBesideTheButtonDoesNotCloseIt)
{
    std::string dir = make_temp_dir("notice");
    RunResult s =
        run_script(dir, std::string(START) + REFERENCES + "click 390 250\nwait 3\nshot n.png\n");
    EXPECT_EQ(s.status, 2) << s.err;
    expect_notice(read_shot(dir + "/n.png"));
}

} // namespace
