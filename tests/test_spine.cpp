// The program's start-up, main loop and exit, driven through scripts.
#include <gtest/gtest.h>

#include "tests/support/session.h"

namespace {

const char* ABOUT_GONE = "wait 40\n"; // the About box stands 1.5 s (about 28 ticks)

TEST(Spine, StartsOnCyanWithTwoPanesAndEndsWhenTheScriptRunsOut)
{
    std::string dir = make_temp_dir("spine");
    RunResult s = run_script(dir, std::string(ABOUT_GONE) + "shot main.png\n");
    EXPECT_EQ(s.status, 2);
    EXPECT_NE(s.err.find("script ended"), std::string::npos) << s.err;
    Shot shot = read_shot(dir + "/main.png");
    ASSERT_TRUE(shot.ok());
    ASSERT_EQ(shot.w, 640);
    ASSERT_EQ(shot.h, 480);
    // Background between and around the panes, grey pane faces.
    EXPECT_EQ(shot.at(0, 470), 3);
    EXPECT_EQ(shot.at(319, 300), 3);
    EXPECT_EQ(shot.at(639, 478), 3);
    EXPECT_EQ(shot.at(150, 300), 7);
    EXPECT_EQ(shot.at(480, 300), 7);
    // The menu bar's line at y 13.
    EXPECT_EQ(shot.at(300, 13), 0);
}

TEST(Spine, TabSwitchesTheActivePaneAndBack)
{
    std::string dir = make_temp_dir("spine");
    RunResult s = run_script(dir, std::string(ABOUT_GONE) +
                                      "shot a.png\nkey Tab\nshot b.png\nkey Tab\nshot c.png\n");
    EXPECT_EQ(s.status, 2);
    Shot a = read_shot(dir + "/a.png"), b = read_shot(dir + "/b.png"),
         c = read_shot(dir + "/c.png");
    ASSERT_TRUE(a.ok() && b.ok() && c.ok());
    // The activity strip: blue on the active pane, grey on the other.
    EXPECT_EQ(a.at(100, 26), 1);
    EXPECT_EQ(a.at(400, 26), 7);
    EXPECT_EQ(b.at(100, 26), 7);
    EXPECT_EQ(b.at(400, 26), 1);
    EXPECT_EQ(c.px, a.px);
}

TEST(Spine, ExitFromTheMenuRunsTheExitHandlerWithStatusZero)
{
    std::string dir = make_temp_dir("spine");
    // Working files of an earlier run stay: nothing was extracted in this one.
    write_file(dir + "/cryst.out", "x\n");
    RunResult s = run_script(dir, std::string(ABOUT_GONE) + "key Alt+F\nkey x\n");
    EXPECT_EQ(s.status, 0) << s.err;
    EXPECT_TRUE(file_exists(dir + "/cryst.out"));
}

TEST(Spine, TooLittleDiskEndsWithACriticalErrorAndStatusOne)
{
    std::string dir = make_temp_dir("spine");
    RunResult s = run_script(dir, std::string(ABOUT_GONE) + "shot err.png\nkey Enter\nwait 40\n",
                             {{"KORVELIN_FREE_DISK", "2499999"}});
    EXPECT_EQ(s.status, 1) << s.err;
    Shot shot = read_shot(dir + "/err.png");
    ASSERT_TRUE(shot.ok());
    // The critical error box stands in the middle of the screen, red STOP icon in it.
    EXPECT_GT(shot.count(207, 207, 238, 238, 4), 200);
}

TEST(Spine, EnoughDiskGoesOn)
{
    std::string dir = make_temp_dir("spine");
    RunResult s = run_script(dir, std::string(ABOUT_GONE) + "key Alt+F\nkey x\n",
                             {{"KORVELIN_FREE_DISK", "2500000"}});
    EXPECT_EQ(s.status, 0) << s.err;
}

TEST(Spine, LittleFreeMemoryWarnsAndStartsAllTheSame)
{
    std::string dir = make_temp_dir("spine");
    RunResult s = run_script(dir, std::string(ABOUT_GONE) + "key Alt+F\nkey x\n",
                             {{"KORVELIN_FREE_MEMORY", "290000"}});
    EXPECT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(s.out.find("This program requires a minimum of 560K free memory\n"), 0u) << s.out;
}

TEST(Spine, ABadScriptLineEndsAtOnceNamingTheLine)
{
    std::string dir = make_temp_dir("spine");
    RunResult s = run_script(dir, "wait 2\nkey\nfrobnicate 3\n");
    EXPECT_EQ(s.status, 2);
    EXPECT_NE(s.err.find("2"), std::string::npos) << s.err;
    EXPECT_FALSE(file_exists(dir + "/main.png"));
}

TEST(Spine, OtherKeysDoNothing)
{
    std::string dir = make_temp_dir("spine");
    RunResult s =
        run_script(dir, std::string(ABOUT_GONE) +
                            "shot a.png\nkey q\nkey F5\nkey Left\nkey Enter\nshot b.png\n");
    EXPECT_EQ(s.status, 2);
    Shot a = read_shot(dir + "/a.png"), b = read_shot(dir + "/b.png");
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_EQ(a.px, b.px);
}

} // namespace
