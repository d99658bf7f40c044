// dbm import: magnetic CIF (mCIF) files into compound folders of the
// database source tree.
//
//   dbm import [--refused LIST.md] FILE.mcif... SRC
//
// Every atom of the magnetic cell is generated from the sites, the magnetic
// symmetry operations and the centrings; each atom's moment follows from its
// site's moment through the operation (theta * det(R) * R m). The result is
// written in the crystal and magnetic data grammars of the structure views and
// read back with the program's own readers before it is kept: a file whose
// structure those readers would not reproduce is refused with the reason,
// never written half right. Files of one compound whose cells agree become one
// compound with several phases.
#include "tools/dbm.h"
#include "tools/dbm_import.h"

#include "views/loadpic.h"

#include <gemmi/cif.hpp>
#include <gemmi/numb.hpp>
#include <gemmi/symmetry.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mcif {

namespace {

const double PI = 3.14159265358979323846;

std::string norm_tag(const std::string& t)
{
    std::string s;
    for (char c : t) s += c == '.' ? '_' : char(std::tolower((unsigned char)c));
    return s;
}

// Tags looked up with '.' and '_' alike, so the dotted names and the older
// underscore names of the same item are one. The items of every block count
// (a repeated data_ header splits one file's items), and of a tag given
// twice the first value counts, with a warning.
struct Tags {
    std::map<std::string, std::string> pairs;
    std::map<std::string, std::pair<const gemmi::cif::Loop*, int>> cols;

    Tags(const gemmi::cif::Document& d, const std::string& path, std::vector<std::string>& warn)
    {
        for (const gemmi::cif::Block& b : d.blocks)
            for (const gemmi::cif::Item& it : b.items) {
                auto dup = [&](const std::string& tag) {
                    warn.push_back(path + ":" + std::to_string(it.line_number) + ": tag " + tag +
                                   " given again, the first value kept");
                };
                if (it.type == gemmi::cif::ItemType::Pair) {
                    std::string t = norm_tag(it.pair[0]);
                    if (pairs.count(t) || cols.count(t))
                        dup(it.pair[0]);
                    else
                        pairs[t] = it.pair[1];
                } else if (it.type == gemmi::cif::ItemType::Loop) {
                    for (size_t i = 0; i < it.loop.tags.size(); ++i) {
                        std::string t = norm_tag(it.loop.tags[i]);
                        if (pairs.count(t) || cols.count(t))
                            dup(it.loop.tags[i]);
                        else
                            cols[t] = {&it.loop, int(i)};
                    }
                }
            }
    }
    // A single value: a pair, or the first row of a looped column.
    bool value(const std::string& tag, std::string& out) const
    {
        auto p = pairs.find(norm_tag(tag));
        if (p != pairs.end()) {
            out = p->second;
            return true;
        }
        auto c = cols.find(norm_tag(tag));
        if (c != cols.end() && c->second.first->length() > 0) {
            out = c->second.first->val(0, c->second.second);
            return true;
        }
        return false;
    }
    std::string str(const std::string& tag) const
    {
        std::string v;
        return value(tag, v) ? decode_text(gemmi::cif::as_string(v)) : std::string();
    }
    // A number, or the number a quoted value starts with ("1.5 (3T)").
    double num(const std::string& tag) const
    {
        std::string v;
        if (!value(tag, v)) return NAN;
        double d = gemmi::cif::as_number(v);
        if (!std::isnan(d) || gemmi::cif::is_null(v)) return d;
        std::string s = gemmi::cif::as_string(v);
        char* end;
        d = std::strtod(s.c_str(), &end);
        return end == s.c_str() ? NAN : d;
    }
    std::vector<std::string> column(const std::string& tag) const
    {
        std::vector<std::string> v;
        auto c = cols.find(norm_tag(tag));
        if (c != cols.end()) {
            const gemmi::cif::Loop* l = c->second.first;
            for (size_t r = 0; r < l->length(); ++r)
                v.push_back(decode_text(l->val(r, c->second.second)));
        } else {
            auto p = pairs.find(norm_tag(tag));
            if (p != pairs.end()) v.push_back(decode_text(p->second));
        }
        return v;
    }
};

double frac1(double v)
{
    v -= std::floor(v);
    if (v >= 1.0 - 1e-9) v = 0;
    return v;
}

bool same_pos(const Vec& a, const Vec& b, double tol = 1e-3)
{
    for (int i = 0; i < 3; ++i) {
        double d = std::fabs(a[i] - b[i]);
        d = std::min(d, 1.0 - d);
        if (d > tol) return false;
    }
    return true;
}

double norm(const Vec& v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// One coordinate expression of an operation: "x+1/2", "-y", "x1-x2+1/2".
bool parse_expr(const std::string& s, bool ssg, double coef[4], double& c)
{
    for (int i = 0; i < 4; ++i) coef[i] = 0;
    c = 0;
    size_t p = 0;
    bool any = false;
    while (p < s.size()) {
        if (s[p] == ' ') {
            ++p;
            continue;
        }
        double sign = 1;
        if (s[p] == '+' || s[p] == '-') {
            sign = s[p] == '-' ? -1 : 1;
            ++p;
        }
        double num = 1;
        bool has_num = false;
        if (p < s.size() && (std::isdigit((unsigned char)s[p]) || s[p] == '.')) {
            size_t q = p;
            while (q < s.size() && (std::isdigit((unsigned char)s[q]) || s[q] == '.')) ++q;
            num = std::atof(s.substr(p, q - p).c_str());
            p = q;
            if (p < s.size() && s[p] == '/') {
                size_t r = ++p;
                while (r < s.size() && std::isdigit((unsigned char)s[r])) ++r;
                double den = std::atof(s.substr(p, r - p).c_str());
                if (den == 0) return false;
                num /= den;
                p = r;
            }
            has_num = true;
            if (p < s.size() && s[p] == '*') ++p;
        }
        if (p < s.size() && (s[p] == 'x' || s[p] == 'y' || s[p] == 'z')) {
            int v;
            if (ssg) {
                if (s[p] != 'x' || p + 1 >= s.size() || s[p + 1] < '1' || s[p + 1] > '4')
                    return false;
                v = s[p + 1] - '1';
                p += 2;
            } else {
                v = s[p] - 'x';
                ++p;
            }
            coef[v] += sign * num;
        } else if (has_num) {
            c += sign * num;
        } else {
            return false;
        }
        any = true;
    }
    return any;
}

// "x+1/2,-y,z,+1" or, for a superspace group, "x1,-x2,x3+1/2,-x4,-1".
bool parse_op(const std::string& text, bool ssg, Op& op)
{
    std::vector<std::string> parts;
    std::stringstream ss(text);
    std::string part;
    while (std::getline(ss, part, ',')) parts.push_back(part);
    size_t dims = ssg ? 4 : 3;
    if (parts.size() != dims + 1) return false;
    for (int i = 0; i < 3; ++i) {
        double coef[4], c;
        if (!parse_expr(parts[i], ssg, coef, c)) return false;
        for (int k = 0; k < 3; ++k) op.R[i][k] = coef[k];
        op.t[i] = c;
    }
    double tr = std::atof(parts[dims].c_str());
    if (tr != 1 && tr != -1) return false;
    op.th = int(tr);
    return true;
}

double det3(const double R[3][3])
{
    return R[0][0] * (R[1][1] * R[2][2] - R[1][2] * R[2][1]) -
           R[0][1] * (R[1][0] * R[2][2] - R[1][2] * R[2][0]) +
           R[0][2] * (R[1][0] * R[2][1] - R[1][1] * R[2][0]);
}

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
// symbol with an optional count.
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

std::string num_text(double v, int prec)
{
    char b[40];
    std::snprintf(b, sizeof b, "%.*f", prec, v);
    std::string s = b;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

// A fraction n/d with single digits (what a triplet term can carry), or 0.
bool small_fraction(double t, int& n, int& d)
{
    for (d = 1; d <= 9; ++d) {
        n = int(std::lround(t * d));
        if (std::fabs(t - double(n) / d) < 2e-4) {
            if (n == d) n = 0; // folded: 1 is 0
            if (n == 0) d = 1;
            return true;
        }
    }
    return false;
}

std::string term_text(int n, int d, int s, int k)
{
    std::string t;
    if (n) t = std::to_string(n) + "/" + std::to_string(d);
    if (s) {
        t += s < 0 ? "-" : (n ? "+" : "");
        t += char('x' + k);
    }
    if (t.empty()) t = "0";
    return t;
}

// The cell in which the viewers draw: orthogonal axes, but a and b at 120
// degrees for a hexagonal cell.
Vec to_view(const Vec& m, bool hex)
{
    if (!hex) return m;
    return {m[0] - 0.5 * m[1], std::sqrt(3.0) / 2 * m[1], m[2]};
}

bool rational_k(const Vec& k)
{
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        for (int d = 1; d <= 12 && !ok; ++d)
            if (std::fabs(k[i] * d - std::round(k[i] * d)) < 1e-3) ok = true;
        if (!ok) return false;
    }
    return true;
}

// A group in the space-group table's spelling, "P 4/n m m" for "P4/nmm",
// "R -3 c" for "R -3c", with the 1s of a monoclinic full symbol dropped:
// the crystal reader needs the blank after the lattice letter, and the
// crystal text shows one spelling for one group. A name the table does not
// know, knows under another number than the file's or spells with other
// letters keeps its own spelling, a blank put after the lattice letter
// where it lacks one.
std::string spaced_group(const std::string& g, int number)
{
    if (g.size() < 2) return g;
    const gemmi::SpaceGroup* sg = gemmi::find_spacegroup_by_name(g);
    if (sg && (number == 0 || sg->number == number)) {
        std::stringstream ss(sg->hm);
        std::string w, s;
        std::vector<std::string> parts;
        while (ss >> w) parts.push_back(w);
        if (parts.size() == 4 && (sg->number >= 3 && sg->number <= 15)) {
            std::vector<std::string> kept = {parts[0]};
            for (size_t i = 1; i < 4; ++i)
                if (parts[i] != "1") kept.push_back(parts[i]);
            if (kept.size() == 2) parts = kept;
        }
        for (auto& p : parts) s += (s.empty() ? "" : " ") + p;
        // Spaced anew, not renamed: "C m c e" stays, though the table
        // knows it as "C m c a".
        auto compact = [](const std::string& t) {
            std::string c;
            for (char ch : t)
                if (ch != ' ' && ch != '_') c += ch;
            return c;
        };
        if (compact(s) == compact(g) || compact(sg->hm) == compact(g)) return s;
    }
    return g[1] == ' ' ? g : g.substr(0, 1) + " " + g.substr(1);
}

std::string group_text(std::string g)
{
    std::string s;
    for (char c : g) {
        if (c == '_') continue;
        if (c == ' ' && (s.empty() || s.back() == ' ')) continue;
        s += c;
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

} // namespace

double metric_length(const Vec& m, double al, double be, double ga)
{
    const double r = PI / 180;
    double ca = std::cos(al * r), cb = std::cos(be * r), cg = std::cos(ga * r);
    double q = m[0] * m[0] + m[1] * m[1] + m[2] * m[2] + 2 * m[0] * m[1] * cg +
               2 * m[0] * m[2] * cb + 2 * m[1] * m[2] * ca;
    return std::sqrt(std::max(q, 0.0));
}

// What the file's remarks say that changes a phase's meaning, in short:
// "field-induced 5.8 T", "moment size arbitrary", "pressure 2 GPa". Read
// sentence by sentence; a sentence about other phases, zero field, or the
// direction or sign of the moments does not count.
std::vector<std::string> remarks_of(const std::string& text)
{
    static const std::regex field(
        "(under (a |an )?(applied |external )?(magnetic )?field|field[- ]induced|induced "
        "(under|by) "
        "(a |an )?(applied )?(magnetic )?field|in (a |an )?(applied )?(magnetic )?field of|"
        "applied (magnetic )?field|magnetic field of|with field along|field range)",
        std::regex::icase);
    static const std::regex not_field("(other phases|without field|zero field|see #|absence of)",
                                      std::regex::icase);
    static const std::regex tesla("([0-9]+(\\.[0-9]+)?) ?T\\b");
    static const std::regex size("(magnitude|modul|absolute value|scale|size|arbitrary value|"
                                 "values? of the "
                                 "(magnetic )?moments?|moments? value)",
                                 std::regex::icase);
    static const std::regex lost("(arbitrar|unknown|undetermined|not determined|absent|unreported|"
                                 "not refined)",
                                 std::regex::icase);
    static const std::regex not_size("(direction|orientation|sign\\b|plane of)", std::regex::icase);
    static const std::regex gpa("([0-9]+(\\.[0-9]+)?) ?GPa");
    static const std::regex gpa_at("(at|pressure( of)?) ([0-9]+(\\.[0-9]+)?) ?GPa",
                                   std::regex::icase);
    static const std::regex pressure("pressure|GPa", std::regex::icase);
    static const std::regex not_pressure("(synthesi|zero pressure|ambient pressure)",
                                         std::regex::icase);
    std::vector<std::string> out;
    auto add = [&](const std::string& r) {
        for (const std::string& o : out)
            if (o.compare(0, 8, r.substr(0, 8)) == 0) return;
        out.push_back(r);
    };
    std::string sentence;
    for (size_t i = 0; i <= text.size(); ++i) {
        char c = i < text.size() ? text[i] : '\n';
        bool end = c == '\n' || (c == '.' && i + 1 < text.size() && text[i + 1] == ' ');
        if (!end) {
            sentence += c;
            continue;
        }
        std::smatch m;
        if (std::regex_search(sentence, field) && !std::regex_search(sentence, not_field))
            add("field-induced");
        if (std::regex_search(sentence, size) && std::regex_search(sentence, m, lost) &&
            !std::regex_search(sentence, not_size)) {
            // "unknown ... given an arbitrary value" is arbitrary.
            bool arb = std::regex_search(sentence, std::regex("arbitrar", std::regex::icase));
            if (arb)
                out.erase(std::remove(out.begin(), out.end(), "moment size unknown"), out.end());
            add(arb ? "moment size arbitrary" : "moment size unknown");
        }
        if (std::regex_search(sentence, pressure) && !std::regex_search(sentence, not_pressure))
            add("pressure");
        sentence.clear();
    }
    // The pressure of the experiment: the one it was "at", else the first
    // given ("Pressure induced phase. Spin arrangement at 2.25 GPa. Between
    // 1 and 4 GPa ...").
    std::smatch g;
    for (std::string& r : out)
        if (r == "pressure" &&
            (std::regex_search(text, g, gpa_at) || std::regex_search(text, g, gpa)))
            r += " " + g[g.size() - 2].str() + " GPa";
    out.erase(std::remove(out.begin(), out.end(), std::string("pressure")), out.end());
    // The field's strength, where the remarks give one ("above 5.8 T").
    std::smatch t;
    for (std::string& r : out)
        if (r == "field-induced" && std::regex_search(text, t, tesla)) r += " " + t[1].str() + " T";
    return out;
}

// ---------------------------------------------------------------------------
// Reading one file
// ---------------------------------------------------------------------------
bool read_file(const std::string& path, Structure& st, std::string& why)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot be read";
        return false;
    }
    // Magnetic CIF files are a few kilobytes; a file of megabytes is no
    // structure the readers could hold, and is refused before any work.
    std::string raw;
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        raw.append(chunk, size_t(in.gcount()));
        if (raw.size() > MAX_FILE_BYTES) {
            why = "larger than " + std::to_string(MAX_FILE_BYTES / 1024) +
                  " KB, no magnetic structure file is";
            return false;
        }
    }
    std::string text = tolerant_text(raw, path, st.warnings);
    gemmi::cif::Document doc;
    try {
        tao::pegtl::memory_input<> mi(text.data(), text.size(), path);
        gemmi::cif::parse_input(doc, mi);
        gemmi::cif::check_for_missing_values(doc);
    } catch (std::exception& e) {
        why = std::string("not a readable CIF: ") + e.what();
        return false;
    }
    if (doc.blocks.empty()) {
        why = "no data block";
        return false;
    }
    Tags tg(doc, path, st.warnings);

    st.path = path;
    std::string base = path.substr(path.find_last_of('/') + 1);
    st.entry = base.substr(0, base.rfind(".mcif"));
    st.a = tg.num("_cell_length_a");
    st.b = tg.num("_cell_length_b");
    st.c = tg.num("_cell_length_c");
    st.al = tg.num("_cell_angle_alpha");
    st.be = tg.num("_cell_angle_beta");
    st.ga = tg.num("_cell_angle_gamma");
    if (std::isnan(st.a) || std::isnan(st.b) || std::isnan(st.c) || std::isnan(st.al) ||
        std::isnan(st.be) || std::isnan(st.ga)) {
        why = "cell constants missing";
        return false;
    }

    // Operations and centrings: three-dimensional or superspace.
    std::vector<std::string> ops = tg.column("_space_group_symop_magn_operation.xyz");
    std::vector<std::string> cen = tg.column("_space_group_symop_magn_centering.xyz");
    bool ssg = false;
    if (ops.empty()) {
        ops = tg.column("_space_group_symop_magn_ssg_operation.algebraic");
        cen = tg.column("_space_group_symop_magn_ssg_centering.algebraic");
        ssg = true;
    }
    if (ops.empty()) {
        why = "no magnetic symmetry operations";
        return false;
    }
    // Every position comes from an operation: more operations than the
    // cell may hold atoms could give none but a refusal.
    if (ops.size() * std::max<size_t>(cen.size(), 1) > MAX_OPERATIONS) {
        why = std::to_string(ops.size() * std::max<size_t>(cen.size(), 1)) +
              " symmetry operations, more than " + std::to_string(MAX_OPERATIONS);
        return false;
    }
    if (cen.empty()) cen.push_back(ssg ? "x1,x2,x3,x4,+1" : "x,y,z,+1");
    st.modulated = ssg;
    std::vector<Op> op, ce;
    for (auto& s : ops) {
        Op o;
        if (!parse_op(gemmi::cif::as_string(s), ssg, o)) {
            why = "unreadable operation " + s;
            return false;
        }
        op.push_back(o);
    }
    for (auto& s : cen) {
        Op o;
        if (!parse_op(gemmi::cif::as_string(s), ssg, o)) {
            why = "unreadable centring " + s;
            return false;
        }
        ce.push_back(o);
    }
    for (const Op& c : ce)
        for (const Op& o : op) {
            Op g;
            for (int i = 0; i < 3; ++i) {
                g.t[i] = c.t[i];
                for (int k = 0; k < 3; ++k) {
                    g.R[i][k] = 0;
                    for (int j = 0; j < 3; ++j) g.R[i][k] += c.R[i][j] * o.R[j][k];
                    g.t[i] += c.R[i][k] * o.t[k];
                }
            }
            g.th = c.th * o.th;
            st.ops.push_back(g);
        }

    // Sites.
    std::vector<std::string> lab = tg.column("_atom_site_label");
    std::vector<std::string> sym = tg.column("_atom_site_type_symbol");
    std::vector<std::string> occ = tg.column("_atom_site_occupancy");
    std::vector<std::string> fx = tg.column("_atom_site_fract_x"),
                             fy = tg.column("_atom_site_fract_y"),
                             fz = tg.column("_atom_site_fract_z");
    if (lab.empty() || fx.size() != lab.size() || fy.size() != lab.size() ||
        fz.size() != lab.size()) {
        why = "no atom sites";
        return false;
    }
    // A site is at least one atom type: more sites than types the readers
    // hold are refused before the cell is worked out.
    if (lab.size() > MAX_DATA_TYPES) {
        why =
            std::to_string(lab.size()) + " atom types, more than " + std::to_string(MAX_DATA_TYPES);
        return false;
    }
    for (size_t i = 0; i < lab.size(); ++i) {
        Site s;
        s.label = gemmi::cif::as_string(lab[i]);
        s.elem = element_of(i < sym.size() ? gemmi::cif::as_string(sym[i]) : s.label);
        if (s.elem.empty()) s.elem = element_of(s.label);
        s.x = {gemmi::cif::as_number(fx[i]), gemmi::cif::as_number(fy[i]),
               gemmi::cif::as_number(fz[i])};
        if (i < occ.size()) {
            double o = gemmi::cif::as_number(occ[i]);
            if (o >= 0 && o <= 1.0001) s.occ = o;
        }
        if (s.elem.empty() || std::isnan(s.x[0]) || std::isnan(s.x[1]) || std::isnan(s.x[2])) {
            why = "site " + s.label + " without element or coordinates";
            return false;
        }
        st.sites.push_back(s);
    }
    auto site_of = [&](const std::string& l) -> Site* {
        for (Site& s : st.sites)
            if (s.label == l) return &s;
        return nullptr;
    };

    // Moments along the crystal axes.
    std::vector<std::string> ml = tg.column("_atom_site_moment.label");
    std::vector<std::string> mx = tg.column("_atom_site_moment.crystalaxis_x"),
                             my = tg.column("_atom_site_moment.crystalaxis_y"),
                             mz = tg.column("_atom_site_moment.crystalaxis_z");
    for (size_t i = 0; i < ml.size(); ++i) {
        Site* s = site_of(gemmi::cif::as_string(ml[i]));
        if (!s) {
            why = "moment of an unknown site " + ml[i];
            return false;
        }
        if (i >= mx.size() || i >= my.size() || i >= mz.size()) {
            why = "moment components missing";
            return false;
        }
        Vec m = {gemmi::cif::as_number(mx[i]), gemmi::cif::as_number(my[i]),
                 gemmi::cif::as_number(mz[i])};
        if (std::isnan(m[0]) || std::isnan(m[1]) || std::isnan(m[2])) {
            why = "moment of " + s->label + " unknown";
            return false;
        }
        s->m = m;
    }

    // Modulation: Fourier terms of the moments and the wave vectors.
    if (st.modulated) {
        std::vector<std::string> kx = tg.column("_cell_wave_vector_x"),
                                 ky = tg.column("_cell_wave_vector_y"),
                                 kz = tg.column("_cell_wave_vector_z");
        for (size_t i = 0; i < kx.size() && i < ky.size() && i < kz.size(); ++i)
            st.k.push_back({gemmi::cif::as_number(kx[i]), gemmi::cif::as_number(ky[i]),
                            gemmi::cif::as_number(kz[i])});
        std::vector<std::string> fl = tg.column("_atom_site_moment_Fourier.atom_site_label"),
                                 fa = tg.column("_atom_site_moment_Fourier.axis"),
                                 fc = tg.column("_atom_site_moment_Fourier_param.cos"),
                                 fs = tg.column("_atom_site_moment_Fourier_param.sin");
        if (st.k.empty() || fl.empty() || fa.size() != fl.size() || fc.size() != fl.size() ||
            fs.size() != fl.size()) {
            why = "modulated structure without wave vector or Fourier terms";
            return false;
        }
        for (size_t i = 0; i < fl.size(); ++i) {
            Site* s = site_of(gemmi::cif::as_string(fl[i]));
            std::string ax = gemmi::cif::as_string(fa[i]);
            if (!s || ax.size() != 1 || ax[0] < 'x' || ax[0] > 'z') {
                why = "unreadable Fourier term";
                return false;
            }
            double c = gemmi::cif::as_number(fc[i]), sn = gemmi::cif::as_number(fs[i]);
            if (std::isnan(c) || std::isnan(sn)) {
                why = "Fourier term of " + s->label + " unknown";
                return false;
            }
            s->fcos[ax[0] - 'x'] += c;
            s->fsin[ax[0] - 'x'] += sn;
            s->fourier = true;
        }
    }

    st.parent = group_text(tg.str("_parent_space_group.name_H-M_alt"));
    if (st.parent.empty()) st.parent = group_text(tg.str("_parent_space_group.name_H-M"));
    double no = tg.num("_parent_space_group.IT_number");
    // Space groups are numbered 1 to 230; any other number is as good as none
    // (and one beyond an int must not reach the cast).
    st.parent_no = no >= 1 && no <= 230 ? int(no) : 0;
    std::string spaced = group_text(spaced_group(st.parent, st.parent_no));
    // Only a lost blank after the lattice letter is a defect worth a word.
    if (st.parent.size() > 1 && st.parent[1] != ' ' && spaced != st.parent)
        st.warnings.push_back(path + ": parent group '" + st.parent + "' read as '" + spaced + "'");
    st.parent = spaced;
    st.magn_group = tg.str("_space_group_magn.name_BNS");
    if (st.magn_group.empty()) st.magn_group = tg.str("_space_group.magn_ssg_name");
    st.magn_group = group_text(st.magn_group);
    st.bns_no = tg.str("_space_group_magn.number_BNS");
    st.tn_text = tg.str("_transition_temperature");
    st.texp = tg.num("_experiment_temperature");
    st.formula_sum = tg.str("_chemical_formula_sum");

    st.remarks = remarks_of(tg.str("_exptl_crystal_magnetic_properties_details") + "\n" +
                            tg.str("_active_magnetic_irreps_details"));

    // The paper of the structure.
    for (auto& s : tg.column("_citation_author_name")) {
        // The names are joined with commas: one a file ends with one
        // ("H. Zhou,") would show two.
        std::string n = gemmi::cif::as_string(s);
        while (!n.empty() && (n.back() == ',' || n.back() == ' ')) n.pop_back();
        if (!n.empty()) st.authors.push_back(n);
    }
    st.journal = tg.str("_citation_journal_abbrev");
    st.volume = tg.str("_citation_journal_volume");
    st.page1 = tg.str("_citation_page_first");
    st.page2 = tg.str("_citation_page_last");
    st.article = tg.str("_citation_article_id");
    st.year = tg.str("_citation_year");
    st.doi = tg.str("_citation_DOI");
    // A '?' left before a value ("?2023", "?10.1103/...") is no part of it.
    for (std::string* v : {&st.year, &st.doi})
        if (v->size() > 1 && (*v)[0] == '?') {
            st.warnings.push_back(path + ": '?' before the citation's " +
                                  (v == &st.doi ? "DOI" : "year") + " dropped");
            v->erase(0, 1);
        }
    st.title = tg.str("_citation_title");
    return true;
}

// ---------------------------------------------------------------------------
// The atoms of the cell
// ---------------------------------------------------------------------------
bool generate(Structure& st, std::string& why)
{
    st.hex = std::fabs(st.ga - 120) < 0.05 && std::fabs(st.al - 90) < 0.05 &&
             std::fabs(st.be - 90) < 0.05;
    const double len[3] = {st.a, st.b, st.c};
    st.natoms = 0;
    for (Site& s : st.sites) {
        s.pos.clear();
        s.mom.clear();
        for (const Op& o : st.ops) {
            Vec p;
            for (int i = 0; i < 3; ++i)
                p[i] = frac1(o.R[i][0] * s.x[0] + o.R[i][1] * s.x[1] + o.R[i][2] * s.x[2] + o.t[i]);
            // The moment is an axial vector: theta * det(R) * R m, R taken on the
            // components along the unit vectors of the axes.
            Vec m{0, 0, 0};
            double d = det3(o.R);
            for (int i = 0; i < 3; ++i)
                for (int k = 0; k < 3; ++k) m[i] += o.th * d * len[i] * o.R[i][k] / len[k] * s.m[k];
            size_t j = 0;
            while (j < s.pos.size() && !same_pos(s.pos[j], p)) ++j;
            if (j < s.pos.size()) {
                Vec dm = {m[0] - s.mom[j][0], m[1] - s.mom[j][1], m[2] - s.mom[j][2]};
                if (!st.modulated && norm(dm) > 0.02 + 0.01 * norm(m)) {
                    why = "the moment of " + s.label + " is not the same from every operation";
                    return false;
                }
                continue;
            }
            s.pos.push_back(p);
            s.mom.push_back(m);
        }
        st.natoms += int(s.pos.size());
    }
    return true;
}

namespace {

// Position j written from representative x as three terms "fraction +-
// one coordinate", or "" when some coordinate is no such term (x-y in a
// hexagonal cell).
std::string triplet_of(const Vec& x, const Vec& pj)
{
    std::string t;
    for (int i = 0; i < 3; ++i) {
        // Of the terms that give the coordinate, an exact one; then the
        // same axis, a plus sign, the other axes, a constant.
        double best = 1e9;
        std::string term;
        for (int k = -1; k < 3; ++k)
            for (int sg : {1, -1}) {
                if (k < 0 && sg < 0) continue;
                double v = k < 0 ? pj[i] : frac1(pj[i] - sg * x[k]);
                int nn, dd;
                if (!small_fraction(v, nn, dd)) continue;
                double err = std::fabs(v - double(nn) / dd);
                err = std::min(err, 1 - err);
                int rank = k < 0 ? 6 : 2 * ((k - i + 3) % 3) + (sg > 0 ? 0 : 1);
                double score = (err > 1e-5 ? err : 0) + 1e-7 * rank;
                if (score < best)
                    best = score, term = term_text(nn, dd, k < 0 ? 0 : sg, k < 0 ? 0 : k);
            }
        if (term.empty()) return "";
        if (i) t += ",";
        t += term;
    }
    return t;
}

} // namespace

// Picks a representative position of the site and writes every generated
// position as a triplet of it; false when no representative reaches all.
bool make_triplets(Site& s, std::string& why)
{
    const size_t n = s.pos.size();
    for (size_t r = 0; r < n; ++r) {
        std::vector<std::string> trip;
        for (size_t j = 0; j < n; ++j) {
            std::string t = triplet_of(s.pos[r], s.pos[j]);
            if (t.empty()) break;
            trip.push_back(t);
        }
        if (trip.size() < n) continue;
        // The representative first, the rest in generation order.
        std::vector<size_t> idx = {r};
        for (size_t j = 0; j < n; ++j)
            if (j != r) idx.push_back(j);
        std::vector<Vec> pos, mom;
        s.triplets.clear();
        for (size_t j : idx) {
            pos.push_back(s.pos[j]);
            mom.push_back(s.mom[j]);
            s.triplets.push_back(trip[j]);
        }
        s.pos = pos;
        s.mom = mom;
        s.rep = s.pos[0];
        return true;
    }
    why = "a position of " + s.label +
          " is not a translation plus or minus one coordinate of its site";
    return false;
}

// A site whose positions no one representative reaches (x-y terms of a
// hexagonal cell) is written as several sites, each with the positions its
// representative reaches; in the end a position alone is its own site.
std::vector<Site> split_site(const Site& s, size_t most)
{
    std::vector<Site> out;
    std::vector<size_t> left(s.pos.size());
    std::iota(left.begin(), left.end(), size_t(0));
    while (!left.empty()) {
        std::vector<size_t> best;
        for (size_t r : left) {
            std::vector<size_t> got;
            for (size_t j : left)
                if (got.size() < most && (j == r || !triplet_of(s.pos[r], s.pos[j]).empty()))
                    got.push_back(j);
            if (std::find(got.begin(), got.end(), r) == got.end()) got.back() = r;
            if (got.size() > best.size()) {
                // The representative first.
                std::iter_swap(got.begin(), std::find(got.begin(), got.end(), r));
                best = got;
            }
            if (best.size() == std::min(left.size(), most)) break;
        }
        Site g = s;
        g.pos.clear(), g.mom.clear(), g.triplets.clear();
        for (size_t j : best) {
            g.pos.push_back(s.pos[j]);
            g.mom.push_back(s.mom[j]);
            g.triplets.push_back(triplet_of(s.pos[best[0]], s.pos[j]));
        }
        g.rep = g.pos[0];
        g.split = true;
        out.push_back(g);
        std::vector<size_t> rest;
        for (size_t j : left)
            if (std::find(best.begin(), best.end(), j) == best.end()) rest.push_back(j);
        left = rest;
    }
    return out;
}

bool classify(Structure& st, std::string& why)
{
    if (st.modulated) {
        // Modulations: cosine terms along one direction are a sine
        // modulation, cosine and sine terms together a spiral.
        bool spiral = false;
        Vec dir{0, 0, 0};
        bool sine = true;
        for (Site& s : st.sites) {
            if (!s.fourier) continue;
            Vec c = to_view(s.fcos, st.hex), sn = to_view(s.fsin, st.hex);
            auto cross = [](const Vec& a, const Vec& b) {
                return Vec{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                           a[0] * b[1] - a[1] * b[0]};
            };
            // Terms of a tenth of a Bohr magneton and less are within the
            // errors of such refinements (0.05(3) muB, say).
            if (norm(c) > 0.1 && norm(sn) > 0.1 && norm(cross(c, sn)) > 0.05 * norm(c) * norm(sn))
                spiral = true;
            for (const Vec& v : {c, sn}) {
                if (norm(v) <= 0.1) continue;
                if (norm(dir) == 0)
                    dir = v;
                else if (norm(cross(dir, v)) > 0.02 * norm(dir) * norm(v))
                    sine = false;
            }
        }
        if (norm(dir) == 0) {
            why = "modulated structure without moments";
            return false;
        }
        bool commens = true;
        for (const Vec& k : st.k) commens = commens && rational_k(k);
        // The modulation averages out; a constant part decides the kind.
        Vec net{0, 0, 0}, d0{0, 0, 0};
        bool par = true;
        int nm = 0;
        for (const Site& s : st.sites)
            for (const Vec& m0 : s.mom) {
                Vec m = to_view(m0, st.hex);
                if (norm(m) < 0.01) continue;
                for (int i = 0; i < 3; ++i) net[i] += m[i];
                ++nm;
                if (norm(d0) == 0)
                    d0 = m;
                else if ((d0[0] * m[0] + d0[1] * m[1] + d0[2] * m[2]) / (norm(d0) * norm(m)) <
                         1 - 1e-6)
                    par = false;
            }
        st.kind = nm == 0 || norm(net) < 0.01 * nm ? "antiferro" : par ? "ferro" : "ferri";
        st.structure = spiral || !sine ? "spiral" : "sinemod";
        st.faza = st.kind + " " + st.structure + (commens ? " commens" : " incommens");
        return true;
    }
    // In the cell's metric: the net moment against the sum of the sizes,
    // and the angles between moments.
    const double r = PI / 180;
    const double G[3][3] = {{1, std::cos(st.ga * r), std::cos(st.be * r)},
                            {std::cos(st.ga * r), 1, std::cos(st.al * r)},
                            {std::cos(st.be * r), std::cos(st.al * r), 1}};
    auto dot = [&](const Vec& u, const Vec& v) {
        double d = 0;
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k) d += u[i] * G[i][k] * v[k];
        return d;
    };
    Vec net{0, 0, 0}, dir{0, 0, 0};
    double sum = 0, least = 1e9, most = 0;
    int nm = 0;
    bool have_dir = false, collinear = true;
    for (const Site& s : st.sites)
        for (const Vec& m : s.mom) {
            double l = std::sqrt(std::max(0.0, dot(m, m)));
            if (l < 0.01) continue;
            ++nm;
            for (int i = 0; i < 3; ++i) net[i] += m[i];
            sum += l;
            least = std::min(least, l), most = std::max(most, l);
            if (!have_dir) {
                dir = m, have_dir = true;
                continue;
            }
            double c = dot(dir, m) / (std::sqrt(dot(dir, dir)) * l);
            // The files give moments to a few decimals: a canting of a
            // fraction of a degree is still a canting.
            if (std::fabs(c) < 1 - 1e-6) collinear = false;
        }
    if (nm == 0) {
        why = "no magnetic moment";
        return false;
    }
    // A net moment of over 90 % of the sum of the sizes, with no moment
    // against it, is a ferromagnet, canted or not; one under a hundredth of a
    // Bohr magneton per atom is none. Moments of one size (within 10 %) with
    // a net moment under 10 % of their sum are an antiferromagnet, canted
    // (weakly ferromagnetic, as hematite) or refined a little unequal.
    double n = std::sqrt(std::max(0.0, dot(net, net)));
    bool along = true;
    for (const Site& s : st.sites)
        for (const Vec& m : s.mom)
            if (dot(m, m) >= 1e-4 && dot(m, net) <= 0) along = false;
    if (n < 0.01 * nm || (n < 0.1 * sum && most <= 1.1 * least))
        st.kind = "antiferro";
    else if (n > 0.9 * sum && along)
        st.kind = "ferro";
    else
        st.kind = "ferri";
    st.structure = collinear ? "coll" : "noncoll";
    st.faza = st.kind + " " + st.structure;
    return true;
}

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

namespace {

std::string plain_formula(const Formula& f)
{
    std::string s;
    for (auto& e : f) {
        std::string n = num_text(e.second, 2);
        s += (s.empty() ? "" : " ") + e.first + (n == "1" ? "" : n);
    }
    return s;
}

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
    // The element search takes the first occurrence of a symbol: one that
    // first occurs inside another symbol ("C" in "Co") goes to the front.
    for (size_t round = 0; round < f.size(); ++round) {
        std::string probe;
        for (auto& e : f) probe += e.first + "1";
        auto bad = std::find_if(f.begin(), f.end(), [&](const std::pair<std::string, double>& e) {
            return !elem_found(probe, e.first);
        });
        if (bad == f.end()) break;
        std::rotate(f.begin(), bad, bad + 1);
    }
    return f;
}

namespace {

// The name by the first of the rules below that fits `width`:
//   1. symbols and counts with spaces, "Sr Zn2 Fe16 O27";
//   2. without spaces, a count 1 written ("Sr1Zn2Fe16O27"), so the element
//      search still finds each symbol before a digit;
//   3. as 2, counts to one decimal;
//   4. as 2, counts to whole numbers, where none moves by more than 10 %;
//   5. as 2 and 6. as 3, the 1s left out;
//   7. as 5 and 8. as 6, without the 0 before a decimal point
//      ("EuFe1.6Co.4As2");
//   9. as 2, counts to whole numbers (at least 1), and 10. without the 1s;
//  11. the name of 10 cut after the last whole symbol and count that fit.
// Rules 5 to 8, 10 and 11 can hide symbols from the element search; the
// list's names were made by these rules first, so they are kept wherever
// the search finds every symbol under them.
std::string first_rule_name(const Formula& f, size_t width)
{
    auto form = [&](bool spaced, int prec, bool ones, bool zeros = true) {
        std::string s;
        for (auto& e : f) {
            double v = e.second;
            if (prec == 0) v = std::max(1.0, std::round(v));
            if (prec == 1) v = std::max(0.1, std::round(v * 10) / 10);
            std::string n = num_text(v, prec);
            if (n == "1" && (spaced || !ones)) n = "";
            if (!zeros && n.compare(0, 2, "0.") == 0) n.erase(0, 1);
            s += (spaced && !s.empty() ? " " : "") + e.first + n;
        }
        return s;
    };
    bool whole_harmless = true;
    for (auto& e : f)
        whole_harmless = whole_harmless && std::fabs(std::max(1.0, std::round(e.second)) -
                                                     e.second) <= 0.1 * e.second;
    std::vector<std::string> tries = {form(true, 2, true), form(false, 2, true),
                                      form(false, 1, true)};
    if (whole_harmless) tries.push_back(form(false, 0, true));
    for (std::string t :
         {form(false, 2, false), form(false, 1, false), form(false, 2, false, false),
          form(false, 1, false, false), form(false, 0, true), form(false, 0, false)})
        tries.push_back(t);
    for (const std::string& t : tries)
        if (t.size() <= width) return t;
    std::string s;
    for (auto& e : f) {
        std::string n = num_text(std::max(1.0, std::round(e.second)), 0);
        std::string piece = e.first + (n == "1" ? "" : n);
        if (s.size() + piece.size() > width) break;
        s += piece;
    }
    return s;
}

// How a spelling serves, compared in this order: the magnetic symbols the
// element search finds, all the symbols it finds, the counts' summed
// relative error (in millionths; a symbol cut off counts as 1), then the
// reading: fewer counts without their 0 (".4"), more spaces.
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

// The ways of writing a count: to two decimals, to one, whole (never 0),
// a 1 left out, a 0 before the point left out.
std::vector<Count> counts_of(double v)
{
    std::vector<Count> out;
    auto add = [&](const std::string& t, double w, bool shortcut) {
        for (const Count& c : out)
            if (c.text == t) return;
        long long err = v > 0 ? std::llround(std::fabs(w - v) / v * 1e6) : 0;
        out.push_back({t, err, shortcut});
    };
    for (int prec : {2, 1, 0}) {
        double step = prec == 2 ? 0.01 : prec == 1 ? 0.1 : 1;
        double w = std::max(step, std::round(v / step) * step);
        std::string t = num_text(w, prec);
        add(t, w, false);
        if (t == "1") add("", 1, false);
        if (t.compare(0, 2, "0.") == 0) add(t.substr(1), w, true);
    }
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
        Score cut;
        cut.error = (long long)(f.size() - kept) * 1000000;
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
// mark): the name of the first rule that fits, where the element search
// finds every symbol under it; otherwise the spelling that the search finds
// best (the magnetic elements first), the counts closest to the formula.
std::string formula_name(const Formula& f, size_t width, const std::set<std::string>& magnetic)
{
    std::string name = first_rule_name(f, width), probe;
    for (auto& e : f) probe += e.first + "1";
    bool whole = true;
    for (auto& e : f) whole = whole && (elem_found(name, e.first) || !elem_found(probe, e.first));
    if (whole) return name;
    std::string better = best_spelling(f, width, magnetic);
    return better.empty() ? name : better;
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

// What a row of the result and phase lists shows.
const size_t LIST_CHARS = 14;

std::string tn_label(double lo, double hi)
{
    std::string s = "T<" + num_text(hi, 1) + "K";
    if (lo > 0) s = num_text(lo, 1) + "<" + s;
    return s;
}

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------
namespace {

std::string pad(std::string s, size_t n)
{
    while (s.size() < n) s += ' ';
    return s;
}

// Words into lines of at most `width`, the later lines indented; a word
// longer than a line is cut. Linear in the text, however long its words.
void wrap(std::vector<std::string>& out, const std::string& text, size_t width = 38,
          const std::string& indent = "  ")
{
    std::string line;
    bool first = true;
    size_t i = 0, n = text.size();
    while (i < n) {
        while (i < n && std::isspace((unsigned char)text[i])) ++i;
        size_t j = i;
        while (j < n && !std::isspace((unsigned char)text[j])) ++j;
        if (j == i) break;
        size_t len = j - i;
        if (!line.empty() && line.size() + 1 + len > width) {
            out.push_back(line);
            line.clear();
            first = false;
        }
        if (line.empty()) {
            line = first ? std::string() : indent;
            // A word longer than a line: whole lines of it.
            while (line.size() + (j - i) > width) {
                size_t take = width - line.size();
                out.push_back(line + text.substr(i, take));
                i += take;
                first = false;
                line = indent;
            }
            line += text.substr(i, j - i);
        } else {
            line += " " + text.substr(i, len);
        }
        i = j;
    }
    if (!line.empty() && line != indent) out.push_back(line);
}

std::string system_word(const Structure& st)
{
    auto r = [](double v, double w) { return std::fabs(v - w) < 0.05; };
    auto eq = [](double u, double v) { return std::fabs(u - v) < 1e-4 * std::max(u, v); };
    if (st.hex) return "hexag";
    int right = r(st.al, 90) + r(st.be, 90) + r(st.ga, 90);
    if (right == 3) {
        if (eq(st.a, st.b) && eq(st.b, st.c)) return "cubic";
        if (eq(st.a, st.b)) return "tetra";
        return "ortho";
    }
    return right == 2 ? "monoc" : "tricl";
}

std::string site_text(int mul, char letter)
{
    return std::to_string(mul) + letter;
}

} // namespace

// What a signal must remove: the check folder with the compound being
// written there, and a file being written under its temporary name. Plain
// buffers, so that the handler needs no allocation.
namespace {
char g_check_dir[4096];
char g_check_cif[64];
char g_tmp_file[4200];

void set_buf(char* buf, size_t n, const std::string& s)
{
    std::snprintf(buf, n, "%s", s.size() < n ? s.c_str() : "");
}

// Only unlink and rmdir, on fixed buffers: safe in a signal handler.
void remove_debris()
{
    if (g_tmp_file[0]) unlink(g_tmp_file);
    if (!g_check_dir[0]) return;
    if (g_check_cif[0]) {
        static const char* const suffixes[] = {".c0", ".ref", ".m1", ".m2", ".m3", ".m4",
                                               ".m5", ".m6",  ".m7", ".m8", ".m9"};
        for (const char* suf : suffixes) {
            char p[4200];
            size_t k = 0;
            for (const char* q : {(const char*)g_check_dir, "/", (const char*)g_check_cif, suf})
                for (; *q && k + 1 < sizeof p; ++q) p[k++] = *q;
            p[k] = 0;
            unlink(p);
        }
    }
    char r[4200];
    size_t k = 0;
    for (const char* q : {(const char*)g_check_dir, "/record"})
        for (; *q && k + 1 < sizeof r; ++q) r[k++] = *q;
    r[k] = 0;
    unlink(r);
    rmdir(g_check_dir);
}

void on_signal(int sig)
{
    remove_debris();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}
} // namespace

void clean_on_exit(const std::string& check_dir)
{
    set_buf(g_check_dir, sizeof g_check_dir, check_dir);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) std::signal(sig, on_signal);
    std::atexit(remove_debris);
}

void checking(const std::string& cif)
{
    set_buf(g_check_cif, sizeof g_check_cif, cif);
}

// The file written whole under a new temporary name beside it, then renamed
// over `path`: a link there is replaced, never written through, and a
// failed write leaves the old file.
bool write_whole(const std::string& path, const std::string& text)
{
    std::string t = path + ".XXXXXX";
    set_buf(g_tmp_file, sizeof g_tmp_file, t);
    int fd = mkstemp(g_tmp_file);
    if (fd < 0) {
        g_tmp_file[0] = 0;
        return false;
    }
    bool ok = fchmod(fd, 0644) == 0;
    for (size_t done = 0; ok && done < text.size();) {
        ssize_t w = ::write(fd, text.data() + done, text.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0)
            ok = false;
        else
            done += size_t(w);
    }
    int e = errno;
    if (::close(fd) != 0) ok = false, e = errno;
    if (ok && std::rename(g_tmp_file, path.c_str()) != 0) ok = false, e = errno;
    if (!ok) unlink(g_tmp_file);
    g_tmp_file[0] = 0;
    errno = e;
    return ok;
}

std::string citation(const Structure& st)
{
    std::string a;
    for (size_t i = 0; i < st.authors.size(); ++i) a += (i ? ", " : "") + st.authors[i];
    std::string s = a.empty() ? "" : a + ", ";
    if (!st.title.empty()) s += st.title + ", ";
    s += st.journal;
    if (!st.volume.empty()) s += " " + st.volume;
    if (!st.page1.empty())
        s += ", " + st.page1 + (st.page2.empty() ? "" : "-" + st.page2);
    else if (!st.article.empty())
        s += ", " + st.article; // journals that number articles give no pages
    if (!st.year.empty()) s += " (" + st.year + ")";
    s += ".";
    if (!st.doi.empty()) s += " doi:" + st.doi;
    return s;
}

bool write_compound(const Compound& c, const std::string& dir, std::string& why)
{
    mkdir(dir.c_str(), 0777);
    for (int k = 1; k <= 9; ++k)
        std::remove((dir + "/" + c.cif + ".m" + std::to_string(k)).c_str());
    const Structure& s0 = *c.phases[0].st;
    std::vector<std::string> out;
    auto flush = [&](const std::string& path) {
        std::string text;
        for (auto& l : out) text += l + "\n";
        out.clear();
        if (!write_whole(path, text)) {
            why = "cannot write " + path + ": " + std::strerror(errno);
            return false;
        }
        return true;
    };

    // Crystal data: one crystal phase per parent group, spanning its phases.
    std::string head = "Formula: " + c.name + "  " + c.title;
    out.push_back(head.size() <= 38 ? head : "Formula: " + c.name);
    out.push_back("PHASES:");
    std::vector<std::string> groups;
    for (const Phase& p : c.phases)
        if (std::find(groups.begin(), groups.end(), p.st->parent) == groups.end())
            groups.push_back(p.st->parent);
    for (size_t g = 0; g < groups.size(); ++g) {
        double lo = 2000, hi = 0;
        int no = 0;
        for (const Phase& p : c.phases)
            if (p.st->parent == groups[g])
                lo = std::min(lo, p.t1), hi = std::max(hi, p.t2), no = p.st->parent_no;
        std::string range =
            hi >= 2000 ? (lo > 0 ? "T>" + num_text(lo, 1) : "T<2000") : tn_label(lo, hi);
        char br[8];
        // The reader drops the last five characters of the line.
        std::snprintf(br, sizeof br, "%5s",
                      no > 0 && no <= 230 ? ("[" + std::to_string(no) + "]").c_str() : "[?]");
        out.push_back(range + " " + system_word(s0) + " " + groups[g] + " " + br);
        out.push_back(g + 1 < groups.size() ? "----" : "");
    }
    for (size_t i = 0; i < c.phases.size(); ++i) {
        const Structure& st = *c.phases[i].st;
        out.push_back(std::string(i ? "" : "CELL: ") + "a=" + num_text(st.a, 4) +
                      " b=" + num_text(st.b, 4) + " c=" + num_text(st.c, 4));
        out.push_back(std::isnan(c.phases[i].trec) ? "T not given"
                                                   : "T=" + num_text(c.phases[i].trec, 1) + " K");
    }
    out.push_back("");
    out.push_back("PARM:");
    out.push_back("atom site temperature");
    out.push_back("  x       y       z");
    out.push_back("");
    for (const Phase& p : c.phases)
        for (const Site& s : p.st->sites) {
            out.push_back(pad(s.name, 4) + site_text(int(s.pos.size()), s.letter) +
                          (std::isnan(p.trec) ? "" : " " + num_text(p.trec, 2)));
            out.push_back(num_text(s.rep[0], 5) + " " + num_text(s.rep[1], 5) + " " +
                          num_text(s.rep[2], 5));
        }
    out.push_back("");
    for (const Phase& p : c.phases)
        for (const Site& s : p.st->sites) {
            out.push_back("[" + site_text(int(s.pos.size()), s.letter) + "]");
            std::string line;
            for (size_t j = 0; j < s.triplets.size(); ++j) {
                std::string t = std::to_string(j + 1) + ":(" + s.triplets[j] + ")";
                // A text pane shows 38 characters of a line.
                if (!line.empty() && line.size() + 1 + t.size() > 38)
                    out.push_back(line), line.clear();
                line += (line.empty() ? "" : " ") + t;
            }
            out.push_back(line);
        }
    out.push_back("");
    out.push_back("Cell angles \\a, \\b, \\g:");
    out.push_back("  " + num_text(s0.al, 3) + ", " + num_text(s0.be, 3) + ", " +
                  num_text(s0.ga, 3));
    out.push_back("Site letters number the sites of the");
    out.push_back("magnetic cell; they are not Wyckoff");
    out.push_back("letters of the group.");
    out.push_back("Magnetic cell generated from MAGNDATA");
    for (const Phase& p : c.phases) out.push_back("  entry " + p.st->entry.substr(0, 30));
    if (!flush(dir + "/" + c.cif + ".c0")) return false;

    // Magnetic data, one file per phase.
    for (size_t i = 0; i < c.phases.size(); ++i) {
        const Phase& p = c.phases[i];
        const Structure& st = *p.st;
        // A name of 14 characters leaves room for one blank only.
        std::string mhead = "Formula: " + c.name + "  magnetic phase";
        out.push_back(mhead.size() <= 38 ? mhead : "Formula: " + c.name + " magnetic phase");
        if (p.label.size() + 1 + st.faza.size() <= 38)
            out.push_back(p.label + " " + st.faza);
        else
            out.push_back(p.label), out.push_back(st.faza);
        for (const std::string& r : st.remarks) out.push_back(r.substr(0, 38));
        out.push_back("");
        out.push_back("MAG PARM:");
        out.push_back("atom moment (\\mB)");
        for (const Site& s : st.sites)
            if (s.mag > 0) out.push_back(s.name + " " + num_text(s.mag, 4));
        out.push_back("");
        out.push_back("MAGN STR DESCR:");
        for (const Site& s : st.sites) {
            if (s.mag <= 0) continue;
            out.push_back(s.name);
            out.push_back("positions");
            out.push_back("");
            for (size_t j = 0; j < s.pos.size(); ++j) {
                out.push_back("   " + num_text(s.pos[j][0], 5));
                out.push_back("r" + std::to_string(j + 1) + "= " + num_text(s.pos[j][1], 5));
                out.push_back("   " + num_text(s.pos[j][2], 5));
                out.push_back("");
            }
            if (st.modulated) {
                // The viewer does not draw modulations: the "kt" terms say so.
                Vec cs = to_view(s.fcos, st.hex), sn = to_view(s.fsin, st.hex);
                const Vec& k = st.k[0];
                out.push_back(norm(s.m) > 0.01 ? "moments M0+Mc cos2\\pkt+Ms sin2\\pkt"
                                               : "moments Mc cos2\\pkt+Ms sin2\\pkt (\\mB)");
                out.push_back("");
                out.push_back("   kt k=(" + num_text(k[0], 4) + " " + num_text(k[1], 4) + " " +
                              num_text(k[2], 4) + ")");
                out.push_back("m1= Mc=(" + num_text(cs[0], 2) + " " + num_text(cs[1], 2) + " " +
                              num_text(cs[2], 2) + ")");
                out.push_back("   Ms=(" + num_text(sn[0], 2) + " " + num_text(sn[1], 2) + " " +
                              num_text(sn[2], 2) + ")");
                if (norm(s.m) > 0.01) {
                    Vec m0 = to_view(s.m, st.hex);
                    out.push_back("   M0=(" + num_text(m0[0], 2) + " " + num_text(m0[1], 2) + " " +
                                  num_text(m0[2], 2) + ") constant");
                }
                out.push_back("");
                if (s.pos.size() > 1) {
                    out.push_back("at the other positions by the");
                    out.push_back("superspace group");
                }
                out.push_back("");
                continue;
            }
            out.push_back("moments (symbol, \\q, \\f)");
            out.push_back("");
            for (size_t j = 0; j < s.pos.size(); ++j) {
                Vec m = to_view(s.mom[j], st.hex);
                double l = norm(m);
                double th = l > 0 ? std::acos(std::max(-1.0, std::min(1.0, m[2] / l))) : 0;
                double ph = std::atan2(m[1], m[0]);
                if (ph < 0) ph += 2 * PI;
                if (std::fabs(ph - 2 * PI) < 5e-6) ph = 0;
                out.push_back("   M");
                out.push_back("m" + std::to_string(j + 1) + "= " + num_text(th, 5));
                out.push_back("   " + num_text(ph, 5));
                out.push_back("");
            }
        }
        out.push_back("MAGN SPACE GROUP: " + st.magn_group.substr(0, 20));
        if (!flush(dir + "/" + c.cif + ".m" + std::to_string(i + 1))) return false;
    }

    // References.
    out.push_back(c.name + ", " + c.title);
    out.push_back("");
    for (size_t i = 0; i < c.phases.size(); ++i) {
        const Phase& p = c.phases[i];
        const Structure& st = *p.st;
        std::string phase_line = "Phase " + std::to_string(i + 1) + ": " + p.label + ", " +
                                 st.faza + ", magnetic group " + st.magn_group +
                                 (st.bns_no.empty() ? "" : " (BNS " + st.bns_no + ")");
        if (st.modulated) {
            phase_line += ", k=(";
            for (int d = 0; d < 3; ++d) phase_line += (d ? " " : "") + num_text(st.k[0][d], 4);
            phase_line += ")";
        }
        for (const std::string& r : st.remarks) phase_line += ", " + r;
        std::string mags;
        for (const Site& s : st.sites)
            if (s.mag > 0 && !s.split)
                mags += (mags.empty() ? "" : ", ") + s.name + " " + num_text(s.mag, 2) + "\\mB";
        if (!mags.empty()) phase_line += ", moments " + mags;
        phase_line += ". MAGNDATA entry " + st.entry + ".";
        wrap(out, phase_line);
        out.push_back("");
    }
    std::vector<std::string> seen;
    for (const Phase& p : c.phases) {
        std::string ci = citation(*p.st);
        if (std::find(seen.begin(), seen.end(), ci) != seen.end()) continue;
        seen.push_back(ci);
        wrap(out, ci);
        out.push_back("");
    }
    wrap(out, "Structures from the MAGNDATA database: S. V. Gallego et al., J. Appl. Cryst. 49, "
              "1750-1776 "
              "(2016) and 1941-1956 (2016).");
    if (!flush(dir + "/" + c.cif + ".ref")) return false;

    // The record.
    out.push_back("# " + c.name + ", imported from MAGNDATA");
    out.push_back("cif = " + c.cif);
    out.push_back("name = " + c.name);
    out.push_back("type = " + c.typ.substr(0, 29));
    out.push_back("atoms = " + std::to_string(c.nelem));
    out.push_back("group = " + s0.parent.substr(0, 11));
    for (size_t i = 0; i < c.phases.size(); ++i)
        out.push_back("phase " + std::to_string(i + 1) + " = " + c.phases[i].st->faza + " | " +
                      c.phases[i].label);
    return flush(dir + "/record");
}

// Reads the written files back with the program's readers and compares
// every atom with the structure it came from.
namespace {
std::string notice_text;
void keep(const char* m)
{
    notice_text = m;
}
} // namespace

bool verify(const Compound& c, const std::string& dir, std::string& why)
{
    reader_notice = keep;
    std::string c0 = dir + "/" + c.cif + ".c0";
    for (size_t i = 0; i < c.phases.size(); ++i) {
        const Phase& p = c.phases[i];
        const Structure& st = *p.st;
        std::string mk = dir + "/" + c.cif + ".m" + std::to_string(i + 1);
        np = ntyp = 0;
        notice_text.clear();
        int r = read_magn(c0.c_str(), mk.c_str(), p.label.c_str());
        if (st.modulated) {
            if (r != 3 || notice_text != "No modulation yet !") {
                why = "the readers take the modulated phase " + std::to_string(i + 1) + " as " +
                      std::to_string(r) + " (" + notice_text + ")";
                return false;
            }
            np = ntyp = 0;
            r = read_cryst(c0.c_str(), p.label.c_str());
        }
        if (r) {
            why = "the readers refuse phase " + std::to_string(i + 1) + ": " + notice_text +
                  " (line " + std::to_string(reader_line) + ")";
            return false;
        }
        if (ntyp != int(st.sites.size()) || np != st.natoms) {
            why = "the readers find " + std::to_string(ntyp) + " types and " + std::to_string(np) +
                  " atoms, not " + std::to_string(st.sites.size()) + " and " +
                  std::to_string(st.natoms);
            return false;
        }
        int k = 0;
        for (size_t t = 0; t < st.sites.size(); ++t) {
            const Site& s = st.sites[t];
            for (size_t j = 0; j < s.pos.size(); ++j, ++k) {
                const atom& at = a[k];
                int16_t got[3] = {at.x, at.y, at.z};
                for (int d = 0; d < 3; ++d) {
                    int want = int(std::floor(500 * s.pos[j][d] + 1e-6));
                    int diff = std::abs(got[d] - want) % 500;
                    diff = std::min(diff, 500 - diff);
                    if (diff > 1) {
                        why = "the readers put atom " + std::to_string(j + 1) + " of " + s.name +
                              " elsewhere";
                        return false;
                    }
                }
                if (at.typ != int(t) + 1 || std::strncmp(at.lab, s.name.c_str(), 3)) {
                    why = "the readers give atom " + std::to_string(k + 1) + " another type";
                    return false;
                }
                if (st.modulated) continue;
                // The reader draws the written size along the drawn direction.
                Vec m = to_view(s.mom[j], st.hex);
                double l = norm(m), scale = l > 0 ? s.mag / l : 0;
                int16_t gm[3] = {at.mx, at.my, at.mz};
                for (int d = 0; d < 3; ++d)
                    if (std::fabs(gm[d] - 100 * scale * m[d]) > 2.0) {
                        why = "the readers give atom " + std::to_string(j + 1) + " of " + s.name +
                              " another moment";
                        return false;
                    }
            }
        }
    }
    return true;
}

} // namespace mcif

// ---------------------------------------------------------------------------
// The command
// ---------------------------------------------------------------------------
using namespace mcif;

namespace {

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
            p.label = "T=" + num_text(st.texp, 1) + "K";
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
        for (Site& s : p.st->sites) {
            std::string l = s.label.substr(0, 3);
            bool ok = s.label.size() <= 3 && l.compare(0, s.elem.size(), s.elem) == 0 &&
                      l.size() > s.elem.size() && std::isdigit((unsigned char)l[s.elem.size()]) &&
                      !used.count(l);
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
                    if (t.size() <= 3 && !used.count(t)) l = t;
                }
            }
            used.insert(l);
            s.name = l;
            int mul = int(s.pos.size());
            // Letters a-z, then A-Z; 0 when a multiplicity has more sites.
            int nth = letters[mul]++;
            s.letter = nth < 26 ? char('a' + nth) : nth < 52 ? char('A' + nth - 26) : 0;
        }
    }
}

bool prepare(Structure& st, std::string& why)
{
    if (!generate(st, why)) return false;
    if (st.sites.size() > MAX_DATA_TYPES) {
        why = std::to_string(st.sites.size()) + " atom types, more than " +
              std::to_string(MAX_DATA_TYPES);
        return false;
    }
    if (st.natoms > MAX_CELL_ATOMS) {
        why = std::to_string(st.natoms) + " atoms in the cell, more than " +
              std::to_string(MAX_CELL_ATOMS);
        return false;
    }
    for (Site& s : st.sites) {
        s.mag = 0;
        if (st.modulated) {
            // The largest moment along the modulation, a constant part (a
            // cone) included.
            if (s.fourier || norm(s.m) > 0.01)
                for (int i = 0; i < 720; ++i) {
                    double t = i * PI / 360;
                    Vec v;
                    for (int d = 0; d < 3; ++d)
                        v[d] = s.m[d] + s.fcos[d] * std::cos(t) + s.fsin[d] * std::sin(t);
                    s.mag = std::max(s.mag, metric_length(v, st.al, st.be, st.ga));
                }
        } else {
            // The size is the moment's length in the cell's metric; the
            // direction drawn stays the one of its components.
            s.mag = metric_length(s.m, st.al, st.be, st.ga);
            for (const Vec& m : s.mom)
                if (std::fabs(metric_length(m, st.al, st.be, st.ga) - s.mag) >
                    0.01 + 0.005 * s.mag) {
                    why = "the moments of " + s.label +
                          " differ in size: the operations do not fit the cell";
                    return false;
                }
        }
        if (s.mag < 0.005) s.mag = 0;
    }
    // Sites written as several, where their positions need it.
    std::vector<Site> sites;
    for (Site& s : st.sites) {
        std::string no;
        // A block holds so many positions: more are written as further sites.
        size_t most = s.mag > 0 ? MAX_MAG_POS : MAX_WYCKOFF;
        if (s.pos.size() <= most && make_triplets(s, no)) {
            sites.push_back(s);
            continue;
        }
        std::vector<Site> parts = split_site(s, most);
        st.warnings.push_back(st.path + ": the " + std::to_string(s.pos.size()) + " positions of " +
                              s.label + " written as " + std::to_string(parts.size()) + " sites: " +
                              (s.pos.size() > most ? "more than a block holds"
                                                   : "no one position gives all the others"));
        for (Site& g : parts) sites.push_back(g);
    }
    st.sites = sites;
    if (st.sites.size() > MAX_DATA_TYPES) {
        why = std::to_string(st.sites.size()) + " atom types once split, more than " +
              std::to_string(MAX_DATA_TYPES);
        return false;
    }
    if (!classify(st, why)) return false;
    st.formula = formula_parts(st);
    st.tn = gemmi::cif::as_number(st.tn_text);
    if (std::isnan(st.tn) && !st.tn_text.empty() && (st.tn_text[0] == '>' || st.tn_text[0] == '<'))
        st.tn = NAN; // only a bound: the experiment temperature names the phase
    if (st.parent.empty()) {
        why = "no parent space group";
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
    return true;
}

bool fits(const Compound& c, std::string& why)
{
    for (const Phase& p : c.phases) {
        for (const Site& s : p.st->sites)
            if (s.name.empty() || !s.letter) {
                why = "too many sites of " + s.elem + " or of one multiplicity to name";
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

// The text the compound search compares: no spaces, lower case.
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
    for (int k = 2; taken(c.name); ++k) {
        // The mark takes its room from the formula, shortened by its rule.
        std::string mark = " #" + std::to_string(k);
        c.name = formula_name(s0.formula, 14 - mark.size(), magnetic_elements(s0)) + mark;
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
    for (const Phase& p : c.phases) {
        std::string e = p.st->entry.substr(0, p.st->entry.find('_'));
        if (e == p.st->entry) e = p.st->entry;
        t += " " + e;
    }
    c.typ = t;
}

Phase make_phase(Structure* st)
{
    Phase p;
    p.st = st;
    return p;
}

void clear_dir(const std::string& dir, const std::string& cif)
{
    for (std::string suf : {".c0", ".ref"}) std::remove((dir + "/" + cif + suf).c_str());
    for (int k = 1; k <= 9; ++k) std::remove((dir + "/" + cif + ".m" + std::to_string(k)).c_str());
    std::remove((dir + "/record").c_str());
}

// The check every compound passes before it is written: its phases labelled,
// its sites generated and named, the phase selectable by the atoms'
// temperatures, within the program's tables, written into dir and read back
// with the program's readers. dir is left empty.
bool check_compound(Compound& c, const std::string& dir, std::string& why)
{
    label_phases(c);
    std::set<std::string> scratch;
    finish(c, scratch);
    name_sites(c);
    checking(c.cif);
    bool fine =
        temps_select(c, why) && fits(c, why) && write_compound(c, dir, why) && verify(c, dir, why);
    clear_dir(dir, c.cif);
    return fine;
}

struct Refusal {
    std::string file, why;
};

// A reason with its numbers and names taken out: "N atom types, more than N".
std::string reason_kind(const std::string& why)
{
    std::string k = why.substr(0, why.find(':'));
    std::string out;
    for (size_t i = 0; i < k.size(); ++i) {
        if (std::isdigit((unsigned char)k[i])) {
            while (i + 1 < k.size() && (std::isdigit((unsigned char)k[i + 1]) || k[i + 1] == '.'))
                ++i;
            out += 'N';
        } else {
            out += k[i];
        }
    }
    // Site labels ("of Fe1", "of O12_2") name no kind either.
    std::string r;
    std::stringstream ss(out);
    std::string w, prev;
    while (ss >> w) {
        if (prev == "of" && std::isupper((unsigned char)w[0]) && w.find('N') != std::string::npos)
            w = "SITE";
        r += (r.empty() ? "" : " ") + w;
        prev = w;
    }
    return r;
}

// The .mcif files of a folder and its subfolders, in name order.
void mcif_files_in(const std::string& dir, std::vector<std::string>& out)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* de = readdir(d)) {
            std::string n = de->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) {
        std::string p = dir + "/" + n;
        struct stat sb;
        if (stat(p.c_str(), &sb) != 0) continue;
        if (S_ISDIR(sb.st_mode))
            mcif_files_in(p, out);
        else if (S_ISREG(sb.st_mode) && n.size() > 5 && n.compare(n.size() - 5, 5, ".mcif") == 0)
            out.push_back(p);
    }
}

// Check folders of earlier imports: ".import-check" and ".import-check-*".
void remove_stale_checks(const std::string& src)
{
    DIR* d = opendir(src.c_str());
    if (!d) return;
    std::vector<std::string> stale;
    while (dirent* de = readdir(d)) {
        std::string n = de->d_name;
        if (n.compare(0, 13, ".import-check") == 0) stale.push_back(src + "/" + n);
    }
    closedir(d);
    for (const std::string& s : stale) {
        if (DIR* e = opendir(s.c_str())) {
            while (dirent* de = readdir(e)) {
                std::string n = de->d_name;
                if (n != "." && n != "..") unlink((s + "/" + n).c_str());
            }
            closedir(e);
        }
        rmdir(s.c_str());
    }
}

// On a terminal: a bar with the count and the file at hand, on one line
// of standard error; messages print above it.
class Progress {
public:
    explicit Progress(size_t total) : total_(total), tty_(isatty(2) != 0) {}
    void step(const std::string& file)
    {
        ++n_;
        if (!tty_) return;
        file_ = file.substr(file.find_last_of('/') + 1);
        draw();
    }
    void say(const std::string& msg)
    {
        if (tty_) std::fprintf(stderr, "\r\033[K");
        std::fprintf(stderr, "%s\n", msg.c_str());
        if (tty_) draw();
    }
    void done()
    {
        if (tty_) std::fprintf(stderr, "\r\033[K");
        tty_ = false;
    }

private:
    void draw()
    {
        const int width = 30;
        int full = total_ ? int(width * n_ / total_) : width;
        std::string bar(size_t(full), '#');
        bar.resize(width, '.');
        std::fprintf(stderr, "\r\033[K[%s] %zu/%zu %.40s", bar.c_str(), n_, total_, file_.c_str());
        std::fflush(stderr);
    }
    size_t total_, n_ = 0;
    bool tty_;
    std::string file_;
};

} // namespace

int dbm_import(int argc, char** argv)
{
    // The text as the importer reads it, its defects mended: to see what
    // was made of a file (and for checks that read it on their own).
    if (argc == 3 && std::string(argv[1]) == "--mended") {
        std::ifstream in(argv[2], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "dbm import: %s cannot be read\n", argv[2]);
            return 2;
        }
        std::stringstream buf;
        buf << in.rdbuf();
        std::vector<std::string> warn;
        std::string t = tolerant_text(buf.str(), argv[2], warn);
        for (const std::string& w : warn) std::fprintf(stderr, "warning: %s\n", w.c_str());
        std::fwrite(t.data(), 1, t.size(), stdout);
        return std::ferror(stdout) ? 1 : 0;
    }
    std::vector<std::string> args;
    std::string refused_path;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--refused" && i + 1 < argc)
            refused_path = argv[++i];
        else
            args.push_back(arg);
    }
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: dbm import [--refused LIST.md] FILE.mcif|DIR... SRC\n"
                             "       dbm import --mended FILE.mcif\n");
        return 2;
    }
    std::string src = args.back();
    args.pop_back();
    std::vector<std::string> files;
    for (const std::string& arg : args) {
        struct stat ab;
        if (stat(arg.c_str(), &ab) == 0 && S_ISDIR(ab.st_mode)) {
            size_t before = files.size();
            mcif_files_in(arg, files);
            if (files.size() == before)
                std::fprintf(stderr, "dbm import: no .mcif file in %s\n", arg.c_str());
        } else {
            files.push_back(arg);
        }
    }
    if (!make_dirs(src)) {
        std::fprintf(stderr, "dbm import: cannot make the folder %s: %s\n", src.c_str(),
                     std::strerror(errno));
        return 2;
    }

    std::vector<Refusal> refused;
    std::vector<std::unique_ptr<Structure>> ok;
    std::set<std::string> used;
    // A compound of the tree with the name of an imported one is replaced
    // in its folder (and keeps its place in the order): the imported
    // structure is the better-sourced one.
    std::map<std::string, std::string> existing;
    {
        Problems pr;
        for (auto& e : read_source(src, pr)) existing[e.cif] = e.dir;
    }
    // The check folder is the import's own; one an import killed before
    // these clean-ups existed is removed.
    remove_stale_checks(src);
    std::string tmp = src + "/.import-check-XXXXXX";
    std::vector<char> tb(tmp.begin(), tmp.end());
    tb.push_back(0);
    if (!mkdtemp(tb.data())) {
        std::fprintf(stderr, "dbm import: cannot make a check folder in %s: %s\n", src.c_str(),
                     std::strerror(errno));
        return 2;
    }
    tmp = tb.data();
    clean_on_exit(tmp);
    Progress progress(files.size());

    // Each file alone first: read, generate, write and read back.
    for (const std::string& f : files) {
        progress.step(f);
        auto st = std::make_unique<Structure>();
        std::string why;
        bool good = read_file(f, *st, why) && prepare(*st, why);
        for (const std::string& w : st->warnings) progress.say("warning: " + w);
        if (good) {
            Compound c;
            c.phases.push_back(make_phase(st.get()));
            good = check_compound(c, tmp, why);
            if (why.empty() && !good) why = "atom temperatures cannot select the phase";
        }
        if (!good) {
            refused.push_back({f, why});
            progress.say("refused " + f + ": " + why);
            continue;
        }
        ok.push_back(std::move(st));
    }
    progress.done();

    // Group by formula and cell.
    std::vector<Compound> comps;
    for (auto& up : ok) {
        Structure* st = up.get();
        std::string name = plain_formula(st->formula);
        Compound* into = nullptr;
        const Structure* other = nullptr;
        for (Compound& c : comps) {
            if (plain_formula(c.phases[0].st->formula) != name) continue;
            if (cells_agree(*c.phases[0].st, *st) && c.phases.size() < 9)
                into = &c;
            else
                other = c.phases[0].st;
        }
        if (!into && other)
            std::fprintf(stderr, "kept apart: %s (%s)\n", st->entry.c_str(),
                         cells_agree(*other, *st)
                             ? ("nine phases of " + other->entry + " already").c_str()
                             : ("its cell is not the one of " + other->entry).c_str());
        if (!into) {
            comps.emplace_back();
            into = &comps.back();
        }
        into->phases.push_back(make_phase(st));
    }

    int written = 0;
    std::vector<Compound> final;
    // Phases that cannot share one crystal file go apart: each joins the
    // first compound of its formula and cell that takes it, or starts one.
    auto together = [&](Compound c, std::string& why) {
        if (c.phases.size() == 1) return true;
        return check_compound(c, tmp, why);
    };
    for (Compound& c : comps) {
        std::vector<Compound> parts;
        for (const Phase& p : c.phases) {
            std::string why, first;
            bool placed = false;
            for (Compound& part : parts) {
                Compound t = part;
                t.phases.push_back(p);
                std::string w;
                if (together(t, w)) {
                    part = t;
                    placed = true;
                    break;
                }
                if (first.empty()) first = w, why = part.phases[0].st->entry;
            }
            if (!placed) {
                if (!parts.empty())
                    std::fprintf(stderr, "kept apart: %s (with %s: %s)\n", p.st->entry.c_str(),
                                 why.c_str(), first.c_str());
                Compound one;
                one.phases.push_back(p);
                parts.push_back(one);
            }
        }
        for (Compound& part : parts) final.push_back(part);
    }
    // The records of the tree that stay (no import takes their CIF name)
    // keep their names: the imported ones keep clear of them.
    {
        std::set<std::string> plain;
        for (Compound& c : final) {
            std::set<std::string> none;
            std::vector<std::string> el;
            plain.insert(cif_name_for(formula_of(*c.phases[0].st, el), none));
        }
        Problems pr;
        for (auto& e : read_source(src, pr))
            if (!plain.count(e.cif)) {
                used.insert(e.cif);
                used.insert(normalised(e.name));
            }
    }
    for (Compound& c : final) {
        label_phases(c);
        finish(c, used);
        name_sites(c);
        std::string why;
        std::string dir = existing.count(c.cif) ? existing[c.cif] : src + "/m-" + c.cif;
        if (!(temps_select(c, why) && fits(c, why) && write_compound(c, dir, why) &&
              verify(c, dir, why))) {
            for (Phase& p : c.phases) refused.push_back({p.st->path, why});
            continue;
        }
        ++written;
        for (Phase& p : c.phases)
            std::printf("%s -> %s phase %s (%s, %s)\n", p.st->path.c_str(), dir.c_str(),
                        p.label.c_str(), p.st->faza.c_str(), c.name.c_str());
    }
    rmdir(tmp.c_str());

    if (!refused_path.empty()) {
        std::string t = "# Refused mCIF files\n\n"
                        "Files that `dbm import` did not import, and why: the data grammar or the\n"
                        "readers' tables cannot hold them, so they are left out rather than "
                        "imported\nwrong.\n\n| file | reason |\n|---|---|\n";
        for (auto& r : refused)
            t += "| " + r.file.substr(r.file.find_last_of('/') + 1) + " | " + r.why + " |\n";
        if (refused.empty()) t += "| (none) | |\n";
        if (!write_whole(refused_path, t))
            std::fprintf(stderr, "dbm import: cannot write %s: %s\n", refused_path.c_str(),
                         std::strerror(errno));
    }
    std::printf("%d compounds written, %zu files refused\n", written, refused.size());
    // The summary: how many imported, and the refusals by reason (numbers
    // in a reason make no reason of their own).
    std::map<std::string, int> by;
    for (auto& r : refused) by[reason_kind(r.why)]++;
    std::vector<std::pair<int, std::string>> rows;
    for (auto& b : by) rows.emplace_back(-b.second, b.first);
    std::sort(rows.begin(), rows.end());
    size_t total = files.size();
    auto share = [&](size_t n) {
        char b[32];
        std::snprintf(b, sizeof b, "%5.1f %%", total ? 100.0 * double(n) / double(total) : 0.0);
        return std::string(b);
    };
    std::printf("\n| outcome | files | share |\n|---|---:|---:|\n");
    std::printf("| imported | %zu | %s |\n", total - refused.size(),
                share(total - refused.size()).c_str());
    for (auto& r : rows)
        std::printf("| refused: %s | %d | %s |\n", r.second.c_str(), -r.first,
                    share(size_t(-r.first)).c_str());
    std::printf("| all | %zu | |\n", total);
    return refused.empty() ? 0 : 1;
}
