// The shell's refusals and critical errors as a user sees them, and the
// shapes of the three dialog icons.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/printer.h"
#include "platform/platform.h"
#include "platform/raster.h"
#include "shell/global.h"
#include "shell/print.h"
#include "shell/error.h"
#include "tests/support/session.h"

namespace {

// Menus open with a click on their title (File x 30, Search 85, Window 145,
// Help 200 on the bar), then the option's hot letter chooses.
const char* START = "wait 40\n";

// `text` in colour `fg` on light grey at (x, y), as the graphics library
// draws it, is what the shot shows there.
bool text_reads(const Shot& s, int x, int y, const char* text, int fg)
{
    if (!s.ok()) return false;
    platform_test_reset();
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    int w = 8 * (int)std::string(text).size();
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    bar(x, y, x + w, y + 8);
    setcolor(fg);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    outtextxy(x, y, text);
    std::vector<uint8_t> want(raster_pixels(), raster_pixels() + raster_width() * 480);
    closegraph();
    for (int yy = y; yy <= y + 8; yy++)
        for (int xx = x; xx <= x + w; xx++)
            if (s.at(xx, yy) != want[yy * 640 + xx]) return false;
    return true;
}

std::string numbered(int n)
{
    std::string s;
    for (int i = 0; i < n; i++) s += "Line " + std::to_string(i) + " of the crystal text\n";
    return s;
}

// Before any extraction both structure commands refuse with the notice, and
// the pane keeps its text: it still scrolls afterwards, as a text pane does.
TEST(Review3Shell, StructureCommandsBeforeASearchSayNoticeSearchFirst)
{
    struct Case {
        const char* hot;
        const char* what;
    };
    for (const Case& c : {Case{"s", "Cryst struct"}, Case{"g", "Magn struct"}}) {
        SCOPED_TRACE(c.what);
        std::string dir = make_temp_dir("r3first");
        // Working files of an earlier run: a viewer would find data to draw.
        write_file(dir + "/cryst.out", numbered(60));
        write_file(dir + "/magne.out", numbered(60));
        RunResult s = run_script(
            dir, std::string(START) + "click 145 5\nwait 3\nkey c\nwait 3\nshot text.png\n" +
                     "click 145 5\nwait 3\nkey " + c.hot + "\nwait 10\nshot n.png\n" +
                     "key Enter\nwait 3\nshot after.png\nkey Down\nwait 3\nshot down.png\n");
        EXPECT_EQ(s.status, 2) << s.err;
        Shot text = read_shot(dir + "/text.png"), n = read_shot(dir + "/n.png"),
             after = read_shot(dir + "/after.png"), down = read_shot(dir + "/down.png");
        ASSERT_TRUE(text.ok() && n.ok() && after.ok() && down.ok());
        EXPECT_TRUE(text_reads(n, 250, 183, "     Notice", RED));
        EXPECT_TRUE(text_reads(n, 251, 212, "Search first!", BLACK));
        EXPECT_GT(n.count(207, 207, 238, 238, YELLOW), 400); // the warning icon
        EXPECT_EQ(after.px, text.px);                        // nothing drawn, box gone
        EXPECT_NE(down.px, after.px);                        // still a text pane
    }
}

// A press in the inactive pane makes it active; held on in its bottom zone
// it then scrolls that pane to its end.
TEST(Review3Shell, HoldingTheButtonInTheInactivePaneActivatesThenScrollsIt)
{
    std::string dir = make_temp_dir("r3hold");
    std::string all, tail;
    for (int i = 0; i < 70; i++)
        (i >= 30 ? tail : all) += "Line " + std::to_string(i) + " of the text\n";
    write_file(dir + "/cryst.out", all + tail);
    write_file(dir + "/refer.out", tail);
    RunResult s = run_script(
        dir, std::string(START) +
                 "key Tab\nclick 145 5\nwait 3\nkey c\nwait 3\nkey Tab\n"
                 "shot a.png\nmove 480 400\npress\nwait 10\nrelease\nwait 3\nshot held.png\n"
                 "click 145 5\nwait 3\nkey r\nwait 3\nshot tail.png\n");
    EXPECT_EQ(s.status, 2) << s.err;
    Shot a = read_shot(dir + "/a.png"), held = read_shot(dir + "/held.png"),
         t = read_shot(dir + "/tail.png");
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

// A pane keeps the first 300 lines of a longer file: scrolled to its end it
// shows lines 260 to 299 and nothing after them.
TEST(Review3Shell, APaneHoldsThreeHundredLines)
{
    std::string dir = make_temp_dir("r3lines");
    std::string all, tail;
    for (int i = 0; i < 320; i++) {
        std::string l = "Line " + std::to_string(i) + " of a long text\n";
        all += l;
        if (i >= 260 && i < 300) tail += l;
    }
    write_file(dir + "/cryst.out", all);
    write_file(dir + "/refer.out", tail);
    std::string downs;
    for (int i = 0; i < 30; i++) downs += "key Down\n";
    RunResult s = run_script(
        dir, std::string(START) + "click 145 5\nwait 3\nkey c\nwait 3\n" + downs +
                 "wait 3\nshot end.png\nclick 145 5\nwait 3\nkey r\nwait 3\nshot tail.png\n");
    EXPECT_EQ(s.status, 2) << s.err;
    Shot end = read_shot(dir + "/end.png"), t = read_shot(dir + "/tail.png");
    ASSERT_TRUE(end.ok() && t.ok());
    EXPECT_GT(end.count(8, 36 + 10 * 39, 311, 36 + 10 * 39 + 7, BLACK), 20);
    EXPECT_EQ(end.px, t.px);
}

// With too little disk the About box stands first; the critical error then
// names the problem and Abort ends the program with status 1.
TEST(Review3Shell, TooLittleDiskFollowsTheAboutBoxAndNamesTheProblem)
{
    std::string dir = make_temp_dir("r3disk");
    RunResult s =
        run_script(dir, "wait 10\nshot about.png\nwait 30\nshot err.png\nclick 300 292\nwait 40\n",
                   {{"KORVELIN_FREE_DISK", "2499999"}});
    EXPECT_EQ(s.status, 1) << s.err;
    Shot about = read_shot(dir + "/about.png"), err = read_shot(dir + "/err.png");
    ASSERT_TRUE(about.ok() && err.ok());
    EXPECT_TRUE(text_reads(about, 240, 165, " KORVELIN ver 0.99f", RED));
    EXPECT_FALSE(text_reads(about, 250, 183, "Critical Error!", RED));
    EXPECT_TRUE(text_reads(err, 250, 183, "Critical Error!", RED));
    EXPECT_TRUE(text_reads(err, 251, 212, "Not enough disk space", BLACK));
}

// Files saved with DOS line ends read as the data readers read them: the
// carriage returns vanish and a ^Z ends the text.
TEST(Review3Shell, PaneTextDropsCarriageReturnsAndEndsAtCtrlZ)
{
    std::string dir = make_temp_dir("r3crlf");
    write_file(dir + "/cryst.out", "First line\r\nT\\cX and more\r\nlast\r\n\x1a"
                                   "hidden line\n");
    write_file(dir + "/refer.out", "First line\nT\\cX and more\nlast\n");
    RunResult s =
        run_script(dir, std::string(START) + "click 145 5\nwait 3\nkey c\nwait 3\nshot dos.png\n" +
                            "click 145 5\nwait 3\nkey r\nwait 3\nshot unix.png\n");
    EXPECT_EQ(s.status, 2) << s.err;
    Shot dos = read_shot(dir + "/dos.png"), unix_ = read_shot(dir + "/unix.png");
    ASSERT_TRUE(dos.ok() && unix_.ok());
    EXPECT_GT(dos.count(8, 36, 311, 44, BLACK), 20);
    EXPECT_EQ(dos.px, unix_.px);
}

TEST(Review3Shell, PrintDropsCarriageReturnsAndEndsAtCtrlZ)
{
    std::string dir = make_temp_dir("r3crlfprint");
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    write_file("dos.out", "one\r\ntwo\r\n\x1a"
                          "not printed\n");
    setenv("KORVELIN_PRINTER", (dir + "/lpt1").c_str(), 1);
    unsetenv("KORVELIN_PRINTER_STATUS");
    printer_test_reset();
    platform_test_reset();
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    succ_srch = 1;
    activ_w = 1;
    w1_gr = 0;
    std::snprintf(w1_name, sizeof w1_name, "dos.out");
    platform_test_key(13); // OK to "Print current window?"
    print();
    closegraph();
    unsetenv("KORVELIN_PRINTER");
    printer_test_reset();
    EXPECT_EQ(read_file(dir + "/lpt1"), "one\n\rtwo\n\r\f");
    ASSERT_EQ(chdir(here), 0);
}

// The print question and the printer-error dialog put back the screen they
// covered, whether the job was printed or aborted.
TEST(Review3Shell, PrintDialogsRestoreTheScreen)
{
    struct Case {
        const char* status;
        const char* answer;
        bool printed;
    };
    for (const Case& c :
         {Case{"", "key Enter\nwait 20\n", true}, Case{"", "key Esc\nwait 5\n", false},
          Case{"0x30", "key Enter\nwait 400\nshot err.png\nkey Esc\nwait 5\n", false}}) {
        SCOPED_TRACE(std::string(c.status) + " " + c.answer);
        std::string dir = make_temp_dir("r3restore");
        for (const char* f : {"index.dbm", "kelp.dbm"})
            write_file(dir + "/" + f, read_file(std::string(KORVELIN_BIN_DIR) + "/" + f));
        std::map<std::string, std::string> env = {{"KORVELIN_PRINTER", dir + "/lpt1"}};
        if (*c.status) env["KORVELIN_PRINTER_STATUS"] = c.status;
        RunResult s = run_script(
            dir,
            std::string(START) +
                "click 85 5\nwait 3\nkey b\nwait 5\nkey Enter\nwait 5\nkey Enter\nwait 10\n"
                "shot before.png\nclick 30 5\nwait 3\nkey p\nwait 3\nshot ask.png\n" +
                c.answer + "shot after.png\n",
            env);
        EXPECT_EQ(s.status, 2) << s.err;
        Shot before = read_shot(dir + "/before.png"), ask = read_shot(dir + "/ask.png");
        ASSERT_TRUE(before.ok() && ask.ok());
        EXPECT_TRUE(text_reads(ask, 251, 212, "Print current window?", BLACK));
        if (*c.status) {
            EXPECT_TRUE(text_reads(read_shot(dir + "/err.png"), 250, 183, "Printer Error!", RED));
        }
        EXPECT_EQ(read_shot(dir + "/after.png").px, before.px);
        EXPECT_EQ(file_exists(dir + "/lpt1"), c.printed);
    }
}

// The seconds waited for the printer add up over the whole job: three waits
// of 8, 8 and 20 seconds before the three lines bring the dialog during the
// third, although no single wait reaches 21 seconds.
TEST(Review3Shell, PrinterWaitsAddUpOverTheJob)
{
    std::string dir = make_temp_dir("r3waits");
    std::string src = dir + "/src", comp = src + "/01-mno";
    ASSERT_EQ(mkdir(src.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(comp.c_str(), 0755), 0);
    for (const char* f : {"record", "mno.c0", "mno.m1"})
        write_file(comp + "/" + f,
                   read_file(std::string(KORVELIN_SOURCE_DIR) + "/data/01-mno/" + f));
    write_file(comp + "/mno.ref", "one\ntwo\nthree\n");
    std::string cmd = std::string("'") + KORVELIN_BIN_DIR + "/dbm' build '" + src + "' '" + dir +
                      "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // At 33 seconds the third line has waited 17 of its 20 seconds.
    RunResult s =
        run_script(dir,
                   std::string(START) +
                       "click 85 5\nwait 3\nkey b\nwait 5\nkey Enter\nwait 5\nkey Enter\nwait 10\n"
                       "click 145 5\nwait 3\nkey r\nwait 3\nclick 30 5\nwait 3\nkey p\nwait 3\n"
                       "key Enter\nwait 600\nshot s.png\nkey Esc\nwait 10\n",
                   {{"KORVELIN_PRINTER", dir + "/lpt1"},
                    {"KORVELIN_PRINTER_STATUS", "0x10*8s,0x90*1,0x10*8s,0x90*1,0x10*20s,0x90"}});
    EXPECT_EQ(s.status, 2) << s.err;
    Shot shot = read_shot(dir + "/s.png");
    EXPECT_TRUE(text_reads(shot, 250, 183, "Printer Error!", RED));
    EXPECT_TRUE(text_reads(shot, 251, 212, "Unknown error", BLACK));
    // Aborted before the third line.
    EXPECT_EQ(read_file(dir + "/lpt1"), "one\n\rtwo\n\r");
}

// --- The icons, drawn in process ------------------------------------------------

struct Review3Icons : ::testing::Test {
    void SetUp() override
    {
        platform_test_reset();
        int driver = VGA, mode = VGAHI;
        initgraph(&driver, &mode, "");
        setfillstyle(SOLID_FILL, CYAN); // not the box colour: the corners must be drawn grey
        bar(0, 0, 639, 479);
    }
    void TearDown() override { closegraph(); }
    static int px(int i, int j) { return raster_pixels()[(40 + j) * raster_width() + 100 + i]; }
};

TEST_F(Review3Icons, StopIsARedOctagonWithWhiteLettersInTheirColumns)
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

TEST_F(Review3Icons, WarningIsAYellowDiscWithABlackRimAndExclamationMark)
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

TEST_F(Review3Icons, PrinterHasItsSheetPrintAndTwoLamps)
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
