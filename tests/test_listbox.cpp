// The list box driven in process on the headless platform: scripted keys and
// mouse, the raster read back with getpixel; its four paging buttons, the
// zones above and below its rows, and a second showing after scrolling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/raster.h"
#include "tests/support/screen.h"
#include "widgets/gui.h"

namespace {

enum { K_UP = 0x148, K_DOWN = 0x150, K_PGUP = 0x149, K_PGDN = 0x151 };

const int LX = 100, LY = 100; // where every list of these tests stands

class Listbox : public ::testing::Test {
protected:
    void SetUp() override
    {
        open_desk(); // a green desk to tell the frame from
    }

    // n options "Item0".., `rows` visible; rows of normal options on cyan so
    // they stand out from the white fill behind the rows.
    void make(int n, int rows, int forced_rows = 0)
    {
        owned.reset(new listbox);
        lb = owned.get();
        lb->init(LX, LY, rows, 1);
        if (forced_rows) lb->force_size(110, forced_rows);
        char t[32];
        for (int i = 0; i < n; i++) {
            snprintf(t, sizeof t, "Item%d", i);
            lb->append_item(t);
        }
        lb->nbg = CYAN;
        lb->show();
        lb->reactivate();
    }

    // Background colour of the visible row r (0 = top row).
    int row_bg(int r) { return (int)getpixel(LX + 11, LY + 11 + 13 * r); }

    void key(int code)
    {
        platform_test_key(code);
        EXPECT_EQ(lb->tracklist(), 1);
    }

    // Holds the button at (x, y) for `ticks`, after the script's `lead`: one
    // poll of the list, which goes on scrolling while the button is held.
    void hold(int x, int y, int ticks, const char* lead = "")
    {
        char s[160];
        snprintf(s, sizeof s, "%smove %d %d\npress\nwait %d\nrelease\nwait 20\n", lead, x, y,
                 ticks);
        platform_test_script(s, script_end, script_error);
        try {
            while (!the_mouse.LBP()) platform_wait(0);
            lb->tracklist();
        } catch (const std::runtime_error&) {
        }
    }

    // Calls tracklist until it reports something handled or the script has
    // had its say.
    int poll_until_handled(int limit = 5000)
    {
        for (int i = 0; i < limit; i++)
            if (lb->tracklist()) return 1;
        return 0;
    }

    std::unique_ptr<listbox> owned;
    listbox* lb = nullptr;
};

TEST_F(Listbox, FrameHeightAndPagingButtonsFollowTheListLength)
{
    struct Case {
        int n, rows, forced;
        int h;
        bool controls;
    };
    const Case cases[] = {
        {2, 3, 0, 2 * 13 + 20, false},     // shorter than the window
        {3, 3, 0, 3 * 13 + 20, false},     // exactly the window
        {5, 3, 0, 3 * 13 + 50, true},      // longer: room for the buttons
        {1, 3, 3, 3 * 13 + 20 + 30, true}, // forced size: buttons even for one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "n=" << c.n << " rows=" << c.rows << " forced=" << c.forced);
        SetUp();
        listbox l;
        l.init(LX, LY, c.rows, 1);
        if (c.forced) l.force_size(110, c.forced);
        for (int i = 0; i < c.n; i++) l.append_item("Item");
        l.show();
        EXPECT_EQ(l.box->Geth(), c.h);
        EXPECT_EQ(l.should_show_controls != 0, c.controls);
        EXPECT_EQ(l.pup != nullptr, c.controls);
        // The frame is on screen, its bottom edge included; below it the desk.
        EXPECT_NE(getpixel(LX, LY + c.h), (unsigned)GREEN);
        EXPECT_EQ(getpixel(LX + 20, LY + c.h + 1), (unsigned)GREEN);
        // The black rectangle around the rows.
        EXPECT_EQ(getpixel(LX + 9, LY + 9), (unsigned)BLACK);
        // Nothing white spills below the rows' rectangle.
        int rows_shown = c.forced ? c.forced : (c.n < c.rows ? c.n : c.rows);
        int below = LY + 10 + 13 * rows_shown + 1;
        EXPECT_NE(getpixel(LX + 20, below), (unsigned)WHITE);
        l.hide();
        EXPECT_EQ(getpixel(LX, LY), (unsigned)GREEN) << "hide puts the desk back";
    }
}

TEST_F(Listbox, PagingButtonsStandCentredUnderTheRows)
{
    make(5, 3);
    ASSERT_NE(lb->pup, nullptr);
    int w = lb->pup->Getw();
    int W = lb->box->Getw(), H = lb->box->Geth();
    EXPECT_GE(W, 4 * w + 20);
    EXPECT_EQ(lb->pup->Getx(), LX + W / 2 - 2 * w);
    EXPECT_EQ(lb->up->Getx(), LX + W / 2 - w);
    EXPECT_EQ(lb->down->Getx(), LX + W / 2);
    EXPECT_EQ(lb->pdown->Getx(), LX + W / 2 + w);
    for (Button* b : {lb->pup, lb->up, lb->down, lb->pdown}) EXPECT_EQ(b->Gety(), LY + H - 30);
    EXPECT_STREQ(lb->pup->Getcontents(), "\xAE");
    EXPECT_STREQ(lb->up->Getcontents(), "<");
    EXPECT_STREQ(lb->down->Getcontents(), ">");
    EXPECT_STREQ(lb->pdown->Getcontents(), "\xAF");
}

TEST_F(Listbox, KeysMoveTheHighlightAndTheWindow)
{
    struct Case {
        const char* name;
        std::vector<int> keys;
        int current, top;
    };
    const Case cases[] = {
        {"up on the first", {K_UP}, 0, 0},
        {"down inside the window", {K_DOWN, K_DOWN}, 2, 0},
        {"down scrolls", {K_DOWN, K_DOWN, K_DOWN}, 3, 1},
        {"down on the last", {K_DOWN, K_DOWN, K_DOWN, K_DOWN, K_DOWN, K_DOWN}, 5, 3},
        {"up scrolls back", {K_DOWN, K_DOWN, K_DOWN, K_UP, K_UP, K_UP}, 0, 0},
        {"pgdn pages", {K_PGDN}, 5, 3},
        {"pgdn near the end", {K_DOWN, K_DOWN, K_DOWN, K_PGDN, K_PGDN}, 5, 3},
        {"pgup near the top", {K_DOWN, K_DOWN, K_DOWN, K_PGUP}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        make(6, 3);
        for (int k : c.keys) key(k);
        EXPECT_EQ(lb->is_current_index(), c.current);
        EXPECT_EQ(lb->index_at_top, c.top);
        EXPECT_EQ(lb->index_at_bottom, c.top + 2);
        // The current row is drawn in the highlight colours, the others
        // normal; every visible row is filled.
        for (int r = 0; r < 3; r++)
            EXPECT_EQ(row_bg(r), c.top + r == c.current ? BLUE : CYAN) << "row " << r;
        EXPECT_FALSE(kbhit());
    }
}

// A long list under a run of keys, against the plain rule: Up and Down move
// the mark inside the window and scroll it at its edges, PgUp and PgDn move
// the window a page (stopping at either end) and mark its top or bottom row.
// After every key each row shows its own option, the marked one in the
// highlight colours, and the list's answers agree.
TEST_F(Listbox, ARunOfKeysOverALongListShowsTheRightRows)
{
    const int n = 1000, rows = 3;
    make(n, rows);
    int top = 0, cur = 0;
    unsigned seed = 7;
    auto text_at_row = [&](int r) {
        // The option drawn in row r is the one whose text reads there: draw
        // the expected text over a copy and compare.
        char want[32];
        snprintf(want, sizeof want, "Item%d", top + r);
        int ty = LY + 10 + 13 * r;
        std::vector<unsigned> seen, drawn;
        for (int yy = ty + 2; yy < ty + 10; yy++)
            for (int xx = LX + 15; xx < LX + 15 + 8 * 7; xx++) seen.push_back(getpixel(xx, yy));
        setfillstyle(SOLID_FILL, top + r == cur ? BLUE : CYAN);
        bar(LX + 15, ty + 2, LX + 15 + 8 * 7, ty + 10);
        setcolor(top + r == cur ? YELLOW : BLACK);
        settextjustify(LEFT_TEXT, TOP_TEXT);
        outtextxy(LX + 15, ty + 2, want);
        for (int yy = ty + 2; yy < ty + 10; yy++)
            for (int xx = LX + 15; xx < LX + 15 + 8 * 7; xx++) drawn.push_back(getpixel(xx, yy));
        return seen == drawn;
    };
    for (int step = 0; step < 400; step++) {
        seed = seed * 1103515245 + 12345;
        int pick = (int)(seed >> 16) % 8;
        // Mostly paging down and up, so the run reaches both ends.
        int k = pick < 3 ? K_PGDN : pick < 5 ? K_PGUP : pick < 7 ? K_DOWN : K_UP;
        if (step >= 150 && step < 200) k = K_PGDN; // on to the end and past it
        key(k);
        if (k == K_DOWN) {
            if (cur < top + rows - 1)
                cur++;
            else if (top + rows < n)
                cur = ++top + rows - 1;
        } else if (k == K_UP) {
            if (cur > top)
                cur--;
            else if (top > 0)
                cur = --top;
        } else if (k == K_PGDN) {
            top = std::min(top + rows, n - rows);
            cur = top + rows - 1;
        } else {
            top = std::max(top - rows, 0);
            cur = top;
        }
        SCOPED_TRACE(step);
        ASSERT_EQ(lb->index_at_top, top);
        ASSERT_EQ(lb->is_current_index(), cur);
        char want[32];
        snprintf(want, sizeof want, "Item%d", cur);
        ASSERT_STREQ(lb->is_current_string(), want);
        for (int r = 0; r < rows; r++) {
            ASSERT_EQ(row_bg(r), top + r == cur ? BLUE : CYAN) << "row " << r;
            ASSERT_TRUE(text_at_row(r)) << "row " << r;
        }
    }
}

TEST_F(Listbox, InactiveListLeavesKeysQueued)
{
    make(6, 3);
    lb->deactivate();
    platform_test_key(K_DOWN);
    EXPECT_EQ(lb->tracklist(), 0);
    EXPECT_TRUE(kbhit()) << "the key must stay for its owner";
    EXPECT_EQ(lb->is_current_index(), 0);
    lb->reactivate();
    EXPECT_EQ(lb->tracklist(), 1);
    EXPECT_EQ(lb->is_current_index(), 1);
}

TEST_F(Listbox, FormKeysGoBackToTheQueueOnlyInsideAForm)
{
    for (int form : {0, 1}) {
        for (int k : {9, 10, 27}) {
            SCOPED_TRACE(testing::Message() << "form " << form << " key " << k);
            SetUp();
            make(6, 3);
            lb->set_part_of_structure(form);
            platform_test_key(k);
            platform_test_key('x');
            EXPECT_EQ(lb->tracklist(), 0);
            if (form) {
                ASSERT_TRUE(kbhit());
                EXPECT_EQ(getch(), k);
            }
            EXPECT_FALSE(form == 0 && kbhit()) << "outside a form the queue is emptied";
            EXPECT_EQ(lb->is_current_index(), 0);
        }
    }
}

TEST_F(Listbox, DeactivateKeepsTheMarkInNormalColours)
{
    make(6, 3);
    key(K_DOWN);
    lb->deactivate();
    EXPECT_EQ(lb->is_current_index(), 1);
    EXPECT_EQ(row_bg(1), CYAN);
    lb->reactivate();
    EXPECT_EQ(row_bg(1), BLUE);
}

TEST_F(Listbox, EnterConfirmsWithoutMovingAnything)
{
    make(6, 3);
    key(K_DOWN);
    key(K_DOWN);
    key(K_DOWN);
    EXPECT_EQ(lb->selection_changed(), 0);
    key(13);
    EXPECT_EQ(lb->is_selected_index(), 3);
    EXPECT_STREQ(lb->is_selected_string(), "Item3");
    EXPECT_EQ(lb->is_current_index(), 3);
    EXPECT_EQ(lb->index_at_top, 1);
    EXPECT_EQ(lb->selection_changed(), 1);
    EXPECT_EQ(lb->selection_changed(), 0) << "asking clears the flag";
}

TEST_F(Listbox, CurrentIndexIs255OnlyWithoutAMark)
{
    listbox fresh;
    fresh.init(LX, LY, 3, 0);
    fresh.append_item("A");
    EXPECT_EQ(fresh.is_current_index(), 0) << "a new option carries the mark";

    make(10, 3);
    EXPECT_EQ(lb->is_current_index(), 0);
    lb->set_highlight_position(99); // no such option: every mark cleared
    EXPECT_EQ(lb->is_current_index(), 255);
    EXPECT_EQ(lb->is_current_string(), nullptr);
}

TEST_F(Listbox, SetHighlightPositionScrollsToTheOption)
{
    make(10, 3);
    lb->set_highlight_position(4);
    EXPECT_EQ(lb->index_at_top, 4);
    EXPECT_EQ(lb->is_current_index(), 4);
    EXPECT_STREQ(lb->is_current_string(), "Item4");
    EXPECT_EQ(row_bg(0), BLUE);
    // Near the end the window stops with the last option in the last row.
    lb->set_highlight_position(9);
    EXPECT_EQ(lb->index_at_top, 7);
    EXPECT_EQ(lb->is_current_index(), 9);
    EXPECT_EQ(row_bg(2), BLUE);
    lb->set_highlight_position(1);
    EXPECT_EQ(lb->index_at_top, 1);
    EXPECT_EQ(row_bg(0), BLUE);
    EXPECT_EQ(row_bg(1), CYAN);
}

TEST_F(Listbox, PressOnARowHighlightsItAndDraggingFollows)
{
    make(6, 3);
    platform_test_mouse(LX + 30, LY + 10 + 13 * 2 + 5, 1);
    EXPECT_EQ(lb->tracklist(), 1);
    EXPECT_EQ(lb->is_current_index(), 2);
    platform_test_mouse(LX + 30, LY + 10 + 13 * 1 + 5, 1);
    EXPECT_EQ(lb->tracklist(), 1);
    EXPECT_EQ(lb->is_current_index(), 1);
    EXPECT_EQ(row_bg(1), BLUE);
    EXPECT_EQ(row_bg(2), CYAN);
    EXPECT_EQ(lb->selection_changed(), 0) << "a single press does not confirm";
    platform_test_mouse(LX + 30, LY + 10 + 13 * 1 + 5, 0);
    EXPECT_EQ(lb->tracklist(), 0);
}

TEST_F(Listbox, MousePressReactivatesAnInactiveList)
{
    make(6, 3);
    lb->deactivate();
    platform_test_mouse(LX + 30, LY + 10 + 13 * 2 + 5, 1);
    EXPECT_EQ(lb->tracklist(), 1);
    EXPECT_EQ(lb->active, 1);
    EXPECT_EQ(lb->is_current_index(), 2);
}

TEST_F(Listbox, DoubleClickConfirmsTheRowUnderThePointer)
{
    make(6, 3);
    int rx = LX + 30, ry = LY + 10 + 13 * 2 + 5;
    char s[160];
    snprintf(s, sizeof s, "click %d %d\nwait 2\nclick %d %d\nwait 40\n", rx, ry, rx, ry);
    platform_test_script(s, script_end, script_error);
    bool confirmed = false;
    try {
        for (int i = 0; i < 20000 && !confirmed; i++) {
            lb->tracklist();
            confirmed = lb->changed;
        }
    } catch (const std::runtime_error&) {
    }
    ASSERT_TRUE(confirmed);
    EXPECT_EQ(lb->is_selected_index(), 2);
    EXPECT_STREQ(lb->is_selected_string(), "Item2");
    EXPECT_EQ(lb->is_current_index(), 2);
}

// Held under the rows, the list scrolls at the repeat pace: a row at the
// press, the next 5 ticks later, then a row a tick, up to the end.
TEST_F(Listbox, HoldingBelowTheRowsScrollsAtTheRepeatPaceToTheEnd)
{
    struct Case {
        int hold_ticks, top;
    } cases[] = {{1, 1}, {4, 1}, {5, 2}, {7, 4}, {8, 5}, {20, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hold_ticks);
        make(8, 3);
        // Inside the frame, under the rows, above the paging buttons.
        int px = LX + 20, py = LY + 13 * 3 + 14;
        ASSERT_LT(py, lb->pup->Gety());
        // Long enough after the last case's press to be no double click.
        hold(px, py, c.hold_ticks, "wait 10\n");
        EXPECT_FALSE(the_mouse.LBP());
        EXPECT_EQ(lb->index_at_top, c.top);
        EXPECT_EQ(lb->is_current_index(), c.top + 2);
        EXPECT_EQ(row_bg(2), BLUE);
    }
}

TEST_F(Listbox, PagingButtonActsOnlyWhenReleasedOverIt)
{
    struct Case {
        const char* name;
        bool release_over;
        int current;
    };
    const Case cases[] = {{"released over", true, 1}, {"released outside", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        make(6, 3);
        int bx = lb->down->Getx() + 5, by = lb->down->Gety() + 5;
        char s[200];
        snprintf(s, sizeof s, "move %d %d\npress\nwait 2\nmove %d %d\nwait 2\nrelease\nwait 5\n",
                 bx, by, c.release_over ? bx + 1 : 600, c.release_over ? by : 450);
        platform_test_script(s, script_end, script_error);
        int handled = 0;
        try {
            handled = poll_until_handled(100000);
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(handled, 1);
        EXPECT_EQ(lb->is_current_index(), c.current);
        EXPECT_FALSE(the_mouse.LBP());
        // Drawn raised again: the white highlight inside its top edge.
        EXPECT_EQ(getpixel(lb->down->Getx() + 3, lb->down->Gety() + 1), (unsigned)WHITE);
    }
}

TEST_F(Listbox, AppendingAfterShowKeepsTheListSound)
{
    make(4, 3);
    key(K_DOWN);
    key(K_DOWN);
    key(K_DOWN); // window scrolled by one
    ASSERT_EQ(lb->index_at_top, 1);
    lb->append_item("A much longer entry text");
    EXPECT_EQ(lb->options_in_list, 5);
    key(K_DOWN);
    EXPECT_EQ(lb->is_current_index(), 4);
    EXPECT_EQ(lb->index_at_top, 2);
    EXPECT_EQ(lb->listend->entry->Gety(), LY + 10 + 13 * 2) << "rows stay 13 pixels apart";
    key(13);
    EXPECT_STREQ(lb->is_selected_string(), "A much longer entry text");
    // The links run both ways through every node.
    int n = 0;
    for (optionrec* r = lb->listroot; r; r = r->next, n++) {
        EXPECT_EQ(r->index, n);
        if (r->next) {
            EXPECT_EQ(r->next->previous, r);
        }
    }
    EXPECT_EQ(n, 5);
}

TEST_F(Listbox, DestroyingEmptyOrUnshownListsTouchesNothing)
{
    uint32_t gen = raster_generation();
    {
        listbox never_initialised;
    }
    {
        listbox empty;
        empty.init(LX, LY, 3, 1);
    }
    {
        listbox unshown;
        unshown.init(LX, LY, 3, 1);
        unshown.append_item("one");
        unshown.append_item("two");
    }
    EXPECT_EQ(raster_generation(), gen);
}

// --- Type-ahead ----------------------------------------------------------------

// Typed letters move the mark to the first option that starts with them,
// blanks and case aside; after a pause of about a second they start a new
// prefix. An option in the window is marked where it stands; one outside it
// is brought in as set_highlight_position brings it.
class TypeAhead : public Listbox {
protected:
    void make_named(const std::vector<std::string>& names)
    {
        owned.reset(new listbox);
        lb = owned.get();
        lb->init(LX, LY, 3, 1);
        for (const std::string& n : names) lb->append_item(n.c_str());
        lb->nbg = CYAN;
        lb->show();
        lb->reactivate();
    }
    void type(const std::string& text)
    {
        for (char c : text) key((unsigned char)c);
    }
    // The window's rows: the marked one in the highlight colours, the others not.
    void expect_rows(int current, int top)
    {
        EXPECT_EQ(lb->is_current_index(), current);
        EXPECT_EQ(lb->index_at_top, top);
        const int rows = std::min(3, lb->options_in_list);
        for (int r = 0; r < rows; r++)
            EXPECT_EQ(row_bg(r), top + r == current ? BLUE : CYAN) << "row " << r;
        EXPECT_FALSE(kbhit()) << "every typed key is taken";
    }
};

// A thousand options "Cu 000".., with some of them named for the cases.
std::vector<std::string> thousand()
{
    std::vector<std::string> v;
    char t[16];
    for (int i = 0; i < 1000; i++) {
        snprintf(t, sizeof t, "Cu %03d", i);
        v.push_back(t);
    }
    v[10] = "Mn O";
    v[500] = "mn f2";
    v[700] = "MN3 Ge";
    v[800] = "Mn F2 #2";
    v[998] = "Ni O";
    v[999] = "N i";
    return v;
}

TEST_F(TypeAhead, TypedLettersMarkTheFirstOptionThatStartsWithThem)
{
    struct Step {
        int pause_ms; // before the letters
        const char* letters;
    };
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::vector<Step> steps;
        int current, top;
    } cases[] = {
        {"the first of several", thousand(), {{0, "mn"}}, 10, 10},
        {"blanks and case aside", thousand(), {{0, "MNF"}}, 500, 500},
        {"typed blanks do not count", thousand(), {{0, "m n 3"}}, 700, 700},
        {"a longer prefix goes on from the shorter one's option",
         thousand(),
         {{0, "m"}, {0, "nf2#"}},
         800,
         800},
        {"near the end the last option stays in the last row", thousand(), {{0, "ni"}}, 998, 997},
        {"a pause starts a new prefix", thousand(), {{0, "m"}, {1200, "n"}}, 998, 997},
        {"a short stop does not", thousand(), {{0, "m"}, {700, "n"}}, 10, 10},
        {"a letter that matches nothing leaves the mark", thousand(), {{0, "mq"}}, 10, 10},
        {"nothing matches at all", thousand(), {{0, "q"}}, 0, 0},
        {"three options: marked where it stands", {"Fe2 O3", "mn o", "Mn F2"}, {{0, "mnf"}}, 2, 0},
        {"three options: back up", {"Fe2 O3", "mn o", "Mn F2"}, {{0, "mn"}, {1200, "f"}}, 0, 0},
        {"one option", {"Mn O"}, {{0, "mno"}}, 0, 0},
        {"one option, nothing matches", {"Mn O"}, {{0, "x"}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        make_named(c.names);
        for (const Step& st : c.steps) {
            if (st.pause_ms) platform_test_advance_ms(st.pause_ms);
            type(st.letters);
        }
        expect_rows(c.current, c.top);
        key(13); // Enter confirms the typed option
        EXPECT_EQ(lb->is_selected_index(), c.current);
        EXPECT_EQ(lb->is_selected_string(), c.names[c.current]);
    }
}

// The keys of the list go on from the typed option, and end the prefix.
TEST_F(TypeAhead, ArrowsGoOnFromTheTypedOption)
{
    make_named(thousand());
    type("mnf");
    key(K_DOWN);
    expect_rows(501, 500);
    key(K_UP);
    key(K_UP);
    expect_rows(499, 499);
    type("2"); // a new prefix: nothing starts with "mnf2" typed after Up
    expect_rows(499, 499);
}

// --- The four paging buttons, the zone above the rows, a second showing ------

// Ten options "Entry0".. in three rows on the plain white, the window moved
// to option 4 (rows 4..6).
class PagingButtons : public Listbox {
protected:
    void SetUp() override
    {
        Listbox::SetUp();
        owned.reset(new listbox);
        lb = owned.get();
        lb->init(LX, LY, 3, 1);
        char t[16];
        for (int i = 0; i < 10; i++) {
            snprintf(t, sizeof t, "Entry%d", i);
            lb->append_item(t);
        }
        lb->show();
        lb->reactivate();
        lb->set_highlight_position(4);
    }

    // Runs the script and polls the list until it reports an action.
    int poll(const std::string& script)
    {
        platform_test_script(script, script_end, script_error);
        try {
            for (int i = 0; i < 100000; i++)
                if (lb->tracklist()) return 1;
        } catch (const std::runtime_error&) {
        }
        return 0;
    }
};

TEST_F(PagingButtons, EachButtonDoesItsOwnStepAndLeavesTypedKeys)
{
    struct Case {
        const char* name;
        Button* listbox::*button;
        int current, top;
    } cases[] = {
        {"line up", &listbox::up, 3, 3}, // from the top row: the window moves
        {"page up", &listbox::pup, 1, 1},
        {"page down", &listbox::pdown, 9, 7}, // stops with the last option in the last row
        {"line down", &listbox::down, 5, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ASSERT_EQ(lb->index_at_top, 4);
        Button* b = lb->*c.button;
        ASSERT_NE(b, nullptr);
        int bx = b->Getx() + b->Getw() / 2, by = b->Gety() + b->Geth() / 2;
        char s[160];
        // A key typed while the button is held stays for the owner.
        snprintf(s, sizeof s, "move %d %d\npress\nkey a\nwait 2\nrelease\nwait 5\n", bx, by);
        EXPECT_EQ(poll(s), 1);
        EXPECT_EQ(lb->is_current_index(), c.current);
        EXPECT_EQ(lb->index_at_top, c.top);
        for (int r = 0; r < 3; r++)
            EXPECT_EQ(row_bg(r), c.top + r == c.current ? BLUE : WHITE) << "row " << r;
        ASSERT_TRUE(kbhit());
        EXPECT_EQ(getch(), 'a');
    }
}

TEST_F(PagingButtons, HoldingAboveTheRowsScrollsAtTheRepeatPaceToTheTop)
{
    // From the window at option 4: a row at the press, the next 5 ticks
    // later, then a row a tick.
    struct Case {
        int hold_ticks, top;
    } cases[] = {{2, 3}, {5, 2}, {6, 1}, {7, 0}, {30, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hold_ticks);
        SetUp();
        ASSERT_EQ(lb->index_at_top, 4);
        // Inside the frame, above the rows' rectangle.
        hold(LX + 30, LY + 5, c.hold_ticks);
        EXPECT_FALSE(the_mouse.LBP());
        EXPECT_EQ(lb->index_at_top, c.top);
        EXPECT_EQ(lb->is_current_index(), c.top);
        EXPECT_EQ(row_bg(0), BLUE);
        EXPECT_EQ(row_bg(1), WHITE);
    }
}

TEST_F(PagingButtons, ShownAgainAfterScrollingStartsFromTheTopInsideItsFrame)
{
    // The window stands at option 4; hidden and shown again, the list starts
    // over at option 0 in its first row.
    lb->hide();
    ASSERT_EQ(getpixel(LX + 11, LY + 11), (unsigned)GREEN);
    lb->show();
    EXPECT_EQ(lb->index_at_top, 0);
    EXPECT_EQ(lb->is_current_index(), 0);
    EXPECT_EQ(lb->listroot->entry->Gety(), LY + 10);
    EXPECT_EQ(row_bg(0), BLUE);
    EXPECT_EQ(row_bg(1), WHITE);
    EXPECT_EQ(row_bg(2), WHITE);
    // Nothing of the rows lands above the frame.
    for (int y = LY - 45; y < LY; y++) EXPECT_EQ(getpixel(LX + 30, y), (unsigned)GREEN) << y;
    platform_test_key(0x150); // Down
    EXPECT_EQ(lb->tracklist(), 1);
    EXPECT_EQ(lb->is_current_index(), 1);
    EXPECT_EQ(row_bg(1), BLUE);
}

} // namespace
