// The text field driven in process on the headless platform with queued keys.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "tests/support/screen.h"
#include "widgets/gui.h"

namespace {

// The K_ values are the BIOS scan code plus 0x100, for example 0x47 for Home, which keeps them
// apart from character codes below 256.
enum {
    K_HOME = 0x147,
    K_END = 0x14F,
    K_LEFT = 0x14B,
    K_RIGHT = 0x14D,
    K_DEL = 0x153,
    K_UP = 0x148,
    K_DOWN = 0x150,
    BS = 8
};

const int FX = 238, FY = 226; // where the search dialog puts its field

// SetUp prepares just the desk; each test then calls open() with the options it needs. Tests that
// loop over cases call SetUp again themselves to start each case from a fresh desk.
class Field : public ::testing::Test {
protected:
    void SetUp() override { open_desk(); }

    void open(int maxchars = 14, int ucase = 0, int save = 0)
    {
        // Replaces the field of an earlier case, if there is one. init has to come before show, as
        // it sets the place and the length.
        f.reset(new Gstring);
        f->init(FX, FY, maxchars, ucase, save);
        f->show();
    }

    // One key, one editing step; the number of beeps it made.
    int press(int code)
    {
        // The sound log is cumulative, so the beeps of this key are the difference between two
        // counts.
        int before = beeps();
        platform_test_key(code);
        f->input();
        EXPECT_FALSE(kbhit()) << "input reads the key";
        return beeps() - before;
    }
    int type(const std::string& s)
    {
        int n = 0;
        // The unsigned type keeps character codes above 127 from turning into negative key codes.
        for (unsigned char c : s) n += press(c);
        return n;
    }
    // Black (text) pixels in the cell of character i.
    int ink_in_cell(int i)
    {
        int n = 0;
        // Skips the eighth column of the cell, because the cursor of the next position is drawn
        // there and would count as text.
        for (int px = FX + 8 * i; px < FX + 8 * i + 7; px++)
            for (int py = FY - 4; py <= FY + 4; py++) n += getpixel(px, py) == BLACK;
        return n;
    }

    // The field's text area looks like a fresh field preset with `text`
    // (the cursor's columns aside: its blink phase may differ).
    bool shows_exactly(const char* text)
    {
        // The reference field is drawn 60 rows lower on the same screen, so the two can be
        // compared pixel by pixel.
        const int RY = FY + 60;
        Gstring ref;
        ref.init(FX, RY, 14, 0, 0);
        ref.preset(text);
        ref.show();
        bool same = true;
        for (int px = FX; px < FX + 14 * 8; px++) {
            // Cursor lines sit one pixel before a cell, in the last column of the cell to its
            // left.
            if ((px - FX) % 8 == 7) continue;
            for (int dy = -6; dy <= 6; dy++)
                if (getpixel(px, FY + dy) != getpixel(px, RY + dy)) {
                    ADD_FAILURE() << "differs at column " << px - FX << ", row " << dy;
                    same = false;
                    // Pushes both loop counters past their ends, so a mismatch is reported once
                    // and not for each differing pixel.
                    dy = 7;
                    px = FX + 14 * 8;
                }
        }
        return same;
    }

    static int beeps();

    std::unique_ptr<Gstring> f;
};

int Field::beeps()
{
    // beep() plays 440 Hz then 880 Hz.
    int n = 0;
    // Counting just the first of the two tones makes one beep count as one.
    for (unsigned hz : platform_test_sounds()) n += hz == 440;
    return n;
}

TEST_F(Field, AcceptsExactlyItsLengthAndBeepsBeyond)
{
    open(14);
    EXPECT_EQ(type("ABCDEFGHIJKLMN"), 0);
    EXPECT_EQ(type("O"), 1);
    EXPECT_STREQ(f->getstring(), "ABCDEFGHIJKLMN");
    EXPECT_EQ(f->cursor_index(), 14);
    // The cursor stands one pixel before the next cell: 238 + 112 - 1 = 349. The length on the
    // next line is the 14 cells plus 2 pixels.
    EXPECT_EQ(f->Getcurpos(), FX + 14 * 8 - 1);
    EXPECT_EQ(f->Getlength(), 14 * 8 + 2);
    // Inserting into a full field is refused the same way.
    EXPECT_EQ(press(K_HOME) + type("Z"), 1);
    EXPECT_STREQ(f->getstring(), "ABCDEFGHIJKLMN");
}

TEST_F(Field, EditingKeys)
{
    // The keys in `then` follow the typed text, and `beeps` covers those keys alone. Deleting
    // where there is nothing to delete beeps, while moving the cursor against either end is
    // silent.
    struct Case {
        const char* name;
        std::string typed;
        std::vector<int> then;
        const char* text;
        int index;
        int beeps;
    };
    const Case cases[] = {
        {"insert in the middle", "ABD", {K_LEFT, 'C'}, "ABCD", 3, 0},
        {"insert at the start", "BC", {K_HOME, 'A'}, "ABC", 1, 0},
        {"backspace at the end", "ABC", {BS}, "AB", 2, 0},
        {"backspace in the middle", "ABC", {K_LEFT, BS}, "AC", 1, 0},
        {"backspace at index 0", "AB", {K_HOME, BS}, "AB", 0, 1},
        {"backspace when empty", "", {BS}, "", 0, 1},
        {"delete at the end", "AB", {K_DEL}, "AB", 2, 1},
        {"delete when empty", "", {K_DEL}, "", 0, 1},
        {"delete at the start", "ABC", {K_HOME, K_DEL}, "BC", 0, 0},
        {"right at the end", "AB", {K_RIGHT}, "AB", 2, 0},
        {"right inside", "AB", {K_HOME, K_RIGHT}, "AB", 1, 0},
        {"left at index 0", "", {K_LEFT}, "", 0, 0},
        {"end after home", "ABC", {K_HOME, K_END}, "ABC", 3, 0},
        {"control code is text", "A", {1}, "A\x01", 2, 0},
        {"up and down edit nothing", "AB", {K_UP, K_DOWN}, "AB", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        open(14);
        type(c.typed);
        int b = 0;
        for (int k : c.then) b += press(k);
        EXPECT_STREQ(f->getstring(), c.text);
        EXPECT_EQ(f->cursor_index(), c.index);
        // With index 3, for example, the cursor is at 238 + 24 - 1 = 261.
        int expect_curpos = c.index == 0 ? FX - 1 : FX + 8 * c.index - 1;
        EXPECT_EQ(f->Getcurpos(), expect_curpos);
        EXPECT_EQ(b, c.beeps);
        EXPECT_TRUE(shows_exactly(c.text));
    }
}

TEST_F(Field, UpperCaseAppliesToTypingOnly)
{
    open(14, 1);
    type("ab1");
    EXPECT_STREQ(f->getstring(), "AB1");
    // Preset text keeps its case even in an upper-case field; the conversion belongs to typed
    // keys, as the later "z" shows.
    f->preset("xy");
    EXPECT_STREQ(f->getstring(), "xy");
    f->show();
    EXPECT_EQ(f->cursor_index(), 2);
    type("z");
    EXPECT_STREQ(f->getstring(), "xyZ");
}

TEST_F(Field, EndingKeysLeaveTheTextAsItWas)
{
    const int ending[] = {13, 27, 9, K_UP, K_DOWN};
    for (int k : ending) {
        SCOPED_TRACE(k);
        SetUp();
        open(14);
        // The keys are queued beforehand because get_form_input runs its own loop and returns on
        // the ending key.
        for (char c : std::string("AB")) platform_test_key(c);
        platform_test_key(k);
        f->get_form_input();
        EXPECT_STREQ(f->getstring(), "AB");
        EXPECT_EQ(f->cursor_index(), 2);
        // One flag is expected per ending key. The comparisons are with 0 or 1, so a flag holding
        // some other nonzero value would fail.
        EXPECT_EQ(f->returnhit(), k == 13);
        EXPECT_EQ(f->escapehit(), k == 27);
        EXPECT_EQ(f->tabhit(), k == 9);
        EXPECT_EQ(f->uparrowhit(), k == K_UP);
        EXPECT_EQ(f->dnarrowhit(), k == K_DOWN);
    }
}

TEST_F(Field, GetInputEndsOnEnterEscOrTabOnly)
{
    open(14);
    platform_test_key('A');
    // Comes before the Tab, so a loop that stopped on Up would return without tabhit set.
    platform_test_key(K_UP);
    platform_test_key(9);
    f->get_input();
    EXPECT_EQ(f->tabhit(), 1);
    EXPECT_EQ(f->uparrowhit(), 1) << "Up is taken but does not end this loop";
    // A Tab left from the last loop does not end the next one at once.
    platform_test_key('B');
    platform_test_key(13);
    f->get_input();
    EXPECT_STREQ(f->getstring(), "AB");
    EXPECT_EQ(f->returnhit(), 1);
}

TEST_F(Field, AltOrCtrlLeavesTheKeyQueued)
{
    for (int flag : {KBF_CTRL, KBF_ALT}) {
        SCOPED_TRACE(flag);
        SetUp();
        open(14);
        // While the modifier is held, input() must leave the key for someone else; once the flags
        // are cleared, the same queued key is taken as text.
        platform_test_flags(flag);
        platform_test_key('a');
        f->input();
        EXPECT_TRUE(kbhit());
        EXPECT_STREQ(f->getstring(), "");
        platform_test_flags(0);
        f->input();
        EXPECT_FALSE(kbhit());
        EXPECT_STREQ(f->getstring(), "a");
    }
}

TEST_F(Field, MouseInputLoopStopsOnAPress)
{
    open(14);
    // An Enter is waiting too: a loop that missed the press would end on it.
    platform_test_key(13);
    // The button is already down when the loop starts, at a point outside the field.
    platform_test_mouse(100, 100, 1);
    f->get_form_mouse_input();
    // With no flag set, the loop must have ended on the press and not on the queued Enter.
    EXPECT_FALSE(f->returnhit() || f->escapehit() || f->tabhit() || f->uparrowhit() ||
                 f->dnarrowhit());
}

TEST_F(Field, DrawsAFrameAndBlinksTheCursor)
{
    open(14);
    // Sunken one-pixel frame around a light grey text background.
    EXPECT_EQ(getpixel(FX - 4, FY - 9), (unsigned)DARKGRAY);
    // The frame runs 4 pixels past the text area at each side and 9 rows above and below. Dark at
    // the top left and white at the bottom right make it look sunken.
    EXPECT_EQ(getpixel(FX + f->Getlength() + 4, FY + 9), (unsigned)WHITE);
    EXPECT_EQ(getpixel(FX - 2, FY - 7), (unsigned)LIGHTGRAY);
    EXPECT_EQ(getpixel(FX + f->Getlength() + 2, FY + 6), (unsigned)LIGHTGRAY);
    EXPECT_EQ(getpixel(FX, FY - 8), (unsigned)LIGHTGRAY) << "frame face";

    // The cursor line at x - 1 is drawn and erased in turn, every 3 ticks;
    // the first turn of the blink erases a line that show() did not draw.
    std::vector<unsigned> seen;
    for (int i = 0; i < 5; i++) {
        f->input();
        seen.push_back(getpixel(FX - 1, FY));
        // A timer tick lasts about 55 ms, so this passes three ticks with a small margin and the
        // next input() is due to turn the cursor.
        platform_test_advance_ms(3 * 55 + 5);
    }
    // Starts at 1 because the first turn erases a line that was not there, so seen[0] and seen[1]
    // need not differ.
    for (int i = 1; i < 4; i++) EXPECT_NE(seen[i], seen[i + 1]) << "turn " << i;
    EXPECT_TRUE(seen[2] == BLACK || seen[3] == BLACK);
    // No input() follows the last advance, so the pixel and the field's own record must still
    // agree.
    EXPECT_EQ(getpixel(FX - 1, FY) == BLACK, f->cursor_drawn() == 1);
}

TEST_F(Field, PresetShowAndReset)
{
    open(14);
    f->preset("HELLO");
    // preset alone changes the text; the cursor is checked after show, where it stands behind the
    // last character.
    f->show();
    EXPECT_EQ(f->cursor_index(), 5);
    EXPECT_GT(ink_in_cell(4), 0);
    type("!");
    EXPECT_STREQ(f->getstring(), "HELLO!");
    f->reset();
    EXPECT_STREQ(f->getstring(), "");
    EXPECT_EQ(f->cursor_index(), 0);
    EXPECT_EQ(f->Getcurpos(), FX - 1);
    // reset also marks the field as not shown, in addition to emptying it and taking the cursor
    // home.
    EXPECT_EQ(f->isshown(), 0);
}

TEST_F(Field, HideRestoresTheSavedScreen)
{
    // The last argument turns on saving of the background, which hide() then puts back.
    open(14, 0, 1);
    type("AB");
    f->hide();
    // Green is the desk colour. The three checks cover the frame corner, the first typed character
    // and the empty part of the field.
    EXPECT_EQ(getpixel(FX - 4, FY - 9), (unsigned)GREEN);
    EXPECT_EQ(ink_in_cell(0), 0);
    EXPECT_EQ(getpixel(FX + 20, FY), (unsigned)GREEN);
}

TEST_F(Field, MoveClampsToTheScreen)
{
    struct Case {
        int nx, ny, x, y;
    };
    open(14);
    int len = f->Getlength();
    // The limits leave room for the frame: 4 columns at the left and 9 rows at the top. With a
    // length of 114, the right limit is 639 - 114 - 6 = 519 and the lowest row is 469.
    const Case cases[] = {
        {0, 0, 4, 9},
        {100, 300, 100, 300},
        {700, 500, 639 - len - 6, 479 - 10},
    };
    for (const Case& c : cases) {
        // The same field is moved from case to case and has to stay shown after each move.
        f->move(c.nx, c.ny);
        EXPECT_EQ(f->Getx(), c.x);
        EXPECT_EQ(f->Gety(), c.y);
        EXPECT_EQ(f->isshown(), 1);
    }
}

} // namespace
