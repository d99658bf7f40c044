// The design shared by the program's small modal dialogs: a box in the middle
// of the screen with a title strip, an icon, three text lines and one or two
// buttons along the bottom.
#pragma once

#include "widgets/bevel.h"
#include "widgets/button.h"
#include "widgets/gtext.h"
#include "widgets/panel.h"

// Dialogs: a message box (`level` 0: a warning the user closes; 1: a
// critical error that ends the program), the printer's retry question, and
// the icons drawn in them.
void error(int level, const char* text);
// For runs in process that must not end (the fuzz targets): every error
// calls `hook` first with its arguments. A hook that throws takes the error
// back before its box is drawn; one that returns lets the box show as
// always. Null, the default: no hook.
void error_set_hook(void (*hook)(int level, const char* text));
int p_msg();
void s_icon(int x, int y);
void w_icon(int x, int y);
void p_icon(int x, int y);

struct MsgDialog {
    Bevel msg1;
    Panel t1;
    Gtext title, text1, text2, text3;
    Button b1, b2;
    bool two = false;

    // One button (`second` null) at (272, 285), or two at (222, 285) and (322, 285).
    MsgDialog(const char* title_text, int title_colour, const char* message, const char* first,
              const char* second);
    // Box, title strip, buttons, title, the text lines, then the icon.
    void show(void (*icon)(int, int));
    // Everything but the box one by one, then the box, which restores the screen.
    void hide();
    // Waits for a click on a button, Enter (first button, 1) or Esc (second,
    // 0); other keys are dropped. A key read after a click still decides.
    int choose();
};
