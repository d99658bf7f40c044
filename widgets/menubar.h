// The bar of menu titles along the top of the screen; each title owns a
// pulldown menu. The application polls triggered() and then runs trackbar().
#pragma once

#include <cstdint>

#include "widgets/option.h"
#include "widgets/point.h"
#include "widgets/pulldown.h"

class menubar : public Point {
public:
    enum { MAX_TITLES = 10 };
    // trackbar's codes when nothing was chosen.
    enum { AWAY = 0, MOUSE_NOTHING = 127, KEY_NOTHING = 255 };

    option* titles[MAX_TITLES]; // owned
    pulldown* pd[MAX_TITLES];   // the callers' menus; null until set_title
    int nfg, nbg;
    int hfg, hbg;
    int num_titles;
    char hotkeys[MAX_TITLES]; // upper case; 0 marks a free slot
    int kbtrigger_index;
    int _3d;

    menubar();
    ~menubar();
    menubar(const menubar&) = delete;
    menubar& operator=(const menubar&) = delete;

    void init(int nfg, int nbg, int hfg, int hbg);
    void set_title(int n, const char* text, pulldown* menu);
    void make_3d();
    void display();
    int kb_triggered();
    int mouse_triggered();
    int triggered();
    int hit();
    int trackbar();

private:
    int title_under_mouse();
    int open_title(int i);
    void close_title(int i);
};
