// The program's start-up, main loop and exit, driven through scripts.
#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "tests/support/drawn_text.h"
#include "tests/support/session.h"

namespace {

const char* ABOUT_GONE = "wait 40\n"; // the About box stands 1.5 s (about 28 ticks)

TEST(Program, StartsOnCyanWithTwoPanesAndEndsWhenTheScriptRunsOut)
{
    std::string dir = make_temp_dir("program");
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

TEST(Program, TabSwitchesTheActivePaneAndBack)
{
    std::string dir = make_temp_dir("program");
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

TEST(Program, ExitFromTheMenuRunsTheExitHandlerWithStatusZero)
{
    std::string dir = make_temp_dir("program");
    // Working files of an earlier run stay: nothing was extracted in this one.
    write_file(dir + "/cryst.out", "x\n");
    RunResult s = run_script(dir, std::string(ABOUT_GONE) + "key Alt+F\nkey x\n");
    EXPECT_EQ(s.status, 0) << s.err;
    EXPECT_TRUE(file_exists(dir + "/cryst.out"));
}

// With too little disk the About box stands first; the critical error then
// names the problem, and its Abort, by key or by the mouse, ends the program
// with status 1.
TEST(Program, TooLittleDiskEndsWithACriticalErrorAndStatusOne)
{
    for (const char* abort : {"key Enter\n", "click 300 292\n"}) {
        SCOPED_TRACE(abort);
        std::string dir = make_temp_dir("program");
        RunResult s = run_script(dir,
                                 std::string("wait 10\nshot about.png\nwait 30\nshot err.png\n") +
                                     abort + "wait 40\n",
                                 {{"KORVELIN_FREE_DISK", "2499999"}});
        EXPECT_EQ(s.status, 1) << s.err;
        Shot about = read_shot(dir + "/about.png"), err = read_shot(dir + "/err.png");
        ASSERT_TRUE(about.ok() && err.ok());
        EXPECT_TRUE(text_reads(about, 240, 165, " KORVELIN ver 0.99f", RED));
        EXPECT_FALSE(text_reads(about, 250, 183, "Critical Error!", RED));
        EXPECT_TRUE(text_reads(err, 250, 183, "Critical Error!", RED));
        EXPECT_TRUE(text_reads(err, 251, 212, "Not enough disk space", BLACK));
        // The critical error box stands in the middle of the screen, red STOP icon in it.
        EXPECT_GT(err.count(207, 207, 238, 238, RED), 200);
    }
}
TEST(Program, EnoughDiskGoesOn)
{
    std::string dir = make_temp_dir("program");
    RunResult s = run_script(dir, std::string(ABOUT_GONE) + "key Alt+F\nkey x\n",
                             {{"KORVELIN_FREE_DISK", "2500000"}});
    EXPECT_EQ(s.status, 0) << s.err;
}

TEST(Program, LittleFreeMemoryWarnsAndStartsAllTheSame)
{
    std::string dir = make_temp_dir("program");
    RunResult s = run_script(dir, std::string(ABOUT_GONE) + "key Alt+F\nkey x\n",
                             {{"KORVELIN_FREE_MEMORY", "290000"}});
    EXPECT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(s.out.find("This program requires a minimum of 560K free memory\n"), 0u) << s.out;
}

TEST(Program, ABadScriptLineEndsAtOnceNamingTheLine)
{
    std::string dir = make_temp_dir("program");
    RunResult s = run_script(dir, "wait 2\nkey\nfrobnicate 3\n");
    EXPECT_EQ(s.status, 2);
    EXPECT_NE(s.err.find("2"), std::string::npos) << s.err;
    EXPECT_FALSE(file_exists(dir + "/main.png"));
}

TEST(Program, OtherKeysDoNothing)
{
    std::string dir = make_temp_dir("program");
    RunResult s =
        run_script(dir, std::string(ABOUT_GONE) +
                            "shot a.png\nkey q\nkey F5\nkey Left\nkey Enter\nshot b.png\n");
    EXPECT_EQ(s.status, 2);
    Shot a = read_shot(dir + "/a.png"), b = read_shot(dir + "/b.png");
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_EQ(a.px, b.px);
}

} // namespace
