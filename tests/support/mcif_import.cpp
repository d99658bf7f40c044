// mCIF files through dbm import for the importer's tests; see
// mcif_import.h.
#include "tests/support/mcif_import.h"

#include "tests/support/session.h"
#include "views/loadpic.h"

#include <gtest/gtest.h>

#include <gemmi/cif.hpp>
#include <gemmi/numb.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <sys/stat.h>

namespace mcif_test {

namespace {

namespace cif = gemmi::cif;

const cif::Loop* loop_of(const cif::Block& b, std::initializer_list<const char*> names, int& col)
{
    for (const char* n : names)
        for (const cif::Item& it : b.items)
            if (it.type == cif::ItemType::Loop) {
                int c = it.loop.find_tag(n);
                if (c >= 0) {
                    col = c;
                    return &it.loop;
                }
            }
    return nullptr;
}

std::vector<std::string> col(const cif::Block& b, std::initializer_list<const char*> names)
{
    int c;
    const cif::Loop* l = loop_of(b, names, c);
    std::vector<std::string> v;
    if (l)
        for (size_t r = 0; r < l->length(); ++r) v.push_back(cif::as_string(l->val(r, c)));
    return v;
}

double num(const cif::Block& b, std::initializer_list<const char*> names)
{
    for (const char* n : names) {
        const std::string* v = b.find_value(n);
        if (v) return cif::as_number(*v);
    }
    return NAN;
}

// An operation x' = R x + t, written here on its own: "x+1/2,-y,z,-1",
// "2x-y,x,z+1/3,+1" or "x1,x2+1/2,x3,x4,-1" (the 3-D part and the time
// reversal).
struct TOp {
    double R[3][3] = {{0}};
    double t[3] = {0};
    TOp operator*(const TOp& o) const
    {
        TOp g;
        for (int i = 0; i < 3; ++i) {
            g.t[i] = t[i];
            for (int k = 0; k < 3; ++k) {
                for (int j = 0; j < 3; ++j) g.R[i][k] += R[i][j] * o.R[j][k];
                g.t[i] += R[i][k] * o.t[k];
            }
        }
        return g;
    }
    double det() const
    {
        return R[0][0] * (R[1][1] * R[2][2] - R[1][2] * R[2][1]) -
               R[0][1] * (R[1][0] * R[2][2] - R[1][2] * R[2][0]) +
               R[0][2] * (R[1][0] * R[2][1] - R[1][1] * R[2][0]);
    }
};

TOp op_of(std::string s, bool ssg, int& th)
{
    std::vector<std::string> f;
    std::stringstream ss(s);
    std::string part;
    while (std::getline(ss, part, ',')) f.push_back(part);
    th = std::stoi(f.back());
    TOp op;
    static const std::regex term("([+-]?)([0-9.]*)(/([0-9]+))?\\*?(x[1-4]|[xyz])?");
    for (int r = 0; r < 3; ++r) {
        std::string e = std::regex_replace(f[r], std::regex(" "), "");
        for (auto it = std::sregex_iterator(e.begin(), e.end(), term); it != std::sregex_iterator();
             ++it) {
            const std::smatch& m = *it;
            if (m.length(0) == 0) continue;
            double v = m[2].length() ? std::stod(m[2]) : 1;
            if (m[4].length()) v /= std::stod(m[4]);
            if (m[1] == "-") v = -v;
            std::string ax = m[5];
            if (ax.empty())
                op.t[r] += v;
            else {
                int k = ax.size() == 2 ? ax[1] - '1' : ax[0] - 'x';
                if (ssg && ax.size() == 1) k = -1;
                if (k >= 0 && k < 3) op.R[r][k] += v;
            }
        }
    }
    return op;
}

double fr(double v)
{
    v -= std::floor(v);
    return v >= 1 - 1e-9 ? 0 : v;
}

} // namespace

std::vector<std::string> remark_sentences(const std::string& text)
{
    static const std::regex speaks("field|pressure|GPa|kbar|kOe|tesla|arbitrar|[0-9]\\s?T\\b",
                                   std::regex::icase);
    std::vector<std::string> out;
    std::string s;
    for (size_t i = 0; i <= text.size(); ++i) {
        char c = i < text.size() ? text[i] : '\n';
        if (c != '\n' && !(c == '.' && i + 1 < text.size() && text[i + 1] == ' ')) {
            s += c;
            continue;
        }
        size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
        s = b == std::string::npos ? "" : s.substr(b, e - b + 1);
        if (!s.empty() && std::regex_search(s, speaks)) out.push_back(s);
        s.clear();
    }
    return out;
}

std::map<std::string, std::string> remark_table(const std::string& source_dir)
{
    std::map<std::string, std::string> t;
    std::istringstream in(read_file(source_dir + "/tests/fixtures/import-remarks.tsv"));
    for (std::string l; std::getline(in, l);) {
        size_t tab = l.find('\t');
        if (l.empty() || l[0] == '#' || tab == std::string::npos) continue;
        t[l.substr(tab + 1)] = l.substr(0, tab);
    }
    return t;
}

double norm(const V3& v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

namespace {

// The text the importer reads: its mending of defects is checked on its
// own; what follows works the structure out from that text independently.
std::string mended(const std::string& path)
{
    RunResult m = run_tool("dbm", make_temp_dir("mended"), {"import", "--mended", path});
    EXPECT_EQ(m.status, 0) << m.err;
    return m.out;
}

} // namespace

Expect expect_of(const std::string& path)
{
    std::string raw = mended(path), text;
    for (size_t i = 0; i < raw.size(); ++i) {
        unsigned char c = raw[i];
        if (c == '\r') {
            text += '\n';
            if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
        } else
            text += c >= 0x80 ? '?' : char(c);
    }
    cif::Document doc;
    tao::pegtl::memory_input<> in(text.data(), text.size(), path);
    cif::parse_input(doc, in); // a tag given twice: find_value takes the first
    const cif::Block& b = doc.blocks.at(0);
    Expect e;
    for (const char* t :
         {"_exptl_crystal_magnetic_properties_details", "_active_magnetic_irreps_details"})
        if (const std::string* v = b.find_value(t)) e.remarks += cif::as_string(*v) + "\n";
    double len[3] = {num(b, {"_cell_length_a"}), num(b, {"_cell_length_b"}),
                     num(b, {"_cell_length_c"})};
    e.hex = std::fabs(num(b, {"_cell_angle_gamma"}) - 120) < 0.05;
    std::vector<std::string> ops =
        col(b, {"_space_group_symop_magn_operation.xyz", "_space_group_symop.magn_operation_xyz"});
    std::vector<std::string> cen =
        col(b, {"_space_group_symop_magn_centering.xyz", "_space_group_symop.magn_centering_xyz"});
    if (ops.empty()) {
        e.modulated = true;
        ops = col(b, {"_space_group_symop_magn_ssg_operation.algebraic"});
        cen = col(b, {"_space_group_symop_magn_ssg_centering.algebraic"});
    }
    if (cen.empty()) cen.push_back(e.modulated ? "x1,x2,x3,x4,+1" : "x,y,z,+1");
    std::vector<std::string> lab = col(b, {"_atom_site_label"}),
                             sym = col(b, {"_atom_site_type_symbol"});
    std::vector<std::string> x = col(b, {"_atom_site_fract_x"}), y = col(b, {"_atom_site_fract_y"}),
                             z = col(b, {"_atom_site_fract_z"});
    std::vector<std::string> ml = col(b, {"_atom_site_moment.label", "_atom_site_moment_label"});
    std::vector<std::string> mx = col(b, {"_atom_site_moment.crystalaxis_x",
                                          "_atom_site_moment_crystalaxis_x"}),
                             my = col(b, {"_atom_site_moment.crystalaxis_y",
                                          "_atom_site_moment_crystalaxis_y"}),
                             mz = col(b, {"_atom_site_moment.crystalaxis_z",
                                          "_atom_site_moment_crystalaxis_z"});
    double ang[3] = {num(b, {"_cell_angle_alpha"}), num(b, {"_cell_angle_beta"}),
                     num(b, {"_cell_angle_gamma"})};
    // Unit vectors of the axes in Cartesian space (a along x, b in the x-y
    // plane): the moment's size is the length of its Cartesian vector.
    const double rad = 3.14159265358979323846 / 180;
    double ca = std::cos(ang[0] * rad), cb = std::cos(ang[1] * rad), cg = std::cos(ang[2] * rad),
           sg = std::sin(ang[2] * rad);
    V3 ua{1, 0, 0}, ub{cg, sg, 0}, uc{cb, (ca - cb * cg) / sg, 0};
    uc[2] = std::sqrt(std::max(0.0, 1 - uc[0] * uc[0] - uc[1] * uc[1]));
    auto size_of = [&](V3 m) {
        V3 c;
        for (int r = 0; r < 3; ++r) c[r] = m[0] * ua[r] + m[1] * ub[r] + m[2] * uc[r];
        return norm(c);
    };
    // The direction drawn is the components' own (a and b at 120 degrees in a
    // hexagonal cell), the length the metric size.
    auto view = [&](V3 m) {
        V3 v = e.hex ? V3{m[0] - 0.5 * m[1], std::sqrt(3.0) / 2 * m[1], m[2]} : m;
        double l = norm(v), want = size_of(m);
        for (double& q : v) q = l > 0 ? q * want / l : 0;
        return v;
    };
    // The group's operations, centrings times operations, parsed once.
    std::vector<TOp> group;
    std::vector<int> rev;
    for (const std::string& cs : cen)
        for (const std::string& os : ops) {
            int t1, t2;
            TOp c = op_of(cs, e.modulated, t1), o = op_of(os, e.modulated, t2);
            group.push_back(c * o);
            rev.push_back(t1 * t2);
        }
    for (size_t i = 0; i < lab.size(); ++i) {
        XSite s;
        s.label = lab[i];
        std::string t = i < sym.size() ? sym[i] : lab[i];
        // A symbol written in small letters ("la1") is still the element.
        s.elem = std::string(1, char(std::toupper((unsigned char)t[0])));
        if (t.size() > 1 && std::isalpha((unsigned char)t[1]) &&
            std::isalpha((unsigned char)t[0]) &&
            (std::islower((unsigned char)t[1]) && !std::islower((unsigned char)t[0])))
            s.elem += t[1];
        else if (t.size() > 1 && std::islower((unsigned char)t[0]) &&
                 std::islower((unsigned char)t[1]))
            s.elem += t[1];
        V3 x0 = {cif::as_number(x[i]), cif::as_number(y[i]), cif::as_number(z[i])};
        V3 m0{0, 0, 0};
        for (size_t j = 0; j < ml.size(); ++j)
            if (ml[j] == s.label)
                m0 = {cif::as_number(mx[j]), cif::as_number(my[j]), cif::as_number(mz[j])};
        for (size_t ci = 0; ci < cen.size(); ++ci)
            for (size_t oi = 0; oi < ops.size(); ++oi) {
                const TOp& g = group[ci * ops.size() + oi];
                int t1 = 1, t2 = rev[ci * ops.size() + oi];
                XAtom a;
                for (int r = 0; r < 3; ++r) {
                    double v = g.t[r];
                    for (int k = 0; k < 3; ++k) v += g.R[r][k] * x0[k];
                    a.p[r] = fr(v);
                }
                V3 m{0, 0, 0};
                double det = g.det();
                for (int r = 0; r < 3; ++r)
                    for (int k = 0; k < 3; ++k)
                        m[r] += t1 * t2 * det * len[r] * g.R[r][k] / len[k] * m0[k];
                a.m = view(m);
                for (int r = 0; r < 3; ++r) a.c[r] = m[0] * ua[r] + m[1] * ub[r] + m[2] * uc[r];
                bool dup = false;
                for (const XAtom& q : s.atoms) {
                    bool same = true;
                    for (int r = 0; r < 3; ++r) {
                        double d = std::fabs(q.p[r] - a.p[r]);
                        same = same && std::min(d, 1 - d) < 1e-3;
                    }
                    if (same && !e.modulated) {
                        V3 d{q.c[0] - a.c[0], q.c[1] - a.c[1], q.c[2] - a.c[2]};
                        s.clash = s.clash || norm(d) > 0.02 + 0.01 * norm(a.c);
                    }
                    dup = dup || same;
                }
                if (!dup) s.atoms.push_back(a);
            }
        e.natoms += int(s.atoms.size());
        e.sites.push_back(s);
    }
    if (e.modulated) {
        std::vector<std::string> kx = col(b, {"_cell_wave_vector_x"}),
                                 ky = col(b, {"_cell_wave_vector_y"}),
                                 kz = col(b, {"_cell_wave_vector_z"});
        for (size_t i = 0; i < kx.size(); ++i)
            e.k.push_back({cif::as_number(kx[i]), cif::as_number(ky[i]), cif::as_number(kz[i])});
        std::vector<std::string> fl = col(b, {"_atom_site_moment_Fourier.atom_site_label"}),
                                 fa = col(b, {"_atom_site_moment_Fourier.axis"}),
                                 fc = col(b, {"_atom_site_moment_Fourier_param.cos"}),
                                 fs = col(b, {"_atom_site_moment_Fourier_param.sin"});
        for (size_t i = 0; i < fl.size(); ++i)
            for (XSite& s : e.sites)
                if (s.label == fl[i]) {
                    s.fc[fa[i][0] - 'x'] += cif::as_number(fc[i]);
                    s.fs[fa[i][0] - 'x'] += cif::as_number(fs[i]);
                    s.fourier = true;
                }
    }
    // The type words.
    auto cross = [](V3 u, V3 v) {
        return V3{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    };
    auto dot = [](V3 u, V3 v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; };
    V3 net{0, 0, 0}, first{0, 0, 0};
    int n = 0;
    bool par = true, coll = true;
    for (const XSite& s : e.sites)
        for (const XAtom& a : s.atoms) {
            if (norm(a.m) < 0.01) continue;
            ++n;
            for (int r = 0; r < 3; ++r) net[r] += a.m[r];
            if (norm(first) == 0) first = a.m;
            double c = dot(first, a.m) / norm(first) / norm(a.m);
            par = par && c > 1 - 1e-6;
            coll = coll && std::fabs(c) > 1 - 1e-6;
        }
    std::string kind = n == 0 || norm(net) < 0.01 * n ? "antiferro" : par ? "ferro" : "ferri";
    if (!e.modulated) {
        // In Cartesian space: a net moment over 90 % of the sum of the sizes,
        // no moment against it, is ferro.
        V3 cn{0, 0, 0};
        double sum = 0, least = 1e9, most = 0;
        int k = 0;
        bool ccoll = true, against = false;
        V3 c0{0, 0, 0};
        for (const XSite& s : e.sites)
            for (const XAtom& a : s.atoms) {
                if (norm(a.c) < 0.01) continue;
                ++k;
                sum += norm(a.c);
                least = std::min(least, norm(a.c)), most = std::max(most, norm(a.c));
                for (int r = 0; r < 3; ++r) cn[r] += a.c[r];
                if (norm(c0) == 0) c0 = a.c;
                ccoll = ccoll && std::fabs(dot(c0, a.c) / norm(c0) / norm(a.c)) > 1 - 1e-6;
            }
        for (const XSite& s : e.sites)
            for (const XAtom& a : s.atoms)
                if (norm(a.c) >= 0.01 && dot(a.c, cn) <= 0) against = true;
        bool weak = norm(cn) < 0.1 * sum && most <= 1.1 * least; // canted antiferromagnet
        std::string ck = k == 0 || norm(cn) < 0.01 * k || weak ? "antiferro"
                         : norm(cn) > 0.9 * sum && !against    ? "ferro"
                                                               : "ferri";
        e.faza = ck + (ccoll ? " coll" : " noncoll");
    } else {
        bool spiral = false;
        for (const XSite& s : e.sites) {
            V3 c = view(s.fc), si = view(s.fs);
            if (norm(c) > 0.1 && norm(si) > 0.1 && norm(cross(c, si)) > 0.05 * norm(c) * norm(si))
                spiral = true;
        }
        bool commens = true;
        for (const V3& k : e.k)
            for (double q : k) {
                bool rat = false;
                for (int d = 1; d <= 12; ++d)
                    rat = rat || std::fabs(q * d - std::round(q * d)) < 1e-3;
                commens = commens && rat;
            }
        e.faza = kind + (spiral ? " spiral" : " sinemod") + (commens ? " commens" : " incommens");
    }
    return e;
}

namespace {

std::vector<Rec> records(const std::string& idx)
{
    std::vector<Rec> v;
    auto field = [](const std::string& r, size_t off, size_t w) {
        std::string f = r.substr(off, w);
        return f.substr(0, f.find('\0'));
    };
    for (size_t o = 0; o + 537 <= idx.size(); o += 537) {
        std::string r = idx.substr(o, 537);
        Rec c{field(r, 0, 10), field(r, 10, 15), field(r, 25, 30), field(r, 57, 12), {}};
        for (int k = 1; k <= 9; ++k) {
            size_t s = 69 + 52 * (k - 1);
            int numer = int16_t(uint16_t((unsigned char)r[s] | (unsigned char)r[s + 1] << 8));
            if (numer == k) c.phases.emplace_back(field(r, s + 2, 30), field(r, s + 32, 20));
        }
        v.push_back(c);
    }
    return v;
}

} // namespace

Imported import_and_build(const std::vector<std::string>& files)
{
    Imported im;
    im.top = make_temp_dir("import");
    mkdir((im.top + "/src").c_str(), 0755);
    mkdir((im.top + "/out").c_str(), 0755);
    std::vector<std::string> args = {"import", "--refused", "refused.md"};
    for (auto& f : files) args.push_back(f);
    args.push_back("src");
    im.run = run_tool("dbm", im.top, args);
    RunResult b = run_tool("dbm", im.top, {"build", "src", "out"});
    EXPECT_EQ(b.status, 0) << b.err;
    im.recs = records(read_file(im.top + "/out/index.dbm"));
    im.refused = read_file(im.top + "/refused.md");
    return im;
}

std::string extract(const Imported& im, const Rec& r, int phase)
{
    std::string dir = make_temp_dir("extract");
    RunResult c = run_tool("catalog", dir,
                           {"-o", im.top + "/out/kelp.dbm", r.cif + ".c0",
                            r.cif + ".m" + std::to_string(phase), r.cif + ".ref"});
    EXPECT_EQ(c.status, 0) << c.err;
    return dir;
}

namespace {

int cell_diff(int got, double frac)
{
    int want = int(std::floor(500 * frac + 1e-6));
    int d = std::abs(got - want) % 500;
    return std::min(d, 500 - d);
}

std::string notice;
void keep(const char* m)
{
    notice = m;
}

} // namespace

namespace {

// A moment of the magnetic text: where it is, of which element, and its
// Cartesian vector from the written theta, phi and size.
struct TextMoment {
    std::string elem;
    V3 p, c;
};

double text_angle(std::string t)
{
    // "\p" for pi in the grammar; the importer writes plain radians.
    t = t.substr(t.find_first_not_of(' '));
    return std::stod(t);
}

// The moments of a magnetic text, read here on its own: the sizes of MAG
// PARM, then per block its positions ("rJ= y" between x and z) and moments
// ("mJ= theta" before phi).
std::vector<TextMoment> text_moments(const std::string& text, const std::set<std::string>& elems)
{
    std::vector<std::string> ln;
    std::stringstream ss(text);
    for (std::string l; std::getline(ss, l);) ln.push_back(l);
    std::map<std::string, double> size;
    size_t i = 0;
    while (i < ln.size() && ln[i] != "MAG PARM:") ++i;
    for (i += 2; i < ln.size() && !ln[i].empty(); ++i) {
        std::stringstream w(ln[i]);
        std::string lab;
        double v;
        w >> lab >> v;
        size[lab] = v;
    }
    std::vector<TextMoment> out;
    std::string name;
    std::vector<V3> pos;
    for (; i < ln.size(); ++i) {
        const std::string& l = ln[i];
        if (l == "positions" && i > 0) {
            name = ln[i - 1];
            pos.clear();
        } else if (l.size() > 3 && l[0] == 'r' && l.find("= ") != std::string::npos &&
                   i + 1 < ln.size()) {
            pos.push_back({std::stod(ln[i - 1]), std::stod(l.substr(l.find("= ") + 2)),
                           std::stod(ln[i + 1])});
        } else if (l.size() > 3 && l[0] == 'm' && l.find("= ") != std::string::npos &&
                   i + 1 < ln.size()) {
            size_t j = size_t(std::stoi(l.substr(1))) - 1;
            double th = text_angle(l.substr(l.find("= ") + 2)), ph = text_angle(ln[i + 1]);
            double m = size[name];
            TextMoment t;
            t.elem = elems.count(name.substr(0, 2)) ? name.substr(0, 2) : name.substr(0, 1);
            t.p = j < pos.size() ? pos[j] : V3{NAN, NAN, NAN};
            t.c = {m * std::sin(th) * std::cos(ph), m * std::sin(th) * std::sin(ph),
                   m * std::cos(th)};
            out.push_back(t);
        }
    }
    return out;
}

} // namespace

void compare_moments(const Expect& e, const std::string& mk)
{
    std::string text = read_file(mk);
    EXPECT_NE(text.find("\\q, \\f: x along a, y in the ab plane\n\n"), std::string::npos)
        << "no frame in " << mk;
    std::set<std::string> elems;
    for (const XSite& xs : e.sites) elems.insert(xs.elem);
    std::vector<TextMoment> got = text_moments(text, elems);
    const double deg = 180 / 3.14159265358979323846;
    for (const XSite& xs : e.sites)
        for (const XAtom& xa : xs.atoms) {
            if (norm(xa.c) < 0.005) continue;
            auto hit = std::find_if(got.begin(), got.end(), [&](const TextMoment& t) {
                if (t.elem != xs.elem) return false;
                for (int d = 0; d < 3; ++d) {
                    double q = std::fabs(t.p[d] - xa.p[d]);
                    if (!(std::min(q, 1 - q) < 2e-5)) return false;
                }
                return true;
            });
            if (hit == got.end()) {
                ADD_FAILURE() << xs.label << " at (" << xa.p[0] << " " << xa.p[1] << " " << xa.p[2]
                              << ") has no moment in the text";
                continue;
            }
            double dot = 0;
            for (int d = 0; d < 3; ++d) dot += hit->c[d] * xa.c[d];
            double cosang = std::max(-1.0, std::min(1.0, dot / norm(hit->c) / norm(xa.c)));
            EXPECT_LT(std::acos(cosang) * deg, 0.5) << xs.label << " direction";
            EXPECT_NEAR(norm(hit->c), norm(xa.c), 0.01) << xs.label << " size";
            got.erase(hit);
        }
    EXPECT_TRUE(got.empty()) << got.size() << " moments of the text the file does not give";
}

void compare(const Expect& e, const std::string& c0, const std::string& mk, const std::string& temp)
{
    reader_notice = keep;
    np = ntyp = 0;
    notice.clear();
    int r = read_magn(c0.c_str(), mk.c_str(), temp.c_str());
    if (e.modulated) {
        EXPECT_EQ(r, 3);
        EXPECT_EQ(notice, "No modulation yet !");
        np = ntyp = 0;
        r = read_cryst(c0.c_str(), temp.c_str());
    }
    ASSERT_EQ(r, 0) << notice << " at line " << reader_line;
    ASSERT_EQ(np, e.natoms);
    // A label starts with its element's symbol ("Fe1", "Fea", "O12").
    std::set<std::string> elems;
    for (const XSite& xs : e.sites) elems.insert(xs.elem);
    std::map<std::string, std::vector<const atom*>> got;
    for (int i = 0; i < np; ++i) {
        std::string lab = a[i].lab;
        std::string el = elems.count(lab.substr(0, 2)) ? lab.substr(0, 2) : lab.substr(0, 1);
        got[el].push_back(&a[i]);
    }
    std::map<std::string, int> want;
    for (const XSite& xs : e.sites) want[xs.elem] += int(xs.atoms.size());
    for (auto& w : want) EXPECT_EQ(int(got[w.first].size()), w.second) << w.first;
    EXPECT_EQ(got.size(), want.size());
    for (const XSite& xs : e.sites) {
        std::vector<const atom*>& mine = got[xs.elem];
        for (const XAtom& xa : xs.atoms) {
            auto hit = std::find_if(mine.begin(), mine.end(), [&](const atom* at) {
                if (cell_diff(at->x, xa.p[0]) > 1 || cell_diff(at->y, xa.p[1]) > 1 ||
                    cell_diff(at->z, xa.p[2]) > 1)
                    return false;
                if (e.modulated) return true;
                // The text's angles are in the true cell's frame.
                for (int d = 0; d < 3; ++d) {
                    int16_t gm = d == 0 ? at->mx : d == 1 ? at->my : at->mz;
                    if (std::fabs(gm - 100 * xa.c[d]) > 2.0) return false;
                }
                return true;
            });
            EXPECT_TRUE(hit != mine.end())
                << xs.label << " at (" << xa.p[0] << " " << xa.p[1] << " " << xa.p[2] << ")";
            if (hit != mine.end()) mine.erase(hit);
        }
    }
    if (!e.modulated) compare_moments(e, mk);
}

std::string rutile(const std::string& c, const std::string& tn, const std::string& texp,
                   const std::string& fx)
{
    std::string s =
        "data_test\n"
        "_chemical_formula_sum 'Mn F2'\n"
        "_chemical_name_common 'manganese fluoride \xe9'\n"
        "_citation_journal_abbrev 'Phys. Rev.'\n_citation_journal_volume 90\n_citation_page_first "
        "779\n"
        "_citation_year 1953\n"
        "loop_\n_citation_author_name\n'R. A. Erickson'\n"
        "_transition_temperature " +
        tn + "\n_experiment_temperature " + texp +
        "\n"
        "_parent_space_group_name_H-M_alt 'P 4_2/m n m'\n_parent_space_group_IT_number 136\n"
        "_space_group_magn_name_BNS \"P 4_2'/m n m'\"\n"
        "_cell_length_a 4.8736(3)\n_cell_length_b 4.8736(3)\n_cell_length_c " +
        c +
        "\n"
        "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n"
        "loop_\n_space_group_symop.magn_id\n_space_group_symop.magn_operation_xyz\n"
        "1 x,y,z,+1\n2 x+1/2,-y+1/2,-z+1/2,+1\n3 -x+1/2,y+1/2,-z+1/2,+1\n4 -x,-y,z,+1\n"
        "5 -x,-y,-z,+1\n6 -x+1/2,y+1/2,z+1/2,+1\n7 x+1/2,-y+1/2,z+1/2,+1\n8 x,y,-z,+1\n"
        "9 -y+1/2,x+1/2,z+1/2,-1\n10 y+1/2,-x+1/2,z+1/2,-1\n11 y,x,-z,-1\n12 -y,-x,-z,-1\n"
        "13 y+1/2,-x+1/2,-z+1/2,-1\n14 -y+1/2,x+1/2,-z+1/2,-1\n15 -y,-x,z,-1\n16 y,x,z,-1\n"
        "loop_\n_space_group_symop.magn_centering_id\n_space_group_symop.magn_centering_xyz\n1 "
        "x,y,z,+1\n"
        "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n_"
        "atom_site_fract_z\n"
        "Mn1 Mn 0 0 0\nF1 F " +
        fx + " " + fx +
        " 0\n"
        "loop_\n_atom_site_moment_label\n_atom_site_moment_crystalaxis_x\n_atom_site_moment_"
        "crystalaxis_y\n"
        "_atom_site_moment_crystalaxis_z\nMn1 0 0 4.6(1)\n";
    std::string crlf;
    for (char ch : s) crlf += ch == '\n' ? std::string("\r") : std::string(1, ch);
    return crlf;
}

std::string replaced(std::string s, const std::string& from, const std::string& to)
{
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

std::string cell_file(const std::string& sum, const std::vector<FSite>& sites, bool centred,
                      const std::string& extra)
{
    std::ostringstream f;
    f << "data_f\n";
    if (!sum.empty()) f << "_chemical_formula_sum '" << sum << "'\n";
    f << "_transition_temperature 67\n_experiment_temperature 4\n"
      << extra
      << "_parent_space_group.name_H-M_alt 'P 1'\n"
         "_cell_length_a 4\n_cell_length_b 5\n_cell_length_c 6\n"
         "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n"
         "loop_\n_space_group_symop_magn_operation.id\n_space_group_symop_magn_operation.xyz\n"
         "1 x,y,z,+1\n";
    if (centred)
        f << "loop_\n_space_group_symop_magn_centering.id\n"
             "_space_group_symop_magn_centering.xyz\n1 x,y,z,+1\n2 x+1/2,y+1/2,z,+1\n";
    f << "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n"
         "_atom_site_fract_y\n_atom_site_fract_z\n_atom_site_occupancy\n";
    for (const FSite& s : sites)
        f << s.label << " " << s.elem << " " << s.x[0] << " " << s.x[1] << " " << s.x[2] << " "
          << s.occ << "\n";
    f << "loop_\n_atom_site_moment.label\n_atom_site_moment.crystalaxis_x\n"
         "_atom_site_moment.crystalaxis_y\n_atom_site_moment.crystalaxis_z\n";
    for (const FSite& s : sites)
        if (norm(s.m) > 0) f << s.label << " " << s.m[0] << " " << s.m[1] << " " << s.m[2] << "\n";
    return f.str();
}

std::vector<FSite> row(const std::string& elem, int n, double z)
{
    std::vector<FSite> v;
    for (int i = 0; i < n; ++i)
        v.push_back(
            {elem + std::to_string(i + 1), elem, {0.05 + 0.9 * i / n, 0.3, z}, 1, {0, 0, 0}});
    return v;
}

std::vector<FSite> operator+(std::vector<FSite> a, const std::vector<FSite>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<FSite> eu_fe_co_as2(const V3& up)
{
    return std::vector<FSite>{{"Eu1", "Eu", {0, 0, 0}, 1, up},
                              {"Fe1", "Fe", {0.5, 0, 0.25}, 0.82, {0, 0, 0}},
                              {"Co1", "Co", {0.5, 0, 0.25}, 0.18, {0, 0, 0}},
                              {"Fe2", "Fe", {0, 0.5, 0.25}, 0.82, {0, 0, 0}},
                              {"Co2", "Co", {0, 0.5, 0.25}, 0.18, {0, 0, 0}}} +
           row("As", 2, 0.4);
}

} // namespace mcif_test
