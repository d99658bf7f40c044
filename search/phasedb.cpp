// The SQLite database of what a researcher searches by. Every value a user
// gives is bound as a parameter; the SQL texts are fixed here.
#include "search/phasedb.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sys/stat.h>

// Builds an SQLite database image from compound and phase facts, and answers searches on such a
// database. Free text such as vectors, formulas and group symbols is reduced to key strings; the
// writer and query() use the same key functions, so a search compares stored text for equality.
// phasedb_bytes() writes everything in memory and hands back the bytes. PhaseDb opens a file or
// such bytes read-only, checks the schema and then answers questions. A change to a key function
// or a table makes databases already written disagree with the searches, so they must be built
// again.
const char PHASEDB_FILE[] = "korvelin.sqlite";

namespace {

// Unused where the build has no SQLite (the web page's).
const char SCHEMA_VERSION[] = "1";

// One component of a vector's class: a fraction p/q (q up to 12) or, when
// it is none, ten-thousandths.
struct Part {
    // As part_of() makes them, p runs from 0 to q - 1; a value that is no fraction has q = 10000
    // and is not reduced.
    long p = 0, q = 1;
    bool fraction = true;
    double value() const { return double(p) / double(q); }
    std::string text() const
    {
        if (p == 0) return "0";
        if (!fraction) {
            char b[16];
            // p is 1 to 9999 here, so four decimals show it exactly and a nonzero digit stops the
            // stripping before the dot: 0.2140 becomes "0.214".
            std::snprintf(b, sizeof b, "%.4f", value());
            std::string s = b;
            while (s.back() == '0') s.pop_back();
            return s;
        }
        return q == 1 ? std::to_string(p) : std::to_string(p) + "/" + std::to_string(q);
    }
};

// Euclid's algorithm; the sign is dropped at the end, so the result is not negative.
long gcd(long a, long b)
{
    while (b) {
        long t = a % b;
        a = b;
        b = t;
    }
    return a < 0 ? -a : a;
}

// x modulo 1, as a Part.
Part part_of(double x)
{
    // floor() rounds downwards, so negative values fold upwards: -0.25 becomes 0.75.
    double r = x - std::floor(x);
    // Small denominators are tried first, so 0.5 is found as 1/2. The tolerance takes in rounded
    // decimals: 0.333 is within 0.001 of 1/3.
    for (long q = 1; q <= 12; ++q) {
        long p = std::lround(r * double(q));
        if (std::fabs(r - double(p) / double(q)) < 0.001) {
            // A value just below 1 rounds to a whole cell and is the same as 0: 0.9995 gives p = q
            // = 1, then p = 0. Dividing by g = q then makes it 0/1.
            if (p == q) p = 0;
            long g = p ? gcd(p, q) : q;
            Part t;
            t.p = p / g;
            t.q = q / g;
            return t;
        }
    }
    Part t;
    t.fraction = false;
    t.q = 10000;
    // For example 0.2137, near no fraction with q up to 12, is kept as 2137 of 10000.
    t.p = std::lround(r * 10000.0) % 10000;
    return t;
}

Part negated(const Part& t)
{
    Part n = t;
    // The opposite component modulo 1: 1/4 gives 3/4 and 1/2 gives itself. Zero has to stay 0,
    // since q/q would lie outside the range of a Part.
    n.p = t.p ? t.q - t.p : 0;
    return n;
}

// Compares the vectors component by component; the first difference decides, and equal vectors
// give false.
bool less_parts(const Part* a, const Part* b)
{
    for (int d = 0; d < 3; ++d) {
        double x = a[d].value(), y = b[d].value();
        if (x != y) return x < y;
    }
    return false;
}

// A number as a formula or a vector writes it: "0.5", "1/2", "-1/4", "3".
bool number_of(const std::string& s, double& v)
{
    if (s.empty()) return false;
    size_t slash = s.find('/');
    char* end = nullptr;
    if (slash != std::string::npos) {
        std::string a = s.substr(0, slash), b = s.substr(slash + 1);
        if (a.empty() || b.empty()) return false;
        double x = std::strtod(a.c_str(), &end);
        // strtod stops at the first character it cannot use, so anything left over refuses the
        // text. "1/2/3" fails this way on its second half, "2/3".
        if (*end) return false;
        double y = std::strtod(b.c_str(), &end);
        if (*end || y == 0) return false;
        v = x / y;
    } else {
        v = std::strtod(s.c_str(), &end);
        if (*end) return false;
    }
    // strtod also accepts words such as "inf" and "nan"; this test refuses them along with very
    // large values.
    return std::isfinite(v) && std::fabs(v) < 1e6;
}

std::string lower(std::string s)
{
    // The cast matters: tolower() is undefined for negative char values.
    for (char& c : s) c = char(std::tolower((unsigned char)c));
    return s;
}

bool all_digits(const std::string& s)
{
    // An empty text counts as no number; without this the loop would accept it.
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit((unsigned char)c)) return false;
    return true;
}

// "62.448": two whole numbers and a dot.
bool bns_ok(const std::string& s)
{
    size_t dot = s.find('.');
    // The split is at the first dot, so a second dot lands in the right half and is refused as no
    // digit.
    return dot != std::string::npos && all_digits(s.substr(0, dot)) &&
           all_digits(s.substr(dot + 1));
}

// "1.31", "0.110", "1.0.48": whole numbers and dots.
bool entry_ok(const std::string& s)
{
    // Refusing a leading dot also makes s[i - 1] below valid, because a dot then has at least one
    // character before it.
    if (s.empty() || s.front() == '.' || s.back() == '.') return false;
    bool dot = false;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '.') {
            if (s[i - 1] == '.') return false;
            dot = true;
        } else if (!std::isdigit((unsigned char)s[i])) {
            return false;
        }
    }
    // A plain whole number such as "131" is refused.
    return dot;
}

std::string count_text(double n)
{
    char b[32];
    // Four significant digits make nearly equal counts the same text: 0.66667 and 0.6667 both give
    // "0.6667", and 2.0 gives "2".
    std::snprintf(b, sizeof b, "%.4g", n);
    return b;
}

// --- Writing ---------------------------------------------------------------
const char* const CREATE[] = {
    "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE compound(id INTEGER PRIMARY KEY, cif TEXT NOT NULL, name TEXT NOT NULL,"
    " formula TEXT NOT NULL, formula_key TEXT NOT NULL, parent_group TEXT,"
    " parent_number INTEGER, crystal_system TEXT)",
    "CREATE TABLE element(compound_id INTEGER NOT NULL REFERENCES compound(id),"
    " symbol TEXT NOT NULL, count REAL, PRIMARY KEY(compound_id, symbol))",
    "CREATE TABLE phase(id INTEGER PRIMARY KEY,"
    " compound_id INTEGER NOT NULL REFERENCES compound(id), slot INTEGER NOT NULL,"
    " label TEXT NOT NULL, type TEXT NOT NULL, entry TEXT, doi TEXT,"
    " bns_number TEXT, magnetic_group TEXT, magnetic_group_key TEXT, og_symbol TEXT,"
    " parent_group TEXT, parent_group_key TEXT, parent_number INTEGER, crystal_system TEXT,"
    " commensurate INTEGER, t_transition REAL, t_experiment REAL, field REAL,"
    " under_field INTEGER NOT NULL, pressure REAL, experiment TEXT)",
    "CREATE TABLE kvector(phase_id INTEGER NOT NULL REFERENCES phase(id), ord INTEGER NOT NULL,"
    " text TEXT NOT NULL, kx REAL, ky REAL, kz REAL, key TEXT NOT NULL,"
    " commensurate INTEGER NOT NULL, PRIMARY KEY(phase_id, ord))",
    "CREATE TABLE moment(phase_id INTEGER NOT NULL REFERENCES phase(id), site TEXT NOT NULL,"
    " element TEXT, size REAL, ma REAL, mb REAL, mc REAL)",
    "CREATE INDEX element_symbol ON element(symbol)",
    "CREATE INDEX phase_compound ON phase(compound_id)",
    "CREATE INDEX phase_entry ON phase(entry)",
    "CREATE INDEX phase_bns ON phase(bns_number)",
    "CREATE INDEX phase_mgroup ON phase(magnetic_group_key)",
    "CREATE INDEX phase_tn ON phase(t_transition)",
    "CREATE INDEX kvector_key ON kvector(key)",
    "CREATE INDEX compound_formula ON compound(formula_key)",
};

// Owns one prepared statement. The binding methods fill the parameters from left to right and can
// be chained, so the calls must stand in the order of the question marks. If the SQL cannot be
// prepared, s stays null; run() then returns false, and callers that step the statement themselves
// test s first.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    // Holds the number of parameters bound so far; SQLite counts them from 1, hence the ++n in
    // each binding.
    int n = 0; // next parameter
    Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Stmt() { sqlite3_finalize(s); }
    // A copy would finalize the same statement a second time.
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    Stmt& text(const std::string& v)
    {
        // SQLITE_TRANSIENT has SQLite make its own copy, so temporaries such as the result of
        // formula_key() may be passed.
        sqlite3_bind_text(s, ++n, v.c_str(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // An empty text is stored as NULL, which no equality search matches.
    Stmt& opt_text(const std::string& v)
    {
        if (v.empty()) {
            sqlite3_bind_null(s, ++n);
            return *this;
        }
        return text(v);
    }
    Stmt& integer(long v)
    {
        sqlite3_bind_int64(s, ++n, v);
        return *this;
    }
    Stmt& opt_int(long v) // 0: not known
    {
        if (v == 0) {
            sqlite3_bind_null(s, ++n);
            return *this;
        }
        return integer(v);
    }
    Stmt& tri(int v) // -1: not known
    {
        if (v < 0) {
            sqlite3_bind_null(s, ++n);
            return *this;
        }
        return integer(v);
    }
    Stmt& real(double v)
    {
        sqlite3_bind_double(s, ++n, v);
        return *this;
    }
    // Suits quantities that cannot be below zero. Signed values, such as moment components, have
    // to go through real().
    Stmt& opt_real(double v) // negative: not known
    {
        if (v < 0) {
            sqlite3_bind_null(s, ++n);
            return *this;
        }
        return real(v);
    }
    // One row inserted; false on an error.
    bool run()
    {
        bool ok = s && sqlite3_step(s) == SQLITE_DONE;
        // Resetting, clearing and setting n to 0 make the statement ready for the next row, also
        // after a failure.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        n = 0;
        return ok;
    }
    std::string col(int i) const
    {
        // SQLite owns this text and may drop it at the next step, so it is copied at once. NULL
        // comes back as an empty string. Columns count from 0, unlike parameters.
        const unsigned char* t = sqlite3_column_text(s, i);
        return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    }
    double col_real(int i, double none) const
    {
        // SQLite would read NULL as 0.0, which could be a real value, so the caller chooses what
        // stands for a missing one.
        return sqlite3_column_type(s, i) == SQLITE_NULL ? none : sqlite3_column_double(s, i);
    }
};

bool exec(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Settings for a file that may come from anywhere: its schema may not call
// functions, its pages are checked as they are read, and nothing maps it.
void harden(sqlite3* db)
{
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    exec(db, "PRAGMA cell_size_check=ON");
    exec(db, "PRAGMA mmap_size=0");
}

} // namespace

// Reads three components with or without brackets, commas and a leading name: "k1 = (1/2,0,0)"
// gives 0.5, 0, 0. When it returns false, v may be partly filled and must not be used.
bool kvector_parse(const std::string& text, double v[3])
{
    std::string t;
    for (char c : text) t += (c == '(' || c == ')' || c == '[' || c == ']' || c == ',') ? ' ' : c;
    // A name before '=' ("k", "k1", "k_2") is only a name.
    size_t eq = t.find('=');
    if (eq != std::string::npos) {
        // A name must be k or K followed by digits or underscores; any other text before '='
        // refuses the whole vector.
        std::string name = t.substr(0, eq);
        size_t b = name.find_first_not_of(' '), e = name.find_last_not_of(' ');
        name = b == std::string::npos ? "" : name.substr(b, e - b + 1);
        if (name.empty() || (name[0] != 'k' && name[0] != 'K')) return false;
        for (size_t i = 1; i < name.size(); ++i)
            if (!std::isdigit((unsigned char)name[i]) && name[i] != '_') return false;
        t = t.substr(eq + 1);
    }
    std::vector<std::string> parts;
    size_t i = 0;
    while (i < t.size()) {
        while (i < t.size() && std::isspace((unsigned char)t[i])) ++i;
        size_t j = i;
        while (j < t.size() && !std::isspace((unsigned char)t[j])) ++j;
        if (j > i) parts.push_back(t.substr(i, j - i));
        i = j;
    }
    // "k=0" and "0" alone: the vector zero.
    if (parts.size() == 1) {
        // A single number has no direction, so only zero is accepted alone.
        double z;
        if (!number_of(parts[0], z) || z != 0) return false;
        v[0] = v[1] = v[2] = 0;
        return true;
    }
    if (parts.size() != 3) return false;
    for (int d = 0; d < 3; ++d)
        if (!number_of(parts[d], v[d])) return false;
    return true;
}

// A vector and its opposite get the same key: both are folded into the cell and the smaller one is
// written. "-1/4 0 1/2" folds to 3/4 0 1/2, its opposite is 1/4 0 1/2, and the key is "1/4 0 1/2".
std::string kvector_key(const double v[3])
{
    Part a[3], b[3];
    for (int d = 0; d < 3; ++d) {
        a[d] = part_of(v[d]);
        b[d] = negated(a[d]);
    }
    const Part* best = less_parts(b, a) ? b : a;
    return best[0].text() + " " + best[1].text() + " " + best[2].text();
}

// Commensurate here means that each component lies within the tolerance of part_of() of a fraction
// with a denominator up to 12.
bool kvector_commensurate(const double v[3])
{
    for (int d = 0; d < 3; ++d)
        if (!part_of(v[d]).fraction) return false;
    return true;
}

// Scans once from left to right, collecting symbols with counts in `out`, then merges repeats.
// Symbols are not checked against a table of elements. False means that no capital letter was
// found.
bool formula_elements(const std::string& f, std::vector<std::pair<std::string, double>>& out)
{
    out.clear();
    // A group in parentheses multiplies what it holds: a stack of the
    // places where each group began in `out`.
    std::vector<size_t> open;
    size_t i = 0, n = f.size();
    // Without a number v keeps the caller's value, so the counts and multipliers preset to 1 stay
    // 1.
    auto number_at = [&](size_t& at, double& v) {
        size_t j = at;
        while (j < n && (std::isdigit((unsigned char)f[j]) || f[j] == '.')) ++j;
        if (j == at) return false;
        v = std::atof(f.substr(at, j - at).c_str());
        at = j;
        return true;
    };
    while (i < n) {
        char c = f[i];
        if (std::isupper((unsigned char)c)) {
            std::string sym(1, c);
            ++i;
            // One lower-case letter at most joins the capital, so "Co" is one symbol and "CO" is
            // two.
            if (i < n && std::islower((unsigned char)f[i])) sym += f[i++];
            double cnt = 1;
            number_at(i, cnt);
            out.emplace_back(sym, cnt);
        } else if (c == '(' || c == '[') {
            open.push_back(out.size());
            ++i;
        } else if (c == ')' || c == ']') {
            ++i;
            double m = 1;
            number_at(i, m);
            if (!open.empty()) {
                // For "Ca3(PO4)2" the group began at place 1, so P 1 and O 4 become P 2 and O 8.
                // An inner group closes first and is multiplied again by the outer one. A closing
                // bracket without an opening one has its number read and ignored.
                for (size_t k = open.back(); k < out.size(); ++k) out[k].second *= m;
                open.pop_back();
            }
        } else {
            // Blanks, and what follows a formula ("+d", "-x", "·D2O"): passed over.
            ++i;
            // A number not attached to a symbol or a group is skipped whole and multiplies
            // nothing: "2H2O" gives H 2 and O 1.
            if (std::isdigit((unsigned char)c) || c == '.')
                while (i < n && (std::isdigit((unsigned char)f[i]) || f[i] == '.')) ++i;
        }
    }
    // One element written twice is one element.
    std::map<std::string, double> sum;
    std::vector<std::pair<std::string, double>> merged;
    for (const auto& e : out) {
        // The test has to come before sum[] creates the entry. `merged` keeps the order of first
        // appearance, which the map would not: "CH3CH2OH" gives C 2, H 6, O 1.
        if (!sum.count(e.first)) merged.emplace_back(e.first, 0);
        sum[e.first] += e.second;
    }
    for (auto& e : merged) e.second = sum[e.first];
    out = merged;
    return !out.empty();
}

namespace {

using Counts = std::map<std::string, double>;

// A number at `at` (none: 1); the place after it.
double count_at(const std::string& t, size_t& at)
{
    size_t j = at;
    while (j < t.size() && (std::isdigit((unsigned char)t[j]) || t[j] == '.')) ++j;
    // "2.5" gives 2.5 and moves `at` past it; without digits `at` stays where it is.
    double n = j > at ? std::atof(t.substr(at, j - at).c_str()) : 1;
    at = j;
    return n;
}

// Every reading of t from `at` up to a ')' or its end as the symbols
// `syms` (lower case) with counts and groups in parentheses: the counts
// and where each reading stopped. A few dozen at most are kept.
void readings(const std::string& t, size_t at, const std::vector<std::string>& syms,
              const Counts& acc, std::vector<std::pair<Counts, size_t>>& out)
{
    // Lower-case text can be split in several ways, and nested groups multiply the number of
    // splits; the limit keeps the search short.
    if (out.size() >= 64) return;
    // A ')' ends the reading of a group. At the top level such a reading stops short of the end,
    // and formula_spelled() drops it.
    if (at == t.size() || t[at] == ')') {
        out.emplace_back(acc, at);
        return;
    }
    if (t[at] == '(') {
        std::vector<std::pair<Counts, size_t>> inner;
        readings(t, at + 1, syms, Counts(), inner);
        for (const auto& in : inner) {
            // The inner reading ran to the end of the text without finding its ')', so the group
            // was not closed.
            if (in.second >= t.size()) continue;
            size_t end = in.second + 1;
            double m = count_at(t, end);
            Counts next = acc;
            // The counts of the group are multiplied and added to those before it; the rest of the
            // text is then read from behind the multiplier.
            for (const auto& e : in.first) next[e.first] += e.second * m;
            readings(t, end, syms, next, out);
        }
        return;
    }
    // Each symbol that fits here starts a reading of its own: with the symbols c, o and co, the
    // text "co" gives both C plus O and Co alone. Where none fits, the reading ends without a
    // result.
    for (const std::string& sym : syms) {
        if (t.compare(at, sym.size(), sym) != 0) continue;
        size_t end = at + sym.size();
        Counts next = acc;
        next[sym] += count_at(t, end);
        readings(t, end, syms, next, out);
    }
}

} // namespace

// Tells whether text typed in any case names these elements in these amounts, in any order.
// Without capitals the borders between symbols are lost, so readings() tries the splits that the
// compound's own symbols allow, and one matching split is enough.
bool formula_spelled(const std::string& text,
                     const std::vector<std::pair<std::string, double>>& elements)
{
    std::string t;
    for (char c : text)
        if (c != ' ') t += char(std::tolower((unsigned char)c));
    if (t.empty() || elements.empty()) return false;
    Counts want;
    std::vector<std::string> syms;
    for (const auto& e : elements) {
        std::string sym = lower(e.first);
        // A symbol given twice is tried once but wanted with the sum of its counts; a repeat in
        // syms would double the readings.
        if (!want.count(sym)) syms.push_back(sym);
        want[sym] += e.second;
    }
    std::vector<std::pair<Counts, size_t>> rs;
    readings(t, 0, syms, Counts(), rs);
    for (const auto& r : rs) {
        // A reading must use up the whole text and hold as many different elements as are wanted.
        if (r.second != t.size() || r.first.size() != want.size()) continue;
        bool same = true;
        for (const auto& w : want) {
            auto g = r.first.find(w.first);
            // Counts written to two decimals (0.67 for 0.667) are the same.
            same = same && g != r.first.end() && std::fabs(g->second - w.second) < 0.0051;
        }
        if (same) return true;
    }
    return false;
}

// Sorting by symbol makes the order of writing irrelevant: "BiFeO3" and "FeBiO3" both give "Bi Fe
// O3". An empty result means that no element was found, which query_check() takes as an error.
std::string formula_key(const std::string& formula)
{
    std::vector<std::pair<std::string, double>> els;
    if (!formula_elements(formula, els)) return "";
    std::sort(els.begin(), els.end());
    std::string k;
    for (const auto& e : els) {
        if (!k.empty()) k += ' ';
        k += e.first;
        // A count of 1 is left out; the small margin allows for rounding in sums and products.
        if (std::fabs(e.second - 1) > 1e-9) k += count_text(e.second);
    }
    return k;
}

// "P n m a" and "Pnma" give the same key. Case is kept here: writer and query lower the result for
// parent groups but not for magnetic groups, and the two must agree.
std::string group_key(const std::string& symbol)
{
    std::string k;
    for (char c : symbol)
        if (c != ' ' && c != '_' && c != '\t') k += c;
    return k;
}

// The bounds are the space group numbers at which each system ends, so 62 is orthorhombic. A
// number outside 1 to 230 gives an empty text, which the writer stores as NULL.
const char* crystal_system(int n)
{
    if (n < 1 || n > 230) return "";
    if (n <= 2) return "triclinic";
    if (n <= 15) return "monoclinic";
    if (n <= 74) return "orthorhombic";
    if (n <= 142) return "tetragonal";
    if (n <= 167) return "trigonal";
    if (n <= 194) return "hexagonal";
    return "cubic";
}

bool t_range_parse(const std::string& text, double& low, double& high)
{
    size_t dash = text.find('-');
    // Exactly one dash is allowed, and it is the separator, so "-20" means up to 20 and not minus
    // 20. Numbers with a sign or an exponent such as 1e-3 cannot be written.
    if (dash == std::string::npos || text.find('-', dash + 1) != std::string::npos) return false;
    std::string a = text.substr(0, dash), b = text.substr(dash + 1);
    auto trim = [](std::string s) {
        size_t x = s.find_first_not_of(' '), y = s.find_last_not_of(' ');
        return x == std::string::npos ? std::string() : s.substr(x, y - x + 1);
    };
    a = trim(a);
    b = trim(b);
    if (a.empty() && b.empty()) return false;
    // An open end becomes a huge finite number, so the query can use the same two comparisons:
    // "300-" gives 300 to 1e300.
    low = -1e300;
    high = 1e300;
    char* end;
    if (!a.empty()) {
        low = std::strtod(a.c_str(), &end);
        if (*end || !std::isfinite(low)) return false;
    }
    if (!b.empty()) {
        high = std::strtod(b.c_str(), &end);
        if (*end || !std::isfinite(high)) return false;
    }
    // A reversed range such as "80-10" is refused.
    return low <= high;
}

// Gives an empty text when the question is well formed, otherwise the message for the user. An
// empty field means that the field is not asked. query() relies on this check: it parses the
// vector and the range again without testing the result.
std::string query_check(const PhaseQuery& q)
{
    // Only the form is tested, one or two letters; an element that does not exist simply finds
    // nothing.
    for (const std::string& e : q.elements)
        if (e.empty() || e.size() > 2 || !std::isalpha((unsigned char)e[0]) ||
            (e.size() == 2 && !std::isalpha((unsigned char)e[1])))
            return "not an element symbol: '" + e + "'";
    if (!q.bns.empty() && !bns_ok(q.bns))
        return "not a BNS number (such as 62.448): '" + q.bns + "'";
    if (!q.entry.empty() && !entry_ok(q.entry))
        return "not a MAGNDATA entry (such as 1.31): '" + q.entry + "'";
    double v[3], lo, hi;
    if (!q.k.empty() && lower(q.k) != "incommensurate" && !kvector_parse(q.k, v))
        return "not a propagation vector (such as 1/2 0 0, k=0 or incommensurate): '" + q.k + "'";
    if (!q.t_range.empty() && !t_range_parse(q.t_range, lo, hi))
        return "not a temperature range LOW-HIGH in kelvin (such as 300-, -20, 10-80): '" +
               q.t_range + "'";
    // A symbol of blanks and underscores alone is not empty but has an empty key.
    if (!q.magnetic_group.empty() && group_key(q.magnetic_group).empty())
        return "an empty magnetic space group";
    if (!q.group.empty() && group_key(q.group).empty()) return "an empty group";
    if (!q.formula.empty() && formula_key(q.formula).empty())
        return "not a formula: '" + q.formula + "'";
    return "";
}

// Fills an in-memory database in one transaction and copies its image into `bytes`. After the
// first failure `ok` keeps the later steps from running; `bytes` is then left alone and `error` is
// set.
bool phasedb_bytes(const std::vector<CompoundFacts>& cs, std::string& bytes, std::string& error)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return false;
    }
    // The page size has to be set before the first table is created.
    bool ok = exec(db, "PRAGMA page_size=4096") && exec(db, "BEGIN");
    for (const char* sql : CREATE) ok = ok && exec(db, sql);
    {
        // The statements live in a block of their own so that they are finalized before the commit
        // and the close; sqlite3_close() refuses while a statement is open.
        Stmt meta(db, "INSERT INTO meta VALUES(?,?)");
        ok = ok && meta.text("schema").text(SCHEMA_VERSION).run();
        Stmt comp(db, "INSERT INTO compound VALUES(?,?,?,?,?,?,?,?)");
        Stmt elem(db, "INSERT INTO element VALUES(?,?,?)");
        // The NULL id lets SQLite number the phase.
        Stmt phase(db, "INSERT INTO phase VALUES(NULL,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        Stmt kvec(db, "INSERT INTO kvector VALUES(?,?,?,?,?,?,?,?)");
        Stmt mom(db, "INSERT INTO moment VALUES(?,?,?,?,?,?,?)");
        for (const CompoundFacts& c : cs) {
            if (!ok) break;
            const std::string formula = c.formula.empty() ? c.name : c.formula;
            // The values must follow the column order of the CREATE TABLE text, because the INSERT
            // names no columns. The same holds for the other tables.
            ok = comp.integer(c.record)
                     .text(c.cif)
                     .text(c.name)
                     .text(formula)
                     .text(formula_key(formula))
                     .opt_text(c.parent_group)
                     .opt_int(c.parent_number)
                     .opt_text(crystal_system(c.parent_number))
                     .run();
            // The elements of the full formula and of the list name both:
            // a name may hold what the formula does not spell out.
            std::vector<std::pair<std::string, double>> els, more;
            formula_elements(formula, els);
            formula_elements(c.name, more);
            // An element found in both keeps the count from the formula. A second row for it would
            // break the primary key of compound and symbol.
            for (const auto& e : more)
                if (std::none_of(els.begin(), els.end(),
                                 [&](const std::pair<std::string, double>& x) {
                                     return x.first == e.first;
                                 }))
                    els.push_back(e);
            for (const auto& e : els)
                ok = ok && elem.integer(c.record).text(e.first).real(e.second).run();
            for (const PhaseFacts& p : c.phases) {
                if (!ok) break;
                // -1 stays when no vector can be read and is stored as NULL. Otherwise the phase
                // is commensurate only if its readable vectors all are: 1 followed by 0 gives 0.
                int comm = -1;
                for (const std::string& k : p.k) {
                    double v[3];
                    if (!kvector_parse(k, v)) continue;
                    bool cm = kvector_commensurate(v);
                    comm = comm < 0 ? int(cm) : int(comm && cm);
                }
                // A positive field also sets the under_field column, even where the flag itself is
                // not set.
                ok = phase.integer(c.record)
                         .integer(p.slot)
                         .text(p.label)
                         .text(p.type)
                         .opt_text(p.entry)
                         .opt_text(p.doi)
                         .opt_text(p.bns)
                         .opt_text(p.magnetic_group)
                         .opt_text(group_key(p.magnetic_group))
                         .opt_text(p.og)
                         .opt_text(p.parent_group)
                         .opt_text(lower(group_key(p.parent_group)))
                         .opt_int(p.parent_number)
                         .opt_text(crystal_system(p.parent_number))
                         .tri(comm)
                         .opt_real(p.t_transition)
                         .opt_real(p.t_experiment)
                         .opt_real(p.field)
                         .integer(p.under_field || p.field > 0)
                         .opt_real(p.pressure)
                         .opt_text(p.experiment)
                         .run();
                // Has to be read before the inserts below, which change the last row id.
                sqlite3_int64 id = sqlite3_last_insert_rowid(db);
                int ord = 0;
                for (const std::string& k : p.k) {
                    double v[3];
                    // Unreadable vectors are skipped before ord is raised, so the stored ones are
                    // numbered from 1 without gaps.
                    if (!ok || !kvector_parse(k, v)) continue;
                    ok = kvec.integer(id)
                             .integer(++ord)
                             .text(k)
                             .real(v[0])
                             .real(v[1])
                             .real(v[2])
                             .text(kvector_key(v))
                             .integer(kvector_commensurate(v))
                             .run();
                }
                for (const PhaseMoment& m : p.moments) {
                    if (!ok) break;
                    mom.integer(id).text(m.site).opt_text(m.element).real(m.size);
                    // Components may be negative, so they go through real(); missing ones become
                    // NULL by way of the -1 of opt_real().
                    if (m.has_components)
                        mom.real(m.ma).real(m.mb).real(m.mc);
                    else
                        mom.opt_real(-1).opt_real(-1).opt_real(-1);
                    ok = mom.run();
                }
            }
        }
    }
    ok = ok && exec(db, "COMMIT");
    if (ok) {
        sqlite3_int64 size = 0;
        // With flags 0 SQLite allocates a copy of the image, which has to go back through
        // sqlite3_free().
        unsigned char* data = sqlite3_serialize(db, "main", &size, 0);
        ok = data != nullptr;
        if (ok) bytes.assign(reinterpret_cast<const char*>(data), size_t(size));
        sqlite3_free(data);
    }
    // The message belongs to the connection, so it is copied before the close.
    if (!ok) error = sqlite3_errmsg(db);
    sqlite3_close(db);
    return ok;
}

PhaseDb::~PhaseDb()
{
    sqlite3_close(db_);
}

// Decides whether the open database can be used, and otherwise puts the reason in error_. SQLite
// does not read a file's header on opening, so a file that is no database shows itself here at the
// first question.
bool PhaseDb::check_schema()
{
    Stmt s(db_, "SELECT value FROM meta WHERE key='schema'");
    // Without a meta table the statement cannot be prepared and s.s is null; the code then comes
    // from the connection.
    int rc = s.s ? sqlite3_step(s.s) : sqlite3_errcode(db_);
    if (rc == SQLITE_ROW && s.col(0) == SCHEMA_VERSION) {
        // Every table and column the questions use, asked once.
        Stmt t(db_, "SELECT c.id, c.cif, c.name, c.formula, c.formula_key, e.symbol, p.slot,"
                    " p.label, p.type, p.entry, p.bns_number, p.magnetic_group_key,"
                    " p.parent_group_key, p.parent_number, p.commensurate, p.t_transition,"
                    " v.key, v.text FROM compound c, element e, phase p, kvector v LIMIT 0");
        // Preparing is enough: SQLite looks up the tables and columns at that point, so the
        // statement is not stepped.
        if (t.s) return true;
        error_ = "not a database of this program (" + std::string(sqlite3_errmsg(db_)) + ")";
        return false;
    }
    // A row or a normal end is no error. The low byte of an extended code is its primary code:
    // 779, a corrupt index, gives 11, SQLITE_CORRUPT.
    int code = rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db_);
    if ((code & 0xff) == SQLITE_NOTADB)
        error_ = "not an SQLite database";
    else if ((code & 0xff) == SQLITE_CORRUPT)
        error_ = "the SQLite database is damaged";
    else if (rc == SQLITE_ROW)
        error_ = "a database of another version of this program (schema " + s.col(0) + ")";
    else
        error_ = "not a database of this program (" + std::string(sqlite3_errmsg(db_)) + ")";
    return false;
}

// Closes the former database first, so after a failure db_ is null and the questions return false
// until an open succeeds.
bool PhaseDb::open(const std::string& path)
{
    sqlite3_close(db_);
    db_ = nullptr;
    struct stat st;
    // A missing file is tested for first, to give it a message of its own.
    if (stat(path.c_str(), &st) != 0) {
        error_ = "no SQLite file (" + path + "): the database was built without it";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error_ = path + ": not a regular file";
        return false;
    }
    // Read-only mode does not create a file. NOMUTEX leaves out SQLite's own locking, so two
    // threads must not use this connection at the same time.
    int rc =
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        error_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    harden(db_);
    if (check_schema()) return true;
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
}

// Works like open() on an image in memory, such as phasedb_bytes() makes. The bytes are copied, so
// the caller's string need not outlive the call.
bool PhaseDb::open_bytes(const std::string& bytes)
{
    sqlite3_close(db_);
    db_ = nullptr;
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK) {
        error_ = "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    harden(db_);
    // FREEONCLOSE hands the buffer to SQLite, which frees it with its own allocator, also when
    // deserialize fails; hence this allocation and no free below. The extra byte keeps the size
    // above zero for empty input, for which SQLite would return null.
    unsigned char* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size() + 1));
    if (copy) std::memcpy(copy, bytes.data(), bytes.size());
    if (!copy || sqlite3_deserialize(db_, "main", copy, sqlite3_int64(bytes.size()),
                                     sqlite3_int64(bytes.size() + 1),
                                     SQLITE_DESERIALIZE_FREEONCLOSE |
                                         SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
        error_ = "not an SQLite database";
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    if (check_schema()) return true;
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
}

// Each field that is filled in adds a condition, and a phase must meet them all; an empty question
// returns every phase. The SQL is put together first and the values are bound afterwards, so both
// halves must treat the fields in the same order.
bool PhaseDb::query(const PhaseQuery& q, std::vector<PhaseHit>& out)
{
    out.clear();
    if (!db_) return false;
    error_ = query_check(q);
    if (!error_.empty()) return false;
    // The text is made of fixed pieces only; the values are bound.
    std::string sql = "SELECT c.id, p.slot, c.cif, c.name, c.formula, p.label, p.type, p.entry,"
                      " p.bns_number, p.magnetic_group, p.parent_group, p.parent_number,"
                      " (SELECT group_concat(text, '; ') FROM (SELECT text FROM kvector"
                      " WHERE phase_id = p.id ORDER BY ord)), p.t_transition"
                      " FROM phase p JOIN compound c ON c.id = p.compound_id WHERE 1";
    // One EXISTS for each element, so a compound must hold all of them and may hold others.
    for (size_t i = 0; i < q.elements.size(); ++i)
        sql += " AND EXISTS (SELECT 1 FROM element e WHERE e.compound_id = c.id"
               " AND e.symbol = ?)";
    // A group of digits alone is looked up as a number, such as 62, and anything else as a symbol,
    // such as Pnma.
    const bool group_number = all_digits(q.group);
    if (!q.group.empty())
        sql += group_number ? " AND p.parent_number = ?" : " AND p.parent_group_key = ?";
    if (!q.bns.empty()) sql += " AND p.bns_number = ?";
    if (!q.magnetic_group.empty()) sql += " AND p.magnetic_group_key = ?";
    const bool incommensurate = lower(q.k) == "incommensurate";
    if (incommensurate)
        sql += " AND p.commensurate = 0";
    else if (!q.k.empty())
        sql += " AND EXISTS (SELECT 1 FROM kvector v WHERE v.phase_id = p.id AND v.key = ?)";
    // Phases without a known temperature drop out, since a comparison with NULL is not true.
    if (!q.t_range.empty()) sql += " AND p.t_transition >= ? AND p.t_transition <= ?";
    // Compares only as much of the stored type as was typed, without regard to case, so the
    // beginning of a type is enough.
    if (!q.type.empty()) sql += " AND lower(substr(p.type, 1, ?)) = lower(?)";
    if (!q.entry.empty()) sql += " AND p.entry = ?";
    if (!q.formula.empty()) sql += " AND c.formula_key = ?";
    sql += " ORDER BY c.id, p.slot";
    Stmt s(db_, sql.c_str());
    if (!s.s) {
        error_ = sqlite3_errmsg(db_);
        return false;
    }
    for (const std::string& e : q.elements) {
        std::string sym = lower(e);
        // Symbols are stored as "Fe", so "fe" and "FE" are brought to that form.
        sym[0] = char(std::toupper((unsigned char)sym[0]));
        s.text(sym);
    }
    if (!q.group.empty()) {
        if (group_number)
            s.integer(std::atol(q.group.c_str()));
        else
            s.text(lower(group_key(q.group)));
    }
    if (!q.bns.empty()) s.text(q.bns);
    if (!q.magnetic_group.empty()) s.text(group_key(q.magnetic_group));
    if (!q.k.empty() && !incommensurate) {
        double v[3];
        kvector_parse(q.k, v);
        s.text(kvector_key(v));
    }
    if (!q.t_range.empty()) {
        double lo, hi;
        t_range_parse(q.t_range, lo, hi);
        s.real(lo).real(hi);
    }
    if (!q.type.empty()) s.integer(long(q.type.size())).text(q.type);
    if (!q.entry.empty()) s.text(q.entry);
    if (!q.formula.empty()) s.text(formula_key(q.formula));
    int rc;
    while ((rc = sqlite3_step(s.s)) == SQLITE_ROW) {
        PhaseHit h;
        h.record = sqlite3_column_int(s.s, 0);
        h.slot = sqlite3_column_int(s.s, 1);
        h.cif = s.col(2);
        h.name = s.col(3);
        h.formula = s.col(4);
        h.label = s.col(5);
        h.type = s.col(6);
        h.entry = s.col(7);
        h.bns = s.col(8);
        h.magnetic_group = s.col(9);
        h.parent_group = s.col(10);
        // NULL reads as 0, the same mark for an unknown number that the writer's opt_int() uses.
        h.parent_number = sqlite3_column_int(s.s, 11);
        h.k = s.col(12);
        h.t_transition = s.col_real(13, -1);
        out.push_back(h);
    }
    // The loop also ends on an error; the hits found so far are then dropped, so that a partial
    // list does not pass for a full one.
    if (rc != SQLITE_DONE) {
        error_ = (sqlite3_errcode(db_) & 0xff) == SQLITE_CORRUPT ? "the SQLite database is damaged"
                                                                 : std::string(sqlite3_errmsg(db_));
        out.clear();
        return false;
    }
    return true;
}

// Goes through the compounds in order of id and keeps those whose name, cif or formula fits the
// text. Finding none is a success with an empty list; false means that the database could not be
// read.
bool PhaseDb::compounds_named(const std::string& text, std::vector<CompoundFacts>& out)
{
    out.clear();
    if (!db_) return false;
    // Lower case without blanks, cut after 29 characters: two names that differ only beyond that
    // count as equal.
    auto squeezed = [](const std::string& v) {
        std::string k;
        for (char c : v)
            if (c != ' ' && k.size() < 29) k += char(std::tolower((unsigned char)c));
        return k;
    };
    const std::string want = squeezed(text);
    if (want.empty()) return true;
    Stmt c(db_, "SELECT id, cif, name, formula FROM compound ORDER BY id");
    if (!c.s) {
        error_ = sqlite3_errmsg(db_);
        return false;
    }
    std::vector<std::pair<std::string, double>> els;
    int rc;
    while ((rc = sqlite3_step(c.s)) == SQLITE_ROW) {
        CompoundFacts f;
        f.record = sqlite3_column_int(c.s, 0);
        f.cif = c.col(1);
        f.name = c.col(2);
        f.formula = c.col(3);
        bool match = squeezed(f.name) == want || squeezed(f.cif) == want;
        // The formula is tried only when name and cif fail, and gets the text uncut.
        if (!match && formula_elements(f.formula, els)) match = formula_spelled(text, els);
        if (match) out.push_back(f);
    }
    if (rc != SQLITE_DONE) {
        error_ = sqlite3_errmsg(db_);
        out.clear();
        return false;
    }
    return true;
}

// Fills one mark for each record, with record n at place n - 1. The marks reach only as far as the
// highest record found, so a caller must take places beyond the end as 0.
bool PhaseDb::records_with_element(const std::string& symbol, std::vector<unsigned char>& marks)
{
    marks.clear();
    if (!db_ || symbol.empty() || symbol.size() > 2) return false;
    std::string sym = lower(symbol);
    sym[0] = char(std::toupper((unsigned char)sym[0]));
    Stmt s(db_, "SELECT compound_id FROM element WHERE symbol = ? ORDER BY compound_id");
    if (!s.s) return false;
    s.text(sym);
    int rc;
    while ((rc = sqlite3_step(s.s)) == SQLITE_ROW) {
        int id = sqlite3_column_int(s.s, 0);
        // Ids come from the file, and this bound keeps one odd value from asking for a huge array.
        if (id < 1 || id > 1000000) continue;
        // Record 5 on an empty array makes it five long and sets place 4.
        if (marks.size() < size_t(id)) marks.resize(size_t(id), 0);
        marks[size_t(id - 1)] = 1;
    }
    if (rc != SQLITE_DONE) {
        marks.clear();
        return false;
    }
    if (marks.empty()) marks.push_back(0); // asked, and nothing holds it
    return true;
}

// Reads the compounds with their phases, then has SQLite check the whole database. Facts that the
// two statements do not select, such as the vectors and moments, are not filled in. `out` may hold
// compounds even when the result is false, so the return value decides.
bool PhaseDb::read_all(std::vector<CompoundFacts>& out)
{
    out.clear();
    if (!db_) return false;
    Stmt c(db_, "SELECT id, cif, name, formula, parent_group, parent_number FROM compound"
                " ORDER BY id");
    Stmt p(db_, "SELECT slot, label, type, entry, bns_number, magnetic_group, t_transition"
                " FROM phase WHERE compound_id = ? ORDER BY slot");
    if (!c.s || !p.s) {
        error_ = sqlite3_errmsg(db_);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(c.s)) == SQLITE_ROW) {
        CompoundFacts f;
        f.record = sqlite3_column_int(c.s, 0);
        f.cif = c.col(1);
        f.name = c.col(2);
        f.formula = c.col(3);
        f.parent_group = c.col(4);
        f.parent_number = sqlite3_column_int(c.s, 5);
        p.integer(f.record);
        int prc;
        while ((prc = sqlite3_step(p.s)) == SQLITE_ROW) {
            PhaseFacts ph;
            ph.slot = sqlite3_column_int(p.s, 0);
            ph.label = p.col(1);
            ph.type = p.col(2);
            ph.entry = p.col(3);
            ph.bns = p.col(4);
            ph.magnetic_group = p.col(5);
            ph.t_transition = p.col_real(6, -1);
            f.phases.push_back(ph);
        }
        // SQLite refuses new values on a statement that has been stepped and not reset, and n must
        // return to 0 so that the next id goes to parameter 1.
        sqlite3_reset(p.s);
        sqlite3_clear_bindings(p.s);
        p.n = 0;
        if (prc != SQLITE_DONE) {
            // Handing the inner code to rc makes the test after the loop report the failure; the
            // unfinished compound is not added.
            rc = prc;
            break;
        }
        out.push_back(f);
    }
    if (rc != SQLITE_DONE) {
        error_ = sqlite3_errmsg(db_);
        return false;
    }
    // The check gives the single row "ok" for a sound database and otherwise describes a problem,
    // which goes into the message.
    Stmt ic(db_, "PRAGMA integrity_check");
    if (!ic.s || sqlite3_step(ic.s) != SQLITE_ROW || ic.col(0) != "ok") {
        error_ = "the SQLite database is damaged: " + (ic.s ? ic.col(0) : sqlite3_errmsg(db_));
        return false;
    }
    return true;
}
