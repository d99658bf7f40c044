// The search dialogs answered with the mouse: a press on OK or Cancel
// answers even when released elsewhere, and radio buttons take clicks.
#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "platform/platform.h"
#include "search/class.h"

#include <string>

namespace {

// Thrown once the script has no input left, to unwind out of a dialog loop that would otherwise
// wait for more; `on` catches it and returns false.
struct ScriptEnd {};
[[noreturn]] void script_end()
{
    throw ScriptEnd{};
}
// ADD_FAILURE is non-fatal: the message is recorded and control returns to the caller.
void script_error(const char* msg)
{
    ADD_FAILURE() << msg;
}

struct Review3Dialogs : ::testing::Test {
    void SetUp() override
    {
        platform_test_reset();
        int gd = VGA, gm = VGAHI;
        initgraph(&gd, &gm, "");
        setfillstyle(1, 3);
        bar(0, 0, getmaxx(), getmaxy());
        // The pointer starts clear of every spot the scripts press.
        platform_test_mouse(600, 400, 0);
    }
    void TearDown() override { closegraph(); }
    // Runs `f` on the script's input; false when the script ran out first.
    template <class F> static bool on(const std::string& script, F f)
    {
        platform_test_script(script, script_end, script_error);
        try {
            f();
            return true;
        } catch (const ScriptEnd&) {
            // The rest of `f` was skipped, so a dialog may still be shown and its result unset.
            return false;
        }
    }
};

// OK at (205, 300), Cancel at (331, 301).
const char* OK_OFF = "move 212 306\npress\nwait 2\nmove 560 440\nwait 2\nrelease\n";
// Each press lands 7 right and 6 below the button's corner, and the release at (560, 440) is far
// from both buttons.
const char* CANCEL_OFF = "move 338 307\npress\nwait 2\nmove 560 440\nwait 2\nrelease\n";

TEST_F(Review3Dialogs, ListDialogByTheMouse)
{
    struct {
        std::string script;
        // The index of the chosen entry, or -1 for Cancel: one Down moves from entry 0 to 1.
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
        // No case expects -2, so a result left unset cannot pass.
        int r = -2;
        ASSERT_TRUE(on(c.script, [&] {
            sb.show();
            r = sb.track();
            sb.hide();
        })) << c.script;
        EXPECT_EQ(r, c.result) << c.script;
    }
}

TEST_F(Review3Dialogs, RadioDialogByTheMouse)
{
    // Button i at (220, 207 + 15 i).
    struct {
        // Clicks fall 4 pixels below a button's y: 241 is 207 + 15 * 2 + 4, button 2. The second
        // case picks button 4, then 1, and the later click counts.
        std::string script;
        int result;
    } cases[] = {
        {std::string("click 224 241\nwait 2\n") + OK_OFF, 2},
        {std::string("click 224 271\nwait 2\nclick 224 226\nwait 2\nclick 212 306\n"), 1},
        {std::string("click 224 241\nwait 2\n") + CANCEL_OFF, -1},
    };
    for (auto& c : cases) {
        radiobox rb;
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

TEST_F(Review3Dialogs, InputBoxByTheMouse)
{
    struct {
        std::string script;
        int result;
        // Cancel gives 0 here, not -1, and must leave the caller's buffer as it was.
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
