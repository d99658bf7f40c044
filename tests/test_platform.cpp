// The platform in process: ticks, keys and flags, the mouse driver's event
// routine, scripts on the virtual clock, and the DOS services.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/mousedrv.h"
#include "platform/graphics.h"
#include "platform/internal/core.h"
#include "platform/platform.h"
#include "tests/support/headless.h"
#include "tests/support/session.h"

namespace {

struct ScriptEnded : std::runtime_error {
    ScriptEnded() : std::runtime_error("script ended") {}
};
std::string script_error;
void on_end()
{
    throw ScriptEnded();
}
void on_error(const char* m)
{
    script_error = m;
}

class Platform : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform_test_reset();
        script_error.clear();
    }
};

// --- Ticks ----------------------------------------------------------------

TEST_F(Platform, TicksRunAtEighteenPointTwoASecondAndWrapAtMidnight)
{
    platform_test_set_ticks(1000);
    EXPECT_EQ(bios_ticks(), 1000);
    platform_test_advance_ms(10000);
    // 10 s are 182.065 ticks; the poll itself adds a millisecond.
    EXPECT_EQ(bios_ticks(), 1000 + 182);
    platform_test_set_ticks(1573039); // the last tick of the day
    EXPECT_EQ(bios_ticks(), 1573039);
    platform_test_advance_ms(60);
    EXPECT_EQ(bios_ticks(), 0);
}

TEST_F(Platform, PollsLetVirtualTimePassAndDelayWaitsItsMilliseconds)
{
    platform_test_set_ticks(500);
    // A busy loop on the keyboard ends after a tick's worth of polls.
    int polls = 0;
    while (bios_ticks() == 500) {
        kbhit();
        polls++;
    }
    EXPECT_GT(polls, 10);
    EXPECT_LT(polls, 60);
    platform_test_set_ticks(500);
    delay(1500);
    EXPECT_EQ(bios_ticks(), 527); // 1.501 s
}

// The one wait of the polling loops: up to its tick, or until input; after
// input it returns once at once, so the loop takes one more look.
TEST_F(Platform, AWaitEndsAtItsTickOrAtInput)
{
    platform_test_set_ticks(800);
    platform_test_advance_ms(20); // inside tick 800
    // The test's own controls count as input: this wait returns at once.
    platform_wait(5);
    int32_t t0 = bios_ticks();
    EXPECT_EQ(t0, 800);
    EXPECT_EQ(bios_ticks(), t0) << "reading the tick count lets no time pass";
    platform_wait(5);
    EXPECT_EQ(bios_ticks(), t0 + 5);
    platform_wait(1);
    EXPECT_EQ(bios_ticks(), t0 + 6);

    // A key pushed now: the next wait returns at once, the one after waits.
    platform_test_key('a');
    platform_wait(5);
    EXPECT_EQ(bios_ticks(), t0 + 6);
    platform_wait(2);
    EXPECT_EQ(bios_ticks(), t0 + 8);
    EXPECT_EQ(getch(), 'a');

    // A scripted key 3 ticks on ends a wait with no deadline then.
    platform_test_script("wait 3\nkey b\nwait 50\n", on_end, on_error);
    platform_wait(0);
    platform_wait(0);
    EXPECT_TRUE(kbhit());
    EXPECT_EQ(getch(), 'b');
    int32_t t = bios_ticks();
    EXPECT_GE(t, t0 + 10);
    EXPECT_LE(t, t0 + 12);
}

// Files dropped on the window come whole: a drop's names only once it is
// complete, all of them together, and drops not yet taken with them; the
// drop wakes a wait.
TEST_F(Platform, DroppedFilesComeWholeAndTogether)
{
    std::vector<std::string> got;
    EXPECT_FALSE(platform_take_drop(&got));
    core::drop_begin();
    core::drop_file("/a.mcif");
    EXPECT_FALSE(platform_take_drop(&got)) << "a drop under way is not taken";
    core::drop_file("/b.cif");
    core::drop_complete();
    core::drop_file("/c.mcif"); // a host that says no beginning
    core::drop_complete();
    core::drop_begin(); // a drop of nothing (text) is none
    core::drop_complete();
    ASSERT_TRUE(platform_take_drop(&got));
    EXPECT_EQ(got, (std::vector<std::string>{"/a.mcif", "/b.cif", "/c.mcif"}));
    EXPECT_FALSE(platform_take_drop(&got));

    // The script's drop, a few ticks on, ends a wait with no deadline, with
    // its names from the script's directory.
    int32_t t0 = bios_ticks();
    platform_test_script("wait 3\ndrop x.mcif /d/y.cif\nwait 50\n", on_end, on_error);
    platform_wait(0);
    platform_wait(0);
    ASSERT_TRUE(platform_take_drop(&got));
    EXPECT_EQ(got,
              (std::vector<std::string>{std::string(dos_current_dir()) + "x.mcif", "/d/y.cif"}));
    EXPECT_LE(bios_ticks(), t0 + 5);
}

// --- Keyboard ---------------------------------------------------------------

TEST_F(Platform, KeysComeAsCharactersOrAZeroAndTheScanCode)
{
    EXPECT_EQ(kbhit(), 0);
    platform_test_key('a');
    platform_test_key(0x148); // cursor up
    platform_test_key(13);
    EXPECT_NE(kbhit(), 0);
    EXPECT_EQ(getch(), 'a');
    EXPECT_EQ(getch(), 0);
    EXPECT_NE(kbhit(), 0) << "the scan code is still to be read";
    EXPECT_EQ(getch(), 0x48);
    // A character given back comes before the rest of the queue.
    EXPECT_EQ(ungetch('z'), 'z');
    EXPECT_EQ(ungetch('y'), -1);
    EXPECT_EQ(getch(), 'z');
    EXPECT_EQ(getch(), 13);
    EXPECT_EQ(kbhit(), 0);
}

TEST_F(Platform, ATestThatWaitsForAKeyNoOneSendsEndsInsteadOfHanging)
{
    EXPECT_EXIT(
        {
            platform_test_reset();
            while (!kbhit()) {}
        },
        ::testing::ExitedWithCode(1), "kbhit: polled for ten virtual minutes");
    EXPECT_EXIT(
        {
            platform_test_reset();
            getch();
        },
        ::testing::ExitedWithCode(1), "getch: polled");
    // Input now and then keeps a long poll going.
    for (int i = 0; i < 20; i++) {
        for (int j = 0; j < 50000; j++) kbhit();
        platform_test_mouse(i, i, 0);
    }
    EXPECT_EQ(kbhit(), 0);
}

TEST_F(Platform, KeyboardFlagsAreReadAsTheyAreNow)
{
    EXPECT_EQ(bios_keyboard_flags(), 0);
    platform_test_flags(KBF_ALT | KBF_LSHIFT);
    EXPECT_EQ(bios_keyboard_flags(), KBF_ALT | KBF_LSHIFT);
    platform_test_flags(KBF_RSHIFT | KBF_CTRL);
    EXPECT_EQ(bios_keyboard_flags(), KBF_RSHIFT | KBF_CTRL);
}

// --- Mouse driver -----------------------------------------------------------

int32_t presses[8];
int npresses = 0;
void record_press()
{
    presses[npresses++ % 8] = bios_ticks();
}

int driver(int ax, int bx = 0, int cx = 0, int dx = 0, MouseRegs* out = nullptr)
{
    MouseRegs r{};
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    mouse_driver(r);
    if (out) *out = r;
    return r.ax;
}

TEST_F(Platform, EventRoutineGetsEveryLeftPressWithItsTick)
{
    MouseRegs r{};
    EXPECT_EQ(driver(0, 0, 0, 0, &r), -1);
    EXPECT_EQ(r.bx, 2);
    r = MouseRegs{};
    r.ax = 0x14;
    r.cx = 2;
    r.routine = record_press;
    mouse_driver(r);
    npresses = 0;
    platform_test_set_ticks(700);
    platform_test_mouse(10, 10, 1);
    platform_test_mouse(10, 10, 0);
    platform_test_mouse(10, 10, 2); // right press: not in the mask
    platform_test_mouse(10, 10, 3); // left joins it: a left press
    platform_test_mouse(10, 10, 0);
    ASSERT_EQ(npresses, 2);
    EXPECT_EQ(presses[0], 700);
    EXPECT_EQ(presses[1], 700);
    // Exchanging hands back the routine and mask; a cleared routine is not called.
    r = MouseRegs{};
    r.ax = 0x14;
    mouse_driver(r);
    EXPECT_EQ(r.cx, 2);
    EXPECT_EQ(r.routine, &record_press);
    platform_test_mouse(10, 10, 1);
    EXPECT_EQ(npresses, 2);
}

TEST_F(Platform, StatusPositionAndLimits)
{
    driver(0);
    MouseRegs r{};
    driver(3, 0, 0, 0, &r);
    EXPECT_EQ(r.cx, 320); // a reset centres the pointer
    EXPECT_EQ(r.dx, 240);
    driver(4, 0, 100, 50);
    driver(3, 0, 0, 0, &r);
    EXPECT_EQ(r.cx, 100);
    EXPECT_EQ(r.dx, 50);
    driver(7, 0, 200, 400); // x limits push the pointer inside
    driver(8, 0, 300, 60);  // given the wrong way round
    driver(3, 0, 0, 0, &r);
    EXPECT_EQ(r.cx, 200);
    EXPECT_EQ(r.dx, 60);
    platform_test_mouse(639, 0, 1);
    driver(3, 0, 0, 0, &r);
    EXPECT_EQ(r.bx, 1);
    EXPECT_EQ(r.cx, 400);
    EXPECT_EQ(r.dx, 60);
}

// --- Scripts ----------------------------------------------------------------

// Polls until the script ends; returns the tick at the end. (Reading the
// tick count is no poll: it lets no time pass.)
int32_t run_out(int limit = 2000000)
{
    try {
        for (int i = 0; i < limit; i++) kbhit();
    } catch (const ScriptEnded&) {
        return bios_ticks();
    }
    ADD_FAILURE() << "the script did not end";
    return -1;
}

TEST_F(Platform, BadScriptLinesAreNamedWithTheirNumber)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"jump 3\n", "script line 1: unknown command 'jump'"},
        {"# fine\n\nkey Nope\n", "script line 3: unknown key 'Nope'"},
        {"key\n", "script line 1: key needs one key"},
        {"key a b\n", "script line 1: key needs one key"},
        {"move 640 10\n", "script line 1: move needs X (0 to 639) and Y (0 to 479)"},
        {"click 10\n", "script line 1: click needs X"},
        {"move 1 -1\n", "script line 1: move needs X"},
        {"wait\n", "script line 1: wait needs a number"},
        {"wait -2\n", "script line 1: wait needs a number"},
        {"wait 2x\n", "script line 1: wait needs a number"},
        {"alt sideways\n", "script line 1: alt needs 'down' or 'up'"},
        {"press 3\n", "script line 1: press takes no arguments"},
        {"shot\n", "script line 1: shot needs one file name"},
        {"type\n", "script line 1: type needs text"},
        {"drop\n", "script line 1: drop needs one file name or more"},
        {"key a\nwait 3\nkey Alt+1\n", "script line 3: unknown key 'Alt+1'"},
    };
    for (const Case& c : cases) {
        script_error.clear();
        platform_test_script(c.text, on_end, on_error);
        EXPECT_EQ(script_error.rfind(c.message, 0), 0u) << c.text << " gave: " << script_error;
    }
}

TEST_F(Platform, EveryKeyNameGivesItsDosCode)
{
    struct Case {
        const char* name;
        int first, second;
    };
    const Case cases[] = {
        {"a", 'a', -1},    {"#", '#', -1},       {"Enter", 13, -1},      {"Esc", 27, -1},
        {"Tab", 9, -1},    {"Backspace", 8, -1}, {"Up", 0, 0x48},        {"Down", 0, 0x50},
        {"Left", 0, 0x4B}, {"Right", 0, 0x4D},   {"Home", 0, 0x47},      {"End", 0, 0x4F},
        {"PgUp", 0, 0x49}, {"PgDn", 0, 0x51},    {"Ins", 0, 0x52},       {"Del", 0, 0x53},
        {"F1", 0, 0x3B},   {"F10", 0, 0x44},     {"Ctrl+Left", 0, 0x73}, {"Ctrl+Right", 0, 0x74},
        {"Alt+F", 0, 33},  {"Alt+q", 0, 16},     {"Alt+M", 0, 50},
    };
    for (const Case& c : cases) {
        platform_test_reset();
        platform_test_script(std::string("key ") + c.name + "\n", on_end, on_error);
        ASSERT_TRUE(script_error.empty()) << script_error;
        while (!kbhit()) {}
        EXPECT_EQ(getch(), c.first) << c.name;
        if (c.second >= 0) {
            EXPECT_EQ(getch(), c.second) << c.name;
        }
        EXPECT_EQ(kbhit(), 0) << c.name;
    }
}

TEST_F(Platform, CommandsComeOneTickApartAndWaitsSetTheGap)
{
    platform_test_set_ticks(100);
    platform_test_script("move 1 1\nmove 2 2\nwait 5\nmove 3 3\nclick 4 4\n", on_end, on_error);
    // Tick of each change of the pointer or the buttons.
    int32_t when[8];
    int seen = 0, lastx = -1, lastb = 0;
    MouseRegs r{};
    try {
        for (int i = 0; i < 100000 && seen < 8; i++) {
            driver(3, 0, 0, 0, &r);
            if (r.cx != lastx || r.bx != lastb) {
                when[seen++] = bios_ticks();
                lastx = r.cx;
                lastb = r.bx;
            }
        }
    } catch (const ScriptEnded&) {
    }
    ASSERT_EQ(seen, 5);
    EXPECT_EQ(when[1] - when[0], 1); // move 2 2
    EXPECT_EQ(when[2] - when[1], 5); // move 3 3 after the wait
    EXPECT_EQ(when[3] - when[2], 1); // click: moved and pressed at once
    EXPECT_EQ(when[4] - when[3], 1); // released a tick later
}

TEST_F(Platform, AKeyWaitsUntilThePreviousOneIsReadOrASecondHasPassed)
{
    platform_test_set_ticks(0);
    platform_test_script("type ab\nkey c\n", on_end, on_error);
    while (!kbhit()) {}
    // Half a second unread: "b" does not come.
    platform_test_advance_ms(500);
    EXPECT_EQ(getch(), 'a');
    EXPECT_EQ(kbhit(), 0);
    int32_t read_at = bios_ticks();
    while (!kbhit()) {}
    EXPECT_EQ(bios_ticks() - read_at, 1) << "the next key follows a tick after the last command";
    // Never read: "c" comes a second after "b" all the same, behind it.
    int32_t b_at = bios_ticks();
    platform_test_advance_ms(1100);
    EXPECT_EQ(getch(), 'b');
    EXPECT_EQ(getch(), 'c');
    EXPECT_GE(bios_ticks() - b_at, 18);
}

TEST_F(Platform, AltIsHeldBeforeItsLetterAndReleasedWhenTheKeyIsRead)
{
    platform_test_script("key Alt+X\nwait 20\nalt down\nctrl down\nalt up\n", on_end, on_error);
    // First Alt alone, as a person's fingers do it.
    while (!(bios_keyboard_flags() & KBF_ALT)) {}
    EXPECT_EQ(kbhit(), 0);
    while (!kbhit()) {}
    EXPECT_EQ(bios_keyboard_flags(), KBF_ALT);
    platform_test_advance_ms(300);
    EXPECT_EQ(bios_keyboard_flags(), KBF_ALT) << "held until the key is read";
    EXPECT_EQ(getch(), 0);
    EXPECT_EQ(getch(), 45);
    EXPECT_EQ(bios_keyboard_flags(), 0);
    // Alone: down and up as the script says.
    while (!(bios_keyboard_flags() & KBF_ALT)) {}
    while (!(bios_keyboard_flags() & KBF_CTRL)) {}
    EXPECT_EQ(bios_keyboard_flags(), KBF_ALT | KBF_CTRL);
    while (bios_keyboard_flags() & KBF_ALT) {}
    EXPECT_EQ(bios_keyboard_flags(), KBF_CTRL);
}

TEST_F(Platform, LettersTypedWhileAltOrCtrlIsHeldComeAsTheKeyboardMakesThem)
{
    platform_test_script("alt down\nkey f\nalt up\nctrl down\ntype a1\nctrl up\nkey a\n", on_end,
                         on_error);
    const int expected[] = {0, 33, 1, '1', 'a'};
    for (int e : expected) {
        while (!kbhit()) {}
        EXPECT_EQ(getch(), e);
    }
}

TEST_F(Platform, TheScriptEndsOneSecondAfterItsLastCommand)
{
    platform_test_set_ticks(1000);
    platform_test_script("wait 30\nmove 5 5\n", on_end, on_error);
    EXPECT_EQ(run_out(), 1000 + 30 + 18);
    // A trailing wait counts before the second.
    platform_test_set_ticks(1000);
    platform_test_script("move 5 5\nwait 40\n", on_end, on_error);
    EXPECT_EQ(run_out(), 1000 + 40 + 18);
    // Afterwards the platform goes on without a script.
    EXPECT_EQ(kbhit(), 0);
}

TEST_F(Platform, ScriptedLeftPressesReachTheEventRoutine)
{
    MouseRegs r{};
    driver(0);
    r.ax = 0x14;
    r.cx = 2;
    r.routine = record_press;
    mouse_driver(r);
    npresses = 0;
    platform_test_set_ticks(0);
    platform_test_script("click 10 10\nwait 9\npress\n", on_end, on_error);
    run_out();
    ASSERT_EQ(npresses, 2);
    EXPECT_EQ(presses[1] - presses[0], 10) << "the release came a tick after the first press";
}

// --- DOS services -----------------------------------------------------------

TEST_F(Platform, FreeMemoryAndDiskAsToldAndTheirProductIsExact)
{
    platform_test_free(290000, 2499999ull);
    EXPECT_EQ(farcoreleft(), 290000ul);
    dfree df;
    getdfree(0, &df);
    EXPECT_EQ((unsigned long long)df.df_avail * df.df_bsec * df.df_sclus, 2499999ull);
    EXPECT_EQ(getdisk(), 2);
    platform_test_free(1, 1ull << 40); // more than a 32-bit product holds
    getdfree(0, &df);
    EXPECT_EQ((long long)df.df_avail * df.df_bsec * df.df_sclus, 0x7FFFFFFFll);
    platform_test_reset();
    getdfree(0, &df);
    EXPECT_GT(df.df_avail, 0u) << "the real figure of the build's file system";
    EXPECT_GT(farcoreleft(), 0ul);
}

// The byte just after a block, as a stray write would hit it. Through an
// integer, so that neither the optimiser nor the sanitizers' object-size
// checks see the block it belongs to.
volatile char* past_end(void* block, size_t size)
{
    return reinterpret_cast<volatile char*>(reinterpret_cast<uintptr_t>(block) + size);
}

TEST_F(Platform, HeapCheckFindsABlockWrittenPastItsEnd)
{
    EXPECT_EQ(farheapcheck(), _HEAPOK);
    char* p = new char[10];
    volatile char* guard = past_end(p, 10);
    char saved = *guard;
    *guard = 'x'; // into the guard after the block
    EXPECT_EQ(farheapcheck(), _HEAPCORRUPT);
    *guard = saved;
    EXPECT_EQ(farheapcheck(), _HEAPOK);
    delete[] p;
    EXPECT_EQ(farheapcheck(), _HEAPOK);
}

TEST_F(Platform, DeletingABrokenBlockLeavesTheHeapCorrupt)
{
    // In a child: the heap stays corrupt for good.
    pid_t pid = fork();
    if (pid == 0) {
        int* q = new int[4];
        // Through volatile bytes: the stray write may not be optimised away.
        *past_end(q, sizeof(int) * 4) = 7;
        delete[] q;
        _exit(farheapcheck() == _HEAPCORRUPT ? 0 : 1);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
}

TEST_F(Platform, FcloseallClosesTheProgramsStreamsOnly)
{
    std::string dir = make_temp_dir("fclose");
    pid_t pid = fork();
    if (pid == 0) {
        FILE* a = fopen((dir + "/a").c_str(), "w");
        FILE* b = fopen((dir + "/b").c_str(), "w");
        FILE* c = fopen((dir + "/c").c_str(), "w");
        if (!a || !b || !c) _exit(10);
        int fa = fileno(a), fb = fileno(b);
        fputs("kept", a); // buffered: closing writes it out
        fclose(c);
        int n = fcloseall();
        bool closed = fcntl(fa, F_GETFD) < 0 && fcntl(fb, F_GETFD) < 0;
        bool std_open = fcntl(1, F_GETFD) >= 0 && fcntl(2, F_GETFD) >= 0;
        _exit(n == 2 && closed && std_open ? 0 : 1);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << WEXITSTATUS(st);
    EXPECT_EQ(read_file(dir + "/a"), "kept");
}

TEST_F(Platform, RunProgramReportsTheStatusWithoutAShell)
{
    const char* ok[] = {"true", nullptr};
    const char* bad[] = {"false", nullptr};
    const char* missing[] = {"no-such-program-here", nullptr};
    // A shell would expand this; run_program hands it over as it is.
    std::string dir = make_temp_dir("run");
    std::string arg = dir + "/*";
    write_file(dir + "/x", "");
    const char* literal[] = {"test", "-e", arg.c_str(), nullptr};
    EXPECT_EQ(run_program(ok), 0);
    EXPECT_EQ(run_program(bad), 1);
    EXPECT_EQ(run_program(missing), -1);
    EXPECT_EQ(run_program(literal), 1);
}

TEST_F(Platform, TemporaryNamesFilesAndTheInterpreter)
{
    std::string dir = make_temp_dir("tmp");
    std::string old = dos_current_dir();
    ASSERT_EQ(chdir(dir.c_str()), 0);
    EXPECT_EQ(std::string(dos_current_dir()), dir + "/");
    char a[] = "OXXXXXX", b[] = "OXXXXXX", bad[] = "OXXXX";
    ASSERT_NE(dos_mktemp(a), nullptr);
    EXPECT_STRNE(a, "OXXXXXX");
    EXPECT_EQ(a[0], 'O');
    write_file(a, "taken");
    ASSERT_NE(dos_mktemp(b), nullptr);
    EXPECT_STRNE(a, b);
    EXPECT_EQ(dos_mktemp(bad), nullptr);
    EXPECT_TRUE(dos_file_exists(a));
    EXPECT_FALSE(dos_file_exists(b));
    EXPECT_EQ(dos_unlink(a), 0);
    EXPECT_EQ(dos_unlink(a), -1);
    EXPECT_FALSE(dos_file_exists(a));
    ASSERT_EQ(chdir(old.c_str()), 0);

    setenv("COMSPEC", "/bin/dash", 1);
    EXPECT_STREQ(comspec(), "/bin/dash");
    unsetenv("COMSPEC");
    EXPECT_STREQ(comspec(), "/bin/sh");
}

TEST_F(Platform, SoundIsRecordedInOrder)
{
    sound(440);
    EXPECT_EQ(platform_test_sound_hz(), 440u);
    sound(880);
    nosound();
    EXPECT_EQ(platform_test_sound_hz(), 0u);
    EXPECT_EQ(platform_test_sounds(), (std::vector<unsigned>{440, 880, 0}));
}

// --- Frames ---------------------------------------------------------------------

// The part of a frame both backends draw again: after the first frame (all
// of it), a changed raster row and the cursor's old and new rows; the cursor drawn over the picture, never into the
// raster; the same picture in either pixel order, and the same as a frame
// drawn whole.
TEST(FrameRows, OnlyChangedRowsAndTheCursorAreDrawnAgain)
{
    open_headless_screen();
    setfillstyle(SOLID_FILL, BLUE);
    bar(0, 0, 639, 479);
    MouseRegs r{};
    for (int ax : {0, 1}) {
        r.ax = ax;
        mouse_driver(r);
    }
    auto move = [&](int x, int y) {
        r.ax = 4;
        r.cx = x;
        r.dx = y;
        mouse_driver(r);
    };
    move(100, 200);
    using core::FrameRows;
    FrameRows argb(FrameRows::ARGB), rgba(FrameRows::RGBA_BYTES);
    std::vector<uint32_t> a(640 * 480), b(640 * 480);
    auto frame = [](FrameRows& f, std::vector<uint32_t>& px) {
        f.begin(false);
        if (f.y0() < f.y1()) f.draw(px.data() + (size_t)f.y0() * 640, 640, 1);
        f.shown();
        return std::make_pair(f.y0(), f.y1());
    };
    auto both = [&] {
        auto rows = frame(argb, a);
        EXPECT_EQ(rows, frame(rgba, b));
        return rows;
    };
    int hc, hr;
    core::mouse_cursor_hotspot(&hc, &hr);

    EXPECT_EQ(both(), std::make_pair(0, 480));
    EXPECT_EQ(a[10 * 640 + 10], 0xFF0000AAu); // EGA blue
    EXPECT_EQ(b[10 * 640 + 10], 0xFFAA0000u); // its bytes R, G, B, A
    EXPECT_NE(a[(200 - hr + 1) * 640 + 100 - hc + 1], 0xFF0000AAu) << "the cursor is drawn";
    EXPECT_EQ(getpixel(100 - hc + 1, 200 - hr + 1), BLUE) << "but not into the raster";

    EXPECT_EQ(both(), std::make_pair(200 - hr, 200 - hr + 16)) << "the cursor's rows only";
    move(400, 50);
    EXPECT_EQ(both(), std::make_pair(50 - hr, 200 - hr + 16)) << "the new place and the old";
    r.ax = 2; // hidden: where it was, once
    mouse_driver(r);
    EXPECT_EQ(both(), std::make_pair(50 - hr, 50 - hr + 16));
    EXPECT_GE(both().first, both().second) << "nothing changed";
    putpixel(5, 300, RED);
    EXPECT_EQ(both(), std::make_pair(300, 301));
    EXPECT_EQ(a[300 * 640 + 5], 0xFFAA0000u);
    r.ax = 1;
    mouse_driver(r);
    both();

    FrameRows whole(FrameRows::ARGB);
    std::vector<uint32_t> w(640 * 480);
    frame(whole, w);
    EXPECT_TRUE(w == a) << "no trace of the cursor's old place";
    for (size_t i = 0; i < a.size(); i++) {
        const uint32_t p = a[i];
        const uint32_t swapped = (p & 0xFF00FF00u) | (p & 0xFF) << 16 | (p >> 16 & 0xFF);
        ASSERT_EQ(swapped, b[i]) << i;
    }
}

} // namespace
