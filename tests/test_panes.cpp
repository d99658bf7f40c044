// The text panes: loading the working files, Greek escapes, long lines and
// scrolling, seen on the screen of the real program.
#include <gtest/gtest.h>

#include <string>

#include "shell/greek.h"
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

// The rectangle (corners included) is the same in both shots.
bool same(const Shot& a, const Shot& b, int x1, int y1, int x2, int y2)
{
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            if (a.at(x, y) != b.at(x, y)) return false;
    return true;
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
    EXPECT_FALSE(same(top, down, TX1, TY1, TX2, TY2));
    // Scrolled to line 10: lines 10 to 43, then blank.
    EXPECT_TRUE(same(down, tail, TX1, TY1, TX2, TY2));
    EXPECT_EQ(down.count(TX1, line_y(34), TX2, TY2, 7), (TX2 - TX1 + 1) * (TY2 - line_y(34) + 1));
    EXPECT_TRUE(same(down, again, 0, 0, 639, 479)); // no further
    EXPECT_TRUE(same(up, top, 0, 0, 639, 479));
    EXPECT_TRUE(same(up2, top, 0, 0, 639, 479)); // already at the start
    // The bottom and top zones of the active pane scroll too.
    EXPECT_TRUE(same(mdown, down, TX1, TY1, TX2, TY2));
    EXPECT_TRUE(same(mup, top, TX1, TY1, TX2, TY2));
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
    EXPECT_TRUE(same(end, tail, TX1, TY1, TX2, TY2)); // first line 30, the last view
    EXPECT_TRUE(same(back, top, TX1, TY1, TX2, TY2));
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
        EXPECT_EQ(same(a, b, 0, 0, 639, 479), !c.scrolls) << c.text.size();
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
    EXPECT_TRUE(same(a, b, 0, 0, 639, 479));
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
    EXPECT_NE(seen['F'], seen['Q']);
    EXPECT_NE(seen['f'], seen['q']);
    EXPECT_NE(seen['V'], seen['X']);
}

} // namespace
