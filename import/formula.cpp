// Formulas and list names: the formula of the index worked out from the
// file, the cell and the entry's name, and the name a list shows for it,
// spelt so that the element search finds its symbols.
#include "import/formula.h"

#include "import/numbers.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <sstream>

namespace mcif {

std::string element_of(const std::string& s)
{
    std::string e;
    if (!s.empty() && std::isupper((unsigned char)s[0])) {
        e += s[0];
        if (s.size() > 1 && std::islower((unsigned char)s[1])) e += s[1];
    }
    return e;
}

// A formula written "Mn F2" or "Sr Zn2 Fe16 O27": each token an element

namespace {

bool parse_formula(const std::string& f, std::vector<std::pair<std::string, double>>& out)
{
    std::stringstream ss(f);
    std::string tok;
    while (ss >> tok) {
        std::string e = element_of(tok);
        if (e.empty()) return false;
        std::string rest = tok.substr(e.size());
        double n = 1;
        if (!rest.empty()) {
            char* end;
            n = std::strtod(rest.c_str(), &end);
            if (*end || n <= 0) return false;
        }
        out.emplace_back(e, n);
    }
    return !out.empty();
}

// A formula written as an entry's name: "Eu(Fe0.82Co0.18)2As2",
// "(Ho0.8Mn0.2)MnO3", "Cs2FeCl5.D2O"; groups multiplied by their count,
// an element named twice summed.
bool parse_compact(const std::string& n, Formula& out)
{
    size_t p = 0;
    std::map<std::string, double> sum;
    std::vector<std::string> order;
    auto count = [&](double& v) {
        size_t q = p;
        while (q < n.size() && (std::isdigit((unsigned char)n[q]) || n[q] == '.')) ++q;
        // A dot before a capital is a hydrate's, not the count's.
        if (q > p && n[q - 1] == '.' && q < n.size() && std::isupper((unsigned char)n[q])) --q;
        if (q == p) return v = 1, true;
        char* end;
        std::string t = n.substr(p, q - p);
        v = std::strtod(t.c_str(), &end);
        p = q;
        return *end == 0 && v > 0;
    };
    // A group's elements with their counts, up to ')' or the end.
    std::function<bool(Formula&)> group = [&](Formula& g) {
        while (p < n.size() && n[p] != ')') {
            Formula inner;
            if (n[p] == '(') {
                ++p;
                if (!group(inner) || p >= n.size() || n[p] != ')') return false;
                ++p;
            } else if (n[p] == '.' && p + 1 < n.size() && std::isupper((unsigned char)n[p + 1])) {
                ++p; // a hydrate's dot: "Cs2FeCl5.D2O"
                continue;
            } else {
                std::string e = element_of(n.substr(p));
                if (e.empty()) return false;
                p += e.size();
                inner.emplace_back(e, 1);
            }
            double v;
            if (!count(v)) return false;
            for (auto& x : inner) g.emplace_back(x.first, x.second * v);
        }
        return true;
    };
    Formula all;
    if (n.empty() || !group(all) || p != n.size()) return false;
    for (auto& x : all) {
        if (!sum.count(x.first)) order.push_back(x.first);
        sum[x.first] += x.second;
    }
    for (auto& e : order) out.emplace_back(e, sum[e]);
    return !out.empty();
}

} // namespace

// The contents of the cell, occupancies counted, per element in the order
// of the sites; divided by the formula units. Their number divides both
// the number of positions of each element (occupancies left out) and each
// count of whole atoms: by the latter alone (Ho0.83 Mn0.17) Mn O3 would be
// "Ho0.28 Mn0.39 O" where only the oxygen count is whole, by the former
// alone Sr2 (Fe0.5 W0.5)2 O5 N "Sr Fe0.5 W0.5 O2.5 N0.5".
Formula cell_contents(const Structure& st)
{
    std::map<std::string, double> cnt;
    std::map<std::string, long> positions;
    std::vector<std::string> order;
    for (const Site& s : st.sites) {
        if (!cnt.count(s.elem)) order.push_back(s.elem);
        cnt[s.elem] += double(s.pos.size()) * s.occ;
        positions[s.elem] += long(s.pos.size());
    }
    long g = 0;
    for (auto& e : order) {
        double v = cnt[e];
        if (v > 0) g = std::gcd(g, positions[e]);
        if (std::fabs(v - std::round(v)) < 0.002 && std::round(v) >= 1)
            g = std::gcd(g, long(std::round(v)));
    }
    if (g < 1) g = 1;
    Formula f;
    for (auto& e : order)
        if (cnt[e] > 0) f.emplace_back(e, cnt[e] / double(g));
    if (f.empty()) // no site occupied at all: the positions
        for (auto& e : order) f.emplace_back(e, double(positions[e]) / double(g));
    return f;
}

std::string plain_formula(const Formula& f)
{
    std::string s;
    for (auto& e : f) {
        std::string n = num_text(e.second, 2);
        s += (s.empty() ? "" : " ") + e.first + (n == "1" ? "" : n);
    }
    return s;
}

namespace {

// A formula agrees with the cell when the counts of the elements both have
// are in one proportion (within 10 %: occupancies are refined) and the cell has no element it lacks (files
// often leave hydrogen out, never in).
bool agrees(const Formula& f, const Formula& cell)
{
    double ratio = 0;
    for (auto& c : cell) {
        auto it = std::find_if(f.begin(), f.end(), [&](auto& x) { return x.first == c.first; });
        if (it == f.end()) return false;
        double r = it->second / c.second;
        if (ratio == 0)
            ratio = r;
        else if (std::fabs(r - ratio) > 0.1 * ratio)
            return false;
    }
    return ratio > 0;
}

} // namespace

// The formula of the index: the file's sum formula when it agrees with the
// cell's contents. Where they disagree, the entry's name ("0.286_Mn5Ge3")
// decides: the one it agrees with is taken; without it, the contents. A
// disagreement is warned of. Without a sum formula: the name when it
// agrees with the contents, else the contents.
Formula formula_parts(Structure& st)
{
    Formula cell = cell_contents(st), f, named;
    // "0.286_Mn5Ge3", "revised_0.538_CaMn1.2Ni0.8ReO6", "0.65_Fe2O3-alpha".
    std::string n = st.entry.substr(st.entry.find_last_of('_') + 1);
    n = n.substr(0, n.find('-'));
    if (!parse_compact(n, named)) named.clear();
    if (parse_formula(st.formula_sum, f)) {
        if (!agrees(f, cell)) {
            std::string taken = "the contents taken";
            if (!named.empty() && agrees(named, cell))
                f = named, taken = "the entry's name " + n + " taken";
            else if (!named.empty() && agrees(f, named))
                taken = "the formula kept, as the entry's name " + n;
            else
                f = cell;
            st.warnings.push_back(st.path + ": formula sum '" + st.formula_sum +
                                  "' disagrees with the cell contents " + plain_formula(cell) +
                                  ": " + taken);
        }
    } else if (!named.empty() && agrees(named, cell)) {
        f = named;
    } else {
        f = cell;
        if (!named.empty())
            st.warnings.push_back(st.path + ": the entry's name " + n +
                                  " disagrees with the cell contents " + plain_formula(cell) +
                                  ": the contents taken");
    }
    // The order of the entry's own formula ("CePdAl3", not the sum's "Al3 Ce
    // Pd") where its name has the same elements.
    if (!named.empty() && named.size() == f.size()) {
        auto at = [&](const std::string& e) {
            for (size_t i = 0; i < named.size(); ++i)
                if (named[i].first == e) return i;
            return named.size();
        };
        bool same = true;
        for (auto& e : f) same = same && at(e.first) < named.size();
        if (same)
            std::stable_sort(f.begin(), f.end(), [&](const auto& x, const auto& y) {
                return at(x.first) < at(y.first);
            });
    }
    // The element search takes the first occurrence of a symbol: one that
    // first occurs inside a longer symbol ("O" in "Os") goes just before
    // it, and nothing else moves.
    for (size_t round = 0; round < f.size() * f.size(); ++round) {
        std::string probe;
        for (auto& e : f) probe += e.first + "1";
        auto bad = std::find_if(f.begin(), f.end(), [&](const std::pair<std::string, double>& e) {
            return !elem_found(probe, e.first);
        });
        if (bad == f.end()) break;
        auto longer = std::find_if(f.begin(), bad, [&](const std::pair<std::string, double>& e) {
            return e.first.compare(0, bad->first.size(), bad->first) == 0;
        });
        std::rotate(longer, bad, bad + 1);
    }
    return f;
}

namespace {

// How a spelling serves, compared in this order: the magnetic symbols the
// element search finds, all the symbols it finds, what it leaves out (each
// count dropped 1, each symbol 1000), then the reading: fewer counts
// without their 0 (".4"), more spaces.
struct Score {
    int magnetic = 0, found = 0;
    long long error = 0;
    int shortcuts = 0, spaces = 0;
    Score operator+(const Score& o) const
    {
        return {magnetic + o.magnetic, found + o.found, error + o.error, shortcuts + o.shortcuts,
                spaces + o.spaces};
    }
    bool better(const Score& o) const
    {
        if (magnetic != o.magnetic) return magnetic > o.magnetic;
        if (found != o.found) return found > o.found;
        if (error != o.error) return error < o.error;
        if (shortcuts != o.shortcuts) return shortcuts < o.shortcuts;
        return spaces > o.spaces;
    }
};

struct Count {
    std::string text; // "0.33", "1", "" (a 1 left out), ".3"
    long long error;
    bool shortcut; // the 0 before the decimal point left out
};

// The ways of writing a count: as the formula has it (to three decimals),
// without its 0 before the point (".85"), or left out (a symbol alone),
// which for a count other than 1 is a count dropped. A count is never
// rounded into another one ("Li0" for Li0.003, "Mn1" for Mn0.9).
std::vector<Count> counts_of(double v)
{
    std::vector<Count> out;
    std::string t = num_text(v, 3);
    if (t == "0") t = num_text(v, 6); // a trace, "0.0004": written as it is
    bool one = t == "1";
    out.push_back({t, 0, false});
    out.push_back({"", one ? 0 : 1, false});
    if (t.compare(0, 2, "0.") == 0) out.push_back({t.substr(1), 0, true});
    return out;
}

// The best spelling of the formula in `width` characters by the score
// above, the order of the symbols kept and none but the last ones cut
// off; "" when not even the first symbol fits. Every count is written in
// one of its ways and every symbol followed by a space or not: the element
// search finds a symbol when its count starts with a digit, or it has
// none and a space or the end follows, and no earlier symbol starts with it
// (the order of the formula sees to that). Each symbol adds to the score
// on its own, so the best of each length is kept symbol by symbol.
std::string best_spelling(const Formula& f, size_t width, const std::set<std::string>& magnetic)
{
    std::string probe;
    for (auto& e : f) probe += e.first + "1";
    struct Way {
        std::string text;
        Score s;
    };
    bool any = false;
    Way best;
    for (size_t kept = f.size(); kept >= 1; --kept) {
        std::vector<std::optional<Way>> ways(width + 1); // the best of each length
        ways[0] = Way{"", {}};
        for (size_t i = 0; i < kept; ++i) {
            bool last = i + 1 == kept;
            bool reachable = elem_found(probe, f[i].first);
            bool mag = magnetic.count(f[i].first) > 0;
            std::vector<std::optional<Way>> next(width + 1);
            for (const Count& c : counts_of(f[i].second))
                for (bool space : {false, true}) {
                    if (space && last) continue;
                    std::string piece = f[i].first + c.text + (space ? " " : "");
                    bool found =
                        reachable && (c.text.empty() ? space || last
                                                     : std::isdigit((unsigned char)c.text[0]) != 0);
                    Score s{found && mag ? 1 : 0, found ? 1 : 0, c.error, c.shortcut ? 1 : 0,
                            space ? 1 : 0};
                    for (size_t len = 0; len + piece.size() <= width; ++len)
                        if (ways[len]) {
                            Way n{ways[len]->text + piece, ways[len]->s + s};
                            std::optional<Way>& slot = next[len + piece.size()];
                            if (!slot || n.s.better(slot->s)) slot = n;
                        }
                }
            ways.swap(next);
        }
        Score cut; // an element left out weighs more than every count dropped
        cut.error = (long long)(f.size() - kept) * 1000;
        for (const std::optional<Way>& w : ways)
            if (w && (!any || (w->s + cut).better(best.s)))
                best = {w->text, w->s + cut}, any = true;
    }
    return best.text;
}

} // namespace

// The elements of a structure that carry a moment.
std::set<std::string> magnetic_elements(const Structure& st)
{
    std::set<std::string> m;
    for (const Site& s : st.sites)
        if (s.mag > 0) m.insert(s.elem);
    return m;
}

// The name of a formula in `width` characters (the list's 14, less a
// mark): every symbol with its count and spaces where that fits; otherwise
// the spelling that the search finds best (the magnetic elements first),
// leaving out the fewest counts, then the fewest symbols (the last ones).
std::string formula_name(const Formula& f, size_t width, const std::set<std::string>& magnetic)
{
    std::string spaced;
    for (auto& e : f) {
        std::string n = counts_of(e.second)[0].text;
        spaced += (spaced.empty() ? "" : " ") + e.first + (n == "1" ? "" : n);
    }
    std::string probe;
    for (auto& e : f) probe += e.first + "1";
    bool whole = true;
    for (auto& e : f) whole = whole && (elem_found(spaced, e.first) || !elem_found(probe, e.first));
    if (spaced.size() <= width && whole) return spaced;
    return best_spelling(f, width, magnetic);
}

std::string formula_of(Structure& st, std::vector<std::string>& elems)
{
    if (st.formula.empty()) st.formula = formula_parts(st);
    elems.clear();
    for (auto& e : st.formula) elems.push_back(e.first);
    return formula_name(st.formula, 14, magnetic_elements(st));
}

// The element search takes the first occurrence of a symbol and wants a
// digit or a space after it.
bool elem_found(const std::string& name, const std::string& e)
{
    std::string padded = " " + name + " ";
    size_t p = padded.find(e);
    if (p == std::string::npos) return false;
    char c = padded[p + e.size()];
    return std::isspace((unsigned char)c) || std::isdigit((unsigned char)c);
}

std::string tn_label(double lo, double hi)
{
    std::string s = "T<" + num_text(hi, 3) + "K";
    if (lo > 0) s = num_text(lo, 3) + "<" + s;
    return s;
}

} // namespace mcif
