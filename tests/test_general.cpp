// The kit's shared helpers: string edits and their bounds, Alt+letter codes,
// the shift-key state, emptying the keyboard, waits across midnight, the beep.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/raster.h"
#include "widgets/general.h"

namespace {

// Exercises the small string, keyboard, timing and sound helpers against an emulated platform
// whose state the tests set directly. A typical test plants keys, flags or a tick count through
// the platform_test_ calls, runs a helper, then reads the buffer, clock or sound log back. The
// platform is reset before every test, so no keys or ticks carry over from one to the next.
class General : public ::testing::Test {
protected:
    void SetUp() override { platform_test_reset(); }
};

TEST_F(General, StrdelRemovesOneCharacterAndIgnoresPositionsOutside)
{
    struct Case {
        const char* in;
        int pos;
        const char* out;
    };
    // Positions count from 1 here, while strins() below takes an index from 0; position 4 of
    // "ABCD" is therefore the D.
    const Case cases[] = {
        {"ABCD", 1, "BCD"},
        {"ABCD", 4, "ABC"},
        {"ABCD", 2, "ACD"},
        {"A", 1, ""},
        // outside 1 .. length: nothing changes, nothing is written
        {"ABCD", 0, "ABCD"},
        {"ABCD", 5, "ABCD"},
        {"ABCD", -3, "ABCD"},
        {"", 1, ""},
    };
    for (const Case& c : cases) {
        // A guard after the terminator shows a write past the string.
        char buf[16];
        memset(buf, '#', sizeof buf);
        strcpy(buf, c.in);
        size_t len = strlen(c.in);
        EXPECT_EQ(strdel(buf, c.pos), buf);
        EXPECT_STREQ(buf, c.out) << c.in << " at " << c.pos;
        // The guard starts after the terminator of the input, not of the result, because closing
        // the gap may rewrite bytes up to the old terminator. For "ABCD" the bytes from 5 on must
        // still be '#'.
        for (size_t i = len + 1; i < sizeof buf; i++)
            EXPECT_EQ(buf[i], '#') << c.in << " at " << c.pos;
    }
}

TEST_F(General, StrinsInsertsBeforeTheIndexAndIgnoresIndicesOutside)
{
    struct Case {
        const char* in;
        int pos;
        const char* out;
    };
    const Case cases[] = {
        {"ABC", 0, "xABC"}, {"ABC", 3, "ABCx"}, {"ABC", 1, "AxBC"},
        {"", 0, "x"},       {"ABC", 4, "ABC"},  {"ABC", -1, "ABC"},
    };
    for (const Case& c : cases) {
        char buf[16];
        memset(buf, '#', sizeof buf);
        strcpy(buf, c.in);
        EXPECT_EQ(strins(buf, c.pos, 'x'), buf);
        EXPECT_STREQ(buf, c.out) << c.in << " at " << c.pos;
        // Insertion moves the terminator one place right, so the guard is measured from the
        // expected result: "xABC" ends at 4 and checking starts at 5.
        size_t end = strlen(c.out);
        for (size_t i = end + 1; i < sizeof buf; i++)
            EXPECT_EQ(buf[i], '#') << c.in << " at " << c.pos;
    }
    // The tail goes through an 82-character buffer: 81 characters fit, 82 do not.
    std::string fits(81, 'a'), too_long(82, 'a');
    std::vector<char> big(200, 0);
    strcpy(big.data(), fits.c_str());
    // Index 0 makes the whole string the tail: 81 characters and the terminator just fill 82
    // bytes. One character more is refused and the string stays as it was. The 200-byte array
    // keeps the limit being tested that of strins() itself.
    strins(big.data(), 0, 'x');
    EXPECT_EQ(std::string(big.data()), "x" + fits);
    strcpy(big.data(), too_long.c_str());
    strins(big.data(), 0, 'x');
    EXPECT_EQ(std::string(big.data()), too_long);
}

TEST_F(General, AltToAscGivesTheLetterOfEachLetterKeyScanCode)
{
    const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    const int first[] = {16, 30, 44};
    int letters = 0;
    for (int scan = -1; scan < 300; scan++) {
        char want = 0;
        for (int r = 0; r < 3; r++) {
            // Each keyboard row is a run of consecutive scan codes, so the offset from its first
            // code picks the letter: 50 - 44 = 6 gives M, while 26 - 16 = 10 is past the ten
            // letters of the top row and gives 0.
            int i = scan - first[r];
            if (i >= 0 && i < (int)strlen(rows[r])) want = rows[r][i];
        }
        if (want) letters++;
        EXPECT_EQ(alt_to_asc(scan), want) << "scan " << scan;
    }
    EXPECT_EQ(letters, 26);
    EXPECT_EQ(alt_to_asc(16), 'Q');
    EXPECT_EQ(alt_to_asc(26), 0);
    EXPECT_EQ(alt_to_asc(50), 'M');
    EXPECT_EQ(alt_to_asc(51), 0);
}

TEST_F(General, ShiftKeysAreReadFromTheFlagsAsTheyAreNow)
{
    struct Case {
        int flags;
        int alt, ctrl, lshift, rshift, shift;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0},          {KBF_RSHIFT, 0, 0, 0, 1, 1},
        {KBF_LSHIFT, 0, 0, 1, 0, 1}, {KBF_CTRL, 0, 1, 0, 0, 0},
        {KBF_ALT, 1, 0, 0, 0, 0},    {KBF_ALT | KBF_CTRL | KBF_LSHIFT | KBF_RSHIFT, 1, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        // The flags change between cases without a reset, so a helper that remembered an earlier
        // state would fail.
        platform_test_flags(c.flags);
        EXPECT_EQ(altkey(), c.alt) << c.flags;
        EXPECT_EQ(ctrlkey(), c.ctrl) << c.flags;
        EXPECT_EQ(lshiftkey(), c.lshift) << c.flags;
        EXPECT_EQ(rshiftkey(), c.rshift) << c.flags;
        EXPECT_EQ(shiftkey(), c.shift) << c.flags;
    }
}

TEST_F(General, FlushkeysEmptiesTheBufferIncludingExtendedKeys)
{
    platform_test_key('a');
    platform_test_key(0x148);
    platform_test_key(13);
    flushkeys();
    EXPECT_EQ(kbhit(), 0);
    flushkeys(); // empty: returns at once
    EXPECT_EQ(kbhit(), 0);
    // A key typed after the flush must come out first, which shows that nothing was left ahead of
    // it and that the buffer still accepts keys.
    platform_test_key('z');
    EXPECT_EQ(getch(), 'z');
}

TEST_F(General, DlayWaitsItsTicksAlsoAcrossMidnight)
{
    platform_test_set_ticks(1000);
    dlay(5);
    int32_t after = getticks();
    EXPECT_GE(after, 1005);
    EXPECT_LE(after, 1006);
    // Two ticks before the restart: the wait ends three ticks into the new day.
    platform_test_set_ticks(1573038);
    // The day has 1573040 ticks, so two of the five pass before the count restarts and three
    // after. A plain comparison with 1573038 + 5 would wait for a count that never comes.
    dlay(5);
    after = getticks();
    EXPECT_GE(after, 3);
    EXPECT_LE(after, 4);
    platform_test_set_ticks(77);
    dlay(0);
    EXPECT_EQ(getticks(), 77);
}

TEST_F(General, BeepIsTwoTonesThenSilence)
{
    // Starting from 0 makes the final tick count the elapsed time: 200 ms at about 18.2 ticks a
    // second is some 3.6 ticks.
    platform_test_set_ticks(0);
    beep();
    EXPECT_EQ(platform_test_sounds(), (std::vector<unsigned>{440, 880, 0}));
    EXPECT_EQ(platform_test_sound_hz(), 0u);
    // 200 ms have passed: between 3 and 4 ticks.
    EXPECT_GE(getticks(), 3);
    EXPECT_LE(getticks(), 4);
}

TEST_F(General, ExhaustedMemoryEndsInTextModeWithItsMessageAndStatusOne)
{
    // The handler is in place before any test runs.
    EXPECT_EQ(std::get_new_handler(), &OUT_OF_MEMORY);
    // The statement runs in a child process, so its exit and redirected output do not touch the
    // test run. Only standard error is matched, hence the dup2; unbuffered output keeps the
    // message ahead of what the exit handler prints. That handler runs during exit, so "|text|"
    // shows the screen had already left graphics mode.
    EXPECT_EXIT(
        {
            int driver = VGA;
            int mode = VGAHI;
            initgraph(&driver, &mode, "");
            // Standard output into the checked stream, in order, and the
            // screen's mode as the process ends.
            dup2(2, 1);
            setvbuf(stdout, nullptr, _IONBF, 0);
            atexit([] { fprintf(stderr, raster_graphics_on() ? "|graphics|" : "|text|"); });
            std::get_new_handler()();
        },
        ::testing::ExitedWithCode(1), "^Could not allocate requested memory\n\\|text\\|$");
}

} // namespace
