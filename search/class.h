// The search dialogs: a titled list with OK/Cancel, a titled set of radio
// buttons, a one-line input box, and the chained magnetic-type choice.
#pragma once

#include "widgets/gui.h"

class scrollbox {
public:
    void init(const char* title);
    void add(const char* text);
    void show();
    int track();      // index of the chosen entry, or -1
    char* selected(); // text of the highlighted entry
    void hide();

private:
    Bevel box;
    Button ok, cancel;
    Gtext title;
    listbox lb;
    char ch = 0;
};

class radiobox {
public:
    void init(int count, const char* title, const char* l0, const char* l1, const char* l2,
              const char* l3, const char* l4);
    void show();
    int track(); // index of the checked button, or -1
    void hide();

private:
    Bevel box;
    Button ok, cancel;
    Gtext title;
    char ch = 0;
    char checked = 0;
    int how_m = 3;
    Gradio gr[5];
};

// 1 and the typed text (at most 14 characters) in `destination` on OK;
// 0 and `destination` untouched on Cancel.
int inputbox(char* destination, const char* title);
// 1 and the magnetic-type search text in `destination`, or -1 when cancelled.
int radioinput(char* destination);
