// What the SQLite database holds of a compound, read from its source folder:
// the record, the crystal text, each phase's magnetic text with its search
// facts after the magnetic space group, and the references' phase lines
// (docs/data-grammar.md, "Search facts").
#include "tools/dbm_facts.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

namespace {

// Also takes off '\r'. A blank text gives npos for both ends and has to be caught before the
// subtraction.
std::string trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r"), e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// A regular file's lines; nothing of anything else (a FIFO would block).
std::vector<std::string> lines_of(const std::string& path)
{
    // A file that is missing or can't be read gives an empty list, so callers simply find no facts
    // in it; reporting it is left to check_compounds.
    std::vector<std::string> v;
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return v;
    std::ifstream in(path, std::ios::binary);
    std::string l;
    while (std::getline(in, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        v.push_back(l);
    }
    return v;
}

// The whole text must be a number: "5K" is refused here, while leading_number takes its 5. "inf",
// "nan" and an overflowing "1e999" fail the isfinite test.
bool number(const std::string& s, double& v)
{
    if (s.empty()) return false;
    char* end;
    v = std::strtod(s.c_str(), &end);
    return !*end && std::isfinite(v);
}

// A leading number of a text ("142K" -> 142); false when none.
bool leading_number(const char* s, double& v, const char** end)
{
    char* e;
    v = std::strtod(s, &e);
    // strtod leaves `e` at the start when it finds no number. `v` is overwritten even then, so it
    // counts only when the result is true.
    if (e == s) return false;
    *end = e;
    return true;
}

// "MAGNDATA entry 1.16_BaFe2As2" names entry 1.16: digits and dots, then
// '_'; anything else ("revised_1.471_...") names none.
std::string entry_of(const std::string& base)
{
    // "1.16_BaFe2As2" is cut to "1.16"; a text without '_' is taken whole. At least one dot is
    // needed, so "116" names no entry, and neither does "1.16." with its dot at the end.
    size_t us = base.find('_');
    std::string id = us == std::string::npos ? base : base.substr(0, us);
    if (id.empty() || !std::isdigit((unsigned char)id[0]) || id.back() == '.') return "";
    bool dot = false;
    for (char c : id) {
        if (c == '.')
            dot = true;
        else if (!std::isdigit((unsigned char)c))
            return "";
    }
    return dot ? id : "";
}

// The facts of a phase label: "T<142K", "4.2<T<300 K", "T=5K", "T<307.6K
// field", "T<380K 6.59GPa".
void label_facts(PhaseFacts& p)
{
    // Fills only what is still unset, which a negative number marks, so it must run after the
    // better sources. In "4.2<T<300 K" the number after "T<" counts: the transition is 300 and the
    // lower bound is not kept.
    const char* s = p.label.c_str();
    const char* t = std::strchr(s, 'T');
    const char* end;
    double v;
    if (t && t[1] == '<' && leading_number(t + 2, v, &end) && p.t_transition < 0)
        p.t_transition = v;
    if (t && t[1] == '=' && leading_number(t + 2, v, &end) && p.t_experiment < 0)
        p.t_experiment = v;
    if (std::strstr(s, " field") || p.field > 0) p.under_field = true;
    // Steps back from "GPa" over digits and dots: "T<380K 6.59GPa" gives 6.59. The number must
    // touch the unit; after a space b stays at g and no pressure is set.
    if (const char* g = std::strstr(s, "GPa")) {
        const char* b = g;
        while (b > s && (std::isdigit((unsigned char)b[-1]) || b[-1] == '.')) --b;
        if (b < g && p.pressure < 0) p.pressure = std::atof(b);
    }
}

// The phase paragraphs of the references: "Phase K: LABEL, TYPE, magnetic
// group SYMBOL (BNS N), [k=(...),] ..., MAGNDATA entry ID."
void reference_facts(const std::vector<std::string>& ref, CompoundFacts& c)
{
    // Adds to the phases already in `c`, so compound_facts calls it after filling them. A field
    // that the search facts have set is kept.
    for (size_t i = 0; i < ref.size(); ++i) {
        if (ref[i].compare(0, 6, "Phase ") != 0) continue;
        std::string para = ref[i];
        // A paragraph may be wrapped over several lines and ends at a blank one. Joined with
        // single spaces, it can be searched for phrases that a line break had split.
        for (size_t j = i + 1; j < ref.size() && !trim(ref[j]).empty(); ++j)
            para += " " + trim(ref[j]);
        // atoi gives 0 where no number follows, and no phase has slot 0, so such a paragraph is
        // passed over like one for a slot without a member.
        int slot = std::atoi(para.c_str() + 6);
        PhaseFacts* p = nullptr;
        for (PhaseFacts& q : c.phases)
            if (q.slot == slot) p = &q;
        if (!p) continue;
        size_t g = para.find(", magnetic group ");
        if (g != std::string::npos) {
            size_t b = g + 17;
            size_t bns = para.find(" (BNS ", b), comma = para.find(", ", b);
            // The symbol ends at " (BNS " or at the next ", ", whichever comes first. In ",
            // magnetic group X (BNS 62.441), k=(0,0,0)," it is X, and the number up to the bracket
            // is 62.441. With neither mark the rest of the paragraph is taken.
            size_t e = bns != std::string::npos && (comma == std::string::npos || bns < comma)
                           ? bns
                           : comma;
            if (p->magnetic_group.empty()) p->magnetic_group = trim(para.substr(b, e - b));
            if (e == bns && bns != std::string::npos && p->bns.empty()) {
                size_t close = para.find(')', bns);
                if (close != std::string::npos) p->bns = para.substr(bns + 6, close - bns - 6);
            }
        }
        size_t k = para.find(", k=(");
        // The vector runs to its closing bracket, so its own commas do no harm: ", k=(1/2,0,0)"
        // gives "1/2,0,0".
        if (k != std::string::npos && p->k.empty()) {
            size_t close = para.find(')', k);
            if (close != std::string::npos) p->k.push_back(para.substr(k + 5, close - k - 5));
        }
        size_t en = para.find("MAGNDATA entry ");
        if (en != std::string::npos && p->entry.empty()) {
            std::string base = para.substr(en + 15);
            // The entry ends at a space, and the full stop of the sentence goes too:
            // "1.16_BaFe2As2." would otherwise keep it when there is no '_' to cut at.
            size_t sp = base.find(' ');
            if (sp != std::string::npos) base = base.substr(0, sp);
            if (!base.empty() && base.back() == '.') base.pop_back();
            p->entry = entry_of(base);
        }
    }
}

} // namespace

// Reads one magnetic text into `p`. `formula` and `problems` may be null: compound_facts wants the
// formula, check_search_facts the faults. A faulty line is skipped and the rest still read.
void read_search_facts(const std::vector<std::string>& lines, PhaseFacts& p, std::string* formula,
                       std::vector<std::string>* problems)
{
    size_t i = 0;
    while (i < lines.size() && lines[i].compare(0, 17, "MAGN SPACE GROUP:") != 0) ++i;
    // A first value only: a "magnetic group" line in the facts block replaces it.
    if (i < lines.size() && p.magnetic_group.empty()) p.magnetic_group = trim(lines[i].substr(17));
    // Past the moment table's last line, the block's facts.
    size_t head = i + 1;
    while (head < lines.size() && trim(lines[head]) != "SEARCH FACTS:") ++head;
    // Having no facts block is no fault. Without the space group line `head` starts past the end,
    // so that case returns here as well.
    if (head >= lines.size()) return;
    auto bad = [&](size_t n, const std::string& what) {
        // Stored as "LINE: text" with lines counted from 1; check_search_facts takes the two apart
        // again.
        if (problems) problems->push_back(std::to_string(n + 1) + ": " + what);
    };
    for (size_t n = head + 1; n < lines.size(); ++n) {
        const std::string& l = lines[n];
        if (trim(l).empty()) continue;
        size_t colon = l.find(": ");
        if (colon == std::string::npos) {
            bad(n, "expected KEY: VALUE");
            continue;
        }
        std::string key = l.substr(0, colon), val = trim(l.substr(colon + 2));
        double v;
        if (key == "entry")
            p.entry = val;
        else if (key == "magnetic group")
            p.magnetic_group = val;
        else if (key == "BNS")
            p.bns = val;
        else if (key == "OG")
            p.og = val;
        else if (key == "parent") {
            char* end;
            // "139 I4/mmm" gives the number 139 and, from where strtol stopped, the symbol
            // "I4/mmm". Space groups are numbered 1 to 230.
            long no = std::strtol(val.c_str(), &end, 10);
            if (end == val.c_str() || no < 1 || no > 230)
                bad(n, "parent: expected NUMBER SYMBOL");
            else
                p.parent_number = int(no), p.parent_group = trim(end);
        } else if (key == "k")
            p.k.push_back(val);
        else if (key == "experiment")
            p.experiment = val;
        else if (key == "formula") {
            if (formula) *formula = val;
        } else if (key == "doi")
            p.doi = val;
        else if (key == "transition" || key == "T" || key == "field" || key == "pressure") {
            // A negative value is refused because negative means "not given" in the temperatures
            // and the pressure, and later sources would overwrite it.
            if (!number(val, v) || v < 0) {
                bad(n, key + ": not a number");
                continue;
            }
            (key == "transition" ? p.t_transition
             : key == "T"        ? p.t_experiment
             : key == "field"    ? p.field
                                 : p.pressure) = v;
        } else if (key == "moment") {
            // SITE MA MB MC: the components along a, b and c in Bohr magnetons.
            char site[64];
            double a, b, c;
            // The width 63 leaves room for the NUL in `site`.
            if (std::sscanf(val.c_str(), "%63s %lf %lf %lf", site, &a, &b, &c) != 4) {
                bad(n, "moment: expected SITE MA MB MC");
                continue;
            }
            // Moments are kept one per site, so a repeated line updates its entry, and
            // compound_facts later adds the size from the moment table to the same one.
            PhaseMoment* m = nullptr;
            for (PhaseMoment& x : p.moments)
                if (x.site == site) m = &x;
            if (!m) {
                p.moments.push_back(PhaseMoment());
                m = &p.moments.back();
                m->site = site;
            }
            m->has_components = true;
            m->ma = a, m->mb = b, m->mc = c;
        }
        // Other keys are left to later readers.
    }
}

// Reads the same members as compound_facts, but keeps the faults and drops the facts, so they come
// up before anything is built.
void check_search_facts(const std::vector<SrcCompound>& cs, Problems& pr)
{
    for (const SrcCompound& c : cs)
        for (const SrcPhase& sp : c.phases) {
            if (sp.numer != sp.k) continue;
            const std::string m = c.dir + "/" + c.cif + ".m" + std::to_string(sp.k);
            PhaseFacts p;
            std::vector<std::string> bad;
            read_search_facts(lines_of(m), p, nullptr, &bad);
            for (const std::string& b : bad) {
                size_t colon = b.find(": ");
                pr.add(m, std::atoi(b.c_str()), "search facts: " + b.substr(colon + 2));
            }
        }
}

// Joins sources in falling order of trust: the facts block, the cell records, the label, then the
// references. Each later one fills only gaps, so moving a call changes which value wins.
CompoundFacts compound_facts(const SrcCompound& c, int record)
{
    CompoundFacts f;
    f.record = record;
    f.cif = c.cif;
    f.name = c.name;
    f.parent_group = c.group;
    const std::string base = c.dir + "/" + c.cif;
    // The crystal text: the first phase line's group number and each
    // phase's cell record temperature, in phase order.
    std::vector<std::string> c0 = lines_of(base + ".c0");
    std::vector<double> cell_t;
    bool in_cells = false;
    for (size_t i = 0; i < c0.size(); ++i) {
        const std::string& l = c0[i];
        if (l == "PHASES:" && i + 1 < c0.size()) {
            // The group number stands in the last brackets of the line after "PHASES:": a line
            // ending in "[139]" gives 139.
            size_t ob = c0[i + 1].rfind('['), cb = c0[i + 1].rfind(']');
            if (ob != std::string::npos && cb != std::string::npos && cb > ob)
                f.parent_number = std::atoi(c0[i + 1].c_str() + ob + 1);
        }
        if (l.compare(0, 5, "CELL:") == 0) in_cells = true;
        if (l == "PARM:") in_cells = false;
        // "T not given" adds -1 to keep its place; without it the temperatures after it would move
        // to the wrong phases.
        if (in_cells && (l.compare(0, 2, "T=") == 0 || l == "T not given"))
            cell_t.push_back(l[1] == '=' ? std::atof(l.c_str() + 2) : -1);
    }
    // Counts only phases with a member, as the index into cell_t. With slots 1 and 3 in use and
    // slot 2 without a member, slot 3 takes the second temperature.
    int nth = 0;
    for (const SrcPhase& sp : c.phases) {
        if (sp.numer != sp.k) continue; // a slot without a member
        PhaseFacts p;
        p.slot = sp.k;
        p.label = sp.temp;
        p.type = sp.faza;
        p.parent_group = c.group;
        p.parent_number = f.parent_number;
        std::vector<std::string> m = lines_of(base + ".m" + std::to_string(sp.k));
        std::string formula;
        read_search_facts(m, p, &formula, nullptr);
        if (!formula.empty() && f.formula.empty()) f.formula = formula;
        // The moment table: "SITE SIZE" after "MAG PARM:" and its titles.
        size_t at = 0;
        while (at < m.size() && m[at].find("MAG PARM:") == std::string::npos) ++at;
        // Skips the "MAG PARM:" line and the title line below it: found at index 10, the table
        // starts at 12 and runs to the first blank line. When it is not found, `at` is already
        // past the end and the loop does not run.
        for (at += 2; at < m.size() && !trim(m[at]).empty(); ++at) {
            char site[64];
            double size;
            if (std::sscanf(m[at].c_str(), "%63s %lf", site, &size) != 2) continue;
            PhaseMoment* pm = nullptr;
            for (PhaseMoment& x : p.moments)
                if (x.site == site) pm = &x;
            if (!pm) {
                p.moments.push_back(PhaseMoment());
                pm = &p.moments.back();
                pm->site = site;
            }
            pm->size = size;
            std::string el;
            // The element is the site's leading letters, at most two, the second only in lower
            // case: "Fe1" gives "Fe", "U1" gives "U" and "OB" gives "O".
            for (char ch : std::string(site)) {
                if (!std::isalpha((unsigned char)ch) || el.size() == 2) break;
                if (!el.empty() && std::isupper((unsigned char)ch)) break;
                el += ch;
            }
            pm->element = el;
        }
        // Stands before label_facts, so a measured cell temperature wins over a "T=" in the label.
        if (p.t_experiment < 0 && nth < int(cell_t.size()) && cell_t[size_t(nth)] >= 0)
            p.t_experiment = cell_t[size_t(nth)];
        label_facts(p);
        ++nth;
        f.phases.push_back(p);
    }
    reference_facts(lines_of(base + ".ref"), f);
    // A compound of one entry names it in its type too.
    if (c.typ.compare(0, 9, "MAGNDATA ") == 0 && !f.phases.empty() && f.phases[0].entry.empty())
        f.phases[0].entry = entry_of(c.typ.substr(9));
    return f;
}
