// The platform as the real program meets it: how scripted sessions end, bad
// scripts, the choice of display, and that a script always plays the same.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>

#include "tests/support/session.h"

namespace {

TEST(Session, AScriptThatRunsOutEndsWithStatusTwo)
{
    std::string dir = make_temp_dir("session");
    RunResult s = run_script(dir, "# nothing but a comment\n\nwait 5\n");
    EXPECT_EQ(s.status, 2);
    EXPECT_NE(s.err.find("script ended"), std::string::npos) << s.err;
}

TEST(Session, ABadLineStopsTheRunBeforeAnythingHappens)
{
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"shot first.png\nbogus 1 2\n", "script line 2: unknown command 'bogus'"},
        {"shot first.png\nwait 3\nmove 700 3\n",
         "script line 3: move needs X (0 to 639) and Y (0 to 479)"},
        {"shot first.png\nkey Alt+\n", "script line 2: unknown key 'Alt+'"},
    };
    for (const Case& c : cases) {
        std::string dir = sample_dir("session");
        RunResult s = run_script(dir, c.script);
        EXPECT_EQ(s.status, 2) << c.script;
        EXPECT_NE(s.err.find(c.message), std::string::npos) << s.err;
        EXPECT_EQ(s.err.find('\n'), s.err.size() - 1) << "one line: " << s.err;
        EXPECT_FALSE(file_exists(dir + "/first.png")) << "the whole script is checked first";
    }
    std::string dir = make_temp_dir("session");
    RunResult s = run_script(dir, "", {{"KORVELIN_SCRIPT", dir + "/no-such-script"}});
    EXPECT_EQ(s.status, 2);
    EXPECT_NE(s.err.find("no-such-script"), std::string::npos) << s.err;
}

TEST(Session, TheSameScriptGivesTheSamePixels)
{
    // Menus, a notice and mouse clicks, all timed by the virtual clock.
    const std::string script =
        "wait 40\nkey Alt+W\nshot a.png\nkey Down\nkey Down\nshot b.png\nkey Esc\n"
        "key Alt+W\nkey r\nwait 3\nshot c.png\nclick 308 294\nwait 5\nmove 500 300\nkey Tab\nshot "
        "d.png\n";
    std::string one = make_temp_dir("same"), two = make_temp_dir("same");
    RunResult s1 = run_script(one, script), s2 = run_script(two, script);
    EXPECT_EQ(s1.status, 2);
    EXPECT_EQ(s2.status, 2);
    for (const char* f : {"/a.png", "/b.png", "/c.png", "/d.png"}) {
        std::string p1 = read_file(one + f);
        EXPECT_FALSE(p1.empty()) << f;
        EXPECT_EQ(p1, read_file(two + f)) << f;
    }
    // And the shots differ from one another: the script did reach the program.
    EXPECT_NE(read_file(one + "/a.png"), read_file(one + "/c.png"));
    EXPECT_NE(read_file(one + "/c.png"), read_file(one + "/d.png"));
}

// Without a display the program says so in one line and ends before its
// first shot. When nothing names a video driver the library picks its own,
// and one that shows nothing must not count as a display.
TEST(Session, NoDisplayOrAnUnknownVideoChoiceEndsWithStatusOne)
{
    std::string dir = sample_dir("session");
    struct Case {
        const char* display;
        const char* driver;
        const char* where; // what the line says was tried
    };
    // No display, and one nobody serves. The line gives SDL's reason, and the
    // library's own probing prints nothing.
    for (const Case& c : {Case{"", "x11", "(no DISPLAY set): "}, Case{"", "", "(no DISPLAY set): "},
                          Case{":4093", "", "(DISPLAY=:4093): "}}) {
        SCOPED_TRACE(std::string("DISPLAY=") + c.display + " SDL_VIDEODRIVER=" + c.driver);
        RunResult s = run_script(dir, "wait 1\nshot never.png\n",
                                 {{"KORVELIN_VIDEO", "sdl"},
                                  {"DISPLAY", c.display},
                                  {"WAYLAND_DISPLAY", ""},
                                  {"SDL_VIDEODRIVER", c.driver}});
        EXPECT_EQ(s.status, 1) << s.err;
        EXPECT_EQ(s.err.find("korvelin: no display to open a window on: "), 0u) << s.err;
        size_t at = s.err.find(c.where);
        ASSERT_NE(at, std::string::npos) << s.err;
        // SDL's words follow.
        EXPECT_NE(s.err.compare(at + strlen(c.where), 6, " (set "), 0) << s.err;
        EXPECT_EQ(s.err.find('\n'), s.err.size() - 1) << "one line: " << s.err;
        EXPECT_FALSE(file_exists(dir + "/never.png"));
    }
    RunResult s = run_script(dir, "wait 1\n", {{"KORVELIN_VIDEO", "vga"}});
    EXPECT_EQ(s.status, 1);
    EXPECT_NE(s.err.find("KORVELIN_VIDEO"), std::string::npos) << s.err;
}

// Only a window loads SDL2 (and with it the X11, Wayland, sound and D-Bus
// libraries, most of a headless run's memory otherwise); the dynamic
// loader names every library it maps.
TEST(Session, OnlyAWindowLoadsSdl)
{
    std::string dir = sample_dir("session");
    RunResult h =
        run_script(dir, "wait 40\nkey Alt+S\nkey Esc\nshot a.png\n", {{"LD_DEBUG", "files"}});
    EXPECT_EQ(h.status, 2) << h.err;
    EXPECT_TRUE(file_exists(dir + "/a.png"));
    EXPECT_NE(h.err.find("file=libpng"), std::string::npos) << "the loader says nothing";
    EXPECT_EQ(h.err.find("libSDL2"), std::string::npos) << "a headless run loaded SDL2";
    RunResult w = run_script(dir, "wait 1\n",
                             {{"LD_DEBUG", "files"},
                              {"KORVELIN_VIDEO", "sdl"},
                              {"DISPLAY", ""},
                              {"WAYLAND_DISPLAY", ""}});
    EXPECT_EQ(w.status, 1) << w.err;
    EXPECT_NE(w.err.find("file=libSDL2-2.0.so.0"), std::string::npos)
        << "a window did not load SDL2";
}

// Headless without a script the program waits in real time for input that
// never comes: a SIGTERM (here from timeout) still ends it, through its exit
// handlers, as it ends a window.
TEST(Session, ASignalEndsAHeadlessRunWithoutAScript)
{
    const std::string timeout = "/usr/bin/timeout";
    if (access(timeout.c_str(), X_OK) != 0) GTEST_SKIP() << "no " << timeout;
    std::string dir = sample_dir("nosignal");
    auto t0 = std::chrono::steady_clock::now();
    // Past the About box; what would not end is killed 10 s later.
    RunResult s = run_korvelin(dir, "", {{"KORVELIN_DB", dir}},
                               {"--preserve-status", "-k", "10", "-s", "TERM", "3",
                                std::string(KORVELIN_BIN), "--dir", dir},
                               timeout);
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_EQ(128 + SIGTERM, s.status) << s.err;
    EXPECT_LT(secs, 8.0);
}

} // namespace
