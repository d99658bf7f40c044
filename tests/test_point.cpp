// The widget protocol as every framed widget follows it: saving and putting
// back the screen, parking the saved block on disk, moving, hit rectangles,
// click counting, and reinit on a widget in use.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <csignal>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/platform.h"
#include "tests/support/session.h"
#include "tests/support/screen.h"
#include "widgets/gui.h"

namespace {

void start_screen()
{
    open_screen();
    cleardevice();
    the_mouse.init(); // hidden and disabled: the cursor never paints
}

// Lets n ticks pass on the virtual clock.
void pass_ticks(int n)
{
    int32_t target = getticks() + n;
    while (getticks() < target) platform_test_advance_ms(5);
}

class Protocol : public ::testing::Test {
protected:
    void SetUp() override
    {
        start_screen();
        ASSERT_TRUE(work.entered) << "no work directory";
    }
    WorkDir work{"point"}; // the current directory while the test runs
    std::string dir = work.path;
};

TEST_F(Protocol, HideRestoresWhatWasUnderAShownPanel)
{
    paint_pattern();
    auto before = snap(90, 90, 160, 140);
    Panel p;
    p.init(100, 100, 50, 30, 1, 0, 1);
    p.show();
    EXPECT_EQ(1, p.shown);
    EXPECT_EQ(7, (int)getpixel(120, 110));
    p.hide();
    EXPECT_EQ(0, p.shown);
    EXPECT_EQ(before, snap(90, 90, 160, 140));
}

TEST_F(Protocol, WithoutSavingTheImageStaysAfterHide)
{
    paint_pattern();
    Panel p;
    p.init(100, 100, 50, 30, 1, 0, 0);
    p.show();
    auto drawn = snap(100, 100, 150, 130);
    p.hide();
    EXPECT_EQ(0, p.shown);
    EXPECT_EQ(drawn, snap(100, 100, 150, 130));
}

TEST_F(Protocol, RectangleTooLargeForABlockDrawsWithoutSaving)
{
    Bevel b;
    b.init(0, 0, getmaxx(), getmaxy(), 0, 1); // more than 64 KB of block
    EXPECT_EQ(nullptr, b.background);
    b.show();
    b.hide();
    EXPECT_EQ(15, (int)getpixel(0, 0));
    EXPECT_EQ(7, (int)getpixel(300, 200));
}

TEST_F(Protocol, ShowTwiceThenHideLeavesTheWidget)
{
    paint_pattern();
    Bevel b;
    b.init(50, 50, 60, 40, 0, 1);
    b.show();
    auto drawn = snap(50, 50, 110, 90);
    b.show();
    b.hide();
    EXPECT_EQ(drawn, snap(50, 50, 110, 90));
}

TEST_F(Protocol, HideOfANeverShownWidgetDrawsNothing)
{
    paint_pattern();
    auto before = snap(0, 0, 200, 100);
    Panel p;
    p.init(20, 20, 100, 50, 1, 0, 1);
    p.hide();
    Button btn;
    btn.init(30, 30, "Cancel", 0, 1);
    btn.hide();
    Gtext t;
    t.init(40, 40, "label", 0, 7, 1, 1);
    t.hide();
    Bevel bv;
    bv.init(10, 10, 80, 60, 0, 1);
    bv.resize(90, 70, 1); // a fresh block after resize is also unfilled
    bv.hide();
    EXPECT_EQ(before, snap(0, 0, 200, 100));
}

TEST_F(Protocol, ParkedBlockGoesToDiskAndComesBack)
{
    paint_pattern();
    auto before = snap(100, 100, 150, 130);
    {
        Panel p;
        p.init(100, 100, 50, 30, 1, 0, 1);
        p.show();
        std::vector<uint8_t> block(p.background, p.background + p.backgroundsize);
        ASSERT_EQ(1, p.write_background());
        EXPECT_EQ(nullptr, p.background);
        EXPECT_EQ(1, p.image_is_on_disk);
        std::string path = p.tempfile;
        EXPECT_EQ(0u, path.find(dir)) << path; // made in the current directory
        EXPECT_EQ('O', path[path.rfind('/') + 1]);
        std::string onfile = read_file(path);
        EXPECT_EQ(std::string(block.begin(), block.end()), onfile);

        // hide fetches it back: the screen is restored and the file is gone
        p.hide();
        EXPECT_EQ(before, snap(100, 100, 150, 130));
        EXPECT_EQ(0, p.image_is_on_disk);
        EXPECT_FALSE(file_exists(path));
        EXPECT_EQ(block, std::vector<uint8_t>(p.background, p.background + p.backgroundsize));
    }
    // parked, the destructor takes the file away (and leaves the screen)
    std::string parked;
    {
        Panel q;
        q.init(10, 10, 20, 20, 0, 1, 1);
        q.show();
        ASSERT_EQ(1, q.write_background());
        parked = q.tempfile;
        ASSERT_TRUE(file_exists(parked));
    }
    EXPECT_FALSE(file_exists(parked));
    EXPECT_EQ(7, (int)getpixel(20, 20));
}

TEST_F(Protocol, ElimAndReadBackEdges)
{
    Gtext t;
    t.init(10, 10, "abc", 0, 7, 1, 1);
    t.show();

    // nothing on disk: read_background refuses and changes nothing
    unsigned char* blk = t.background;
    EXPECT_EQ(0, t.read_background());
    EXPECT_EQ(blk, t.background);

    ASSERT_EQ(1, t.write_background());
    std::string path = t.tempfile;
    t.elim();
    EXPECT_EQ(nullptr, t.background);
    EXPECT_EQ(0, t.image_is_on_disk);
    EXPECT_FALSE(file_exists(path));

    // no block at all: nothing to park
    EXPECT_EQ(0, t.write_background());
}

TEST_F(Protocol, LostTempFileNeverReachesTheScreen)
{
    paint_pattern();
    Panel p;
    p.init(100, 100, 50, 30, 1, 0, 1);
    p.show();
    ASSERT_EQ(1, p.write_background());
    unlink(p.tempfile);
    EXPECT_EQ(0, p.read_background());
    EXPECT_EQ(1, p.image_is_on_disk);
    EXPECT_EQ(nullptr, p.background);
    auto drawn = snap(100, 100, 150, 130);
    p.hide();
    EXPECT_EQ(drawn, snap(100, 100, 150, 130));
    EXPECT_EQ(0, p.shown);
}

TEST_F(Protocol, BlockStaysInMemoryWhenNoFileCanBeMade)
{
    Panel p;
    p.init(10, 10, 20, 20, 1, 0, 1);
    p.show();
    // a directory whose full path does not fit the 80 characters of tempfile
    std::string deep = dir + "/" + std::string(80, 'd');
    ASSERT_EQ(0, mkdir(deep.c_str(), 0700));
    ASSERT_EQ(0, chdir(deep.c_str()));
    EXPECT_EQ(0, p.write_background());
    EXPECT_NE(nullptr, p.background);
    EXPECT_EQ(0, p.image_is_on_disk);
    ASSERT_EQ(0, chdir(dir.c_str()));
    if (geteuid() != 0) { // root writes anywhere
        ASSERT_EQ(0, chmod(dir.c_str(), 0500));
        EXPECT_EQ(0, p.write_background());
        EXPECT_NE(nullptr, p.background);
        EXPECT_EQ(0, p.image_is_on_disk);
        chmod(dir.c_str(), 0700);
    }
    p.hide();
    EXPECT_EQ(0, (int)getpixel(20, 20));
}

// --- move, outline and hit, per class ---------------------------------------

struct Widget {
    const char* name;
    std::function<void()> show, outline_on;
    std::function<void(int, int)> move;
    std::function<int()> hit, x, y, shown, outlined;
    int w, h;         // as move measures it
    int hit_r, hit_b; // right and bottom hit bounds, from x and y
};

struct Kit {
    Panel panel;
    Bevel bevel;
    Button button;
    Gtext text;
    std::vector<Widget> all;
    Kit()
    {
        panel.init(200, 200, 40, 30, 1, 0, 1);
        bevel.init(200, 200, 40, 30, 0, 1);
        button.init(200, 200, "Cancel", 0, 1);     // 58 x 20
        text.init(200, 200, "Search", 0, 7, 1, 1); // 48 x 8
        all = {
            {"Panel", [this] { panel.show(); }, [this] { panel.outline(15, 0); },
             [this](int a, int b) { panel.move(a, b); }, [this] { return panel.hit(); },
             [this] { return panel.x; }, [this] { return panel.y; }, [this] { return panel.shown; },
             [this] { return panel.outlined; }, 40, 30, 38, 28},
            {"Bevel", [this] { bevel.show(); }, [this] { bevel.outline(15, 0); },
             [this](int a, int b) { bevel.move(a, b); }, [this] { return bevel.hit(); },
             [this] { return bevel.x; }, [this] { return bevel.y; }, [this] { return bevel.shown; },
             [this] { return bevel.outlined; }, 40, 30, 40, 30},
            {"Button", [this] { button.show(); }, [this] { button.outline(15, 0); },
             [this](int a, int b) { button.move(a, b); }, [this] { return button.hit(); },
             [this] { return button.x; }, [this] { return button.y; },
             [this] { return button.shown; }, [this] { return button.outlined; }, 58, 20, 57, 19},
            {"Gtext", [this] { text.show(); }, [this] { text.outline(15, 0); },
             [this](int a, int b) { text.move(a, b); }, [this] { return text.hit(); },
             [this] { return text.x; }, [this] { return text.y; }, [this] { return text.shown; },
             [this] { return text.outlined; }, 48, 8, 48, 8},
        };
    }
};

TEST_F(Protocol, MoveKeepsWidgetsOnTheScreen)
{
    Kit kit;
    for (auto& w : kit.all) {
        SCOPED_TRACE(w.name);
        cleardevice();
        w.show();
        w.outline_on();
        w.move(-5, -5);
        EXPECT_EQ(0, w.x());
        EXPECT_EQ(0, w.y());
        EXPECT_EQ(1, w.shown());
        EXPECT_EQ(1, w.outlined());
        w.move(1000, 1000);
        EXPECT_EQ(getmaxx() - w.w, w.x());
        EXPECT_EQ(getmaxy() - w.h, w.y());
        EXPECT_EQ(1, w.shown());
        EXPECT_EQ(1, w.outlined());
        w.outline_on(); // off again
        // the old places were put back: only the last place is not black
        int others = 0;
        for (int y = 0; y < getmaxy() - w.h - 2; y++)
            for (int x = 0; x < 100; x++) others += getpixel(x, y) != 0;
        EXPECT_EQ(0, others);
    }
}

TEST_F(Protocol, HitRectanglesDifferPerClass)
{
    Kit kit;
    for (auto& w : kit.all) {
        SCOPED_TRACE(w.name);
        struct {
            int dx, dy, in;
        } cases[] = {
            {0, 0, 1},
            {-1, 0, 0},
            {0, -1, 0},
            {w.hit_r, w.hit_b, 1},
            {w.hit_r + 1, w.hit_b, 0},
            {w.hit_r, w.hit_b + 1, 0},
        };
        for (auto& c : cases) {
            platform_test_mouse(200 + c.dx, 200 + c.dy, 0);
            EXPECT_EQ(c.in, w.hit()) << "at +" << c.dx << ",+" << c.dy;
        }
    }
}

TEST_F(Protocol, OutlineTwiceLeavesThePictureAndCopyMode)
{
    Panel p;
    p.init(100, 100, 40, 30, 1, 0, 0);
    p.show();
    auto drawn = snap(95, 95, 145, 135);
    p.outline(15, 3);
    EXPECT_EQ(1, p.outlined);
    EXPECT_NE(drawn, snap(95, 95, 145, 135));
    // the outline sits 3 pixels out and is drawn in XOR over black
    int lit = 0;
    for (int x = 97; x <= 143; x++) lit += getpixel(x, 97) == 15;
    EXPECT_GT(lit, 10);
    EXPECT_LT(lit, 47); // dotted
    p.outline(15, 3);
    EXPECT_EQ(0, p.outlined);
    EXPECT_EQ(drawn, snap(95, 95, 145, 135));
    putpixel(0, 0, 5);
    putpixel(0, 0, 5);
    EXPECT_EQ(5, (int)getpixel(0, 0)); // copy mode again
}

// --- click counting ------------------------------------------------------------

TEST_F(Protocol, DoubleClickWindowOfNineTicks)
{
    Bevel b;
    b.init(100, 100, 60, 40, 0, 0);
    auto click = [&] {
        platform_test_mouse(120, 120, 1);
        EXPECT_EQ(1, b.clicked());
        platform_test_mouse(120, 120, 0);
    };

    pass_ticks(20);
    click();
    pass_ticks(5);
    click();
    EXPECT_EQ(2, b.clickcount);
    pass_ticks(2);
    EXPECT_EQ(1, b.LBDCLK()); // released, within the window
    EXPECT_EQ(0, b.clickcount);

    pass_ticks(20);
    click();
    pass_ticks(10);
    click();
    EXPECT_EQ(1, b.clickcount);
    EXPECT_EQ(0, b.LBDCLK());
}

TEST_F(Protocol, IdleClickedResetsTheCountOnlyOverTheWidget)
{
    Bevel b;
    b.init(100, 100, 60, 40, 0, 0);
    platform_test_mouse(120, 120, 1);
    b.clicked();
    platform_test_mouse(120, 120, 0);
    ASSERT_EQ(1, b.clickcount);
    pass_ticks(12);

    platform_test_mouse(10, 10, 0); // elsewhere: nothing changes
    int32_t tick = b.last_tick;
    EXPECT_EQ(0, b.clicked());
    EXPECT_EQ(1, b.clickcount);
    EXPECT_EQ(tick, b.last_tick);

    platform_test_mouse(120, 120, 0); // over it, no button: reset
    EXPECT_EQ(1, b.clicked());
    EXPECT_EQ(0, b.clickcount);
    EXPECT_GT(b.last_tick, tick);
}

TEST_F(Protocol, HeldButtonKeepsCounting)
{
    Button btn;
    btn.init(100, 100, "  OK  ", 0, 0);
    platform_test_mouse(110, 110, 1);
    btn.clicked();
    btn.clicked();
    btn.clicked();
    EXPECT_EQ(3, btn.clickcount);
    EXPECT_EQ(1, btn.LBDCLK());
}

// --- reinit on widgets in use: who hides first, and whether the saved block
// follows the new extent, for every framed widget of the kit ------------------

struct Subject {
    const char* name;
    std::function<void(int save)> init; // at (100, 100), small
    std::function<void()> reinit;       // to (300, 250), larger
    std::function<void()> show, hide;
    std::function<int()> shown;
    bool hides_first;
};

class Reinit : public ::testing::Test {
protected:
    void SetUp() override { start_screen(); }
    Panel panel;
    Bevel bevel;
    Gtext label;
    Button button;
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
        paint_pattern();
        auto old_place = snap(95, 95, 140, 125);
        auto new_place = snap(NL, NT, NR, NB);
        w.init(1);
        w.show();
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
        auto drawn = snap(NL, NT, NR, NB);
        ASSERT_NE(new_place, drawn);
        w.hide();
        EXPECT_EQ(drawn, snap(NL, NT, NR, NB));
        EXPECT_EQ(0, w.shown());
    }
}

} // namespace

// A disk that fills up while a block is parked: the block stays in memory
// and is drawn back whole, and no cut file is left.
TEST_F(Protocol, ABlockThatCannotBeWrittenWholeStaysInMemory)
{
    paint_pattern();
    auto before = snap(100, 100, 150, 130);
    Panel p;
    p.init(100, 100, 50, 30, 1, 0, 1);
    p.show();
    ASSERT_GT(p.backgroundsize, 64);
    // Files of this process may grow to 64 bytes: a longer write fails
    // with EFBIG, as on a full disk.
    struct rlimit limit {};
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &limit));
    void (*was)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = limit;
    small.rlim_cur = 64;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    const int parked = p.write_background();
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, was);
    EXPECT_EQ(0, parked);
    EXPECT_EQ(0, p.image_is_on_disk);
    ASSERT_NE(nullptr, p.background);
    EXPECT_EQ(std::set<std::string>{}, names_in(dir));
    p.hide();
    EXPECT_EQ(before, snap(100, 100, 150, 130));
}
