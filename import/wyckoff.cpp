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

Ops group_ops(int hall)
{
    Ops g;
    g.n = spg_get_symmetry_from_database(g.rot, g.tr, hall);
    return g;
}

// Whether operation k with the lattice translation L leaves x where it is,
// within the tolerance.
bool fixes(const Ops& g, int k, const double lattice[3][3], const Vec& x, const Vec& L)
{
    Vec d;
    for (int i = 0; i < 3; ++i) {
        d[i] = g.tr[k][i] + L[i] - x[i];
        for (int j = 0; j < 3; ++j) d[i] += g.rot[k][i][j] * x[j];
    }
    return norm(times(lattice, d)) < 2 * WYCKOFF_TOLERANCE;
}

// The site-symmetry group of x: each operation that leaves it in place,
// with its lattice translation.
std::vector<std::pair<int, Vec>> site_group(const Ops& g, const double lattice[3][3], const Vec& x)
{
    std::vector<std::pair<int, Vec>> out;
    for (int k = 0; k < g.n; ++k) {
        Vec L;
        for (int i = 0; i < 3; ++i) {
            double v = x[i] - g.tr[k][i];
            for (int j = 0; j < 3; ++j) v -= g.rot[k][i][j] * x[j];
            L[i] = std::round(v);
        }
        if (fixes(g, k, lattice, x, L)) out.emplace_back(k, L);
    }
    return out;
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
        Vec gx;
        for (int i = 0; i < 3; ++i) {
            gx[i] = g.tr[k][i];
            for (int j = 0; j < 3; ++j) gx[i] += g.rot[k][i][j] * x[j];
            gx[i] = frac1(gx[i]);
        }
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
    auto distance = [&](const Vec& x, const Vec& y) {
        Vec d;
        for (int i = 0; i < 3; ++i) d[i] = x[i] - y[i] - std::round(x[i] - y[i]);
        Vec c = times(lattice, d);
        return norm(c);
    };

    // Every atom of the cell, one position a kind: atoms of several sites on
    // one spot (a mixed site) are one atom of their kinds together.
    std::vector<Vec> pos;
    std::vector<std::set<std::string>> kinds;
    std::vector<std::vector<size_t>> atoms_of(st.sites.size());
    for (size_t si = 0; si < st.sites.size(); ++si) {
        const Site& s = st.sites[si];
        std::string kind = s.elem + " " + num_text(s.occ, 3);
        for (const Vec& x : s.pos) {
            size_t at = pos.size();
            for (size_t k = 0; k < pos.size() && at == pos.size(); ++k)
                if (distance(pos[k], x) < WYCKOFF_TOLERANCE) at = k;
            if (at == pos.size()) pos.push_back(x), kinds.emplace_back();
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
    auto std_distance = [&](const Vec& x, const Vec& y) {
        Vec d;
        for (int i = 0; i < 3; ++i) d[i] = x[i] - y[i] - std::round(x[i] - y[i]);
        return norm(times(file_lattice, d));
    };
    for (size_t i = 0; i < pos.size(); ++i)
        for (double n0 = std::floor(lo[0]) - 1; n0 <= std::ceil(hi[0]); ++n0)
            for (double n1 = std::floor(lo[1]) - 1; n1 <= std::ceil(hi[1]); ++n1)
                for (double n2 = std::floor(lo[2]) - 1; n2 <= std::ceil(hi[2]); ++n2) {
                    Vec x = times(Tf, {pos[i][0] + n0, pos[i][1] + n1, pos[i][2] + n2});
                    for (int k = 0; k < 3; ++k) x[k] = frac1(x[k] + of[k]);
                    size_t at = spos.size();
                    for (size_t k = 0; k < spos.size() && at == spos.size(); ++k)
                        if (std_distance(spos[k], x) < WYCKOFF_TOLERANCE) at = k;
                    if (at == spos.size()) {
                        if (spos.size() == MAX_STANDARD_ATOMS)
                            return fail("the group's cell holds too many atoms");
                        spos.push_back(x);
                        types.push_back(kind_of[i]);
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
                Vec y;
                for (int r = 0; r < 3; ++r) {
                    y[r] = ops.tr[k][r];
                    for (int c = 0; c < 3; ++c) y[r] += ops.rot[k][r][c] * spos[i][c];
                }
                bool onto = false;
                for (size_t j = 0; j < spos.size() && !onto; ++j)
                    onto = types[j] == types[i] && std_distance(spos[j], y) < 2 * WYCKOFF_TOLERANCE;
                if (!onto) return false;
            }
        }
        return true;
    };
    Ops g = group_ops(hall);
    int setting = fits(g) ? hall : 0;
    for (int h = 1; h <= 530 && !setting; ++h)
        if (h != hall && spg_get_spacegroup_type(h).number == st.parent_no) {
            g = group_ops(h);
            if (fits(g)) setting = h;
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
    for (size_t si = 0; si < st.sites.size(); ++si) {
        Site& s = st.sites[si];
        if (atoms_of[si].empty()) continue;
        const Vec& x = spos[std_of[atoms_of[si][0]]];
        const size_t order = site_group(g, file_lattice, x).size();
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
