// The sites' Wyckoff positions in the parent space group. spglib finds the
// symmetry of the nuclear structure and names each atom's position in the
// group's standard setting, but in an origin and axes of its own choosing,
// which can name the same atom otherwise (4a and 4b swap in F m -3 m): so
// its names are taken as samples, and a site gets the name of a sample
// whose site-symmetry group is conjugate to the site's own in the file's
// frame. spglib is used in this file only.
#include "import/wyckoff.h"

#include "import/numbers.h"

#include <spglib.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>

namespace mcif {

namespace {

// A rational or decimal number at s[i] ("1/2", "-0.25", "3"); false where
// there is none.
bool parse_number(const std::string& s, size_t& i, double& v)
{
    size_t start = i;
    while (i < s.size() && (std::isdigit((unsigned char)s[i]) || s[i] == '.')) ++i;
    if (i == start) return false;
    v = std::atof(s.substr(start, i - start).c_str());
    if (i < s.size() && s[i] == '/') {
        size_t d = ++i;
        while (i < s.size() && std::isdigit((unsigned char)s[i])) ++i;
        double den = std::atof(s.substr(d, i - d).c_str());
        if (i == d || den == 0) return false;
        v /= den;
    }
    return true;
}

// One axis as terms of the old ones ("-1/2a+b/2"): its coefficients.
bool parse_axis(const std::string& s, double out[3])
{
    out[0] = out[1] = out[2] = 0;
    size_t i = 0;
    bool any = false;
    while (i < s.size()) {
        double sign = 1;
        if (s[i] == '+' || s[i] == '-') sign = s[i++] == '-' ? -1 : 1;
        double coef = 1;
        if (i < s.size() && (std::isdigit((unsigned char)s[i]) || s[i] == '.') &&
            !parse_number(s, i, coef))
            return false;
        if (i >= s.size() || s[i] < 'a' || s[i] > 'c') return false;
        int axis = s[i++] - 'a';
        if (i < s.size() && s[i] == '/') {
            double den;
            ++i;
            if (!parse_number(s, i, den) || den == 0) return false;
            coef /= den;
        }
        out[axis] += sign * coef;
        any = true;
    }
    return any;
}

bool parse_shift(const std::string& s, double& v)
{
    size_t i = 0;
    double sign = 1;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) sign = s[i++] == '-' ? -1 : 1;
    if (!parse_number(s, i, v) || i != s.size()) return false;
    v *= sign;
    return true;
}

std::vector<std::string> split(const std::string& s, char at)
{
    std::vector<std::string> parts(1);
    for (char ch : s)
        if (ch == at)
            parts.emplace_back();
        else
            parts.back() += ch;
    return parts;
}

double det3(const double m[3][3])
{
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

bool invert3(const double m[3][3], double out[3][3])
{
    double d = det3(m);
    if (std::fabs(d) < 1e-9) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            int i1 = (j + 1) % 3, i2 = (j + 2) % 3, j1 = (i + 1) % 3, j2 = (i + 2) % 3;
            out[i][j] = (m[i1][j1] * m[i2][j2] - m[i1][j2] * m[i2][j1]) / d;
        }
    return true;
}

void mul3(const double a[3][3], const double b[3][3], double out[3][3])
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            out[i][j] = 0;
            for (int k = 0; k < 3; ++k) out[i][j] += a[i][k] * b[k][j];
        }
}

Vec times(const double m[3][3], const Vec& v)
{
    Vec r{0, 0, 0};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) r[i] += m[i][k] * v[k];
    return r;
}

// The setting each group's positions are named in by the file's
// transform_Pp_abc: unique axis b and cell choice 1, origin choice 2,
// hexagonal axes of a rhombohedral lattice.
int standard_hall(int number)
{
    static std::map<int, int> of;
    if (of.empty())
        for (int h = 1; h <= 530; ++h) {
            SpglibSpacegroupType t = spg_get_spacegroup_type(h);
            std::string choice = t.choice;
            if (of.count(t.number)) {
                if (choice == "2" || choice == "H") of[t.number] = h;
                continue;
            }
            if (choice.empty() || choice == "b" || choice == "b1" || choice == "1" ||
                choice == "2" || choice == "H")
                of[t.number] = h;
        }
    auto it = of.find(number);
    return it == of.end() ? 0 : it->second;
}

std::string group_name(int hall)
{
    SpglibSpacegroupType t = spg_get_spacegroup_type(hall);
    return std::string(t.international_short) + " [" + std::to_string(t.number) + "]";
}

// The operations of a setting of the group, centrings included, modulo
// the lattice.
struct Ops {
    int n = 0;
    int rot[192][3][3];
    double tr[192][3];
};

// Where operation k of g puts x.
Vec image(const Ops& g, int k, const Vec& x)
{
    Vec y;
    for (int i = 0; i < 3; ++i) {
        y[i] = g.tr[k][i];
        for (int j = 0; j < 3; ++j) y[i] += g.rot[k][i][j] * x[j];
    }
    return y;
}

// Decoded once a setting: every file decodes its group's, and those of the
// other settings where its own does not fit.
const Ops& group_ops(int hall)
{
    static std::map<int, std::unique_ptr<Ops>> decoded;
    std::unique_ptr<Ops>& g = decoded[hall];
    if (!g) {
        g = std::make_unique<Ops>();
        g->n = spg_get_symmetry_from_database(g->rot, g->tr, hall);
    }
    return *g;
}

int group_number(int hall)
{
    static std::vector<int> number;
    if (number.empty())
        for (int h = 0; h <= 530; ++h) number.push_back(h ? spg_get_spacegroup_type(h).number : 0);
    return hall >= 0 && hall <= 530 ? number[size_t(hall)] : 0;
}

// Whether operation k with the lattice translation L leaves x where it is,
// within the tolerance.
bool fixes(const Ops& g, int k, const double lattice[3][3], const Vec& x, const Vec& L)
{
    Vec d = image(g, k, x);
    for (int i = 0; i < 3; ++i) d[i] += L[i] - x[i];
    return norm(times(lattice, d)) < 2 * WYCKOFF_TOLERANCE;
}

// The site-symmetry group of x: each operation that leaves it in place,
// with its lattice translation.
std::vector<std::pair<int, Vec>> site_group(const Ops& g, const double lattice[3][3], const Vec& x)
{
    std::vector<std::pair<int, Vec>> out;
    for (int k = 0; k < g.n; ++k) {
        Vec L = image(g, k, x);
        for (int i = 0; i < 3; ++i) L[i] = std::round(x[i] - L[i]);
        if (fixes(g, k, lattice, x, L)) out.emplace_back(k, L);
    }
    return out;
}

// Whether each operation of g either leaves x in place well within the
// tolerance or moves it well beyond it: a point near a position of more
// symmetry is named as spglib, at its own tolerance, names it.
bool clear_site(const Ops& g, const double lattice[3][3], const Vec& x)
{
    for (int k = 0; k < g.n; ++k) {
        Vec d = image(g, k, x);
        for (int i = 0; i < 3; ++i) {
            d[i] -= x[i];
            d[i] -= std::round(d[i]);
        }
        double off = norm(times(lattice, d));
        if (off > 0.25 * WYCKOFF_TOLERANCE && off < 5 * WYCKOFF_TOLERANCE) return false;
    }
    return true;
}

// Whether x and a point y are of one Wyckoff position, given y's
// site-symmetry group sy and the order of x's: their site-symmetry groups
// conjugate in the group, that is some image of x (within a cell of y's)
// has sy for its own.
bool one_position(const Ops& g, const double lattice_x[3][3], const Vec& x, size_t order_x,
                  const std::vector<std::pair<int, Vec>>& sy)
{
    if (order_x != sy.size()) return false;
    for (int k = 0; k < g.n; ++k) {
        Vec gx = image(g, k, x);
        for (double& v : gx) v = frac1(v);
        for (int n = 0; n < 27; ++n) {
            Vec z{gx[0] + n % 3 - 1, gx[1] + (n / 3) % 3 - 1, gx[2] + n / 9 - 1};
            bool all = true;
            for (size_t e = 0; e < sy.size() && all; ++e)
                all = fixes(g, sy[e].first, lattice_x, z, sy[e].second);
            if (all) return true;
        }
    }
    return false;
}

struct DatasetFree {
    void operator()(SpglibDataset* d) const { spg_free_dataset(d); }
};

std::unique_ptr<SpglibDataset, DatasetFree> spglib_dataset(const double lattice[3][3],
                                                           const std::vector<Vec>& x,
                                                           const std::vector<int>& types, int hall)
{
    std::vector<double> flat(x.size() * 3);
    for (size_t i = 0; i < x.size(); ++i)
        for (int k = 0; k < 3; ++k) flat[3 * i + k] = x[i][k];
    double axes[3][3]; // spglib's arguments are not const
    std::memcpy(axes, lattice, sizeof axes);
    return std::unique_ptr<SpglibDataset, DatasetFree>(
        spg_get_dataset_with_hall_number(axes, reinterpret_cast<double(*)[3]>(flat.data()),
                                         types.data(), int(x.size()), hall, WYCKOFF_TOLERANCE));
}

// A point of spglib's frame with its lattice and the name of its position.
struct Sample {
    Vec x;
    std::vector<std::pair<int, Vec>> site; // its site-symmetry group
    std::string name;
};

// spglib's frame, x' = T x + o, and its inverse.
struct Normalizer {
    double inverse[3][3];
    Vec o;
};

// spglib's names of the positions of the atoms x in the setting `hall`:
// one sample an orbit, each with its multiplicity in the conventional cell
// (the atoms of its orbit there); false unless spglib finds the group. Its
// own search first: asked for a setting of a group the atoms do not have
// (or have more than), spglib can search for minutes; where it finds the
// setting by itself (most groups have one), once is enough.
bool take_samples(const double lattice[3][3], const std::vector<Vec>& x,
                  const std::vector<int>& types, int hall, int number, const Ops& g,
                  std::vector<Sample>& samples, Normalizer& frame, int& found_hall)
{
    std::unique_ptr<SpglibDataset, DatasetFree> ds = spglib_dataset(lattice, x, types, 0);
    found_hall = ds ? ds->hall_number : 0;
    if (!ds || ds->spacegroup_number != number) return false;
    if (ds->hall_number != hall) ds = spglib_dataset(lattice, x, types, hall);
    if (!ds || ds->spacegroup_number != number) return false;
    if (!invert3(ds->transformation_matrix, frame.inverse)) return false;
    for (int k = 0; k < 3; ++k) frame.o[k] = ds->origin_shift[k];
    for (size_t i = 0; i < x.size(); ++i) {
        if (ds->crystallographic_orbits[i] != int(i)) continue;
        std::set<int> prim;
        for (size_t k = 0; k < x.size(); ++k)
            if (ds->crystallographic_orbits[k] == int(i)) prim.insert(ds->mapping_to_primitive[k]);
        int mul = 0;
        for (int j = 0; j < ds->n_std_atoms; ++j)
            mul += int(prim.count(ds->std_mapping_to_primitive[j]));
        int w = ds->wyckoffs[i];
        if (w < 0 || w > 26) return false;
        Sample e;
        e.x = times(ds->transformation_matrix, x[i]);
        for (int k = 0; k < 3; ++k) e.x[k] = frac1(e.x[k] + ds->origin_shift[k]);
        double in_frame[3][3];
        mul3(lattice, frame.inverse, in_frame);
        e.site = site_group(g, in_frame, e.x);
        // The 27th letter, of P m m m, is alpha.
        e.name =
            std::to_string(mul) + (w == 26 ? std::string("\\a") : std::string(1, char('a' + w)));
        samples.push_back(e);
    }
    return true;
}

// The atoms of a cell, found by position in buckets of about half an
// angstrom across each pair of lattice planes, so that finding an atom
// within the tolerance looks at 27 buckets, not at every atom. Atoms are
// added as x and types grow; types may be empty where kinds do not count.
class AtomGrid {
public:
    AtomGrid(const double lattice[3][3], const std::vector<Vec>& x, const std::vector<int>& types)
        : x_(x), types_(types)
    {
        std::memcpy(lattice_, lattice, sizeof lattice_);
        double inv[3][3];
        if (!invert3(lattice, inv)) inv[0][0] = inv[1][1] = inv[2][2] = 1;
        for (int k = 0; k < 3; ++k) {
            double row =
                std::sqrt(inv[k][0] * inv[k][0] + inv[k][1] * inv[k][1] + inv[k][2] * inv[k][2]);
            double spacing = row > 0 ? 1 / row : 1;
            m_[k] = std::max(1, std::min(32, int(spacing / 0.5)));
            row_[k] = row > 0 ? row : 1;
        }
        buckets_.resize(size_t(m_[0]) * m_[1] * m_[2]);
        for (size_t i = 0; i < x.size(); ++i) add(i);
    }

    void add(size_t i)
    {
        int b[3];
        bin(x_[i], b);
        buckets_[index(b[0], b[1], b[2])].push_back(i);
    }

    // The first atom (of kind `type`, unless it is negative) within
    // `tolerance` of y; SIZE_MAX where none is.
    size_t first(const Vec& y, int type, double tolerance) const
    {
        // The buckets the sphere of the tolerance reaches: one, mostly.
        int lo[3], hi[3];
        for (int k = 0; k < 3; ++k) {
            double f = frac1(y[k]), r = tolerance * row_[k] + 1e-6; // frac1 rounds up to 0
            lo[k] = int(std::floor((f - r) * m_[k]));
            hi[k] = int(std::floor((f + r) * m_[k]));
            if (hi[k] - lo[k] >= m_[k]) lo[k] = 0, hi[k] = m_[k] - 1;
        }
        size_t best = SIZE_MAX;
        for (int b0 = lo[0]; b0 <= hi[0]; ++b0)
            for (int b1 = lo[1]; b1 <= hi[1]; ++b1)
                for (int b2 = lo[2]; b2 <= hi[2]; ++b2)
                    for (size_t i : buckets_[index(b0, b1, b2)]) {
                        if (i >= best || (type >= 0 && types_[i] != type)) continue;
                        Vec d;
                        for (int k = 0; k < 3; ++k)
                            d[k] = x_[i][k] - y[k] - std::round(x_[i][k] - y[k]);
                        if (norm(times(lattice_, d)) < tolerance) best = i;
                    }
        return best;
    }

    bool has(const Vec& y, int type, double tolerance) const
    {
        return first(y, type, tolerance) != SIZE_MAX;
    }

private:
    void bin(const Vec& y, int b[3]) const
    {
        for (int k = 0; k < 3; ++k) b[k] = std::min(m_[k] - 1, int(frac1(y[k]) * m_[k]));
    }
    size_t index(int b0, int b1, int b2) const
    {
        auto wrap = [](int v, int m) { return ((v % m) + m) % m; };
        return (size_t(wrap(b0, m_[0])) * m_[1] + wrap(b1, m_[1])) * m_[2] + wrap(b2, m_[2]);
    }

    const std::vector<Vec>& x_;
    const std::vector<int>& types_;
    double lattice_[3][3];
    int m_[3];
    double row_[3]; // a unit of length in fractions of each axis
    std::vector<std::vector<size_t>> buckets_;
};

// Whether the atoms have every operation of g well within spglib's
// tolerance: their lattice's lengths and angles, and every atom's image an
// atom of its kind. fits() is wider, and spglib can find less.
bool has_group(const Ops& g, const double lattice[3][3], const std::vector<Vec>& x,
               const std::vector<int>& types, const AtomGrid& grid)
{
    for (int k = 0; k < g.n; ++k) {
        double R[3][3], C[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) R[i][j] = g.rot[k][i][j];
        mul3(lattice, R, C);
        for (int i = 0; i < 3; ++i)
            for (int j = i; j < 3; ++j) {
                double g0 = 0, g1 = 0, li = 0, lj = 0, mi = 0, mj = 0;
                for (int r = 0; r < 3; ++r) {
                    g0 += lattice[r][i] * lattice[r][j];
                    g1 += C[r][i] * C[r][j];
                    li += lattice[r][i] * lattice[r][i];
                    lj += lattice[r][j] * lattice[r][j];
                    mi += C[r][i] * C[r][i];
                    mj += C[r][j] * C[r][j];
                }
                if (i == j && std::fabs(std::sqrt(mi) - std::sqrt(li)) > 0.1 * WYCKOFF_TOLERANCE)
                    return false;
                if (std::fabs(g1 / std::sqrt(mi * mj) - g0 / std::sqrt(li * lj)) > 1e-4)
                    return false;
            }
        for (size_t a = 0; a < x.size(); ++a) {
            if (!grid.has(image(g, k, x[a]), types[a], 0.5 * WYCKOFF_TOLERANCE)) return false;
        }
    }
    return true;
}

// Whether the atoms may have another symmetry than g's: not all of g's
// operations within a tolerance narrower than spglib's, or beyond them a
// translation beyond its lattice and centring, or a rotation of
// their lattice that g lacks. The tolerances are wider than spglib's, so
// that whatever spglib would find beyond g is found here too (and more,
// at worst, which only costs asking spglib).
bool more_symmetric(const Ops& g, const double lattice[3][3], const std::vector<Vec>& x,
                    const std::vector<int>& types)
{
    const double tolerance = 5 * WYCKOFF_TOLERANCE;
    AtomGrid grid(lattice, x, types);
    if (!has_group(g, lattice, x, types, grid)) return true;
    // The kind with the fewest atoms gives the candidates' translations.
    std::map<int, size_t> count;
    for (int t : types) ++count[t];
    int rare = types[0];
    for (const auto& c : count)
        if (c.second < count[rare]) rare = c.first;
    size_t first = 0;
    while (types[first] != rare) ++first;
    auto maps_all = [&](const double R[3][3], const Vec& t) {
        for (size_t i = 0; i < x.size(); ++i) {
            Vec y = times(R, x[i]);
            for (int k = 0; k < 3; ++k) y[k] += t[k];
            if (!grid.has(y, types[i], tolerance)) return false;
        }
        return true;
    };

    // Translations: those of g's centring, and no others.
    std::vector<Vec> centring;
    for (int k = 0; k < g.n; ++k) {
        bool identity = true;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) identity = identity && g.rot[k][i][j] == (i == j);
        Vec t{frac1(g.tr[k][0]), frac1(g.tr[k][1]), frac1(g.tr[k][2])};
        if (identity && (t[0] > 1e-6 || t[1] > 1e-6 || t[2] > 1e-6)) centring.push_back(t);
    }
    const double I[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    size_t translations = 0;
    for (size_t j = 0; j < x.size(); ++j) {
        if (j == first || types[j] != rare) continue;
        Vec t{x[j][0] - x[first][0], x[j][1] - x[first][1], x[j][2] - x[first][2]};
        if (maps_all(I, t)) ++translations;
    }
    if (translations != centring.size()) return true;

    // A primitive basis of that lattice (columns, in the cell's axes).
    double B[3][3];
    std::memcpy(B, I, sizeof B);
    if (!centring.empty()) {
        std::vector<Vec> cand{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        cand.insert(cand.end(), centring.begin(), centring.end());
        const double n = double(centring.size() + 1);
        bool found = false;
        for (size_t a = 0; a < cand.size() && !found; ++a)
            for (size_t b = a + 1; b < cand.size() && !found; ++b)
                for (size_t c = b + 1; c < cand.size() && !found; ++c) {
                    for (int i = 0; i < 3; ++i)
                        B[i][0] = cand[a][i], B[i][1] = cand[b][i], B[i][2] = cand[c][i];
                    found = std::fabs(std::fabs(det3(B)) - 1 / n) < 1e-6;
                }
        if (!found) return true;
    }
    // Reduced: each axis no longer for adding or taking away up to twice
    // each of the others, so that the lattice's rotations take each axis
    // to a short combination of the axes.
    double M[3][3]; // the reduced axes in the primitive ones
    std::memcpy(M, I, sizeof M);
    auto axis_length = [&](const double A[3][3], int j) {
        double P[3][3], C[3][3];
        mul3(B, A, P);
        mul3(lattice, P, C);
        return std::sqrt(C[0][j] * C[0][j] + C[1][j] * C[1][j] + C[2][j] * C[2][j]);
    };
    for (bool changed = true; changed;) {
        changed = false;
        for (int j = 0; j < 3; ++j)
            for (int a = -2; a <= 2; ++a)
                for (int b = -2; b <= 2; ++b) {
                    int o1 = (j + 1) % 3, o2 = (j + 2) % 3;
                    double T[3][3];
                    std::memcpy(T, M, sizeof T);
                    for (int i = 0; i < 3; ++i) T[i][j] += a * M[i][o1] + b * M[i][o2];
                    if (axis_length(T, j) < axis_length(M, j) - 1e-6) {
                        std::memcpy(M, T, sizeof M);
                        changed = true;
                    }
                }
    }
    double BM[3][3], Cart[3][3], BM_inv[3][3];
    mul3(B, M, BM);
    mul3(lattice, BM, Cart);
    if (!invert3(BM, BM_inv)) return true;
    // Lattice vectors of up to twice each reduced axis, by length.
    struct Near {
        int n[3];
        Vec v;
        double len;
    };
    std::vector<Near> near;
    for (int a = -2; a <= 2; ++a)
        for (int b = -2; b <= 2; ++b)
            for (int c = -2; c <= 2; ++c) {
                Near e{{a, b, c}, times(Cart, {double(a), double(b), double(c)}), 0};
                e.len = norm(e.v);
                if (e.len > 0) near.push_back(e);
            }
    Vec axis[3];
    for (int j = 0; j < 3; ++j) axis[j] = {Cart[0][j], Cart[1][j], Cart[2][j]};
    auto dot = [](const Vec& u, const Vec& v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; };
    std::vector<const Near*> image[3];
    for (int j = 0; j < 3; ++j)
        for (const Near& e : near)
            if (std::fabs(e.len - norm(axis[j])) < 0.05 + 0.01 * norm(axis[j]))
                image[j].push_back(&e);
    for (const Near* u : image[0])
        for (const Near* v : image[1])
            for (const Near* w : image[2]) {
                const Near* img[3] = {u, v, w};
                bool metric = true;
                for (int i = 0; i < 3 && metric; ++i)
                    for (int j = i + 1; j < 3 && metric; ++j) {
                        double c0 = dot(axis[i], axis[j]) / (norm(axis[i]) * norm(axis[j]));
                        double c1 = dot(img[i]->v, img[j]->v) / (img[i]->len * img[j]->len);
                        metric = std::fabs(c0 - c1) < 0.03;
                    }
                if (!metric) continue;
                double R[3][3];
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j) R[i][j] = img[j]->n[i];
                if (std::fabs(std::fabs(det3(R)) - 1) > 1e-6) continue;
                // The rotation in the cell's axes; g's own are no news.
                double T[3][3], Rc[3][3];
                mul3(BM, R, T);
                mul3(T, BM_inv, Rc);
                bool known = false;
                for (int k = 0; k < g.n && !known; ++k) {
                    bool same = true;
                    for (int i = 0; i < 3 && same; ++i)
                        for (int j = 0; j < 3 && same; ++j)
                            same = std::fabs(Rc[i][j] - g.rot[k][i][j]) < 1e-6;
                    known = same;
                }
                if (known) continue;
                Vec r0 = times(Rc, x[first]);
                for (size_t j = 0; j < x.size(); ++j) {
                    if (types[j] != rare) continue;
                    Vec t{x[j][0] - r0[0], x[j][1] - r0[1], x[j][2] - r0[2]};
                    if (maps_all(Rc, t)) return true;
                }
            }
    return false;
}

// The samples spglib has named so far, by setting: a site whose position
// is of one of them takes its name, and spglib is not asked again for the
// atoms of a later file of the group. A name depends only on the position
// in the group's setting, not on the file's other atoms.
std::map<int, std::vector<Sample>>& known_samples()
{
    static std::map<int, std::vector<Sample>> known;
    return known;
}

} // namespace

bool parse_basis_change(const std::string& text, double P[3][3], double p[3])
{
    std::string s;
    for (char ch : text)
        if (std::isalnum((unsigned char)ch) || std::strchr("+-/,;.", ch)) s += ch;
    std::vector<std::string> halves = split(s, ';');
    if (halves.size() > 2) return false;
    std::vector<std::string> axes = split(halves[0], ',');
    if (axes.size() != 3) return false;
    for (int j = 0; j < 3; ++j) {
        double col[3];
        if (!parse_axis(axes[j], col)) return false;
        for (int i = 0; i < 3; ++i) P[i][j] = col[i];
    }
    p[0] = p[1] = p[2] = 0;
    if (halves.size() == 2) {
        std::vector<std::string> sh = split(halves[1], ',');
        if (sh.size() != 3) return false;
        for (int i = 0; i < 3; ++i)
            if (!parse_shift(sh[i], p[i])) return false;
    }
    return std::fabs(det3(P)) > 1e-6;
}

void parent_sites(Structure& st)
{
    for (Site& s : st.sites) s.parent_site.clear();
    st.parent_sites_why.clear();
    auto fail = [&](const std::string& why) {
        for (Site& s : st.sites) s.parent_site.clear();
        st.parent_sites_why = why;
    };
    const int hall = standard_hall(st.parent_no);
    if (!hall) return fail("the parent group's number is not given");

    // The file's frame: x_parent = Pc x + pc, x_parent = Ps x_std + ps.
    double Pc[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, pc[3] = {0, 0, 0};
    double Ps[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, ps[3] = {0, 0, 0};
    if ((!st.child_transform.empty() && !parse_basis_change(st.child_transform, Pc, pc)) ||
        (!st.standard_transform.empty() && !parse_basis_change(st.standard_transform, Ps, ps)))
        return fail("the file's change of cell is unreadable");
    double Ps_inv[3][3], Tf[3][3];
    if (!invert3(Ps, Ps_inv)) return fail("the file's change of cell is unreadable");
    mul3(Ps_inv, Pc, Tf);
    Vec of = times(Ps_inv, {pc[0] - ps[0], pc[1] - ps[1], pc[2] - ps[2]});

    // The cell's axes in a Cartesian frame, as columns.
    double lattice[3][3];
    const double len[3] = {st.a, st.b, st.c};
    for (int j = 0; j < 3; ++j) {
        Vec u{0, 0, 0};
        u[j] = 1;
        Vec v = to_cartesian(u, st);
        for (int i = 0; i < 3; ++i) lattice[i][j] = v[i] * len[j];
    }

    // Every atom of the cell, one position a kind: atoms of several sites on
    // one spot (a mixed site) are one atom of their kinds together.
    std::vector<Vec> pos;
    std::vector<std::set<std::string>> kinds;
    std::vector<std::vector<size_t>> atoms_of(st.sites.size());
    const std::vector<int> no_kinds;
    AtomGrid cell_grid(lattice, pos, no_kinds);
    for (size_t si = 0; si < st.sites.size(); ++si) {
        const Site& s = st.sites[si];
        std::string kind = s.elem + " " + num_text(s.occ, 3);
        for (const Vec& x : s.pos) {
            size_t at = std::min(pos.size(), cell_grid.first(x, -1, WYCKOFF_TOLERANCE));
            if (at == pos.size()) pos.push_back(x), kinds.emplace_back(), cell_grid.add(at);
            kinds[at].insert(kind);
            atoms_of[si].push_back(at);
        }
    }
    if (pos.empty()) return fail("the file gives no atoms");
    std::map<std::set<std::string>, int> kind_no;
    std::vector<int> kind_of;
    for (const auto& k : kinds)
        kind_of.push_back(kind_no.emplace(k, int(kind_no.size()) + 1).first->second);

    // The atoms in the file's standard cell of the group: each atom of the
    // magnetic cell and its images by the cell's translations, folded into
    // it (one atom where the parent's translations repeat the magnetic
    // cell's atoms), so that spglib starts from the file's own frame and
    // keeps it where it can.
    double Tf_inv[3][3], file_lattice[3][3];
    if (!invert3(Tf, Tf_inv)) return fail("the file's change of cell is unreadable");
    mul3(lattice, Tf_inv, file_lattice);
    Vec lo{1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9};
    for (int corner = 0; corner < 8; ++corner) {
        Vec v = times(Tf_inv, {(corner & 1) - of[0], ((corner >> 1) & 1) - of[1],
                               ((corner >> 2) & 1) - of[2]});
        for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], v[k]), hi[k] = std::max(hi[k], v[k]);
    }
    const size_t MAX_STANDARD_ATOMS = 4096;
    std::vector<Vec> spos;
    std::vector<int> types;
    std::vector<size_t> std_of(pos.size(), SIZE_MAX);
    // The cell's translations that fold onto distinct points: two whose
    // difference is a translation of the standard cell give one.
    std::vector<Vec> shifts;
    for (double n0 = std::floor(lo[0]) - 1; n0 <= std::ceil(hi[0]); ++n0)
        for (double n1 = std::floor(lo[1]) - 1; n1 <= std::ceil(hi[1]); ++n1)
            for (double n2 = std::floor(lo[2]) - 1; n2 <= std::ceil(hi[2]); ++n2) {
                bool again = false;
                for (const Vec& m : shifts) {
                    Vec d = times(Tf, {n0 - m[0], n1 - m[1], n2 - m[2]});
                    again = again || (std::fabs(d[0] - std::round(d[0])) < 1e-9 &&
                                      std::fabs(d[1] - std::round(d[1])) < 1e-9 &&
                                      std::fabs(d[2] - std::round(d[2])) < 1e-9);
                }
                if (!again) shifts.push_back({n0, n1, n2});
            }
    AtomGrid std_grid(file_lattice, spos, types);
    for (size_t i = 0; i < pos.size(); ++i)
        for (const Vec& n : shifts) {
            Vec x = times(Tf, {pos[i][0] + n[0], pos[i][1] + n[1], pos[i][2] + n[2]});
            for (int k = 0; k < 3; ++k) x[k] = frac1(x[k] + of[k]);
            size_t at = std::min(spos.size(), std_grid.first(x, -1, WYCKOFF_TOLERANCE));
            if (at == spos.size()) {
                if (spos.size() == MAX_STANDARD_ATOMS)
                    return fail("the group's cell holds too many atoms");
                spos.push_back(x);
                types.push_back(kind_of[i]);
                std_grid.add(at);
            } else if (types[at] != kind_of[i]) {
                return fail("the atoms do not repeat with the parent group's cell");
            }
            if (std_of[i] == SIZE_MAX) std_of[i] = at;
        }
    for (size_t i = 0; i < pos.size(); ++i)
        if (std_of[i] == SIZE_MAX) return fail("the file's change of cell is unreadable");

    // spglib may take another origin or axes of the setting (an element of
    // the group's normalizer), where the same atom can be of another
    // Wyckoff position (4a and 4b swap in F m -3 m). So what spglib names
    // is taken as samples of the table: points of its frame, each with its
    // position's name; a site's name is that of a sample of the same
    // Wyckoff position as the site's own point in the file's frame. Where
    // none is, the atoms moved by the inverse of that element give spglib
    // the other points.
    // The file's frame must be one of the group's: each site's atom taken
    // by every operation onto an atom of its kind. A file whose change of
    // cell leaves it in another setting than the one it names (an origin
    // choice 1 said to be the standard one) is named in the setting its
    // atoms fit: each setting names a position alike.
    auto fits = [&](const Ops& ops) {
        for (size_t si = 0; si < st.sites.size(); ++si) {
            if (atoms_of[si].empty()) continue;
            size_t i = std_of[atoms_of[si][0]];
            for (int k = 0; k < ops.n; ++k) {
                if (!std_grid.has(image(ops, k, spos[i]), types[i], 2 * WYCKOFF_TOLERANCE))
                    return false;
            }
        }
        return true;
    };
    Ops g = group_ops(hall);
    int setting = fits(g) ? hall : 0;
    for (int h = 1; h <= 530 && !setting; ++h)
        if (h != hall && group_number(h) == st.parent_no) {
            g = group_ops(h);
            if (fits(g)) setting = h;
        }
    // Where the atoms have the group and no more, and every site is of a
    // position spglib has named before in this setting, that name is the
    // answer spglib would give: the atoms' symmetry search, spglib's whole
    // cost, is not needed.
    std::vector<size_t> orders(st.sites.size(), 0);
    for (size_t si = 0; si < st.sites.size(); ++si)
        if (!atoms_of[si].empty())
            orders[si] = site_group(g, file_lattice, spos[std_of[atoms_of[si][0]]]).size();
    auto& known = known_samples();
    if (setting && known.count(setting) && !more_symmetric(g, file_lattice, spos, types)) {
        const std::vector<Sample>& seen = known[setting];
        std::vector<std::string> names(st.sites.size());
        bool all = true;
        for (size_t si = 0; si < st.sites.size() && all; ++si) {
            if (atoms_of[si].empty()) continue;
            const Vec& x = spos[std_of[atoms_of[si][0]]];
            if (!clear_site(g, file_lattice, x)) {
                all = false;
                break;
            }
            for (const Sample& e : seen)
                if (one_position(g, file_lattice, x, orders[si], e.site)) {
                    names[si] = e.name;
                    break;
                }
            all = !names[si].empty();
        }
        if (all) {
            for (size_t si = 0; si < st.sites.size(); ++si) st.sites[si].parent_site = names[si];
            return;
        }
    }
    std::vector<Sample> samples;
    Normalizer moved;
    int found_hall = 0;
    if (!take_samples(file_lattice, spos, types, setting ? setting : hall, st.parent_no, g, samples,
                      moved, found_hall))
        return fail(found_hall ? "the atoms have the symmetry of " + group_name(found_hall)
                               : "spglib finds no symmetry in the atoms");
    if (!setting) return fail("the file's setting of the group does not match the atoms");
    bool second = false;
    // Whatever becomes of this file, spglib's names stand for the setting.
    struct Learn {
        std::vector<Sample>& samples;
        std::vector<Sample>& into;
        // One sample a name: a position's points all match each other's.
        ~Learn()
        {
            for (const Sample& e : samples) {
                bool named = false;
                for (const Sample& k : into) named = named || k.name == e.name;
                if (!named) into.push_back(e);
            }
        }
    } learn{samples, known[setting]};
    for (size_t si = 0; si < st.sites.size(); ++si) {
        Site& s = st.sites[si];
        if (atoms_of[si].empty()) continue;
        const Vec& x = spos[std_of[atoms_of[si][0]]];
        const size_t order = orders[si];
        for (int pass = 0; pass < 2 && s.parent_site.empty(); ++pass) {
            if (pass == 1 && !second) {
                second = true;
                std::vector<Vec> other;
                for (const Vec& y : spos) {
                    Vec z = times(moved.inverse,
                                  {y[0] - moved.o[0], y[1] - moved.o[1], y[2] - moved.o[2]});
                    for (double& v : z) v = frac1(v);
                    other.push_back(z);
                }
                Normalizer unused;
                take_samples(file_lattice, other, types, setting, st.parent_no, g, samples, unused,
                             found_hall);
            }
            for (const Sample& e : samples)
                if (one_position(g, file_lattice, x, order, e.site)) {
                    s.parent_site = e.name;
                    break;
                }
        }
        if (s.parent_site.empty())
            return fail("the file's setting of the group does not match the atoms");
    }
}

} // namespace mcif
