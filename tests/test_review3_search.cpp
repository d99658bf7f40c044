// What the panes show after a search and after Window / Magn text, the
// titles of the search lists, browsing an empty index, and the words of the
// dialogs that end a search.
#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/raster.h"
#include "tests/support/source_tree.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

const std::string START = "wait 40\n"; // the About box has gone
const std::string DATA = std::string(KORVELIN_SOURCE_DIR) + "/data";
// Window / Cryst text, Window / References, Tab.
const std::string CRYST_TEXT = "click 145 5\nwait 3\nkey c\nwait 3\n";
const std::string REFERENCES = "click 145 5\nwait 3\nkey r\nwait 3\n";

// Both panes, their markers included (everything under the menu bar).
bool same_panes(const Shot& a, const Shot& b)
{
    if (!a.ok() || !b.ok()) return false;
    for (int y = 14; y < 480; y++)
        for (int x = 0; x < 640; x++)
            if (a.at(x, y) != b.at(x, y)) return false;
    return true;
}

// The screen of a run that shows `left` in pane 1 and `right` in pane 2 by
// the Window menu, with pane `active` active.
Shot panes_showing(const std::string& left, const std::string& right, int active)
{
    std::string dir = make_temp_dir("r3ref");
    write_file(dir + "/cryst.out", left);
    write_file(dir + "/refer.out", right);
    run_script(dir, START + CRYST_TEXT + "key Tab\n" + REFERENCES +
                        (active == 1 ? "key Tab\n" : "") + "wait 3\nshot ref.png\n");
    return read_shot(dir + "/ref.png");
}

std::string member(const char* folder, const char* name)
{
    return read_file(DATA + "/" + folder + "/" + name);
}

TEST(Review3Search, AfterAChoiceCrystalTextIsInPaneOneMagneticInPaneTwoAndPaneOneActive)
{
    std::string dir = sample_dir("r3panes");
    // Pane 2 active before the search: the search makes pane 1 active again.
    RunResult s = run_script(
        dir, START + "key Tab\nclick 80 5\nkey c\ntype fe2o3\nkey Enter\nkey Down\nkey Enter\n"
                     "wait 10\nshot after.png\n");
    EXPECT_EQ(s.status, 2) << s.err;
    Shot after = read_shot(dir + "/after.png");
    ASSERT_TRUE(after.ok());
    EXPECT_EQ(after.at(100, 26), BLUE);
    EXPECT_EQ(after.at(400, 26), LIGHTGRAY);
    EXPECT_TRUE(same_panes(
        after, panes_showing(member("05-fe2o3", "fe2o3.c0"), member("05-fe2o3", "fe2o3.m2"), 1)));
}

// Window / Magn text loads the newly chosen phase into the active pane and
// leaves the other pane and the choice of the active pane alone.
TEST(Review3Search, MagnTextLoadsThePhaseIntoTheActivePaneOnly)
{
    const std::string c0 = member("05-fe2o3", "fe2o3.c0"), m1 = member("05-fe2o3", "fe2o3.m1"),
                      m2 = member("05-fe2o3", "fe2o3.m2");
    // A search cancelled at its phase list in between changes nothing: Magn
    // text stays with the compound last extracted.
    const std::string cancelled = "click 80 5\nkey c\ntype mno\nkey Enter\nkey Esc\nwait 10\n";
    struct Case {
        int active;
        std::string left, right, between;
    };
    for (const Case& c : {Case{1, m2, m1, ""}, Case{2, c0, m2, ""}, Case{1, m2, m1, cancelled}}) {
        SCOPED_TRACE(c.active);
        SCOPED_TRACE(c.between);
        std::string dir = sample_dir("r3magn");
        RunResult s = run_script(
            dir, START + "click 80 5\nkey c\ntype fe2o3\nkey Enter\nkey Enter\nwait 10\n" +
                     c.between + (c.active == 2 ? "key Tab\n" : "") +
                     "click 145 5\nkey m\nkey Down\nkey Enter\nwait 10\nshot after.png\n");
        EXPECT_EQ(s.status, 2) << s.err;
        EXPECT_TRUE(
            same_panes(read_shot(dir + "/after.png"), panes_showing(c.left, c.right, c.active)));
    }
}

// `text` in colour `fg` on light grey at (x, y), as the graphics library
// draws it, is what the shot shows there.
bool text_reads(const Shot& s, int x, int y, const char* text, int fg)
{
    if (!s.ok()) return false;
    platform_test_reset();
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    const int w = 8 * int(std::string(text).size());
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

// The title of a list dialog at (240, 181), black on light grey.
bool title_reads(const Shot& s, const char* text)
{
    return text_reads(s, 240, 181, text, BLACK);
}

TEST(Review3Search, ListTitles)
{
    struct Case {
        std::string keys;
        const char* results;
    };
    for (const Case& c :
         {Case{"key b\n", "    Browse"}, Case{"key g\nkey Enter\n", "Search result"},
          Case{"key e\ntype o\nkey Enter\n", "Search result"},
          Case{"key m\nkey Down\nkey Down\nkey Enter\nkey Enter\n", "Search result"}}) {
        SCOPED_TRACE(c.results);
        std::string dir = sample_dir("r3title");
        RunResult s = run_script(dir, START + "click 80 5\n" + c.keys +
                                          "wait 5\nshot list.png\nkey Enter\nwait 5\n"
                                          "shot phases.png\nkey Esc\nwait 5\n");
        EXPECT_EQ(s.status, 2) << s.err;
        EXPECT_TRUE(title_reads(read_shot(dir + "/list.png"), c.results));
        EXPECT_TRUE(title_reads(read_shot(dir + "/phases.png"), "Avaliable phases"));
    }
}

TEST(Review3Search, BrowsingAnEmptyIndexFindsNoMatches)
{
    std::string dir = sample_dir("r3empty");
    write_file(dir + "/index.dbm", "");
    RunResult s = run_script(
        dir, START + "shot main.png\nclick 80 5\nkey b\nwait 10\nshot box.png\nkey Enter\n"
                     "wait 10\nshot after.png\n");
    EXPECT_EQ(s.status, 2) << s.err;
    Shot box = read_shot(dir + "/box.png");
    ASSERT_TRUE(box.ok());
    // The message box of "No matches!": its dark grey border either side.
    EXPECT_EQ(box.at(229, 239), DARKGRAY);
    EXPECT_EQ(box.at(409, 239), DARKGRAY);
    EXPECT_TRUE(same_panes(read_shot(dir + "/after.png"), read_shot(dir + "/main.png")));
}

} // namespace

namespace {

// A record written byte by byte: CIF name, name, and one phase in use.
std::string one_record(const char* cif, const char* name, int numer)
{
    std::string r(537, '\0');
    r.replace(0, std::strlen(cif), cif);
    r.replace(10, std::strlen(name), name);
    r[69] = char(numer);
    r.replace(69 + 2, 10, "ferro coll");
    r.replace(69 + 32, 5, "T<5 K");
    return r;
}

// The dialogs that end a search, with their words, and what follows them.
TEST(Review3Search, ErrorsOfTheSearchNameTheProblem)
{
    struct Case {
        const char* what;
        std::string index, archive, keys;
        const char* title;
        const char* message;
        int status;
    };
    const std::string sample_archive = read_file(std::string(KORVELIN_BIN_DIR) + "/kelp.dbm");
    const std::string browse_pick = "click 80 5\nkey b\nkey Enter\nkey Enter\nwait 10\n";
    const Case cases[] = {
        {"no index", "", "", "click 80 5\nkey b\nwait 10\n", "Critical Error!",
         "Unable open INDEX.DBM", 1},
        {"unsafe CIF name", one_record("../x", "Evil", 1), sample_archive, browse_pick,
         "Critical Error!", "I/O error!", 1},
        {"no crystal member", one_record("zz", "Zz", 1),
         make_zip({{"zz.m1", "m\n"}, {"zz.ref", "r\n"}}), browse_pick, "Critical Error!",
         "I/O error!", 1},
        {"no magnetic member", one_record("zz", "Zz", 1),
         make_zip({{"zz.c0", "c\n"}, {"zz.ref", "r\n"}}), browse_pick, "Critical Error!",
         "I/O error!", 1},
        {"no phase in use", one_record("zz", "Zz", 0), sample_archive,
         "click 80 5\nkey b\nkey Enter\nwait 10\n", "     Notice", "No MIF information!", 2},
        {"Magn text before a search", one_record("zz", "Zz", 1), sample_archive,
         "click 145 5\nkey m\nwait 10\n", "     Notice", "No MIF information!", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = make_temp_dir("r3errors");
        if (!c.index.empty()) write_file(dir + "/index.dbm", c.index);
        if (!c.archive.empty()) write_file(dir + "/kelp.dbm", c.archive);
        RunResult s = run_script(dir, START + c.keys + "shot e.png\nkey Enter\nwait 20\n");
        EXPECT_EQ(s.status, c.status) << s.err;
        Shot e = read_shot(dir + "/e.png");
        EXPECT_TRUE(text_reads(e, 250, 183, c.title, RED));
        EXPECT_TRUE(text_reads(e, 251, 212, c.message, BLACK));
    }
}

} // namespace
