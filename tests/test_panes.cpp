// The text panes: loading the working files, Greek escapes, long lines, DOS
// line ends and scrolling; the two panes' frames and the mouse choosing the
// active pane; seen on the screen of the real program.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "shell/greek.h"
#include "shell/panes.h"
#include "tests/support/session.h"

namespace {

// Menus open with a click on their title (File x 30, Search 85, Window 145,
// Help 200 on the bar), then the option's hot letter chooses.
const char* START = "wait 40\n";                         // the About box has gone
const char* CRYST_TEXT = "click 145 5\nwait 3\nkey c\n"; // Window / Cryst text
const char* REFERENCES = "click 145 5\nwait 3\nkey r\n"; // Window / References

std::string numbered(int from, int to, const char* tag = "Line")
{
    std::string s;
    for (int i = from; i < to; i++)
        s += std::string(tag) + " " + std::to_string(i) + " of the text\n";
    return s;
}

// The same w x h block at two places.
bool same_at(const Shot& s, int xa, int ya, int xb, int yb, int w, int h)
{
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if (s.at(xa + x, ya + y) != s.at(xb + x, yb + y)) return false;
    return true;
}

int line_y(int j)
{
    return 36 + 10 * j;
}

// Pane 1's text area: x 8 to 311, lines 0 to 42.
const int TX1 = 8, TX2 = 311, TY1 = 36, TY2 = 466;

struct Outcome {
    std::string dir;
    RunResult s;
    Shot shot(const std::string& name) const { return read_shot(dir + "/" + name); }
};

Outcome run(const std::string& tag, const std::map<std::string, std::string>& files,
            const std::string& script)
{
    Outcome r;
    r.dir = make_temp_dir(tag);
    for (const auto& f : files) write_file(r.dir + "/" + f.first, f.second);
    r.s = run_script(r.dir, std::string(START) + script);
    return r;
}

TEST(Panes, FortyFourLinesScrollOnceByKeysAndByTheMouse)
{
    // refer.out is the same text from line 10 on: what the scrolled view must show.
    Outcome r =
        run("panes44", {{"cryst.out", numbered(0, 44)}, {"refer.out", numbered(10, 44)}},
            std::string(CRYST_TEXT) +
                "shot top.png\nkey Down\nshot down.png\nkey Down\nshot again.png\n"
                "key Up\nshot up.png\nkey Up\nshot up2.png\n"
                "click 150 400\nwait 2\nshot mdown.png\nclick 150 60\nwait 2\nshot mup.png\n" +
                REFERENCES + "shot tail.png\n");
    ASSERT_EQ(r.s.status, 2) << r.s.err;
    Shot top = r.shot("top.png"), down = r.shot("down.png"), again = r.shot("again.png"),
         up = r.shot("up.png"), up2 = r.shot("up2.png"), mdown = r.shot("mdown.png"),
         mup = r.shot("mup.png"), tail = r.shot("tail.png");
    ASSERT_TRUE(top.ok() && down.ok() && again.ok() && up.ok() && up2.ok() && mdown.ok() &&
                mup.ok() && tail.ok());

    // 43 lines shown at first, the last at y 456.
    EXPECT_GT(top.count(TX1, line_y(42), TX2, line_y(42) + 7, 0), 20);
    EXPECT_FALSE(top.same(down, TX1, TY1, TX2, TY2));
    // Scrolled to line 10: lines 10 to 43, then blank.
    EXPECT_TRUE(down.same(tail, TX1, TY1, TX2, TY2));
    EXPECT_EQ(down.count(TX1, line_y(34), TX2, TY2, 7), (TX2 - TX1 + 1) * (TY2 - line_y(34) + 1));
    EXPECT_TRUE(down.same(again, 0, 0, 639, 479)); // no further
    EXPECT_TRUE(up.same(top, 0, 0, 639, 479));
    EXPECT_TRUE(up2.same(top, 0, 0, 639, 479)); // already at the start
    // The bottom and top zones of the active pane scroll too.
    EXPECT_TRUE(mdown.same(down, TX1, TY1, TX2, TY2));
    EXPECT_TRUE(mup.same(top, TX1, TY1, TX2, TY2));
}

TEST(Panes, HoldingTheButtonInAZoneScrollsOnToTheEndAndBack)
{
    Outcome r = run("paneshold", {{"cryst.out", numbered(0, 70)}, {"refer.out", numbered(30, 70)}},
                    std::string(CRYST_TEXT) +
                        "shot top.png\nmove 150 400\npress\nwait 10\nrelease\nwait 2\n"
                        "shot end.png\nmove 150 60\npress\nwait 10\nrelease\nwait 2\n"
                        "shot back.png\n" +
                        REFERENCES + "shot tail.png\n");
    Shot top = r.shot("top.png"), end = r.shot("end.png"), back = r.shot("back.png"),
         tail = r.shot("tail.png");
    ASSERT_TRUE(top.ok() && end.ok() && back.ok() && tail.ok()) << r.s.err;
    EXPECT_TRUE(end.same(tail, TX1, TY1, TX2, TY2)); // first line 30, the last view
    EXPECT_TRUE(back.same(top, TX1, TY1, TX2, TY2));
}

// Held in the bottom zone, the pane scrolls at the repeat pace: ten lines at
// the press, ten more 5 ticks later, then ten a tick; a 120 ms click (about
// 2 ticks) scrolls ten lines. The view after holding is the view after as
// many Down keys.
TEST(Panes, AHeldZoneScrollsAtTheRepeatPace)
{
    struct Case {
        int hold_ticks, steps;
    } cases[] = {{2, 1}, {4, 1}, {5, 2}, {8, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hold_ticks);
        std::string keys;
        for (int i = 0; i < c.steps; i++) keys += "key Down\n";
        Outcome held = run("paneshold", {{"cryst.out", numbered(0, 200)}},
                           std::string(CRYST_TEXT) + "move 150 400\npress\nwait " +
                               std::to_string(c.hold_ticks) + "\nrelease\nwait 2\nshot held.png\n");
        Outcome by_keys = run("paneskeys", {{"cryst.out", numbered(0, 200)}},
                              std::string(CRYST_TEXT) + keys + "wait 2\nshot keys.png\n");
        Shot h = held.shot("held.png"), k = by_keys.shot("keys.png");
        ASSERT_TRUE(h.ok() && k.ok()) << held.s.err << by_keys.s.err;
        EXPECT_TRUE(h.same(k, TX1, TY1, TX2, TY2));
    }
}

TEST(Panes, FortyThreeLinesDoNotScroll)
{
    // A final line feed starts one more, empty, line.
    struct Case {
        std::string text;
        bool scrolls;
    };
    std::string no_feed = numbered(0, 43);
    no_feed.pop_back();
    for (const Case& c :
         {Case{no_feed, false}, Case{numbered(0, 42), false}, Case{numbered(0, 43), true}}) {
        Outcome r = run("panes43", {{"cryst.out", c.text}},
                        std::string(CRYST_TEXT) + "shot a.png\nkey Down\nshot b.png\n");
        Shot a = r.shot("a.png"), b = r.shot("b.png");
        ASSERT_TRUE(a.ok() && b.ok()) << r.s.err;
        EXPECT_GT(a.count(TX1, line_y(41), TX2, line_y(41) + 7, 0), 20);
        EXPECT_EQ(a.same(b, 0, 0, 639, 479), !c.scrolls) << c.text.size();
    }
}

TEST(Panes, ShorterFileAfterALongerOneShowsNothingOfIt)
{
    Outcome r = run("panesshort",
                    {{"cryst.out", numbered(0, 80, "Long")}, {"refer.out", numbered(0, 50, "S")}},
                    std::string(CRYST_TEXT) + "key Down\nkey Down\nkey Down\n" + REFERENCES +
                        "key Down\nkey Down\nkey Down\nshot end.png\n");
    Shot end = r.shot("end.png");
    ASSERT_TRUE(end.ok()) << r.s.err;
    // At its end (first line 10) the short text fills lines 0 to 39; the
    // slots after its 50 lines still hold the long text, which must not show.
    EXPECT_GT(end.count(TX1, line_y(39), TX2, line_y(39) + 7, 0), 20);
    EXPECT_EQ(end.count(TX1, line_y(40), TX2, TY2, 7), (TX2 - TX1 + 1) * (TY2 - line_y(40) + 1));
}

TEST(Panes, GreekEscapesAndLongLines)
{
    const std::string longline = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrs"; // 45 characters
    ASSERT_EQ(longline.size(), 45u);
    const std::string text = std::string("T\\cXYZ\n") + "XYZ\n" + "T\n" + longline + "\n" +
                             longline.substr(0, 38) + "\n" + longline.substr(41) + "\n" + "AB\\\n" +
                             "AB\n" + "a%sb%n\n" + "a%sb%n\n";
    Outcome r = run("panesgreek", {{"cryst.out", text}}, std::string(CRYST_TEXT) + "shot g.png\n");
    Shot g = r.shot("g.png");
    ASSERT_TRUE(g.ok()) << r.s.err;
    const int y0 = line_y(0);
    // T at x, then small chi in 9 pixels from x + 8, then the rest from x + 17.
    EXPECT_TRUE(same_at(g, 8, y0, 8, line_y(2), 8, 8));
    EXPECT_TRUE(same_at(g, 25, y0, 8, line_y(1), 24, 8));
    const unsigned char* chi = greek_glyph(greek_code('c'));
    int set = 0;
    for (int row = 0; row < 11; row++)
        for (int col = 0; col < 9; col++) {
            bool on = col < 8 && (chi[row] & (0x80 >> col));
            set += on;
            EXPECT_EQ(g.at(16 + col, y0 + row - 1), on ? 0 : 7) << "row " << row << " col " << col;
        }
    EXPECT_GT(set, 10);
    // A 45-character line: its first 38 characters, then its 42nd to 45th.
    EXPECT_TRUE(same_at(g, 8, line_y(3), 8, line_y(5), 304, 10));
    EXPECT_TRUE(same_at(g, 8, line_y(4), 8, line_y(6), 304, 10));
    EXPECT_GT(g.count(8, line_y(4), 40, line_y(4) + 7, 0), 10);
    // A backslash at the end ends the line.
    EXPECT_TRUE(same_at(g, 8, line_y(7), 8, line_y(8), 304, 10));
    // Text is text, not a format.
    EXPECT_GT(g.count(8, line_y(9), 60, line_y(9) + 7, 0), 20);
}

TEST(Panes, EmptyPaneDoesNotScroll)
{
    Outcome r = run("panesempty", {},
                    "key Tab\nshot a.png\nkey Down\nkey Up\nclick 480 400\nwait 2\nshot b.png\n");
    Shot a = r.shot("a.png"), b = r.shot("b.png");
    ASSERT_TRUE(a.ok() && b.ok()) << r.s.err;
    EXPECT_EQ(a.at(400, 26), 1); // pane 2 active
    EXPECT_TRUE(a.same(b, 0, 0, 639, 479));
}

// A press in the inactive pane makes it active; held on in its bottom zone
// it then scrolls that pane to its end.
TEST(Panes, HoldingTheButtonInTheInactivePaneActivatesThenScrollsIt)
{
    Outcome r =
        run("paneshold2", {{"cryst.out", numbered(0, 70)}, {"refer.out", numbered(30, 70)}},
            std::string("key Tab\n") + CRYST_TEXT +
                "wait 3\nkey Tab\n"
                "shot a.png\nmove 480 400\npress\nwait 10\nrelease\nwait 3\nshot held.png\n" +
                REFERENCES + "wait 3\nshot tail.png\n");
    EXPECT_EQ(r.s.status, 2) << r.s.err;
    Shot a = r.shot("a.png"), held = r.shot("held.png"), t = r.shot("tail.png");
    ASSERT_TRUE(a.ok() && held.ok() && t.ok());
    // The active pane's strip and the four sides of its rectangle are blue,
    // the other pane's painted over in grey.
    struct Px {
        int x, y;
    };
    for (const Px& p : {Px{100, 26}, Px{5, 200}, Px{314, 200}, Px{100, 19}, Px{100, 473}}) {
        const int x2 = p.x == 314 ? 634 : p.x + 319; // the same place in pane 2
        EXPECT_EQ(a.at(p.x, p.y), BLUE) << p.x << "," << p.y;
        EXPECT_EQ(a.at(x2, p.y), LIGHTGRAY) << x2 << "," << p.y;
        EXPECT_EQ(held.at(p.x, p.y), LIGHTGRAY) << p.x << "," << p.y;
        EXPECT_EQ(held.at(x2, p.y), BLUE) << x2 << "," << p.y;
    }
    EXPECT_GT(held.count(327, 36, 630, 44, BLACK), 20);
    EXPECT_EQ(held.px, t.px); // first line 30: what refer.out shows from its start
}

// A pane keeps LINE_SLOTS lines, room for the longest text of the real
// collection (the magnetic text of Sr Co Fe O, whose moments come last):
// scrolled to its end it shows the last lines it holds, as they show from
// the start of a file of them alone. Of a longer file its last line says
// how many lines are left out, that one included.
TEST(Panes, APaneHoldsTheLongestTextsAndStopsAtItsStore)
{
    const std::string real =
        read_file(std::string(KORVELIN_SOURCE_DIR) + "/data/m-srcofeo/srcofeo.m1");
    ASSERT_FALSE(real.empty());
    // Every line of it, and the empty one after its last line feed.
    const size_t real_lines = size_t(std::count(real.begin(), real.end(), '\n')) + 1;
    ASSERT_LE(real_lines, size_t(LINE_SLOTS)) << "the longest text no longer fits a pane";
    struct Case {
        const char* tag;
        std::string text;
        size_t held;      // the lines the pane must hold
        const char* note; // its last line instead of the file's, if any
    } cases[] = {
        {"panesreal", real, real_lines, nullptr},
        {"panesfull", numbered(0, LINE_SLOTS), size_t(LINE_SLOTS), nullptr},
        {"panesone", numbered(0, LINE_SLOTS + 1), size_t(LINE_SLOTS), "... 2 more lines not shown"},
        {"paneslong", numbered(0, LINE_SLOTS + 20) + "no line feed", size_t(LINE_SLOTS),
         "... 22 more lines not shown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // The lines the pane holds (a last line feed gives an empty line),
        // and the first one of its last view.
        std::vector<std::string> lines;
        std::istringstream in(c.text);
        for (std::string l; std::getline(in, l) && lines.size() < c.held;) lines.push_back(l);
        if (lines.size() < c.held) lines.push_back("");
        ASSERT_EQ(lines.size(), c.held);
        if (c.note) lines.back() = c.note;
        int p = 0;
        while (p + 10 + 33 < int(lines.size())) p += 10;
        std::string tail;
        for (size_t i = size_t(p); i < lines.size(); i++)
            tail += lines[i] + (i + 1 < lines.size() ? "\n" : "");
        std::string downs;
        for (size_t i = 0; i < lines.size() / 10 + 2; i++) downs += "key Down\n";
        Outcome r = run(c.tag, {{"cryst.out", c.text}, {"refer.out", tail}},
                        std::string(CRYST_TEXT) + "wait 3\n" + downs + "wait 3\nshot end.png\n" +
                            REFERENCES + "wait 3\nshot tail.png\n");
        EXPECT_EQ(r.s.status, 2) << r.s.err;
        Shot end = r.shot("end.png"), t = r.shot("tail.png");
        ASSERT_TRUE(end.ok() && t.ok());
        EXPECT_GT(end.count(TX1, TY1, TX2, TY2, BLACK), 200);
        EXPECT_EQ(end.px, t.px);
    }
}

// Files saved with DOS line ends read as the data readers read them: the
// carriage returns vanish and a ^Z ends the text.
TEST(Panes, PaneTextDropsCarriageReturnsAndEndsAtCtrlZ)
{
    Outcome r = run("panescrlf",
                    {{"cryst.out", "First line\r\nT\\cX and more\r\nlast\r\n\x1a"
                                   "hidden line\n"},
                     {"refer.out", "First line\nT\\cX and more\nlast\n"}},
                    std::string(CRYST_TEXT) + "wait 3\nshot dos.png\n" + REFERENCES +
                        "wait 3\nshot unix.png\n");
    EXPECT_EQ(r.s.status, 2) << r.s.err;
    Shot dos = r.shot("dos.png"), unix_ = r.shot("unix.png");
    ASSERT_TRUE(dos.ok() && unix_.ok());
    EXPECT_GT(dos.count(TX1, line_y(0), TX2, line_y(0) + 8, BLACK), 20);
    EXPECT_EQ(dos.px, unix_.px);
}

// --- The two panes' frames and the active pane ------------------------------

struct PaneGeometry {
    int x1, x2;   // frame columns, both included
    int mx1, mx2; // activity marker rectangle columns
    int sx1, sx2; // activity strip columns
};
const PaneGeometry PANE[2] = {
    {2, 317, 5, 314, 8, 311},
    {321, 636, 324, 634, 327, 630},
};
const int TOP = 16, BOTTOM = 476;

// Every pixel of the marker rectangle's four sides and of the strip has colour c.
void expect_marks(const Shot& s, const PaneGeometry& p, int c, const char* what)
{
    SCOPED_TRACE(what);
    int side_w = p.mx2 - p.mx1 + 1, side_h = 473 - 19 + 1;
    EXPECT_EQ(s.count(p.mx1, 19, p.mx2, 19, c), side_w);
    EXPECT_EQ(s.count(p.mx1, 473, p.mx2, 473, c), side_w);
    EXPECT_EQ(s.count(p.mx1, 19, p.mx1, 473, c), side_h);
    EXPECT_EQ(s.count(p.mx2, 19, p.mx2, 473, c), side_h);
    EXPECT_EQ(s.count(p.sx1, 22, p.sx2, 30, c), (p.sx2 - p.sx1 + 1) * 9);
}

TEST(PaneLook, FramesStandAtTheirPlacesWithRaisedAndSunkenEdges)
{
    Outcome r = run("panelook", {}, "shot a.png\n");
    ASSERT_EQ(r.s.status, 2) << r.s.err;
    Shot a = r.shot("a.png");
    ASSERT_TRUE(a.ok());
    for (int i = 0; i < 2; i++) {
        const PaneGeometry& p = PANE[i];
        SCOPED_TRACE(i == 0 ? "pane 1" : "pane 2");
        int ix1 = p.x1 + 4, ix2 = p.x2 - 4, iy1 = TOP + 4, iy2 = BOTTOM - 4;
        struct Px {
            int x, y, c;
        };
        const Px px[] = {
            // outside the frame: the background
            {p.x1 - 1, 200, 3},
            {p.x2 + 1, 200, 3},
            {200 + 319 * i, TOP - 1, 3},
            {200 + 319 * i, BOTTOM + 1, 3},
            // raised outer edge: white top and left, two pixels; dark grey
            // bottom and right, carrying the top-right and bottom-left corners
            {p.x1, TOP, 15},
            {p.x1 + 1, TOP + 1, 15},
            {p.x1, 200, 15},
            {p.x1 + 1, 200, 15},
            {150 + 319 * i, TOP, 15},
            {150 + 319 * i, TOP + 1, 15},
            {p.x2, TOP, 8},
            {p.x1, BOTTOM, 8},
            {p.x2, BOTTOM, 8},
            {p.x2, 200, 8},
            {p.x2 - 1, 200, 8},
            {150 + 319 * i, BOTTOM, 8},
            {150 + 319 * i, BOTTOM - 1, 8},
            // between the outer edge and the marker: the face
            {p.x1 + 2, 200, 7},
            {p.x1 + 2, TOP + 2, 7},
            // sunken inner edge: dark grey top and left, white bottom and right
            {ix1, iy1, 8},
            {ix1 + 1, iy1 + 1, 8},
            {ix1, 200, 8},
            {150 + 319 * i, iy1, 8},
            {ix2, iy1, 15},
            {ix1, iy2, 15},
            {ix2, iy2, 15},
            {ix2, 200, 15},
            {ix2 - 1, 200, 15},
            {150 + 319 * i, iy2, 15},
            {150 + 319 * i, iy2 - 1, 15},
            // inside: the face
            {ix1 + 2, 200, 7},
            {ix2 - 2, 200, 7},
            {150 + 319 * i, iy2 - 2, 7},
        };
        for (const Px& q : px) EXPECT_EQ(a.at(q.x, q.y), q.c) << "at " << q.x << "," << q.y;
    }
    expect_marks(a, PANE[0], 1, "pane 1 active");
    expect_marks(a, PANE[1], 7, "pane 2 inactive");
}

TEST(PaneLook, APressInAPaneMakesItActiveAndTheGapBetweenThemDoesNothing)
{
    Outcome r = run("panelook", {},
                    // the cyan gap right of pane 1's frame
                    "click 318 200\nwait 2\nshot gap.png\n"
                    // the very first column of pane 2's frame
                    "click 321 200\nwait 2\nshot two.png\n"
                    // again in the now active pane, between its zones
                    "click 480 200\nwait 2\nshot again.png\n"
                    // pane 1's last frame row and column
                    "click 317 476\nwait 2\nshot one.png\n");
    ASSERT_EQ(r.s.status, 2) << r.s.err;
    Shot gap = r.shot("gap.png"), two = r.shot("two.png"), again = r.shot("again.png"),
         one = r.shot("one.png");
    ASSERT_TRUE(gap.ok() && two.ok() && again.ok() && one.ok());
    expect_marks(gap, PANE[0], 1, "gap: pane 1 stays active");
    expect_marks(gap, PANE[1], 7, "gap: pane 2 stays inactive");
    expect_marks(two, PANE[0], 7, "pane 1 given up");
    expect_marks(two, PANE[1], 1, "pane 2 active");
    EXPECT_EQ(again.px, two.px);
    expect_marks(one, PANE[0], 1, "pane 1 active again");
    expect_marks(one, PANE[1], 7, "pane 2 inactive again");
}

TEST(GreekTable, LettersStandOnRowTenAndBlanksAreEmpty)
{
    const char* letters = "ABDEGHIKLMNOPRSTUWXYZVQFabdehiklmnoprstuwxyzvqf";
    std::string seen[256];
    for (const char* p = letters; *p; p++) {
        const unsigned char* g = greek_glyph((unsigned char)*p);
        int lit = 0;
        for (int r = 0; r < GREEK_DRAWN_ROWS; r++) lit += g[r] != 0;
        EXPECT_GT(lit, 3) << *p;
        if (*p >= 'A' && *p <= 'Z') {
            EXPECT_NE(g[10], 0) << *p; // capitals stand on row 10
        }
        seen[(unsigned char)*p] = std::string((const char*)g, GREEK_DRAWN_ROWS);
    }
    // Small gamma has a code of its own; 'g' and the blank are empty.
    const unsigned char* gamma = greek_glyph(231);
    EXPECT_NE(std::string((const char*)gamma, GREEK_DRAWN_ROWS),
              std::string(GREEK_DRAWN_ROWS, '\0'));
    for (int code : {32, int('g'), int('C'), int('J'), int('c'), int('j'), 0, 255})
        EXPECT_EQ(std::string((const char*)greek_glyph(code), GREEK_ROWS),
                  std::string(GREEK_ROWS, '\0'))
            << code;
    // Theta, phi and chi are where the letters F, Q and C call them up, and
    // are different letters.
    EXPECT_EQ(greek_code('F'), 'Q');
    EXPECT_EQ(greek_code('Q'), 'F');
    EXPECT_EQ(greek_code('C'), 'V');
    EXPECT_EQ(greek_code('g'), 231);
    EXPECT_EQ(greek_code('V'), 32);
    EXPECT_EQ(greek_code('1'), 32);
    EXPECT_NE(seen[int('F')], seen[int('Q')]);
    EXPECT_NE(seen[int('f')], seen[int('q')]);
    EXPECT_NE(seen[int('V')], seen[int('X')]);
}

} // namespace
