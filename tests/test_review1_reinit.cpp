// reinit on widgets in use: who hides first, and whether the saved block
// follows the new extent, for every framed widget of the kit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/platform.h"
#include "tests/support/screen.h"
#include "widgets/gui.h"

namespace {

// Lets one test body drive four classes whose init and reinit take different arguments. The
// closures work on the fixture's own widgets, so a Subject must not outlive the fixture.
struct Subject {
    const char* name;
    std::function<void(int save)> init; // at (100, 100), small
    std::function<void()> reinit;       // to (300, 250), larger
    std::function<void()> show, hide;
    std::function<int()> shown;
    // True if reinit on a shown widget restores the background at the old place; false if the old
    // picture stays there while shown still drops to 0.
    bool hides_first;
};

class Reinit : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform_test_reset();
        registerfarbgidriver(&EGAVGA_driver_far);
        int drv = VGA, mode = VGAHI;
        initgraph(&drv, &mode, "");
        the_mouse.init();
    }
    Panel panel;
    Bevel bevel;
    Gtext label;
    Button button;
    // Only init takes the save flag, as its last argument. No reinit call passes one, so a widget
    // has to carry its choice over from init.
    std::vector<Subject> all()
    {
        return {
            {"Panel", [&](int s) { panel.init(100, 100, 30, 20, 1, 0, s); },
             [&] { panel.reinit(300, 250, 90, 60, 0, 0); }, [&] { panel.show(); },
             [&] { panel.hide(); }, [&] { return panel.shown; }, true},
            {"Bevel", [&](int s) { bevel.init(100, 100, 30, 20, 0, s); },
             [&] { bevel.reinit(300, 250, 90, 60, 0); }, [&] { bevel.show(); },
             [&] { bevel.hide(); }, [&] { return bevel.shown; }, true},
            {"Gtext", [&](int s) { label.init(100, 100, "ab", 0, 15, 1, s); },
             [&] { label.reinit(300, 250, "a longer label", 1, 14, 2); }, [&] { label.show(); },
             [&] { label.hide(); }, [&] { return label.shown; }, true},
            {"Button", [&](int s) { button.init(100, 100, "ab", 0, s); },
             [&] { button.reinit(300, 250, "a much longer text", 0); }, [&] { button.show(); },
             [&] { button.hide(); }, [&] { return button.shown; }, false},
        };
    }
};

// The rectangle any of the subjects covers at the new place, with room.
const int NL = 290, NT = 240, NR = 600, NB = 300;

TEST_F(Reinit, ASavingWidgetKeepsSavingForItsNewExtent)
{
    for (Subject& w : all()) {
        SCOPED_TRACE(w.name);
        // Repainted for each subject, because one that does not hide first leaves its picture at
        // the old place.
        paint_pattern();
        auto old_place = snap(95, 95, 140, 125);
        auto new_place = snap(NL, NT, NR, NB);
        w.init(1);
        w.show();
        // Proves that show drew something; otherwise the comparison after reinit could pass on an
        // untouched screen.
        ASSERT_NE(old_place, snap(95, 95, 140, 125));
        w.reinit();
        EXPECT_EQ(0, w.shown());
        if (w.hides_first)
            EXPECT_EQ(old_place, snap(95, 95, 140, 125)) << "hidden before it changed";
        else
            EXPECT_NE(old_place, snap(95, 95, 140, 125)) << "left on the screen";
        w.show();
        ASSERT_NE(new_place, snap(NL, NT, NR, NB));
        w.hide();
        // A block still sized for the old extent, say 30 by 20 for the Panel, could not put back
        // what a 90 by 60 one covered, and the pattern would differ here.
        EXPECT_EQ(new_place, snap(NL, NT, NR, NB)) << "the block holds the whole new extent";
    }
}

TEST_F(Reinit, AWidgetThatDidNotSaveStillDoesNot)
{
    for (Subject& w : all()) {
        SCOPED_TRACE(w.name);
        paint_pattern();
        auto new_place = snap(NL, NT, NR, NB);
        w.init(0);
        w.reinit();
        w.show();
        // Taken after show: with no saved block, hide has nothing to put back, so these pixels
        // must stay while shown still goes to 0.
        auto drawn = snap(NL, NT, NR, NB);
        ASSERT_NE(new_place, drawn);
        w.hide();
        EXPECT_EQ(drawn, snap(NL, NT, NR, NB));
        EXPECT_EQ(0, w.shown());
    }
}

} // namespace
