// The five search commands of the Search menu: criterion, result list,
// choice of compound and phase, extraction, and the two text panes.
#include "search/search.h"

#include "search/class.h"
#include "search/commands.h"
#include "shell/error.h"
#include "shell/func.h"
#include "shell/global.h"

#include <cstdio>
#include <cstring>

namespace {

enum Kind { BY_COMPOUND, BY_GROUP, BY_ELEMENT, BY_MAGNETIC, BROWSE };

void no_matches()
{
    messagebox box;
    box.colors(56, 7, 0);
    box.show("No matches!", MB_OK);
}

// The result list of every matching record's name, in file order; the
// number of entries.
int collect(Kind kind, char* text, scrollbox& list)
{
    if (kind == BROWSE)
        return find_all_names(
            [](const char* name, void* to) { static_cast<scrollbox*>(to)->add(name); }, &list);
    char name[15];
    int n = 0;
    for (;;) {
        int found = 0;
        switch (kind) {
        case BY_GROUP: found = find_group(text, name); break;
        case BY_ELEMENT: found = find_elem(text, name); break;
        case BY_MAGNETIC: found = find_mag_group(text, name) > 0; break;
        default: break;
        }
        if (!found) return n;
        list.add(name);
        ++n;
    }
}

// The chosen compound and phase (rektmp, nr_mif) extracted and shown:
// the crystal text in pane 1, the magnetic one in pane 2, pane 1 active.
void show_chosen()
{
    rek_extracted = rektmp;
    unpack(rektmp.nazwa_cif, nr_mif);
    activ_w = 1;
    load_text("cryst.out");
    activ_w = 2;
    load_text("magne.out");
    activ_w = 1;
    a_border();
}

void run_search(Kind kind)
{
    char text[32] = "";
    switch (kind) {
    case BY_COMPOUND:
        if (!inputbox(text, "Search for compound")) return;
        break;
    case BY_GROUP:
        if (!inputbox(text, "Search for group")) return;
        break;
    case BY_ELEMENT:
        if (!inputbox(text, "Search for element")) return;
        break;
    case BY_MAGNETIC:
        if (radioinput(text) < 0) return;
        break;
    case BROWSE: break;
    }
    const IndexOpen opened;

    if (kind == BY_COMPOUND) {
        if (!find_index_cif(text)) {
            no_matches();
            return;
        }
    } else {
        scrollbox result;
        result.init(kind == BROWSE ? "    Browse" : "Search result");
        if (!collect(kind, text, result)) {
            no_matches();
            return;
        }
        result.show();
        int t = result.track();
        result.hide();
        if (t < 0) return;
        // The chosen name is looked up again: of equal names the first
        // record in file order is the one opened.
        char chosen[32];
        std::snprintf(chosen, sizeof chosen, "%s", result.selected() ? result.selected() : "");
        find_index_cif(chosen);
    }

    if (!choose_phase(rektmp, kind == BY_MAGNETIC ? text : nullptr)) return;
    show_chosen();
}

} // namespace

int open_first_compound()
{
    const IndexOpen opened;
    if (!read_rek()) return 0;
    nr_mif = 0;
    for (int k = MIF_COUNT; k >= 1; --k)
        if (rektmp.mifs[k - 1].numer == k) nr_mif = k;
    if (!nr_mif) return 0;
    show_chosen();
    return 1;
}

void search_comp()
{
    run_search(BY_COMPOUND);
}
void search_group()
{
    run_search(BY_GROUP);
}
void search_elem()
{
    run_search(BY_ELEMENT);
}
void search_magn()
{
    run_search(BY_MAGNETIC);
}
void browse()
{
    run_search(BROWSE);
}
