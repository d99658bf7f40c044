// A modal box in the middle of the screen with one line of text and a set of
// buttons; show() waits for the answer and puts the screen back.
#pragma once

#include "widgets/point.h"

class Button;

// Button-set flags for messagebox::show and Messagebox.
enum { MB_OK = 1, MB_CANCEL = 2, MB_YESNO = 4, MB_OKCANCEL = 3 };

class messagebox : public Point {
public:
    messagebox();
    ~messagebox();
    messagebox(const messagebox&) = delete;
    messagebox& operator=(const messagebox&) = delete;

    void colors(int border, int fill, int text);
    // 1 for OK, YES or Enter; 2 for CANCEL, NO or Esc.
    int show(const char* message, char flags);
    void hide();

    // Half the box's inner width for a message, in the current text style.
    static int half_width(const char* message);

    Button* OK = nullptr;
    Button* CANCEL = nullptr;
    Button* YES = nullptr;
    Button* NO = nullptr;
    char bit = 0;
    int border_color = 4, fill_color = 15, text_color = 0;
    int OKbutton = 0, CANCELbutton = 0, YESbutton = 0, NObutton = 0;
    char* str = nullptr;

private:
    void make_buttons(int mx, int my);
    int track(Button* b);
    int shown_hw = 70;
};

int Messagebox(const char* message, char flags);
