// Start-up, the main loop with the menu command dispatch, the heap
// checkpoints and the clean-up at exit: the program's whole body
// (korvelin.cpp is its entry point).
#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/guard.h"
#include "platform/keys.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "platform/shown_name.h"
#include "search/commands.h"
#include "shell/error.h"
#include "shell/func.h"
#include "shell/global.h"
#include "shell/help.h"
#include "shell/main.h"
#include "shell/open_files.h"
#include "shell/options.h"
#include "shell/panes.h"
#include "shell/print.h"
#include "views/viewers.h"
#include "widgets/gui.h"

static const char* const WORK_FILES[] = {"magne.out", "cryst.out", "refer.out"};

void early_exit()
{
    closegraph();
    if (succ_srch == 1) {
        for (const char* name : WORK_FILES)
            if (dos_unlink(name) != 0) printf("I/O Error: can't unlink file");
    }
    free(ptr);
    ptr = nullptr;
    fflush(stdout);
    fcloseall();
}

void initgraphic()
{
    screen.VGA_480_16();
    setfillstyle(SOLID_FILL, CYAN);
    bar(0, 0, getmaxx(), getmaxy());
    about(1);
    settextjustify(CENTER_TEXT, TOP_TEXT);
}

void env_check()
{
    dfree df;
    getdfree((unsigned char)(getdisk() + 1), &df);
    unsigned long long avail = (unsigned long long)df.df_avail * df.df_bsec * df.df_sclus;
    if (avail < 2500000ULL) error(1, "Not enough disk space");
}

// Scrolls the pane under the pointer when it is the active one, or makes it
// the active one.
// A held button in a scroll zone scrolls at the repeat pace.
static HeldRepeat pane_repeat;

// 1 when the press is in the active pane's scroll zone.
static int pane_press(Bevel& pane, int which)
{
    if (!pane.clicked()) return 0;
    if (activ_w == which) {
        int zone = _MY < 140 || _MY > 340;
        if (pane_repeat.due(zone)) scroll(_MY < 140 ? 0 : 1);
        return zone;
    } else {
        activ_w = which;
        a_border();
    }
    return 0;
}

// Files named on the command line: their first compound chosen, and what
// the importer refused, with its reasons, in the other pane (in pane 1 when
// nothing was imported).
static Imported imported;

// --entry ID: that entry's compound and phase open first.
static const char* start_entry = nullptr;

static void show_imported(const std::vector<Refusal>& refused, int opened);

// An entry asked for by name: counted as a compound opened when it was
// found, else the user is told.
static void after_opening(bool found)
{
    if (found) {
        ncmp++;
        npm = 0;
        npc = 0;
    } else {
        messagebox box;
        box.colors(56, 7, 0);
        box.show("No matches!", MB_OK);
    }
}

// A choice an address named (a link, Back, Forward, a reload): opened as
// --entry opens one.
static void open_link(const std::string& entry, const std::string& name, int phase)
{
    after_opening(entry.empty() ? open_listed(name.c_str(), phase) : open_entry(entry.c_str()));
}

static void open_imported()
{
    if (start_entry) {
        after_opening(open_entry(start_entry));
        return;
    }
    if (!imported.ok) return;
    show_imported(imported.refused, open_first_compound());
}

// What an import opened: its first compound (`opened`), and the files refused
// with their reasons in the other pane (in pane 1 when nothing opened).
static void show_imported(const std::vector<Refusal>& refused, int opened)
{
    if (opened) {
        ncmp++;
        npm = 0;
        npc = 0;
    }
    if (refused.empty() || !write_refusals(refused, "import.out")) return;
    static const bool registered = atexit([] { dos_unlink("import.out"); }) == 0;
    (void)registered; // a working file of this run only
    activ_w = opened ? 2 : 1;
    load_text("import.out");
    activ_w = 1;
    a_border();
}

static bool mcif_name(const std::string& f)
{
    auto ends = [&f](const char* tail) {
        const size_t n = strlen(tail);
        return f.size() > n && strcasecmp(f.c_str() + f.size() - n, tail) == 0;
    };
    return ends(".mcif") || ends(".cif");
}

// Files dropped on the window open as files named on the command line do,
// in place of the database open before: a temporary one goes, the
// installed one stays. When none of them could be imported, the database
// stays and the reasons show.
static void open_dropped(const std::vector<std::string>& files)
{
    std::vector<std::string> cifs;
    std::vector<Refusal> refused;
    for (const std::string& f : files)
        if (mcif_name(f))
            cifs.push_back(f);
        else
            refused.push_back({shown_name(f), "not a .mcif or .cif file"});
    Imported next;
    if (!cifs.empty()) {
        next = import_files(cifs);
        refused.insert(refused.end(), next.refused.begin(), next.refused.end());
    }
    for (const Refusal& r : refused)
        fprintf(stderr, "korvelin: refused %s: %s\n", r.file.c_str(), r.why.c_str());
    if (!cifs.empty() && !next.ok) fprintf(stderr, "korvelin: %s\n", next.error.c_str());
    struct stat st;
    const bool has_compounds =
        next.ok && stat((next.db + "/index.dbm").c_str(), &st) == 0 && st.st_size > 0;
    if (!has_compounds) {
        if (!cifs.empty()) release_import(next);
        if (refused.empty())
            refused.push_back({files.empty() ? "" : shown_name(files[0]), next.error});
        show_imported(refused, 0);
        return;
    }
    paths_use_db(next.db);
    if (imported.ok) release_import(imported);
    imported = next;
    show_imported(refused, open_first_compound());
}

// 1 or 2 for the pane the pointer is over, else 0.
static int pane_under_pointer()
{
    if (panel1.hit()) return 1;
    if (panel2.hit()) return 2;
    return 0;
}

static void structure_command(int (*viewer)())
{
    if (succ_srch == 0) {
        error(0, "Search first!");
    } else if (viewer() == 0) {
        if (activ_w == 1)
            w1_gr = 1;
        else if (activ_w == 2)
            w2_gr = 1;
    }
    a_border();
}

static void search_command(void (*search)())
{
    search();
    ncmp++;
    npm = 0;
    npc = 0;
}

static void dispatch(int code)
{
    switch (code) {
    case MENU_PRINT: print(); break;
    case MENU_EXIT: exit(0);
    case MENU_SEARCH_COMPOUND: search_command(search_comp); break;
    case MENU_SEARCH_GROUP: search_command(search_group); break;
    case MENU_SEARCH_ELEMENT: search_command(search_elem); break;
    case MENU_SEARCH_MAGN: search_command(search_magn); break;
    case MENU_BROWSE: search_command(browse); break;
    case MENU_SEARCH_MAGN_GROUP: search_command(search_magn_group); break;
    case MENU_SEARCH_VECTOR: search_command(search_vector); break;
    case MENU_SEARCH_TRANSITION: search_command(search_transition); break;
    case MENU_SEARCH_ENTRY: search_command(search_entry); break;
    case MENU_CRYST_TEXT: load_text("cryst.out"); break;
    case MENU_MAGN_TEXT: load_magne(); break;
    case MENU_CRYST_STRUCT: structure_command(loadpcc); break;
    case MENU_MAGN_STRUCT: structure_command(loadpcm); break;
    case MENU_REFERENCES: load_text("refer.out"); break;
    case MENU_HELP_INDEX: help(); break;
    case MENU_ABOUT: about(0); break;
    default: break; // dividers, and nothing chosen
    }
}

// The menus in the order they are built: option texts ('&' before the hot
// key, "-" a divider) and the codes dispatch() acts on.
struct MenuEntry {
    pulldown* menu;
    const char* text;
    MenuCode code;
};
static const MenuEntry MENU_TABLE[] = {
    {&pd1, "&Print", MENU_PRINT},
    {&pd1, "-", MENU_DIVIDER},
    {&pd1, "E&xit", MENU_EXIT},
    {&pd2, "&Compound", MENU_SEARCH_COMPOUND},
    {&pd2, "&Group", MENU_SEARCH_GROUP},
    {&pd2, "&Element", MENU_SEARCH_ELEMENT},
    {&pd2, "&Magn. struct.", MENU_SEARCH_MAGN},
    {&pd2, "-", MENU_DIVIDER},
    {&pd2, "&Browse", MENU_BROWSE},
    // The searches of the SQLite database: no wider than "Magn. struct.",
    // on letters no menu uses yet.
    {&pd2, "-", MENU_DIVIDER},
    {&pd2, "Magn. gr&oup", MENU_SEARCH_MAGN_GROUP},
    {&pd2, "Prop. &vector", MENU_SEARCH_VECTOR},
    {&pd2, "&Transition T", MENU_SEARCH_TRANSITION},
    {&pd2, "E&ntry", MENU_SEARCH_ENTRY},
    {&pd3, "&Cryst text", MENU_CRYST_TEXT},
    {&pd3, "&Magn  text", MENU_MAGN_TEXT},
    {&pd3, "Cryst &struct", MENU_CRYST_STRUCT},
    {&pd3, "Ma&gn  struct", MENU_MAGN_STRUCT},
    {&pd3, "&References", MENU_REFERENCES},
    {&pd4, "&Index", MENU_HELP_INDEX},
    {&pd4, "&About", MENU_ABOUT},
};

static void build_menus()
{
    pulldown* current = nullptr;
    int index = 0;
    for (const MenuEntry& entry : MENU_TABLE) {
        if (entry.menu != current) {
            current = entry.menu;
            current->init(0, 15, 14, 1, 0, 0);
            index = 0;
        }
        current->set_option(index++, entry.text, entry.code);
    }
    mb.init(0, 15, 14, 1);
    mb.set_title(0, "&File", &pd1);
    mb.set_title(1, "&Search", &pd2);
    mb.set_title(2, "&Window", &pd3);
    mb.set_title(3, "&Help", &pd4);
    mb.make_3d();
    mb.display();
}

void run()
{
    panel1.init(2, 16, getmaxx() / 2 - 4, 460, 0, 0);
    panel2.init(getmaxx() / 2 + 2, 16, getmaxx() / 2 - 4, 460, 0, 0);
    panel1.show();
    panel2.show();
    setcolor(WHITE);
    settextjustify(LEFT_TEXT, TOP_TEXT);

    ptr = (unsigned char*)malloc(imagesize(8, 1, 311, 11));
    if (ptr == nullptr) error(1, "Out of memory!");

    build_menus();
    _fmem(94, "MAIN");
    activ_w = 1;
    a_border();
    the_mouse.arm();
    open_imported();

    std::vector<std::string> dropped;
    for (;;) {
        if (platform_take_drop(&dropped)) {
            open_dropped(dropped);
            continue;
        }
        std::string entry, name;
        int phase = 0;
        if (platform_take_link(&entry, &name, &phase)) {
            open_link(entry, name, phase);
            continue;
        }
        if (kbhit()) {
            int c = getch();
            if (c == 0) {
                ch = (char)getch();
                if (ch == SCAN_UP || ch == SCAN_DOWN) {
                    // The wheel scrolls the pane under the pointer, active
                    // or not; the keys scroll the active one.
                    int pane = platform_key_from_wheel() ? pane_under_pointer() : activ_w;
                    if (pane) {
                        int active = activ_w;
                        activ_w = pane;
                        scroll(ch == SCAN_UP ? 0 : 1);
                        activ_w = active;
                    }
                }
            } else if (c == KEY_TAB) {
                activ_w = (activ_w == 1) ? 2 : 1;
                a_border();
            } else if (c == KEY_CTRL_C) {
                copy_pane();
            }
            flushkeys();
            continue;
        }
        int held = 0;
        if (the_mouse.LBP() == 1) {
            held |= pane_press(panel1, 1);
            held |= pane_press(panel2, 2);
        }
        if (!held) pane_repeat.due(0);
        if (mb.triggered()) {
            dispatch(mb.trackbar());
            _fmem(212, "MAIN");
        }
        platform_wait(pane_repeat.ticks_left());
    }
}

int korvelin_main(int argc, char** argv)
{
    Options options = parse_options(argc, argv);
    start_entry = options.entry;
    // Before anything is made that a signal would leave behind.
    guard_signals();
    remove_abandoned_imports();
    if (!options.files.empty()) {
        imported = import_files(options.files);
        for (const Refusal& r : imported.refused)
            fprintf(stderr, "korvelin: refused %s: %s\n", r.file.c_str(), r.why.c_str());
        if (!imported.ok) {
            fprintf(stderr, "korvelin: %s\n", imported.error.c_str());
            return 2;
        }
        options.db = imported.db.c_str();
    }
    std::string why;
    if (!paths_setup(options.db, options.dir, &why)) {
        fprintf(stderr, "korvelin: %s\n", why.c_str());
        return 2;
    }
    platform_window(options.scale, options.fullscreen);
    dump_png = options.png;
    platform_init();
    if (!paths_enter(&why)) {
        fprintf(stderr, "korvelin: %s\n", why.c_str());
        return 2;
    }
    // A directory of the instance's own needs no lock; one that is shared
    // (--dir, or the database's own) does.
    if (!paths_work_is_per_user() && !guard_lock_dir()) {
        // Two instances in one directory would mix their working files:
        // the second says so and goes, touching nothing.
        fprintf(stderr, "korvelin: %s is in use by another instance of the program\n",
                dos_current_dir());
        screen.VGA_480_16();
        setfillstyle(SOLID_FILL, CYAN);
        bar(0, 0, getmaxx(), getmaxy());
        error(1, "Directory in use!");
    }
    guard_remove_stale();
    if (farcoreleft() <= 290000UL) printf("This program requires a minimum of 560K free memory\n");
    atexit(early_exit);
    initgraphic();
    env_check();
    run();
}
