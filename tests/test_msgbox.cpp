// The message box run in process on scripted keys and mouse; the screen is
// read from `shot` pictures taken while the box waits.
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/raster.h"
#include "tests/support/session.h"
#include "tests/support/screen.h"
#include "widgets/gui.h"

namespace {

// Runs a message box to its answer on scripted input, then checks the answer, the buttons it made
// and its pixels. The script takes the picture while the box waits, because the box has put the
// screen back by the time show() returns. run() turns the end of the script into -1, so a box that
// never answers ends the test instead of hanging it. Expected places are worked out from the
// screen centre, column 319 and row 239.
class Msg : public ::testing::Test {
protected:
    void SetUp() override
    {
        open_desk();
        dir = make_temp_dir("msgbox");
    }

    // Runs show() on the script; -1 when the script ran out first.
    int run(messagebox& b, const char* text, char flags, const std::string& script)
    {
        platform_test_script(script, script_end, script_error);
        try {
            return b.show(text, flags);
        } catch (const std::runtime_error& e) {
            // Only the text "script ended" is an expected way out. Another runtime_error fails the
            // test, though -1 is still returned so that the caller can go on.
            if (std::string(e.what()) != "script ended") ADD_FAILURE() << e.what();
            return -1;
        }
    }

    std::string shot() { return dir + "/box.png"; }

    std::string dir;
};

TEST_F(Msg, WidthFollowsTheMessage)
{
    struct Case {
        std::string text;
        int hw;
    };
    // Half widths: 11 characters need 88 / 2 = 44 pixels, which the minimum raises to 70; 38
    // characters need 152.
    const Case cases[] = {
        {"No matches!", 70},                // short: the minimum
        {std::string(38, 'M'), 38 * 8 / 2}, // 304 pixels wide
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case needs a fresh desk and directory. This must come before the script is built,
        // because shot() uses dir.
        SetUp();
        messagebox b;
        int r = run(b, c.text.c_str(), MB_OK, "wait 2\nshot " + shot() + "\nkey Enter\n");
        EXPECT_EQ(r, 1);
        Shot s = read_shot(shot());
        ASSERT_TRUE(s.ok());
        // The frame lies 20 pixels beyond the text on both sides: columns 229 and 409 for half
        // width 70, 147 and 491 for 152.
        int left = 319 - c.hw - 20, right = 319 + c.hw + 20;
        EXPECT_EQ(s.at(left, 239), RED);
        EXPECT_EQ(s.at(right, 239), RED);
        // A 3-pixel border centred on the box's edge.
        EXPECT_EQ(s.at(left - 1, 239), RED);
        EXPECT_EQ(s.at(left + 1, 239), RED);
        EXPECT_EQ(s.at(left + 2, 239), WHITE);
        EXPECT_EQ(s.at(left - 2, 239), GREEN);
        // The height does not depend on the message: the frame rows are 189 and 289 in both cases.
        EXPECT_EQ(s.at(319, 239 - 50), RED);
        EXPECT_EQ(s.at(319, 239 + 50), RED);
        EXPECT_EQ(s.at(319, 239 - 52), GREEN);
        // The message, centred on row 219.
        EXPECT_GT(s.count(319 - c.hw, 215, 319 + c.hw, 223, BLACK), 10);
        // Afterwards the screen is as before.
        EXPECT_EQ(getpixel(left, 239), (unsigned)GREEN);
        EXPECT_EQ(getpixel(319, 250), (unsigned)GREEN);
    }
}

TEST_F(Msg, ButtonSets)
{
    struct Case {
        char flags;
        int ok, cancel, yes, no;
    };
    // Sets do not add up: MB_OK together with MB_YESNO gives just OK, and 0 gives no button at
    // all, yet the box still answers to keys.
    const Case cases[] = {
        {MB_OKCANCEL, 1, 1, 0, 0},      {MB_OK, 1, 0, 0, 0},
        {MB_CANCEL, 0, 1, 0, 0},        {MB_YESNO, 0, 0, 1, 1},
        {MB_OK | MB_YESNO, 1, 0, 0, 0}, {0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((int)c.flags);
        SetUp();
        messagebox b;
        EXPECT_EQ(run(b, "Question?", c.flags, "key Esc\n"), 2);
        EXPECT_EQ(b.OKbutton, c.ok);
        EXPECT_EQ(b.CANCELbutton, c.cancel);
        EXPECT_EQ(b.YESbutton, c.yes);
        EXPECT_EQ(b.NObutton, c.no);
    }
}

TEST_F(Msg, ButtonsStandWhereTheSetPutsThem)
{
    messagebox b;
    run(b, "Really?", MB_OKCANCEL, "key Enter\n");
    // The buttons are read after show() has returned, so the box must keep them until then.
    ASSERT_TRUE(b.OK && b.CANCEL);
    // OK ends 20 pixels left of the centre and CANCEL starts 20 right of it, at 339, whatever the
    // width of OK.
    EXPECT_EQ(b.OK->Getx(), 319 - b.OK->Getw() - 20);
    EXPECT_EQ(b.OK->Gety(), 249);
    EXPECT_EQ(b.OK->Geth(), 25) << "5 pixels taller than a plain button";
    EXPECT_EQ(b.CANCEL->Getx(), 339);

    messagebox c;
    run(c, "Gone", MB_CANCEL, "key Enter\n");
    ASSERT_TRUE(c.CANCEL);
    // A button standing alone is centred on column 319.
    EXPECT_EQ(c.CANCEL->Getx(), 319 - c.CANCEL->Getw() / 2);
    EXPECT_EQ(c.CANCEL->Gety(), 249);
}

TEST_F(Msg, EnterAndEscAnswerWithEverySet)
{
    struct Case {
        char flags;
        const char* key;
        int answer;
    };
    // Enter means 1 and Esc means 2 even where the matching button is absent, as with Enter on a
    // box that has only CANCEL.
    const Case cases[] = {
        {MB_CANCEL, "Enter", 1}, {MB_OK, "Esc", 2}, {MB_YESNO, "Enter", 1},
        {MB_YESNO, "Esc", 2},    {0, "Enter", 1},   {0, "Esc", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        SetUp();
        // Other keys are dropped and the box keeps waiting.
        messagebox b;
        EXPECT_EQ(run(b, "x", c.flags, std::string("key a\nkey Down\nkey ") + c.key + "\n"),
                  c.answer);
    }
}

TEST_F(Msg, ButtonAnswersOnlyWhenReleasedOverIt)
{
    struct Case {
        const char* name;
        char flags;
        int which;
        bool release_over;
        int answer;
    };
    // which: 0 the first button of the set, 1 the second
    const Case cases[] = {
        {"OK released over", MB_OKCANCEL, 0, true, 1},
        {"CANCEL released over", MB_OKCANCEL, 1, true, 2},
        {"YES released over", MB_YESNO, 0, true, 1},
        {"NO released over", MB_YESNO, 1, true, 2},
        {"OK released outside", MB_OK, 0, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Button places: the first at mx/2 - w - 20 (or centred alone), the
        // second at mx/2 + 20; all on row my/2 + 10.
        int bx = c.flags == MB_OK ? 319 : (c.which == 0 ? 319 - 30 : 319 + 30);
        // Row 259 is 10 pixels below the buttons' top at 249, well within their height of 25.
        int by = 239 + 20;
        char s[256];
        // The pointer moves while the button is held: 2 pixels, which stays on the button, or away
        // to (100, 100). The answer must depend on where the release happens, not the press.
        snprintf(s, sizeof s,
                 "move %d %d\npress\nwait 2\nmove %d %d\nwait 2\nrelease\nwait 2\nshot %s\n", bx,
                 by, c.release_over ? bx + 2 : 100, c.release_over ? by : 100, shot().c_str());
        messagebox b;
        EXPECT_EQ(run(b, "Choose", c.flags, s), c.answer);
        if (c.answer == -1) {
            // Still waiting when the script ran out: the box is on screen.
            Shot sh = read_shot(shot());
            ASSERT_TRUE(sh.ok());
            EXPECT_EQ(sh.at(319, 239 - 50), RED);
        }
    }
}

TEST_F(Msg, ColoursUseTheirLowFourBits)
{
    messagebox b;
    // 56 is 3 * 16 + 8, so its low four bits give 8, DARKGRAY; the first argument colours the
    // frame.
    b.colors(56, 15, 0);
    run(b, "No matches!", MB_OK, "wait 2\nshot " + shot() + "\nkey Enter\n");
    Shot s = read_shot(shot());
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s.at(319 - 90, 239), DARKGRAY);
}

TEST_F(Msg, MessageboxFunctionAnswers)
{
    // The function makes its own box, so run() cannot be used, and a script that ended early would
    // throw out of the test and fail it.
    platform_test_script("key Enter\n", script_end, script_error);
    EXPECT_EQ(Messagebox("Done", MB_OK), 1);
    // This pixel is on the top frame row while the box is open; green shows that the screen was
    // put back.
    EXPECT_EQ(getpixel(319, 239 - 50), (unsigned)GREEN);
}

} // namespace
