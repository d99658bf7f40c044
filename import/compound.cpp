// The compound: a structure prepared for writing, structures grouped into
// compounds by formula and cell, and each compound's phases labelled, its
// sites named and its names kept distinct from every other record's.
#include "import/compound.h"

#include "import/cell.h"
#include "import/formula.h"
#include "import/kind.h"
#include "import/numbers.h"
#include "import/wyckoff.h"

#include "views/loadpic.h"

#include <gemmi/numb.hpp>

#include <algorithm>
#include <cctype>
#include <map>

namespace mcif {

bool cells_agree(const Structure& a, const Structure& b)
{
    auto rel = [](double u, double v) { return std::fabs(u - v) <= 0.005 * std::max(u, v); };
    return rel(a.a, b.a) && rel(a.b, b.b) && rel(a.c, b.c) && std::fabs(a.al - b.al) < 0.2 &&
           std::fabs(a.be - b.be) < 0.2 && std::fabs(a.ga - b.ga) < 0.2;
}

std::string cif_name_for(const std::string& name, std::set<std::string>& used)
{
    std::string s;
    for (char ch : name)
        if (std::isalnum((unsigned char)ch)) s += char(std::tolower((unsigned char)ch));
    if (s.size() > 9) { // drop the counts, then cut
        std::string t;
        for (char ch : s)
            if (!std::isdigit((unsigned char)ch)) t += ch;
        s = t.substr(0, 9);
    }
    if (s.empty()) s = "x";
    std::string base = s;
    for (int n = 2; used.count(s); ++n) {
        std::string suf = "_" + std::to_string(n);
        s = base.substr(0, 9 - suf.size()) + suf;
    }
    used.insert(s);
    return s;
}

// Temperature range of each phase of a compound: from the transition
// temperatures, each phase reaching down to the next lower one.
void label_phases(Compound& c)
{
    std::vector<Phase>& ph = c.phases;
    std::stable_sort(ph.begin(), ph.end(), [](const Phase& x, const Phase& y) {
        double tx = std::isnan(x.st->tn) ? 1e9 : x.st->tn,
               ty = std::isnan(y.st->tn) ? 1e9 : y.st->tn;
        return tx < ty;
    });
    double below = 0;
    for (Phase& p : ph) {
        const Structure& st = *p.st;
        if (!std::isnan(st.tn)) {
            // A phase reaches down to the next lower transition, unless it
            // was measured below it (then it is another study of one phase).
            double lo = !std::isnan(st.texp) && st.texp < below ? 0 : below;
            if (lo >= st.tn) lo = 0; // one transition for two phases: no empty range
            p.label = tn_label(lo, st.tn);
            p.t1 = lo;
            p.t2 = st.tn;
            below = st.tn;
        } else if (!std::isnan(st.texp)) {
            p.label = "T=" + num_text(st.texp, 3) + "K";
            p.t1 = 0, p.t2 = 2000;
        } else {
            p.label = "T unknown";
            p.t1 = 0, p.t2 = 2000;
        }
        tmpcnv(p.label.c_str());
        double mid = (t1 + t2) / 2;
        // The phase's atoms carry the temperature of its own experiment.
        p.trec = !std::isnan(st.texp) ? st.texp : mid;
        p.mid = mid;
    }
    // A phase under a field or a pressure says so in its label, the lists'
    // only text ("T<307.6K field", "T<380K 6.59GPa"); phases that would
    // still read the same are told apart by a number.
    for (Phase& p : ph) {
        std::string tag;
        for (const std::string& r : p.st->remarks)
            if (r.compare(0, 13, "field-induced") == 0)
                tag = "field";
            else if (r.compare(0, 9, "pressure ") == 0 && tag.empty())
                tag = r.substr(9, r.size() - 13) + "GPa";
            else if (r == "pressure" && tag.empty())
                tag = "pressure";
        // The phase list shows 14 characters; an unknown temperature is
        // written short to leave the tag room.
        if (!tag.empty() && p.label == "T unknown") p.label = "T?";
        if (!tag.empty() && p.label.size() + 1 + tag.size() <= LIST_CHARS) p.label += " " + tag;
    }
    std::vector<std::string> plain;
    for (const Phase& p : ph) plain.push_back(p.label);
    for (size_t i = 1; i < ph.size(); ++i) {
        int n = 1;
        for (size_t j = 0; j < i; ++j)
            if (plain[j] == plain[i]) ++n;
        if (n == 1) continue;
        std::string lab = ph[i].label + " #" + std::to_string(n);
        if (lab.size() > LIST_CHARS)
            lab = ph[i].label.substr(0, LIST_CHARS - 3) + " #" + std::to_string(n);
        ph[i].label = lab;
    }
}

// The atom records of each phase must be the ones the crystal reader keeps
// for that phase: the first temperature whose truncated distance to the
// middle of the phase's range is the smallest.
bool temps_select(Compound& c, std::string& why)
{
    if (c.phases.size() == 1) {
        // One phase keeps every record: the temperature is the measured one,
        // or none at all.
        c.phases[0].trec = c.phases[0].st->texp;
        return true;
    }
    for (int pass = 0; pass < 2; ++pass) {
        bool ok = true;
        for (size_t i = 0; i < c.phases.size() && ok; ++i) {
            double ts = c.phases[i].mid, tb = 2000;
            size_t best = 0;
            for (size_t j = 0; j < c.phases.size(); ++j) {
                double T = c.phases[j].trec;
                if (std::fabs(std::trunc(T - ts)) < std::fabs(std::trunc(tb - ts)))
                    tb = T, best = j;
            }
            for (size_t j = 0; j < best; ++j)
                if (c.phases[j].trec == tb) best = j;
            if (best != i) ok = false;
            for (size_t j = 0; j < c.phases.size(); ++j)
                if (j != i && c.phases[j].trec == c.phases[i].trec) ok = false;
        }
        if (ok) return true;
        // Without an experiment's temperature a phase is placed at the
        // middle of its range; nothing else is moved.
        bool moved = false;
        for (Phase& p : c.phases)
            if (std::isnan(p.st->texp) && p.trec != p.mid) p.trec = p.mid, moved = true;
        if (!moved) break;
    }
    why = "the crystal reader cannot pick each phase's atoms by their temperatures";
    for (const Phase& p : c.phases)
        why += " " + (std::isnan(p.trec) ? std::string("?") : num_text(p.trec, 1)) + "K";
    return false;
}

// Atom labels of at most three characters, distinct within a phase, and
// Wyckoff site names distinct within the compound.
void name_sites(Compound& c)
{
    std::map<int, int> letters;
    for (Phase& p : c.phases) {
        std::set<std::string> used;
        std::map<std::string, int> count;
        auto fits_label = [](const Site& s) {
            const std::string& l = s.label;
            return l.size() <= 3 && l.compare(0, s.elem.size(), s.elem) == 0 &&
                   l.size() > s.elem.size() && std::isdigit((unsigned char)l[s.elem.size()]);
        };
        // The file's labels that fit are kept, so no name made for another
        // site may take one ("Ge6" of the file made "Gea" by an earlier Ge10).
        std::set<std::string> reserved;
        for (const Site& s : p.st->sites)
            if (fits_label(s)) reserved.insert(s.label);
        for (Site& s : p.st->sites) {
            std::string l = s.label.substr(0, 3);
            bool ok = fits_label(s) && !used.count(l);
            // Three characters name 99 sites of a one-letter element and
            // 60 of a two-letter one; past that the name stays empty and
            // fits() refuses.
            static const std::string more =
                "123456789abcdefghijklmnopqrstuvwxyzABCDEFGHJKLMNOPQRSTUVWXYZ";
            if (!ok) {
                l.clear();
                for (int& k = count[s.elem]; l.empty() && k < 99; ++k) {
                    std::string t = s.elem.size() == 1     ? s.elem + std::to_string(k + 1)
                                    : k < int(more.size()) ? s.elem + more[k]
                                                           : std::string();
                    if (t.empty()) break;
                    if (t.size() <= 3 && !used.count(t) && !reserved.count(t)) l = t;
                }
            }
            used.insert(l);
            s.name = l;
            int mul = int(s.pos.size());
            // Letters a-z, A-Z, then signs the readers take as letters
            // too (no digit, blank or bracket); 0 when a multiplicity has
            // more sites.
            static const std::string letter_set =
                "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ#$%&*+-=@^_~<>!|";
            size_t nth = size_t(letters[mul]++);
            s.letter = nth < letter_set.size() ? letter_set[nth] : 0;
        }
    }
}

bool prepare(Structure& st, std::string& why)
{
    if (!generate(st, why)) return false;
    if (st.sites.size() > MAX_DATA_TYPES) {
        why = std::to_string(st.sites.size()) + " sites, more than the " +
              std::to_string(MAX_DATA_TYPES) + " kinds of atom the viewers tell apart";
        return false;
    }
    if (st.natoms > MAX_CELL_ATOMS) {
        why = "the magnetic cell holds " + std::to_string(st.natoms) + " atoms, more than the " +
              std::to_string(MAX_CELL_ATOMS) + " the viewers draw";
        return false;
    }
    if (!moment_sizes(st, why)) return false;
    // Sites written as several, where their positions need it.
    split_sites(st);
    if (st.sites.size() > MAX_DATA_TYPES) {
        why = std::to_string(st.sites.size()) +
              " kinds of atom once the sites whose positions cannot all be written from one "
              "are split, more than the " +
              std::to_string(MAX_DATA_TYPES) + " the viewers tell apart";
        return false;
    }
    if (!classify(st, why)) return false;
    st.formula = formula_parts(st);
    st.tn = gemmi::cif::as_number(st.tn_text);
    if (std::isnan(st.tn) && !st.tn_text.empty() && (st.tn_text[0] == '>' || st.tn_text[0] == '<'))
        st.tn = NAN; // only a bound: the experiment temperature names the phase
    if (st.parent.empty()) {
        why = "no parent space group, and no magnetic group to take one from";
        return false;
    }
    if (st.parent.size() > 11) {
        std::string t;
        for (char ch : st.parent)
            if (ch != ' ') t += ch;
        st.parent = t;
    }
    if (st.parent.size() > 11) {
        why = "parent group name longer than 11 characters";
        return false;
    }
    parent_sites(st);
    return true;
}

bool fits(const Compound& c, std::string& why)
{
    for (const Phase& p : c.phases) {
        for (const Site& s : p.st->sites)
            if (s.name.empty()) {
                why = "more sites of " + s.elem + " than labels of three characters tell apart";
                return false;
            } else if (!s.letter) {
                why = "more sites of " + std::to_string(s.pos.size()) +
                      " positions than the crystal text has site letters for";
                return false;
            }
        if (p.label.size() > 19) {
            why = "phase label longer than 19 characters";
            return false;
        }
        if (p.st->faza.size() > 29) {
            why = "type longer than 29 characters";
            return false;
        }
    }
    if (c.name.size() > 14) {
        why = "formula longer than 14 characters";
        return false;
    }
    if (c.phases.size() > 9) {
        why = "more than 9 phases";
        return false;
    }
    if (c.phases.size() > MAX_PHASES) {
        why = "too many phases";
        return false;
    }
    return true;
}

std::string normalised(const std::string& n)
{
    std::string s;
    for (char ch : n)
        if (ch != ' ') s += char(std::tolower((unsigned char)ch));
    return s;
}

// Names and CIF names distinct after normalisation across every record, so
// that each list entry opens its own compound: the first compound of a
// formula keeps the plain name, the next ones are "NAME #2", "NAME #3", the
// formula shortened by its rule to leave the mark room.
void finish(Compound& c, std::set<std::string>& used)
{
    Structure& s0 = *c.phases[0].st;
    std::vector<std::string> elems;
    std::string base = formula_of(s0, elems);
    c.cif = cif_name_for(base, used);
    c.name = base;
    auto taken = [&](const std::string& n) {
        std::string t = normalised(n);
        return t != c.cif && used.count(t);
    };
    std::map<size_t, std::string> shortened; // by the room the mark leaves
    for (int k = 2; taken(c.name); ++k) {
        // The mark takes its room from the formula, shortened by its rule.
        std::string mark = " #" + std::to_string(k);
        auto it = shortened.find(mark.size());
        if (it == shortened.end())
            it = shortened
                     .emplace(mark.size(),
                              formula_name(s0.formula, 14 - mark.size(), magnetic_elements(s0)))
                     .first;
        c.name = it->second + mark;
    }
    used.insert(normalised(c.name));
    c.nelem = int(elems.size());
    std::string title = c.name;
    size_t dash = s0.entry.find('-');
    std::string variant = dash == std::string::npos ? "" : s0.entry.substr(dash + 1);
    static const std::pair<const char*, const char*> greek[] = {
        {"alpha", "\\a"}, {"beta", "\\b"}, {"gamma", "\\g"}, {"delta", "\\d"}, {"epsilon", "\\e"}};
    for (auto& g : greek)
        if (variant == g.first) variant = g.second;
    // Only a Greek name ("0.65_Fe2O3-alpha") names a phase; "MnWO4-a" is a
    // file's name.
    c.title = variant.size() == 2 && variant[0] == '\\' ? variant + " phase" : "magnetic structure";
    std::string t = "MAGNDATA";
    for (const Phase& p : c.phases) t += " " + entry_id(p.st->entry);
    c.typ = t;
}

std::string entry_id(const std::string& entry)
{
    return entry.substr(0, entry.find('_'));
}

Phase make_phase(Structure* st)
{
    Phase p;
    p.st = st;
    return p;
}
void name_compound(Compound& c, std::set<std::string>& used)
{
    label_phases(c);
    finish(c, used);
    name_sites(c);
}

namespace {

// The entry id's parts, or none where the name does not begin with one
// (digits and dots, then '_').
std::vector<long> id_parts(const std::string& entry)
{
    std::vector<long> parts;
    size_t end = entry.find('_');
    if (end == std::string::npos || end == 0) return {};
    long v = -1;
    for (size_t i = 0; i < end; ++i) {
        char ch = entry[i];
        if (std::isdigit((unsigned char)ch)) {
            v = (v < 0 ? 0 : v) * 10 + (ch - '0');
            if (v > 1000000000) return {};
        } else if (ch == '.' && v >= 0) {
            parts.push_back(v), v = -1;
        } else {
            return {};
        }
    }
    if (v < 0) return {};
    parts.push_back(v);
    return parts;
}

} // namespace

bool entry_before(const std::string& a, const std::string& b)
{
    std::vector<long> x = id_parts(a), y = id_parts(b);
    if (x.empty() != y.empty()) return !x.empty();
    return x < y;
}

void name_compounds(std::vector<Compound>& cs, std::set<std::string>& used)
{
    auto lowest = [](const Compound& c) {
        const std::string* e = &c.phases[0].st->entry;
        for (const Phase& p : c.phases)
            if (entry_before(p.st->entry, *e)) e = &p.st->entry;
        return e;
    };
    std::vector<size_t> order(cs.size());
    for (size_t i = 0; i < cs.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t i, size_t j) {
        return entry_before(*lowest(cs[i]), *lowest(cs[j]));
    });
    for (size_t i : order) name_compound(cs[i], used);
}

std::vector<Compound> group_structures(const std::vector<Structure*>& sts,
                                       std::vector<std::string>& notes)
{
    std::vector<Compound> comps;
    // The compounds of each formula, so that a structure is compared with
    // its own formula's only: linear in the files.
    std::map<std::string, std::vector<size_t>> of_formula;
    for (Structure* st : sts) {
        std::vector<size_t>& same = of_formula[plain_formula(st->formula)];
        Compound* into = nullptr;
        const Structure* other = nullptr;
        for (size_t i : same) {
            Compound& c = comps[i];
            if (cells_agree(*c.phases[0].st, *st) && c.phases.size() < 9)
                into = &c;
            else
                other = c.phases[0].st;
        }
        if (!into && other)
            notes.push_back("kept apart: " + st->entry + " (" +
                            (cells_agree(*other, *st)
                                 ? "nine phases of " + other->entry + " already"
                                 : "its cell is not the one of " + other->entry) +
                            ")");
        if (!into) {
            same.push_back(comps.size());
            comps.emplace_back();
            into = &comps.back();
        }
        into->phases.push_back(make_phase(st));
    }
    return comps;
}

} // namespace mcif
