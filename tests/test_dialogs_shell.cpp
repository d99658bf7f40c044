// The notice dialog of the application, seen through the real program: its
// look, how it closes, the screen it leaves behind, and the structure
// commands' notice before any search; and the shapes of the three dialog
// icons, drawn in process.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/raster.h"
#include "shell/error.h"
#include "tests/support/drawn_text.h"
#include "tests/support/headless.h"
#include "tests/support/session.h"

namespace {

// Menus open with a click on their title (File x 30, Search 85, Window 145,
// Help 200 on the bar), then the option's hot letter chooses.
const char* START = "wait 40\n";
const char* REFERENCES = "click 145 5\nwait 3\nkey r\n"; // with no refer.out: "Unable open file!"
const char* CRYST_TEXT = "click 145 5\nwait 3\nkey c\nwait 3\n";

std::string numbered(int n)
{
    std::string s;
    for (int i = 0; i < n; i++) s += "Line " + std::to_string(i) + " of the crystal text\n";
    return s;
}

bool same(const Shot& a, const Shot& b)
{
    return a.ok() && b.ok() && a.px == b.px;
}

// The notice as drawn: grey box, title strip, yellow warning disc with its
// black mark, red title, black message.
void expect_notice(const Shot& s)
{
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s.at(200, 300), 7);                            // box face
    EXPECT_GT(s.count(207, 207, 238, 238, 14), 400);         // the disc
    EXPECT_GT(s.count(220, 210, 225, 227, 0), 100);          // the bar of the "!"
    EXPECT_EQ(s.at(207, 207), 7);                            // corner outside the disc
    EXPECT_GT(s.count(250, 183, 350, 191, 4), 20);           // "     Notice" in red
    EXPECT_GT(s.count(251, 212, 251 + 17 * 8, 219, 0), 100); // "Unable open file!"
    EXPECT_GT(s.count(272, 285, 340, 310, 0), 20);           // the OK button's text and frame
}

TEST(Notice, MissingFileNoticeClosedByTabAlsoSwitchesThePane)
{
    std::string ref = make_temp_dir("notice");
    run_script(ref, std::string(START) + "key Tab\nshot ref.png\n");
    std::string dir = make_temp_dir("notice");
    RunResult s =
        run_script(dir, std::string(START) + REFERENCES + "shot n.png\nkey Tab\nshot after.png\n");
    EXPECT_EQ(s.status, 2) << s.err;
    expect_notice(read_shot(dir + "/n.png"));
    // The box is gone without a trace, and the Tab reached the main loop.
    Shot after = read_shot(dir + "/after.png");
    EXPECT_EQ(after.at(400, 26), 1);
    EXPECT_TRUE(same(after, read_shot(ref + "/ref.png")));
}

TEST(Notice, ButtonPressedAndReleasedOffItStillCloses)
{
    std::string ref = make_temp_dir("notice");
    run_script(ref, std::string(START) + "shot ref.png\n");
    std::string dir = make_temp_dir("notice");
    RunResult s =
        run_script(dir, std::string(START) + REFERENCES +
                            "move 300 292\npress\nwait 2\nshot held.png\nmove 120 420\nwait 2\n"
                            "release\nwait 3\nshot after.png\n");
    EXPECT_EQ(s.status, 2) << s.err;
    Shot held = read_shot(dir + "/held.png");
    expect_notice(held);
    EXPECT_TRUE(read_shot(dir + "/after.png").px == read_shot(ref + "/ref.png").px);
}

TEST(Notice, ClickBesideTheButtonDoesNotCloseIt)
{
    std::string dir = make_temp_dir("notice");
    RunResult s =
        run_script(dir, std::string(START) + REFERENCES + "click 390 250\nwait 3\nshot n.png\n");
    EXPECT_EQ(s.status, 2) << s.err;
    expect_notice(read_shot(dir + "/n.png"));
}

// Before any search both structure commands refuse with the notice "Search
// first!" and leave the panes as they were: empty panes with no working
// files, and a text pane over the working files of an earlier run, where a
// viewer would find data to draw; the text pane still scrolls afterwards.
TEST(Notice, StructureCommandsBeforeASearchSaySearchFirst)
{
    struct Case {
        const char* hot;
        const char* what;
        bool working_files;
    };
    const Case cases[] = {{"s", "Cryst struct", false},
                          {"g", "Magn struct", false},
                          {"s", "Cryst struct", true},
                          {"g", "Magn struct", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (c.working_files ? ", working files" : ", empty panes"));
        std::string dir = make_temp_dir("notice");
        std::string script = START;
        if (c.working_files) {
            write_file(dir + "/cryst.out", numbered(60));
            write_file(dir + "/magne.out", numbered(60));
            script += CRYST_TEXT;
        }
        script += std::string("shot before.png\nclick 145 5\nwait 3\nkey ") + c.hot +
                  "\nwait 10\nshot n.png\nkey Enter\nwait 3\nshot after.png\n"
                  "key Down\nwait 3\nshot down.png\n";
        RunResult s = run_script(dir, script);
        EXPECT_EQ(s.status, 2) << s.err;
        Shot before = read_shot(dir + "/before.png"), n = read_shot(dir + "/n.png"),
             after = read_shot(dir + "/after.png"), down = read_shot(dir + "/down.png");
        ASSERT_TRUE(before.ok() && n.ok() && after.ok() && down.ok());
        EXPECT_TRUE(text_reads(n, 250, 183, "     Notice", RED));
        EXPECT_TRUE(text_reads(n, 251, 212, "Search first!", BLACK));
        EXPECT_GT(n.count(251, 212, 251 + 13 * 8, 219, BLACK), 80);
        EXPECT_GT(n.count(207, 207, 238, 238, YELLOW), 400); // the warning icon
        EXPECT_EQ(after.px, before.px);                      // nothing drawn, box gone
        // A text pane still scrolls, an empty one does not.
        if (c.working_files) {
            EXPECT_NE(down.px, after.px);
        } else {
            EXPECT_EQ(down.px, after.px);
        }
    }
}

// --- Runs in process that must not end -------------------------------------------

struct Taken {
    std::string text;
};
std::vector<std::pair<int, std::string>> errors_seen;

void take_critical(int level, const char* text)
{
    errors_seen.emplace_back(level, text);
    if (level == 1) throw Taken{text};
    platform_test_key(KEY_ENTER); // the notice closes at once
}

// The hook a fuzz target sets: a critical error comes back before its box is
// drawn (the process would end after it); a notice still shows, closes on
// the key and puts the screen back.
TEST(ErrorHook, TakesACriticalErrorBackBeforeItsBoxAndLetsANoticeShow)
{
    open_headless_screen();
    setfillstyle(SOLID_FILL, CYAN);
    bar(0, 0, 639, 479);
    auto screen = [] {
        return std::vector<uint8_t>(raster_pixels(),
                                    raster_pixels() + raster_width() * raster_height());
    };
    const std::vector<uint8_t> before = screen();
    errors_seen.clear();
    error_set_hook(take_critical);
    EXPECT_THROW(error(1, "I/O error!"), Taken);
    EXPECT_EQ(screen(), before);
    error(0, "Unable open file!");
    EXPECT_EQ(screen(), before);
    EXPECT_TRUE(kbhit()); // the key that closed it is left for the next reader
    error_set_hook(nullptr);
    closegraph();
    const std::vector<std::pair<int, std::string>> expected = {{1, "I/O error!"},
                                                               {0, "Unable open file!"}};
    EXPECT_EQ(errors_seen, expected);
}

// --- The icons, drawn in process ------------------------------------------------

struct DialogIcons : ::testing::Test {
    void SetUp() override
    {
        open_headless_screen();
        setfillstyle(SOLID_FILL, CYAN); // not the box colour: the corners must be drawn grey
        bar(0, 0, 639, 479);
    }
    void TearDown() override { closegraph(); }
    static int px(int i, int j) { return raster_pixels()[(40 + j) * raster_width() + 100 + i]; }
};

TEST_F(DialogIcons, StopIsARedOctagonWithWhiteLettersInTheirColumns)
{
    s_icon(100, 40);
    for (int j = 0; j < 32; j++) {
        int r = j <= 15 ? j : 31 - j;
        int from = r == 0 ? 99 : r <= 8 ? 10 - r : 1;
        int to = r == 0 ? -1 : r <= 8 ? 21 + r : 30;
        for (int i = 0; i < 32; i++) {
            int c = px(i, j);
            bool in = i >= from && i <= to;
            if (!in) {
                EXPECT_EQ(c, LIGHTGRAY) << i << "," << j;
                continue;
            }
            bool letter_cols = (i >= 6 && i <= 9) || (i >= 11 && i <= 15) || (i >= 17 && i <= 20) ||
                               (i >= 23 && i <= 26);
            if (c == WHITE) {
                EXPECT_TRUE(letter_cols && j >= 10 && j <= 21) << i << "," << j;
            } else {
                EXPECT_EQ(c, RED) << i << "," << j;
            }
        }
    }
    // Each of the four letters has white on its top row and its bottom row.
    for (auto cols : {std::pair<int, int>{6, 9}, {11, 15}, {17, 20}, {23, 26}}) {
        int top = 0, bottom = 0;
        for (int i = cols.first; i <= cols.second; i++) {
            top += px(i, 10) == WHITE;
            bottom += px(i, 21) == WHITE;
        }
        EXPECT_GT(top, 0) << cols.first;
        EXPECT_GT(bottom, 0) << cols.first;
    }
}

TEST_F(DialogIcons, WarningIsAYellowDiscWithABlackRimAndExclamationMark)
{
    w_icon(100, 40);
    for (int k = 0; k < 32; k++) {
        bool rim = k >= 12 && k <= 19;
        // The rim touches the cell's edges only over the middle eight pixels.
        EXPECT_EQ(px(k, 0), rim ? BLACK : LIGHTGRAY) << k;
        EXPECT_EQ(px(k, 31), rim ? BLACK : LIGHTGRAY) << k;
        EXPECT_EQ(px(0, k), rim ? BLACK : LIGHTGRAY) << k;
        EXPECT_EQ(px(31, k), rim ? BLACK : LIGHTGRAY) << k;
    }
    struct Cell {
        int i, j, c;
    };
    for (const Cell& c :
         {Cell{13, 3, BLACK}, Cell{18, 20, BLACK}, Cell{12, 3, YELLOW}, Cell{19, 20, YELLOW},
          Cell{15, 21, YELLOW}, Cell{15, 22, BLACK}, Cell{14, 22, YELLOW}, Cell{12, 25, BLACK},
          Cell{19, 26, BLACK}, Cell{11, 25, YELLOW}, Cell{13, 23, BLACK}, Cell{12, 23, YELLOW},
          Cell{16, 29, BLACK}, Cell{17, 29, YELLOW}, Cell{5, 16, YELLOW}, Cell{26, 16, YELLOW}})
        EXPECT_EQ(px(c.i, c.j), c.c) << c.i << "," << c.j;
}

TEST_F(DialogIcons, PrinterHasItsSheetPrintAndTwoLamps)
{
    p_icon(100, 40);
    EXPECT_EQ(px(8, 15), LIGHTGREEN);
    EXPECT_EQ(px(9, 15), LIGHTGREEN);
    EXPECT_EQ(px(10, 16), LIGHTRED);
    EXPECT_EQ(px(11, 16), LIGHTRED);
    int white = 0, dark = 0, black = 0;
    for (int j = 0; j < 32; j++)
        for (int i = 0; i < 32; i++) {
            int c = px(i, j);
            if (c == LIGHTBLUE) {
                EXPECT_TRUE(j >= 5 && j <= 12) << i << "," << j; // the print
            }
            if (c == WHITE) {
                EXPECT_TRUE(j >= 2 && j <= 20) << i << "," << j; // the sheet
            }
            if (j == 31) {
                EXPECT_EQ(c, LIGHTGRAY) << i; // the body ends at row 30
            }
            EXPECT_NE(c, CYAN) << i << "," << j; // every pixel drawn
            white += c == WHITE;
            dark += c == DARKGRAY;
            black += c == BLACK;
        }
    EXPECT_GT(white, 60);
    EXPECT_GT(dark, 200);
    EXPECT_GT(black, 20);
    // Upper right at row 2, lower left at row 20.
    EXPECT_NE(px(28, 2), LIGHTGRAY);
    EXPECT_EQ(px(4, 2), LIGHTGRAY);
}

} // namespace
