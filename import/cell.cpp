// The magnetic cell: the operations of the group, every atom they generate
// with its moment, the positions as triplets of a representative, and the
// sizes of the moments in the cell's metric.
#include "import/cell.h"

#include "import/numbers.h"

#include "views/loadpic.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <sstream>

namespace mcif {

namespace {

bool same_pos(const Vec& a, const Vec& b, double tol = 1e-3)
{
    for (int i = 0; i < 3; ++i) {
        double d = std::fabs(a[i] - b[i]);
        d = std::min(d, 1.0 - d);
        if (d > tol) return false;
    }
    return true;
}

// The distance in angstrom between two positions of the cell, across its
// faces, by the cell's metric.
double distance(const Structure& st, const Vec& a, const Vec& b)
{
    const double r = PI / 180;
    const double len[3] = {st.a, st.b, st.c};
    const double cosine[3][3] = {{1, std::cos(st.ga * r), std::cos(st.be * r)},
                                 {std::cos(st.ga * r), 1, std::cos(st.al * r)},
                                 {std::cos(st.be * r), std::cos(st.al * r), 1}};
    Vec d;
    for (int i = 0; i < 3; ++i) {
        d[i] = a[i] - b[i];
        d[i] -= std::round(d[i]);
        d[i] *= len[i];
    }
    double s = 0;
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) s += cosine[i][k] * d[i] * d[k];
    return std::sqrt(std::max(0.0, s));
}

// Two positions are one atom where they agree to a thousandth of the cell
// or lie closer than 0.01 A: coordinates rounded in the file ("0.657" for
// 0.6567) put copies of one atom a few thousandths of an angstrom apart.
bool one_atom(const Structure& st, const Vec& a, const Vec& b)
{
    return same_pos(a, b) || distance(st, a, b) < 0.01;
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

} // namespace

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

Op centred(const Op& c, const Op& o)
{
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
    return g;
}

namespace {

double det3(const double R[3][3])
{
    return R[0][0] * (R[1][1] * R[2][2] - R[1][2] * R[2][1]) -
           R[0][1] * (R[1][0] * R[2][2] - R[1][2] * R[2][0]) +
           R[0][2] * (R[1][0] * R[2][1] - R[1][1] * R[2][0]);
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

} // namespace

double metric_length(const Vec& m, double al, double be, double ga)
{
    const double r = PI / 180;
    double ca = std::cos(al * r), cb = std::cos(be * r), cg = std::cos(ga * r);
    double q = m[0] * m[0] + m[1] * m[1] + m[2] * m[2] + 2 * m[0] * m[1] * cg +
               2 * m[0] * m[2] * cb + 2 * m[1] * m[2] * ca;
    return std::sqrt(std::max(q, 0.0));
}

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
            while (j < s.pos.size() && !one_atom(st, s.pos[j], p)) ++j;
            if (j < s.pos.size()) {
                Vec dm = {m[0] - s.mom[j][0], m[1] - s.mom[j][1], m[2] - s.mom[j][2]};
                if (!st.modulated && norm(dm) > 0.02 + 0.01 * norm(m)) {
                    why = "the moment given for " + s.label +
                          " breaks the symmetry of its site: operations that keep the atom in "
                          "place turn it into another";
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

bool moment_sizes(Structure& st, std::string& why)
{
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
            // The size is the moment's length in the cell's metric.
            s.mag = metric_length(s.m, st.al, st.be, st.ga);
            for (const Vec& m : s.mom)
                if (std::fabs(metric_length(m, st.al, st.be, st.ga) - s.mag) >
                    0.01 + 0.005 * s.mag) {
                    why = "the cell does not fit the symmetry operations: the moments of " +
                          s.label + " come out of different sizes";
                    return false;
                }
        }
        if (s.mag < 0.005) s.mag = 0;
    }
    return true;
}

void split_sites(Structure& st)
{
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
}

} // namespace mcif
