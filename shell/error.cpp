// Notices, critical errors, the print question and the three dialog icons.
#include "shell/error.h"
#include "widgets/mouse.h"

#include "platform/dos.h"
#include "platform/keys.h"

#include <cstdlib>
#include <cstring>

MsgDialog::MsgDialog(const char* title_text, int title_colour, const char* message,
                     const char* first, const char* second)
    : two(second != nullptr)
{
    char buf[41];
    msg1.init(193, 170, 236, 146, 0, 1);
    t1.init(199, 176, 224, 21, 1, 0, 0);
    title.init(250, 183, title_text, title_colour, 7, 1, 0);
    // The message line holds 40 characters at most.
    std::strncpy(buf, message, 40);
    buf[40] = 0;
    text1.init(251, 212, buf, 0, 7, 1, 0);
    text2.init(251, 230, "  ", 0, 7, 1, 0);
    text3.init(251, 250, "  ", 0, 7, 1, 0);
    if (two) {
        b1.init(222, 285, first, 0, 0);
        b2.init(322, 285, second, 0, 0);
    } else {
        b1.init(272, 285, first, 0, 0);
    }
}

void MsgDialog::show(void (*icon)(int, int))
{
    msg1.show();
    t1.show();
    b1.show();
    if (two) b2.show();
    title.show();
    text1.show();
    text2.show();
    text3.show();
    icon(207, 207);
}

void MsgDialog::hide()
{
    t1.hide();
    b1.hide();
    if (two) b2.hide();
    title.hide();
    text1.hide();
    text2.hide();
    text3.hide();
    msg1.hide();
}

namespace {

// Presses `b` while the pointer stays on it with the button down; the
// release may happen anywhere.
void track(Button& b)
{
    b.press();
    while (b.hit() && the_mouse.LBP()) platform_wait(0);
    b.show();
}

} // namespace

int MsgDialog::choose()
{
    int choice = -1;
    while (choice < 0) {
        while (!kbhit()) {
            if (the_mouse.LBP()) {
                if (b1.hit()) {
                    track(b1);
                    choice = 1;
                    break;
                }
                if (two && b2.hit()) {
                    track(b2);
                    choice = 0;
                    break;
                }
            }
            platform_wait(0);
        }
        if (kbhit()) {
            int key = getch();
            if (key == KEY_ENTER)
                choice = 1;
            else if (key == KEY_ESC)
                choice = 0;
        }
    }
    return choice;
}

namespace {
void (*error_hook)(int, const char*) = nullptr;
} // namespace

void error_set_hook(void (*hook)(int level, const char* text))
{
    error_hook = hook;
}

void error(int level, const char* text)
{
    if (error_hook) error_hook(level, text);
    MsgDialog d(level == 1 ? "Critical Error!" : "     Notice", 4, text,
                level == 1 ? "  Abort  " : "   OK   ", nullptr);
    d.show(level == 1 ? s_icon : w_icon);
    // Any key closes the box and is left for whoever reads the keyboard next.
    while (!kbhit()) {
        if (the_mouse.LBP() && d.b1.hit()) {
            track(d.b1);
            break;
        }
        platform_wait(0);
    }
    d.hide();
    if (level == 1) std::exit(1);
}

int p_msg()
{
    MsgDialog d("     Print     ", 0, "Print current window?", "   OK   ", " Cancel ");
    d.show(p_icon);
    the_mouse.arm();
    int choice = d.choose();
    d.hide();
    return choice;
}

// --- Icons: 32 x 32 pictures drawn pixel by pixel ------------------------------------

namespace {

// A picture row by row: one character a pixel, mapped to a colour number.
void draw_picture(int x, int y, const char* const rows[32], int (*colour_of)(char))
{
    the_mouse.hide();
    for (int j = 0; j < 32; j++)
        for (int i = 0; i < 32; i++) putpixel(x + i, y + j, colour_of(rows[j][i]));
    the_mouse.show();
}

// The letters S, T, O, P, 12 rows high, in the columns 6-9, 11-15, 17-20, 23-26.
const char* const stop_letters[12] = {
    // S     T      O     P
    "####.#####.####..####", "####.#####.####..####", "##.....#...#..#..#..#",
    "##.....#...#..#..#..#", "##.....#...#..#..#..#", "####...#...#..#..####",
    "####...#...#..#..####", "..##...#...#..#..#...", "..##...#...#..#..#...",
    "..##...#...#..#..#...", "####...#...#..#..#...", "####...#...####..#...",
};

} // namespace

void s_icon(int x, int y)
{
    the_mouse.hide();
    for (int j = 0; j < 32; j++) {
        // Rows 1..8 widen, 9..22 are full, 23..30 mirror 8..1.
        int r = j <= 15 ? j : 31 - j;
        int from = -1, to = -2;
        if (r >= 1 && r <= 8) {
            from = 10 - r;
            to = 21 + r;
        } else if (r > 8) {
            from = 1;
            to = 30;
        }
        for (int i = 0; i < 32; i++) {
            int c = (i >= from && i <= to) ? 4 : 7;
            // The pattern's column n is the icon's column 6 + n.
            if (j >= 10 && j <= 21 && i >= 6 && i <= 26 && stop_letters[j - 10][i - 6] == '#')
                c = 15;
            putpixel(x + i, y + j, c);
        }
    }
    the_mouse.show();
}

void w_icon(int x, int y)
{
    the_mouse.hide();
    // A disc of radius 16 centred between the middle pixels (15.5, 15.5): its
    // outermost pixel ring is the black rim.
    auto inside = [](int i, int j) {
        double dx = i - 15.5, dy = j - 15.5;
        return dx * dx + dy * dy <= 16.0 * 16.0;
    };
    for (int j = 0; j < 32; j++) {
        for (int i = 0; i < 32; i++) {
            int c = 7;
            if (inside(i, j)) {
                bool rim = !inside(i - 1, j) || !inside(i + 1, j) || !inside(i, j - 1) ||
                           !inside(i, j + 1);
                c = rim ? 0 : 14;
            }
            // The exclamation mark: a bar, then a round dot.
            if (j >= 3 && j <= 20 && i >= 13 && i <= 18) c = 0;
            if (((j == 22 || j == 29) && i >= 15 && i <= 16) ||
                ((j == 23 || j == 24 || j == 27 || j == 28) && i >= 13 && i <= 18) ||
                ((j == 25 || j == 26) && i >= 12 && i <= 19))
                c = 0;
            putpixel(x + i, y + j, c);
        }
    }
    the_mouse.show();
}

namespace {

int printer_colour(char c)
{
    switch (c) {
    case 'W': return 15; // paper
    case 'd': return 8;  // paper outline, printer body
    case 'b': return 9;  // print on the paper
    case 'K': return 0;  // body edges
    case 'g': return 10; // green lamp
    case 'r': return 12; // red lamp
    default: return 7;
    }
}

// The sheet runs from the upper right (row 2) down to the left (row 20) over
// the body; lamps at row 15 (columns 8-9) and row 16 (columns 10-11).
const char* const printer_rows[32] = {
    "................................", "................................",
    "......................dddddddd..", ".....................dWWWWWWWd..",
    "....................dWWWWWWWd...", "...................dWbbbbWWWd...",
    "..................dWWWWWWWWd....", ".................dWbbbbbWWWd....",
    "................dWWWWWWWWWd.....", "...............dWbbbbbbWWWd.....",
    "..............dWWWWWWWWWWd......", ".............dWbbbbbWWWWWd......",
    "............dWWbbbbbbbWWd.......", "...........dWWWWWWWWWWWWd.......",
    "....dddddddWWWWWWWWWWWWddddK....", "...dddddggdWWWWWWWWWWWddddddK...",
    "..ddddddddrrWWWWWWWWWddddddddK..", ".ddddddddddWWWWWWWWWddddddddddK.",
    ".dddddddddWWWWWWWWWdddddddddddK.", ".ddddddddWWWWWWWWWddddddddddddK.",
    ".dddddddWWWWWWWWWdddddddddddddK.", ".dddddddddddddddddddddddddddddK.",
    ".dddddddddddddddddddddddddddddK.", ".dddddddddddddddddddddddddddddK.",
    ".dddddddddddddddddddddddddddddK.", ".dddddddddddddddddddddddddddddK.",
    ".dddddddddddddddddddddddddddddK.", ".dddddddddddddddddddddddddddddK.",
    ".dddddddddddddddddddddddddddddK.", ".dddddddddddddddddddddddddddddK.",
    ".KKKKKKKKKKKKKKKKKKKKKKKKKKKKKK.", "................................",
};

} // namespace

void p_icon(int x, int y)
{
    draw_picture(x, y, printer_rows, printer_colour);
}
