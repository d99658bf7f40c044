// The five search commands of the Search menu: criterion, result list,
// choice of compound and phase, extraction, and the two text panes.
#include "search/search.h"

#include "platform/paths.h"
#include "platform/platform.h"
#include "search/class.h"
#include "search/commands.h"
#include "search/phasedb.h"
#include "shell/error.h"
#include "shell/func.h"
#include "shell/global.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

namespace {

enum Kind {
    BY_COMPOUND,
    BY_GROUP,
    BY_ELEMENT,
    BY_MAGNETIC,
    BROWSE,
    BY_MAGN_GROUP,
    BY_VECTOR,
    BY_TRANSITION,
    BY_ENTRY
};

void tell(const char* what)
{
    messagebox box;
    box.colors(56, 7, 0);
    box.show(what, MB_OK);
}

void no_matches()
{
    tell("No matches!");
}

// The SQLite database beside the index. Quiet when `quiet` (the old searches
// then work as without it); else a missing or bad file is said, in the
// dialog's few words and in full on standard error.
bool open_phasedb(PhaseDb& db, bool quiet)
{
    if (db.open(paths_db_file(PHASEDB_FILE))) return true;
    if (quiet) return false;
    std::fprintf(stderr, "korvelin: %s\n", db.error().c_str());
    const std::string& why = db.error();
    // A missing file is not a damaged one.
    tell(why.find("no SQLite") != std::string::npos ? "No SQLite database!"
                                                    : "Bad SQLite database!");
    return false;
}

// The chosen record's phases among the hits, as slots 1 to 9 in bits.
unsigned slots_of(const std::vector<PhaseHit>& hits, const char* cif)
{
    unsigned mask = 0;
    for (const PhaseHit& h : hits)
        if (h.cif == cif) mask |= 1u << (h.slot - 1);
    return mask;
}

// The compounds of the hits, each once, in index order, into the list; the
// number of entries.
int list_compounds(const std::vector<PhaseHit>& hits, scrollbox& list)
{
    int n = 0, last = 0;
    for (const PhaseHit& h : hits)
        if (h.record != last) {
            list.add(h.name.c_str());
            last = h.record;
            ++n;
        }
    return n;
}

// The result list of every matching record's name, in file order; the
// number of entries.
int collect(Kind kind, char* text, scrollbox& list, const std::vector<unsigned char>* marks)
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
        case BY_ELEMENT:
            found = marks ? find_elem_marked(text, *marks, name) : find_elem(text, name);
            break;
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
// The chosen phase named for the host (a page's address): by its entry id
// when the SQLite database gives it one, else by list name and phase.
static void name_chosen()
{
    std::string entry;
    const std::string cif(rektmp.nazwa_cif, strnlen(rektmp.nazwa_cif, sizeof rektmp.nazwa_cif));
    PhaseDb db;
    std::vector<CompoundFacts> found;
    std::vector<PhaseHit> hits;
    // The compound's phases are those of its formula (compounds_named
    // gives none).
    if (open_phasedb(db, true) && db.compounds_named(cif, found))
        for (const CompoundFacts& c : found) {
            if (strcasecmp(c.cif.c_str(), cif.c_str()) != 0 || c.formula.empty()) continue;
            PhaseQuery q;
            q.formula = c.formula;
            if (db.query(q, hits))
                for (const PhaseHit& h : hits)
                    if (strcasecmp(h.cif.c_str(), cif.c_str()) == 0 && h.slot == nr_mif)
                        entry = h.entry;
        }
    char name[sizeof rektmp.nazwa + 1];
    std::snprintf(name, sizeof name, "%.*s", (int)sizeof rektmp.nazwa, rektmp.nazwa);
    platform_chosen(entry, name, nr_mif);
}

void show_chosen()
{
    rek_extracted = rektmp;
    unpack(rektmp.nazwa_cif, nr_mif);
    name_chosen();
    activ_w = 1;
    load_text("cryst.out");
    activ_w = 2;
    load_text("magne.out");
    activ_w = 1;
    a_border();
}

// The searches of the SQLite database: the phases that match, their
// compounds listed (an entry is one phase, opened at once), then the
// compound's matching phases.
void run_phase_search(Kind kind)
{
    char text[32] = "";
    const char* title = kind == BY_MAGN_GROUP   ? "Search for magn. group"
                        : kind == BY_VECTOR     ? "Search for vector k"
                        : kind == BY_TRANSITION ? "Search for T range"
                                                : "Search for entry";
    if (!inputbox(text, title)) return;
    PhaseQuery q;
    const char* bad = "Bad entry!";
    switch (kind) {
    case BY_MAGN_GROUP:
        (std::strchr(text, '.') && std::strspn(text, "0123456789.") == std::strlen(text)
             ? q.bns
             : q.magnetic_group) = text;
        bad = "Bad magn. group!";
        break;
    case BY_VECTOR:
        q.k = text;
        bad = "Bad vector!";
        break;
    case BY_TRANSITION:
        q.t_range = text;
        bad = "Bad range!";
        break;
    default: q.entry = text; break;
    }
    if (!query_check(q).empty()) {
        tell(bad);
        return;
    }
    PhaseDb db;
    if (!open_phasedb(db, false)) return;
    std::vector<PhaseHit> hits;
    if (!db.query(q, hits)) {
        std::fprintf(stderr, "korvelin: %s\n", db.error().c_str());
        tell("Bad SQLite database!");
        return;
    }
    const IndexOpen opened;
    if (hits.empty()) {
        no_matches();
        return;
    }
    if (kind == BY_ENTRY && hits.size() == 1) {
        char cif[32];
        std::snprintf(cif, sizeof cif, "%s", hits[0].cif.c_str());
        if (!find_index_cif(cif)) {
            no_matches();
            return;
        }
        nr_mif = hits[0].slot;
        show_chosen();
        return;
    }
    scrollbox result;
    result.init("Search result");
    list_compounds(hits, result);
    result.show();
    int t = result.track();
    result.hide();
    if (t < 0) return;
    char chosen[32];
    std::snprintf(chosen, sizeof chosen, "%s", result.selected() ? result.selected() : "");
    const std::string name = chosen; // find_index_cif converts its text in place
    if (!find_index_cif(chosen)) return;
    std::string cif;
    for (const PhaseHit& h : hits)
        if (h.name == name) cif = h.cif;
    if (!choose_phase_in(rektmp, slots_of(hits, cif.c_str()))) return;
    show_chosen();
}

// Shows a result list and opens the name chosen; false when it is left with
// Esc. The chosen name is looked up again: of equal names the first record
// in file order is the one opened.
bool open_chosen(scrollbox& result)
{
    result.show();
    int t = result.track();
    result.hide();
    if (t < 0) return false;
    char chosen[32];
    std::snprintf(chosen, sizeof chosen, "%s", result.selected() ? result.selected() : "");
    find_index_cif(chosen);
    return true;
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
    default: run_phase_search(kind); return;
    }
    const IndexOpen opened;
    // With the SQLite database the compound search also takes the full
    // formula in any order, and the element search the full formula's
    // elements; without it both are as they were.
    PhaseDb db;
    std::vector<CompoundFacts> same;
    std::vector<unsigned char> marks;
    if (kind == BY_COMPOUND && open_phasedb(db, true)) db.compounds_named(text, same);
    if (kind == BY_ELEMENT && open_phasedb(db, true)) db.records_with_element(text, marks);

    if (kind == BY_COMPOUND && same.size() > 1) {
        scrollbox result;
        result.init("Search result");
        for (const CompoundFacts& c : same) result.add(c.name.c_str());
        if (!open_chosen(result)) return;
    } else if (kind == BY_COMPOUND) {
        char cif[32];
        // The one compound of the formula, when its name is not what was typed.
        if (same.size() == 1) std::snprintf(text, 32, "%s", same[0].cif.c_str());
        std::snprintf(cif, sizeof cif, "%s", text);
        if (!find_index_cif(cif)) {
            no_matches();
            return;
        }
    } else {
        scrollbox result;
        result.init(kind == BROWSE ? "    Browse" : "Search result");
        if (!collect(kind, text, result, marks.empty() ? nullptr : &marks)) {
            no_matches();
            return;
        }
        if (!open_chosen(result)) return;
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
void search_magn_group()
{
    run_search(BY_MAGN_GROUP);
}
void search_vector()
{
    run_search(BY_VECTOR);
}
void search_transition()
{
    run_search(BY_TRANSITION);
}
void search_entry()
{
    run_search(BY_ENTRY);
}

int open_listed(const char* name, int phase)
{
    char text[sizeof rektmp.nazwa + 1];
    std::snprintf(text, sizeof text, "%s", name);
    const IndexOpen opened;
    if (phase < 1 || phase > MIF_COUNT || !find_index_cif(text) ||
        rektmp.mifs[phase - 1].numer != phase)
        return 0;
    nr_mif = phase;
    show_chosen();
    return 1;
}

int open_entry(const char* id)
{
    PhaseQuery q;
    q.entry = id;
    PhaseDb db;
    std::vector<PhaseHit> hits;
    if (!query_check(q).empty() || !open_phasedb(db, false) || !db.query(q, hits) ||
        hits.size() != 1)
        return 0;
    const IndexOpen opened;
    char cif[32];
    std::snprintf(cif, sizeof cif, "%s", hits[0].cif.c_str());
    if (!find_index_cif(cif)) return 0;
    nr_mif = hits[0].slot;
    show_chosen();
    return 1;
}
