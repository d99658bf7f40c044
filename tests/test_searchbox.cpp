// The search dialogs in process: the text the magnetic-type choice builds,
// the input box's answers, the list dialog's keys, and all three answered
// with the mouse.
#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "platform/platform.h"
#include "search/class.h"
#include "tests/support/screen.h"

#include <cstring>
#include <string>

namespace {

// Carries control out of a dialog whose input has run dry: script_end throws it from inside the
// dialog's own input loop, and Dialogs::on catches it.
struct ScriptEnd {};
[[noreturn]] void script_end()
{
    // The handler is declared noreturn, so it has to leave by an exception. Returning would put
    // control back into a dialog that has no input left to answer it.
    throw ScriptEnd{};
}
// Marks the test failed but returns, so the running case goes on and its own checks still report.
void script_error(const char* msg)
{
    ADD_FAILURE() << msg;
}

// The screen is opened and closed once per test, not per case, so the cases of a table draw one
// after another on the same screen.
struct Dialogs : ::testing::Test {
    void SetUp() override { open_cyan_screen(); }
    void TearDown() override { closegraph(); }
    // Runs `f` on the script's input; false when the script ran out first.
    template <class F> static bool on(const std::string& script, F f)
    {
        platform_test_script(script, script_end, script_error);
        try {
            // Reaching the next line means the dialog was answered by the script itself. Callers
            // assert on this before they look at the result, which would otherwise still hold its
            // starting value.
            f();
            return true;
        } catch (const ScriptEnd&) {
            return false;
        }
    }
};

TEST_F(Dialogs, MagneticTypeChoiceBuildsTheSearchText)
{
    // Each Enter closes one dialog, and its choice adds a word to the text. A third dialog follows
    // only sinemod and spiral, so the collinear cases need two Enters. In the fourth case Up wraps
    // to antiferro, two Ups go through the last entry to spiral, and the last Up picks both, which
    // adds no word and leaves the trailing space.
    struct {
        const char* keys;
        int result;
        const char* text;
    } cases[] = {
        {"key Enter\nkey Enter\n", 1, "ferro coll"},
        {"key Enter\nkey Down\nkey Enter\n", 1, "ferro noncoll"},
        {"key Down\nkey Enter\nkey Up\nkey Enter\n", 1, "ferri"}, // any structure
        {"key Up\nkey Enter\nkey Up\nkey Up\nkey Enter\nkey Up\nkey Enter\n", 1,
         "antiferro spiral "}, // both
        {"key Up\nkey Enter\nkey Down\nkey Down\nkey Enter\nkey Down\nkey Enter\n", 1,
         "antiferro sinemod incommens"},
        {"key Down\nkey Down\nkey Down\nkey Enter\nkey Down\nkey Down\nkey Down\nkey Enter\nkey "
         "Enter\n",
         1, "ferro spiral commens"}, // Down wraps to the first
        {"key Esc\n", -1, "untouched"},
        {"key Enter\nkey Esc\n", -1, "untouched"},
        {"key Enter\nkey Up\nkey Up\nkey Enter\nkey Esc\n", -1, "untouched"}, // the third dialog
    };
    for (auto& c : cases) {
        // The filler text shows whether a cancelled choice wrote to the buffer, even when Esc
        // comes after one or two dialogs were already answered.
        char text[40] = "untouched";
        int r = 0;
        ASSERT_TRUE(on(c.keys, [&] { r = radioinput(text); })) << c.keys;
        EXPECT_EQ(r, c.result) << c.keys;
        EXPECT_STREQ(text, c.text) << c.keys;
    }
}

TEST_F(Dialogs, InputBoxAnswersOkWithTheTextOrCancelWithout)
{
    // Esc leaves the caller's buffer alone, while Enter on an empty field overwrites it with an
    // empty string. The last case types 18 characters and gets the first 14 back, the most the
    // field takes.
    struct {
        const char* keys;
        int result;
        const char* text;
    } cases[] = {
        {"type fe 3\nkey Enter\n", 1, "fe 3"},
        {"key Enter\n", 1, ""},
        {"type abc\nkey Esc\n", 0, "untouched"},
        {"type ab\nkey Tab\nkey x\nkey Enter\n", 1,
         "ab"}, // after Tab the field is no longer edited
        {"type ab\nkey Tab\nkey Esc\n", 0, "untouched"},
        {"type 123456789012345678\nkey Enter\n", 1, "12345678901234"},
    };
    for (auto& c : cases) {
        char text[40] = "untouched";
        // Starts at a value that is neither answer, since 0 already means Cancel here.
        int r = -1;
        ASSERT_TRUE(on(c.keys, [&] { r = inputbox(text, "Search for group"); })) << c.keys;
        EXPECT_EQ(r, c.result) << c.keys;
        EXPECT_STREQ(text, c.text) << c.keys;
    }
}

TEST_F(Dialogs, ListDialogReturnsTheHighlightedEntryOrMinusOne)
{
    // Unlike the radio dialogs, Up on the first entry stays there instead of wrapping. Esc gives
    // -1, yet selected() still names the highlighted entry, as with Ni O after one Down.
    struct {
        const char* keys;
        int result;
        const char* selected;
    } cases[] = {
        {"key Enter\n", 0, "Mn O"},
        {"key Down\nkey Down\nkey Enter\n", 2, "Cr2 O3"},
        {"key Down\nkey Down\nkey Down\nkey Down\nkey Enter\n", 4,
         "Fe2 O3"}, // scrolled past three rows
        {"key Up\nkey Enter\n", 0, "Mn O"},
        {"key Down\nkey Esc\n", -1, "Ni O"},
        {"key x\nkey Enter\n", 0, "Mn O"},
    };
    for (auto& c : cases) {
        scrollbox sb;
        sb.init("Search result");
        for (const char* n : {"Mn O", "Ni O", "Cr2 O3", "Mn F2", "Fe2 O3"}) sb.add(n);
        int r = 0;
        std::string sel;
        ASSERT_TRUE(on(c.keys, [&] {
            sb.show();
            r = sb.track();
            // Copied into a std::string so the name can be compared after the dialog is hidden.
            sel = sb.selected();
            sb.hide();
        })) << c.keys;
        EXPECT_EQ(r, c.result) << c.keys;
        EXPECT_EQ(sel, c.selected) << c.keys;
    }
}

TEST_F(Dialogs, HidingADialogRestoresTheScreenUnderIt)
{
    // Holds the screen area x 180 to 411, y 162 to 341, row by row, so index 0 is pixel (180, 162)
    // and index 232 is (180, 163).
    std::vector<uint8_t> before(232 * 180), after(232 * 180);
    auto grab = [](std::vector<uint8_t>& v) {
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 232; ++x)
                v[size_t(y) * 232 + x] = uint8_t(getpixel(180 + x, 162 + y));
    };
    // Taken once and used for both dialogs, so the second comparison also relies on the first
    // dialog having restored the screen.
    grab(before);
    char text[40];
    ASSERT_TRUE(on("key Esc\n", [&] { radioinput(text); }));
    grab(after);
    EXPECT_EQ(before, after);
    ASSERT_TRUE(on("key Esc\n", [&] { inputbox(text, "Search for element"); }));
    grab(after);
    EXPECT_EQ(before, after);
}

// --- Answered with the mouse -------------------------------------------------
// A press on OK or Cancel answers even when released elsewhere, and radio
// buttons take clicks.

// OK at (205, 300), Cancel at (331, 301).
const char* OK_OFF = "move 212 306\npress\nwait 2\nmove 560 440\nwait 2\nrelease\n";
// The press lands 7 pixels right of and 6 below Cancel's corner, and the release at (560, 440) is
// far outside the button.
const char* CANCEL_OFF = "move 338 307\npress\nwait 2\nmove 560 440\nwait 2\nrelease\n";

TEST_F(Dialogs, ListDialogByTheMouse)
{
    // Down moves off the first entry beforehand, so a 1 from OK proves the highlighted index is
    // returned rather than a default 0.
    struct {
        std::string script;
        int result;
    } cases[] = {
        {std::string("key Down\n") + OK_OFF, 1},
        {std::string("key Down\n") + CANCEL_OFF, -1},
        {"click 212 306\n", 0},
    };
    for (auto& c : cases) {
        scrollbox sb;
        sb.init("Search result");
        for (const char* n : {"Mn O", "Ni O", "Cr2 O3"}) sb.add(n);
        // Cancel answers -1, so the starting value has to be something else to show that track()
        // really set it.
        int r = -2;
        ASSERT_TRUE(on(c.script, [&] {
            sb.show();
            r = sb.track();
            sb.hide();
        })) << c.script;
        EXPECT_EQ(r, c.result) << c.script;
    }
}

TEST_F(Dialogs, RadioDialogByTheMouse)
{
    // Button i at (220, 207 + 15 i).
    struct {
        // A click at y 241 falls 4 pixels below button 2, since 207 + 15 * 2 = 237. The second
        // case clicks button 4 and then button 1, and the later click wins.
        std::string script;
        int result;
    } cases[] = {
        {std::string("click 224 241\nwait 2\n") + OK_OFF, 2},
        {std::string("click 224 271\nwait 2\nclick 224 226\nwait 2\nclick 212 306\n"), 1},
        {std::string("click 224 241\nwait 2\n") + CANCEL_OFF, -1},
    };
    for (auto& c : cases) {
        radiobox rb;
        // The leading 5 matches the number of labels that follow the title.
        rb.init(5, "ferromagnetic:", "collinear", "noncollinear", "sinemodulated", "spiral", "any");
        int r = -2;
        ASSERT_TRUE(on(c.script, [&] {
            rb.show();
            r = rb.track();
            rb.hide();
        })) << c.script;
        EXPECT_EQ(r, c.result) << c.script;
    }
}

TEST_F(Dialogs, InputBoxByTheMouse)
{
    // Cancel is 0 for the input box, not the -1 of the list and radio dialogs, and the typed text
    // is dropped with it.
    struct {
        std::string script;
        int result;
        const char* text;
    } cases[] = {
        {std::string("type mn o\n") + OK_OFF, 1, "mn o"},
        {std::string("type mn o\n") + CANCEL_OFF, 0, "untouched"},
    };
    for (auto& c : cases) {
        char text[40] = "untouched";
        int r = -2;
        ASSERT_TRUE(on(c.script, [&] { r = inputbox(text, "Search for compound"); })) << c.script;
        EXPECT_EQ(r, c.result) << c.script;
        EXPECT_STREQ(text, c.text) << c.script;
    }
}

} // namespace
