// dbm import: mCIF files through the importer, the builder and catalog, read
// back with the program's readers and compared with what the files say.
#include <gtest/gtest.h>

#include "tests/support/source_tree.h"
#include "views/loadpic.h"

#include <gemmi/cif.hpp>
#include <gemmi/numb.hpp>

#include <array>
#include <cmath>
#include <cstring>
#include <dirent.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

using V3 = std::array<double, 3>;
namespace cif = gemmi::cif;

// ---------------------------------------------------------------------------
// What an mCIF file says, worked out here on its own (gemmi's triplet parser)
// ---------------------------------------------------------------------------
struct XAtom {
    V3 p, m; // position in [0, 1), moment in the viewers' frame (muB)
    V3 c;    // the moment in Cartesian space
};
struct XSite {
    std::string label, elem;
    std::vector<XAtom> atoms;
    V3 fc{0, 0, 0}, fs{0, 0, 0};
    bool fourier = false;
};
struct Expect {
    std::vector<XSite> sites;
    bool modulated = false, hex = false;
    std::vector<V3> k;
    std::string faza;
    int natoms = 0;
};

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
double norm(const V3& v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// The text the importer reads: its mending of defects is checked on its
// own; what follows works the structure out from that text independently.
std::string mended(const std::string& path)
{
    RunResult m = run_tool("dbm", make_temp_dir("mended"), {"import", "--mended", path});
    EXPECT_EQ(m.status, 0) << m.err;
    return m.out;
}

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
        s.elem = t.substr(0, t.size() > 1 && std::islower((unsigned char)t[1]) ? 2 : 1);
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

// ---------------------------------------------------------------------------
// The importer, the builder and catalog
// ---------------------------------------------------------------------------
struct Rec {
    std::string cif, name, typ, group;
    std::vector<std::pair<std::string, std::string>> phases; // faza, temp
};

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

struct Imported {
    std::string top, out;
    RunResult run;
    std::vector<Rec> recs;
    std::string refused;
};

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

// Extracts a compound's members with catalog, as the program does.
std::string extract(const Imported& im, const Rec& r, int phase)
{
    std::string dir = make_temp_dir("extract");
    RunResult c = run_tool("catalog", dir,
                           {"-o", im.top + "/out/kelp.dbm", r.cif + ".c0",
                            r.cif + ".m" + std::to_string(phase), r.cif + ".ref"});
    EXPECT_EQ(c.status, 0) << c.err;
    return dir;
}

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

// The readers' cell against the file's: the same atoms per element,
// positions within one cell unit, moments within 0.02 muB (a site of the
// file may be written as several types, so types are not matched to sites).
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
                for (int d = 0; d < 3; ++d) {
                    int16_t gm = d == 0 ? at->mx : d == 1 ? at->my : at->mz;
                    if (std::fabs(gm - 100 * xa.m[d]) > 2.0) return false;
                }
                return true;
            });
            EXPECT_TRUE(hit != mine.end())
                << xs.label << " at (" << xa.p[0] << " " << xa.p[1] << " " << xa.p[2] << ")";
            if (hit != mine.end()) mine.erase(hit);
        }
    }
}

std::string shared_dir(const std::string& name)
{
    return std::string(KORVELIN_SOURCE_DIR) + "/../shared/" + name;
}

std::vector<std::string> mcif_files(const std::string& dir)
{
    std::vector<std::string> v;
    DIR* d = opendir(dir.c_str());
    if (!d) return v;
    while (dirent* de = readdir(d)) {
        std::string n = de->d_name;
        if (n.size() > 5 && n.compare(n.size() - 5, 5, ".mcif") == 0) v.push_back(dir + "/" + n);
    }
    closedir(d);
    std::sort(v.begin(), v.end());
    return v;
}

std::string base_of(const std::string& p)
{
    std::string b = p.substr(p.find_last_of('/') + 1);
    return b.substr(0, b.size() - 5);
}

// The entries of a compound's phases, in order, from its crystal file's
// closing lines ("  entry 0.110_Cr2O3").
std::vector<std::string> entries_of(const std::string& c0)
{
    std::vector<std::string> v;
    std::stringstream ss(c0);
    std::string line;
    while (std::getline(ss, line))
        if (line.compare(0, 8, "  entry ") == 0) v.push_back(line.substr(8));
    return v;
}

// Whether some spelling of the formula in the list's 14 characters (less
// the " #N" the name carries) lets the element search find every element:
// surely so when each symbol with its count to a whole number (at most its
// atoms in the cell) fits, each count then a digit after its symbol.
bool searchable_fits(const std::string& name, const Expect& e)
{
    std::map<std::string, size_t> atoms;
    for (const XSite& s : e.sites) atoms[s.elem] += s.atoms.size();
    size_t len = 0;
    for (auto& a : atoms) len += a.first.size() + std::to_string(a.second).size();
    size_t mark = name.rfind(" #");
    return len + (mark == std::string::npos ? 0 : name.size() - mark) <= 14;
}

int failures_so_far()
{
    return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

// Every file of the real collections (../shared/mcif and the corpus of
// ../shared/mcif-corpus) imported as a user would, in one run: each
// compound's phases read back with the program's readers and compared,
// atom by atom, with the structure worked out here on its own; every other
// file refused for a reason that holds. Prints the share imported and the
// refusals by reason.
TEST(Import, EveryRealFileComesBackAsTheFileSaysOrIsRefusedForItsReason)
{
    std::vector<std::string> files;
    for (const char* d : {"mcif", "mcif-corpus"})
        for (const std::string& f : mcif_files(shared_dir(d))) files.push_back(f);
    if (files.empty())
        GTEST_SKIP() << "../shared/mcif and ../shared/mcif-corpus are absent beside the source "
                        "tree (or hold no .mcif file)";
    std::map<std::string, std::string> by_entry;
    for (const std::string& f : files) by_entry[base_of(f).substr(0, 30)] = f;
    Imported im = import_and_build(files);
    ASSERT_FALSE(im.recs.empty()) << im.run.err;

    // Every member at once: catalog reads the archive once, not per compound.
    std::string dir = make_temp_dir("extract");
    {
        std::vector<std::string> args = {"-o", im.top + "/out/kelp.dbm"};
        for (const Rec& r : im.recs) {
            args.push_back(r.cif + ".c0");
            for (size_t k = 1; k <= r.phases.size(); ++k)
                args.push_back(r.cif + ".m" + std::to_string(k));
        }
        RunResult c = run_tool("catalog", dir, args);
        ASSERT_EQ(c.status, 0) << c.err;
    }
    std::set<std::string> imported;
    int checked = 0, differing = 0;
    for (const Rec& r : im.recs) {
        SCOPED_TRACE(r.cif);
        std::vector<std::string> entries = entries_of(read_file(dir + "/" + r.cif + ".c0"));
        ASSERT_EQ(entries.size(), r.phases.size());
        for (size_t k = 0; k < entries.size(); ++k) {
            ASSERT_TRUE(by_entry.count(entries[k])) << entries[k];
            const std::string& f = by_entry[entries[k]];
            SCOPED_TRACE(f);
            imported.insert(f);
            int before = failures_so_far();
            Expect e = expect_of(f);
            EXPECT_EQ(r.phases[k].first, e.faza);
            // The element search finds the compound under each of its elements
            // wherever a spelling that lets it fits: the first occurrence of the
            // symbol is followed by a count or a space. (Unless the file's
            // formula and its atoms disagree, as warned.)
            bool self_contradicting =
                im.run.err.find("warning: " + f + ": formula sum") != std::string::npos;
            if (searchable_fits(r.name, e) && !self_contradicting)
                for (const XSite& xs : e.sites) {
                    std::string padded = " " + r.name + " ";
                    size_t at = padded.find(xs.elem);
                    ASSERT_NE(at, std::string::npos) << xs.elem << " in " << r.name;
                    char after = padded[at + xs.elem.size()];
                    EXPECT_TRUE(after == ' ' || std::isdigit((unsigned char)after))
                        << xs.elem << " in " << r.name;
                }
            compare(e, dir + "/" + r.cif + ".c0", dir + "/" + r.cif + ".m" + std::to_string(k + 1),
                    r.phases[k].second);
            ++checked;
            if (failures_so_far() != before) ++differing;
        }
    }

    // Every other file is refused, for a reason that holds.
    std::map<std::string, int> reasons;
    for (const std::string& f : files) {
        if (imported.count(f)) continue;
        SCOPED_TRACE(f);
        std::string b = f.substr(f.find_last_of('/') + 1);
        size_t at = im.refused.find("| " + b + " | ");
        ASSERT_NE(at, std::string::npos) << "neither imported nor refused";
        std::string why = im.refused.substr(at + b.size() + 5);
        why = why.substr(0, why.find(" |"));
        reasons[std::regex_replace(why, std::regex("[0-9]+"), "N")]++;
        Expect e = expect_of(f);
        std::smatch m;
        const std::string types = std::to_string(MAX_DATA_TYPES);
        if (std::regex_search(why, m,
                              std::regex("^(\\d+) atoms in the cell, more than " +
                                         std::to_string(MAX_CELL_ATOMS)))) {
            EXPECT_EQ(std::stoi(m[1]), e.natoms);
            EXPECT_GT(e.natoms, MAX_CELL_ATOMS);
        } else if (std::regex_search(why, m,
                                     std::regex("^(\\d+) atom types, more than " + types))) {
            EXPECT_EQ(std::stoul(m[1]), e.sites.size());
            EXPECT_GT(e.sites.size(), size_t(MAX_DATA_TYPES));
        } else if (std::regex_search(
                       why, m, std::regex("^(\\d+) atom types once split, more than " + types))) {
            // Sites written as several: more types than the file's sites.
            EXPECT_LE(e.sites.size(), size_t(MAX_DATA_TYPES));
            EXPECT_GT(std::stoul(m[1]), e.sites.size());
        } else if (std::regex_search(why, m, std::regex("^the moments of (\\S+) differ in size"))) {
            bool differ = false;
            for (const XSite& xs : e.sites)
                if (xs.label == m[1].str())
                    for (const XAtom& xa : xs.atoms)
                        differ = differ || std::fabs(norm(xa.m) - norm(xs.atoms[0].m)) > 0.01;
            EXPECT_TRUE(differ) << why;
        } else if (std::regex_search(why, m, std::regex("^too many sites of (\\S+) or of one"))) {
            int n = 0;
            for (const XSite& xs : e.sites) n += xs.elem == m[1].str();
            EXPECT_GT(n, 9) << why;
        } else {
            ADD_FAILURE() << "reason not checked here: " << why;
        }
    }
    size_t share10 = files.empty() ? 0 : 1000 * imported.size() / files.size();
    std::printf("imported %zu of %zu files (%zu.%zu %%); %d phases compared, %d with differences\n",
                imported.size(), files.size(), share10 / 10, share10 % 10, checked, differing);
    for (auto& r : reasons) std::printf("  refused: %s: %d\n", r.first.c_str(), r.second);
    EXPECT_EQ(differing, 0);
    EXPECT_GE(share10, 950u);
}

// ---------------------------------------------------------------------------
// Small files: the forms of the format, refusals, phases
// ---------------------------------------------------------------------------
// A rutile antiferromagnet in the older underscore tag names, with
// uncertainties, '?' values, CR line ends and a byte that is not UTF-8.
std::string rutile(const std::string& c, const std::string& tn, const std::string& texp,
                   const std::string& fx = "0.3050(2)")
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

TEST(Import, OlderTagNamesUncertaintiesAndCarriageReturnsReadBackExactly)
{
    std::string dir = make_temp_dir("rutile");
    write_file(dir + "/mnf2.mcif", rutile("3.3010(2)", "67", "?"));
    Imported im = import_and_build({dir + "/mnf2.mcif"});
    EXPECT_EQ(im.run.status, 0) << im.run.err;
    ASSERT_EQ(im.recs.size(), 1u);
    const Rec& r = im.recs[0];
    EXPECT_EQ(r.cif, "mnf2");
    EXPECT_EQ(r.name, "Mn F2");
    EXPECT_EQ(r.group, "P 42/m n m");
    ASSERT_EQ(r.phases.size(), 1u);
    EXPECT_EQ(r.phases[0].first, "antiferro coll");
    EXPECT_EQ(r.phases[0].second, "T<67K");
    std::string x = extract(im, r, 1);
    compare(expect_of(dir + "/mnf2.mcif"), x + "/mnf2.c0", x + "/mnf2.m1", r.phases[0].second);
    // Two Mn, the one at the body centre turned round by the time reversal.
    ASSERT_EQ(np, 6);
    EXPECT_EQ(a[0].mz, 460);
    EXPECT_EQ(a[1].mz, -460);
    std::string ref = read_file(x + "/mnf2.ref");
    EXPECT_NE(ref.find("R. A. Erickson, Phys. Rev. 90, 779"), std::string::npos) << ref;
    EXPECT_NE(ref.find("\\mB"), std::string::npos);
    EXPECT_NE(ref.find("Gallego"), std::string::npos);
}

TEST(Import, FilesOfOneCompoundArePhasesWhenTheirCellsAgreeAndApartOtherwise)
{
    std::string dir = make_temp_dir("phases");
    // The fluorine sits a little elsewhere in each: a phase given the atoms
    // of another would show it.
    write_file(dir + "/a.mcif", rutile("3.3010", "67", "4.2", "0.3050"));
    write_file(dir + "/b.mcif", rutile("3.3020", "90", "80", "0.3150"));
    write_file(dir + "/c.mcif", rutile("3.6000", "40", "?"));
    write_file(dir + "/d.mcif",
               rutile("3.3015", "120", "10", "0.2950")); // another study, measured low
    Imported im =
        import_and_build({dir + "/a.mcif", dir + "/b.mcif", dir + "/c.mcif", dir + "/d.mcif"});
    // a and b, in order of their transitions, the upper reaching down to the
    // lower, each with the atoms and the temperature of its own experiment.
    // d (another study, measured at 10 K) would make the reader pick the
    // 10 K atoms for a's range, so it stands apart; c has another cell.
    ASSERT_EQ(im.recs.size(), 3u) << im.run.out << im.run.err;
    const Rec& r = im.recs[0];
    ASSERT_EQ(r.phases.size(), 2u);
    EXPECT_EQ(r.name, "Mn F2");
    EXPECT_EQ(r.phases[0].second, "T<67K");
    EXPECT_EQ(r.phases[1].second, "67<T<90K");
    for (int k = 1; k <= 2; ++k) {
        std::string x = extract(im, r, k);
        compare(expect_of(dir + (k == 1 ? "/a.mcif" : "/b.mcif")), x + "/" + r.cif + ".c0",
                x + "/" + r.cif + ".m" + std::to_string(k), r.phases[k - 1].second);
        std::string c0 = read_file(x + "/" + r.cif + ".c0");
        EXPECT_NE(c0.find(k == 1 ? "\nT=4.2 K\n" : "\nT=80 K\n"), std::string::npos) << c0;
    }
    EXPECT_NE(im.run.err.find("kept apart: d (with a: the crystal reader cannot pick each phase's "
                              "atoms by their temperatures 4.2K 80K 10K)"),
              std::string::npos)
        << im.run.err;
    EXPECT_NE(im.run.err.find("kept apart: c (its cell is not the one of a)"), std::string::npos)
        << im.run.err;
    // Every entry has a name and a CIF name of its own, the first the plain
    // formula, each opening its own data.
    std::set<std::string> seen;
    for (const Rec& o : im.recs) {
        std::string n;
        for (char ch : o.name)
            if (ch != ' ') n += char(std::tolower((unsigned char)ch));
        EXPECT_TRUE(seen.insert(n).second) << o.name;
        if (n != o.cif) {
            EXPECT_TRUE(seen.insert(o.cif).second) << o.cif;
        }
        EXPECT_LE(o.name.size(), 14u);
    }
    EXPECT_EQ(im.recs[1].name, "Mn F2 #2");
    EXPECT_EQ(im.recs[2].name, "Mn F2 #3");
    std::string x = extract(im, im.recs[1], 1);
    compare(expect_of(dir + "/d.mcif"), x + "/" + im.recs[1].cif + ".c0",
            x + "/" + im.recs[1].cif + ".m1", im.recs[1].phases[0].second);
    EXPECT_EQ(im.recs[1].phases[0].second, "T<120K");
}

TEST(Import, WhatTheGrammarCannotHoldIsRefusedWithTheReasonAndNotWritten)
{
    // A general position of a hexagonal group: -y, x-y is no translation
    // plus or minus one coordinate of x, y, z.
    std::string hex =
        "data_h\n_parent_space_group.name_H-M_alt 'P 3'\n_cell_length_a 5\n_cell_length_b "
        "5\n_cell_length_c 4\n"
        "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 120\n"
        "loop_\n_space_group_symop_magn_operation.id\n_space_group_symop_magn_operation.xyz\n"
        "1 x,y,z,+1\n2 -y,x-y,z,+1\n3 -x+y,-x,z,+1\n"
        "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n_"
        "atom_site_fract_z\n"
        "Fe1 Fe 0.1234 0.3571 0\n"
        "loop_\n_atom_site_moment.label\n_atom_site_moment.crystalaxis_x\n_atom_site_moment."
        "crystalaxis_y\n"
        "_atom_site_moment.crystalaxis_z\nFe1 0 0 2\n";
    // One atom type more than the readers' tables hold.
    std::string many = "data_m\n_parent_space_group.name_H-M_alt 'P 1'\n_cell_length_a "
                       "5\n_cell_length_b 5\n_cell_length_c 5\n"
                       "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n"
                       "loop_\n_space_group_symop_magn_operation.id\n_space_group_symop_magn_"
                       "operation.xyz\n1 x,y,z,+1\n"
                       "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_"
                       "site_fract_y\n_atom_site_fract_z\n";
    for (int i = 1; i <= MAX_DATA_TYPES + 1; ++i)
        many += "O" + std::to_string(i) + " O 0." + std::to_string(i + 10) + " 0 0\n";
    many += "loop_\n_atom_site_moment.label\n_atom_site_moment.crystalaxis_x\n_atom_site_moment."
            "crystalaxis_y\n"
            "_atom_site_moment.crystalaxis_z\nO1 0 0 2\n";
    std::string dir = make_temp_dir("refuse");
    write_file(dir + "/hex.mcif", hex);
    write_file(dir + "/many.mcif", many);
    write_file(dir + "/good.mcif", rutile("3.3", "67", "?"));
    Imported im = import_and_build({dir + "/hex.mcif", dir + "/many.mcif", dir + "/good.mcif"});
    EXPECT_EQ(im.run.status, 1);
    ASSERT_EQ(im.recs.size(), 2u); // not the one of twelve types
    EXPECT_EQ(im.recs[1].name, "Mn F2");
    // The positions x-y terms give are written as sites of their own.
    EXPECT_EQ(im.recs[0].name, "Fe");
    EXPECT_NE(im.run.err.find("the 3 positions of Fe1 written as 3 sites"), std::string::npos)
        << im.run.err;
    std::string x = extract(im, im.recs[0], 1);
    compare(expect_of(dir + "/hex.mcif"), x + "/fe.c0", x + "/fe.m1", im.recs[0].phases[0].second);
    EXPECT_EQ(np, 3);
    const std::string types = std::to_string(MAX_DATA_TYPES + 1) + " atom types, more than " +
                              std::to_string(MAX_DATA_TYPES);
    EXPECT_NE(im.refused.find("| many.mcif | " + types + " |"), std::string::npos) << im.refused;
}

std::string replaced(std::string s, const std::string& from, const std::string& to)
{
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

// The paper is cited with its pages, or with its article number where the
// journal numbers articles and the file gives no pages.
TEST(Import, ReferencesCiteThePagesOrTheArticleNumber)
{
    struct Case {
        const char *pages, *cited;
    } cases[] = {
        {"_citation_page_first 779\n", "Phys. Rev. 90, 779 (1953)."},
        {"_citation_page_first ?\n_citation_article_id 174406\n", "Phys. Rev. 90, 174406 (1953)."},
        {"_citation_page_first 779\n_citation_article_id 174406\n", "Phys. Rev. 90, 779 (1953)."},
        {"_citation_page_first ?\n", "Phys. Rev. 90 (1953)."},
        // A '?' the file left before a value.
        {"_citation_page_first 779\n_citation_DOI ?10.1103/PhysRev.90.779\n",
         "Phys. Rev. 90, 779 (1953). doi:10.1103/PhysRev.90.779"},
    };
    // An author's name that ends with the comma that joins them.
    {
        std::string dir = make_temp_dir("cite");
        write_file(dir + "/mnf2.mcif", replaced(rutile("3.3010(2)", "67", "?"), "'R. A. Erickson'",
                                                "'R. A. Erickson,'\r'C. G. Shull'"));
        Imported im = import_and_build({dir + "/mnf2.mcif"});
        ASSERT_EQ(im.recs.size(), 1u) << im.run.err;
        std::string ref = std::regex_replace(read_file(extract(im, im.recs[0], 1) + "/mnf2.ref"),
                                             std::regex("\n  "), " ");
        EXPECT_NE(ref.find("R. A. Erickson, C. G. Shull, Phys. Rev."), std::string::npos) << ref;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pages);
        std::string dir = make_temp_dir("cite");
        std::string f = rutile("3.3010(2)", "67", "?");
        f = replaced(f, "_citation_page_first 779\r", "");
        f = replaced(f, "_citation_year",
                     std::regex_replace(c.pages, std::regex("\n"), "\r") + "_citation_year");
        write_file(dir + "/mnf2.mcif", f);
        Imported im = import_and_build({dir + "/mnf2.mcif"});
        ASSERT_EQ(im.recs.size(), 1u) << im.run.err;
        std::string x = extract(im, im.recs[0], 1);
        std::string ref = std::regex_replace(read_file(x + "/mnf2.ref"), std::regex("\n  "), " ");
        EXPECT_NE(ref.find(c.cited), std::string::npos) << ref;
    }
}

// One file per kind of defect real files carry: each is read, with the
// warning naming the file and the line, and the compound it holds comes out
// whole; where the meaning is lost the file is refused with the reason.
TEST(Import, DefectsOfRealFilesAreReadWithAWarningOrRefusedWithTheReason)
{
    const std::string good = rutile("3.3010(2)", "67", "?");
    struct Case {
        const char* what;
        std::string text;
        const char* message; // warning (imported) or reason (refused)
        bool imported;
        const char* in_ref; // text the references must show
    };
    const std::string mn = "Mn1 0 0 4.6(1)";
    std::vector<Case> cases = {
        {"curly quotes", replaced(good, "'Mn F2'", "\xe2\x80\x9cMn F2\xe2\x80\x9d"),
         ":2: curly quote read as a straight one", true, ""},
        {"unclosed quote", replaced(good, "'R. A. Erickson'", "'R. A. Erickson"),
         ":10: unclosed quote closed at the end of the line", true, "R. A. Erickson, Phys. Rev."},
        {"repeated header", replaced(good, "data_test\r", "data_test\r\rdata_test\r"),
         ":3: repeated data_ header dropped", true, ""},
        {"control bytes",
         replaced(good, "1953",
                  "19\x02"
                  "53"),
         ":7: control byte 0x02 dropped", true, "(1953)"},
        {"duplicated tag",
         replaced(good, "_citation_year 1953", "_citation_year 1953\r_citation_year 1999"),
         ":8: tag _citation_year given again, the first value kept", true, "(1953)"},
        {"value with blanks", replaced(good, "'Phys. Rev.'", "Phys. Rev."),
         ":4: value with blanks read as one", true, "Phys. Rev. 90, 779"},
        {"trailing dot", replaced(good, "3.3010(2)", "3.3010(2)."),
         "number '3.3010(2).' read as 3.3010", true, ""},
        {"dotted uncertainty", replaced(good, mn, "Mn1 0 0 4.6(1.3)"),
         "number '4.6(1.3)' read as 4.6", true, ""},
        {"double dot", replaced(good, "_cell_length_c 3.3010(2)", "_cell_length_c 3..3010(2)"),
         "number '3..3010(2)' read as 3.3010", true, ""},
        {"unclosed uncertainty", replaced(good, mn, "Mn1 0 0 4.6(1"), "number '4.6(1' read as 4.6",
         true, ""},
        {"minus sign",
         replaced(good, mn,
                  "Mn1 0 0 \xe2\x88\x92"
                  "4.6(1)"),
         "minus sign or dash read as '-'", true, ""},
        {"group without blanks", replaced(good, "'P 4_2/m n m'", "'P4_2/mnm'"),
         "parent group 'P42/mnm' read as 'P 42/m n m'", true, ""},
        {"tag without '_'", replaced(good, "_citation_journal_volume", "citation_journal_volume"),
         "tag without its '_' read as _citation_journal_volume", true, "Phys. Rev. 90"},
        {"lost cell constant", replaced(good, "_cell_length_c 3.3010(2)", "_cell_length_c ?"),
         "cell constants missing", false, ""},
        {"lost moment", replaced(good, mn, "Mn1 0 0 4.x6"), "moment of Mn1 unknown", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = make_temp_dir("defect");
        write_file(dir + "/mnf2.mcif", c.text);
        Imported im = import_and_build({dir + "/mnf2.mcif"});
        if (!c.imported) {
            EXPECT_EQ(im.run.status, 1);
            EXPECT_TRUE(im.recs.empty());
            EXPECT_NE(im.refused.find(std::string("| mnf2.mcif | ") + c.message), std::string::npos)
                << im.refused;
            continue;
        }
        EXPECT_EQ(im.run.status, 0) << im.run.err;
        std::string warning = "warning: " + dir + "/mnf2.mcif";
        size_t at = im.run.err.find(warning);
        ASSERT_NE(at, std::string::npos) << im.run.err;
        EXPECT_NE(im.run.err.find(c.message, at), std::string::npos) << im.run.err;
        ASSERT_EQ(im.recs.size(), 1u);
        const Rec& r = im.recs[0];
        EXPECT_EQ(r.name, "Mn F2");
        EXPECT_EQ(r.group, "P 42/m n m");
        std::string x = extract(im, r, 1);
        compare(expect_of(dir + "/mnf2.mcif"), x + "/mnf2.c0", x + "/mnf2.m1", r.phases[0].second);
        EXPECT_EQ(std::abs(a[0].mz), 460);
        if (*c.in_ref) {
            EXPECT_NE(read_file(x + "/mnf2.ref").find(c.in_ref), std::string::npos)
                << read_file(x + "/mnf2.ref");
        }
    }
}

// Letters beyond ASCII come out as the code page 437 letters the font has,
// the nearest plain letter where it has none, '?' where there is none.
TEST(Import, AccentedLettersBecomeTheFontsLetters)
{
    std::string dir = make_temp_dir("accents");
    write_file(dir + "/mnf2.mcif", replaced(rutile("3.3010(2)", "67", "?"), "'R. A. Erickson'",
                                            "'R. \xc3\x89ricks\xc3\xb6n, J. Nu\xc3\xb1"
                                            "ez, W. S\xc5\x82"
                                            "awi\xc5\x84ski, Y. \xc5\x8cnuki, H. B\xc4\x85k, "
                                            "M. Mu\xcc\x88ller, "
                                            "\xe4"
                                            "\xb8"
                                            "\xad"
                                            "'"));
    Imported im = import_and_build({dir + "/mnf2.mcif"});
    ASSERT_EQ(im.recs.size(), 1u) << im.run.err;
    std::string x = extract(im, im.recs[0], 1);
    std::string ref = read_file(x + "/mnf2.ref");
    EXPECT_NE(ref.find("R. \x90ricks\x94n, J. Nu\xa4"
                       "ez, W. Slawinski,\n  Y. Onuki, H. Bak, M. Muller, ?,\n  Phys. Rev."),
              std::string::npos)
        << ref;
}

// In an oblique cell the size written is the moment's length in the cell's
// metric: (1, 0, 1) along a and c at 120 degrees is 1 muB, not 1.41.
TEST(Import, MomentSizesAreMetricLengthsInObliqueCells)
{
    std::string f = "data_o\n_chemical_formula_sum 'Fe'\n_parent_space_group.name_H-M_alt 'P 1'\n"
                    "_cell_length_a 4\n_cell_length_b 5\n_cell_length_c 6\n"
                    "_cell_angle_alpha 90\n_cell_angle_beta 120\n_cell_angle_gamma 90\n"
                    "loop_\n_space_group_symop_magn_operation.id\n"
                    "_space_group_symop_magn_operation.xyz\n1 x,y,z,+1\n"
                    "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n"
                    "_atom_site_fract_y\n_atom_site_fract_z\nFe1 Fe 0.1 0.2 0.3\n"
                    "loop_\n_atom_site_moment.label\n_atom_site_moment.crystalaxis_x\n"
                    "_atom_site_moment.crystalaxis_y\n_atom_site_moment.crystalaxis_z\n"
                    "Fe1 1 0 1\n";
    std::string dir = make_temp_dir("oblique");
    write_file(dir + "/fe.mcif", f);
    Imported im = import_and_build({dir + "/fe.mcif"});
    EXPECT_EQ(im.run.status, 0) << im.run.err;
    ASSERT_EQ(im.recs.size(), 1u);
    std::string x = extract(im, im.recs[0], 1);
    std::string m1 = read_file(x + "/" + im.recs[0].cif + ".m1");
    EXPECT_NE(m1.find("\nFe1 1\n"), std::string::npos) << m1;
    compare(expect_of(dir + "/fe.mcif"), x + "/" + im.recs[0].cif + ".c0",
            x + "/" + im.recs[0].cif + ".m1", im.recs[0].phases[0].second);
    ASSERT_EQ(np, 1);
    // Drawn along the components' direction, a and c, at the written size.
    EXPECT_NEAR(a[0].mx, 70.7, 1);
    EXPECT_NEAR(a[0].mz, 70.7, 1);
}

// A cell of 4 x 5 x 6 A with the sites given, each of one position (two
// with a centring), moments where given; `extra` goes in before the cell.
struct FSite {
    std::string label, elem;
    V3 x;
    double occ;
    V3 m;
};
std::string cell_file(const std::string& sum, const std::vector<FSite>& sites, bool centred = false,
                      const std::string& extra = "")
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

// n sites of one element along a line, fully occupied, without moments.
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

// Eu (Fe0.82 Co0.18)2 As2: Eu Fe1.64 Co0.36 As2, 20 characters spaced, a
// moment on Eu only.
std::vector<FSite> eu_fe_co_as2(const V3& up)
{
    return std::vector<FSite>{{"Eu1", "Eu", {0, 0, 0}, 1, up},
                              {"Fe1", "Fe", {0.5, 0, 0.25}, 0.82, {0, 0, 0}},
                              {"Co1", "Co", {0.5, 0, 0.25}, 0.18, {0, 0, 0}},
                              {"Fe2", "Fe", {0, 0.5, 0.25}, 0.82, {0, 0, 0}},
                              {"Co2", "Co", {0, 0.5, 0.25}, 0.18, {0, 0, 0}}} +
           row("As", 2, 0.4);
}

// The list name follows the cell's contents, occupancies counted, per
// formula unit; a formula sum or an entry name that disagrees with the
// contents is warned of; names longer than the list's 14 characters are
// shortened so that the element search finds every element it can, the
// counts kept as close as that allows.
TEST(Import, TheFormulaFollowsTheOccupanciesAndIsCheckedAgainstTheCell)
{
    const V3 up{0, 0, 3};
    // (Ho0.8 Mn0.2) Mn O3 twice in a centred cell: only the oxygen count
    // is whole.
    std::vector<FSite> homno = std::vector<FSite>{{"Ho1", "Ho", {0, 0, 0}, 0.8, up},
                                                  {"Mn1", "Mn", {0, 0, 0}, 0.2, {0, 0, 0}},
                                                  {"Mn2", "Mn", {0, 0, 0.5}, 1, up}} +
                               row("O", 3, 0.25);
    std::vector<FSite> eufe = eu_fe_co_as2(up);
    std::vector<FSite> eusc =
        std::vector<FSite>{{"Eu1", "Eu", {0, 0, 0}, 1, up}} + row("Sc", 2, 0.2) + row("Te", 4, 0.6);
    std::vector<FSite> ersn =
        std::vector<FSite>{{"Er1", "Er", {0, 0, 0}, 1, up}, {"Er2", "Er", {0.5, 0.5, 0}, 1, up}} +
        row("Sn", 2, 0.2) + row("O", 7, 0.6);
    // La0.333 Ca0.667 Mn O3: 14 characters only as "La0.3Ca0.7MnO3",
    // where the element search misses the manganese.
    std::vector<FSite> lacamn = std::vector<FSite>{{"La1", "La", {0, 0, 0}, 0.333, {0, 0, 0}},
                                                   {"Ca1", "Ca", {0, 0, 0}, 0.667, {0, 0, 0}},
                                                   {"Mn1", "Mn", {0.5, 0.5, 0.5}, 1, up}} +
                                row("O", 3, 0.25);
    // Ce Mn Co Ge4 O12: no spelling in 14 characters lets the search find
    // each of Ce, Mn and Co; the moments say which two it must find.
    auto cemnco = [&](bool on_ce, bool on_co) {
        return std::vector<FSite>{{"Ce1", "Ce", {0, 0, 0}, 1, on_ce ? up : V3{0, 0, 0}},
                                  {"Mn1", "Mn", {0.5, 0, 0}, 1, up},
                                  {"Co1", "Co", {0, 0.5, 0}, 1, on_co ? up : V3{0, 0, 0}}} +
               row("Ge", 4, 0.4) + row("O", 12, 0.7);
    };
    // Ba Sr Mn Co Ti O6: six symbols, never all found in 14 characters.
    std::vector<FSite> six = std::vector<FSite>{{"Ba1", "Ba", {0, 0, 0}, 1, {0, 0, 0}},
                                                {"Sr1", "Sr", {0.5, 0, 0}, 1, {0, 0, 0}},
                                                {"Mn1", "Mn", {0, 0.5, 0}, 1, up},
                                                {"Co1", "Co", {0.5, 0.5, 0}, 1, up},
                                                {"Ti1", "Ti", {0, 0, 0.5}, 1, {0, 0, 0}}} +
                             row("O", 6, 0.7);
    // Six manganese sites at 0.832: 4.992 atoms, a count that only looks whole.
    std::vector<FSite> mnte = row("Te", 6, 0.5);
    for (int i = 0; i < 6; ++i)
        mnte.push_back(
            {"Mn" + std::to_string(i + 1), "Mn", {0.1 * i, 0.7, 0}, 0.832, i ? V3{0, 0, 0} : up});
    struct Case {
        const char *file, *sum;
        std::vector<FSite> sites;
        bool centred;
        const char *name, *warning; // "" when none is due
    } cases[] = {
        {"0.648_(Ho0.8Mn0.2)MnO3", "", homno, true, "Ho0.8 Mn1.2 O3", ""},
        {"2.4_Eu(Fe0.82Co0.18)As2", "", eufe, false, "Eu Fe2Co0.4As2",
         "the entry's name Eu(Fe0.82Co0.18)As2 disagrees with the cell contents Eu Fe1.64 Co0.36 "
         "As2: the contents taken"},
        {"1.1_EuSc2Te4", "Eu Sc Te4", eusc, false, "Eu Sc2 Te4",
         "formula sum 'Eu Sc Te4' disagrees with the cell contents Eu Sc2 Te4: the entry's name "
         "EuSc2Te4 taken"},
        {"0.238_Er2Pt2O7", "", ersn, false, "Er2 Sn2 O7",
         "the entry's name Er2Pt2O7 disagrees with the cell contents Er2 Sn2 O7: the contents "
         "taken"},
        {"1.2_EuSc2Te4", "Eu Sc2 Te4", eusc, false, "Eu Sc2 Te4", ""},
        {"1.3_MnTe", "", mnte, false, "Te Mn0.83",
         "the entry's name MnTe disagrees with the cell contents Te Mn0.83: the contents taken"},
        // Past 14 characters the element search finds every symbol where some
        // spelling lets it, the counts closest; else the magnetic ones first,
        // then the most, a last symbol left out if that finds more.
        {"0.1_La0.333Ca0.667MnO3", "", lacamn, false, "La0.33Ca Mn O3", ""},
        {"0.2_CeMnCoGe4O12", "", cemnco(false, true), false, "CeMn Co Ge4O12", ""},
        {"0.3_CeMnCoGe4O12", "", cemnco(true, false), false, "Ce Mn CoGe4O12", ""},
        {"0.4_BaSrMnCoTiO6", "", six, false, "Ba Sr Mn Co Ti", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string dir = make_temp_dir("formula");
        std::string path = dir + "/" + c.file + ".mcif";
        write_file(path, cell_file(c.sum, c.sites, c.centred));
        Imported im = import_and_build({path});
        ASSERT_EQ(im.recs.size(), 1u) << im.run.err;
        EXPECT_EQ(im.recs[0].name, c.name);
        if (*c.warning)
            EXPECT_NE(im.run.err.find("warning: " + path + ": " + c.warning), std::string::npos)
                << im.run.err;
        else
            EXPECT_EQ(im.run.err.find("disagrees"), std::string::npos) << im.run.err;
    }
}

// The program's element search, on the bundled compounds whose formulas
// are shortened to fit the list, finds each under its magnetic ion and its
// other elements, and opens it: a database of that compound alone, the
// element typed, the one entry and its phase chosen.
TEST(Import, TheProgramFindsShortenedBundledCompoundsUnderEachElement)
{
    const std::string data = std::string(KORVELIN_SOURCE_DIR) + "/data/";
    struct Case {
        const char *folder, *cif, *elem;
    } cases[] = {
        {"m-lacamno_2", "lacamno_2", "mn"}, {"m-prsrmno", "prsrmno", "mn"},
        {"m-balafeo", "balafeo", "fe"},     {"m-ndsrcro_2", "ndsrcro_2", "cr"},
        {"m-eufecoas", "eufecoas", "eu"},   {"m-eufecoas", "eufecoas", "co"},
        {"m-cacrfeas", "cacrfeas", "ca"},   {"m-cacrfeas", "cacrfeas", "cr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " under " + c.elem);
        std::string top = make_temp_dir("bundled"), src = data + c.folder + "/" + c.cif;
        ASSERT_TRUE(file_exists(src + ".c0"));
        SrcDir tree(top + "/src");
        std::string rec = read_file(data + c.folder + "/record");
        tree.add(c.folder, c.cif, rec, {1},
                 {{std::string(c.cif) + ".c0", read_file(src + ".c0")},
                  {std::string(c.cif) + ".m1", read_file(src + ".m1")},
                  {std::string(c.cif) + ".ref", read_file(src + ".ref")}});
        RunResult b = run_tool("dbm", top, {"build", "src", "."});
        ASSERT_EQ(b.status, 0) << b.err;
        RunResult r = run_script(top, std::string("wait 40\nclick 80 5\nkey e\ntype ") + c.elem +
                                          "\nkey Enter\nkey Enter\nkey Enter\nwait 20\n");
        EXPECT_EQ(r.status, 2) << r.err;
        // (Unequal texts of some hundred lines each: not printed.)
        EXPECT_TRUE(read_file(top + "/cryst.out") == read_file(src + ".c0")) << "not opened:\n"
                                                                             << rec;
        EXPECT_TRUE(read_file(top + "/magne.out") == read_file(src + ".m1"));
    }
}

// The type words: antiferro under a hundredth of a Bohr magneton of net
// moment per atom, or for moments of one size (within 10 %) whose net
// moment is under 10 % of their sum; ferro when the net moment is over 90 %
// of the sum of the sizes and no moment points against it, canted or not;
// ferri otherwise.
TEST(Import, TypeWordsPutCantedFerromagnetsUnderFerro)
{
    struct Case {
        const char* what;
        std::vector<V3> moments;
        const char* faza;
    } cases[] = {
        {"parallel", {{0, 0, 2}, {0, 0, 2}}, "ferro coll"},
        {"canted ferromagnet", {{0.3, 0, 2}, {-0.3, 0, 2}}, "ferro noncoll"},
        {"weak ferromagnet (canted antiferromagnet)",
         {{2, 0, 0.1}, {-2, 0, 0.1}},
         "antiferro noncoll"},
        {"antiparallel, refined a little unequal", {{0, 0, 2}, {0, 0, -1.9}}, "antiferro coll"},
        {"canted, of two sizes", {{2, 0, 0.1}, {-2.4, 0, 0.1}}, "ferri noncoll"},
        {"antiparallel", {{0, 0, 2}, {0, 0, -2}}, "antiferro coll"},
        {"unequal antiparallel", {{0, 0, 3}, {0, 0, -1}}, "ferri coll"},
        {"one against the net", {{0, 0, 2}, {0, 0, 2}, {0, 0, -0.1}}, "ferri coll"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<FSite> sites;
        for (size_t i = 0; i < c.moments.size(); ++i)
            sites.push_back(
                {"Fe" + std::to_string(i + 1), "Fe", {0.1 + 0.3 * i, 0.2, 0.3}, 1, c.moments[i]});
        std::string dir = make_temp_dir("types");
        write_file(dir + "/1.1_Fe.mcif", cell_file("Fe", sites));
        Imported im = import_and_build({dir + "/1.1_Fe.mcif"});
        ASSERT_EQ(im.recs.size(), 1u) << im.run.err;
        ASSERT_EQ(im.recs[0].phases.size(), 1u);
        EXPECT_EQ(im.recs[0].phases[0].first, c.faza);
    }
}

// The files' remarks that change what a phase is show in its magnetic text
// and references; a field or a pressure shows in its label too. Remarks on
// other phases, on zero field or on the directions of the moments do not.
TEST(Import, RemarksThatChangeAPhaseShowInItsTextAndItsLabel)
{
    auto details = [](const std::string& text) {
        return "_exptl_crystal_magnetic_properties_details\n;\n" + text + "\n;\n";
    };
    struct Case {
        const char* what;
        std::string text;
        const char* label;
        std::vector<std::string> remarks;
        bool no_temperature = false; // the file gives none
    } cases[] = {
        {"spin flop under a field",
         "Phase stabilized under magnetic field along c.\nSpin flop above 5.8 T: the spins flop.\n"
         "The moment has been given an arbitrary value.",
         "T<67K field",
         {"field-induced 5.8 T", "moment size arbitrary"}},
        {"pressure",
         "Pressure induced phase with FM spin canting.\nSpin arrangement at 2.25 GPa.\nBetween 1 "
         "and "
         "4 GPa the canting increases. At zero pressure the phase is another.",
         "T<67K 2.25GPa",
         {"pressure 2.25 GPa"}},
        {"size unknown", "Magnitude of the moment unknown.", "T<67K", {"moment size unknown"}},
        // Within the 14 characters of the phase list.
        {"field, no temperature", "Field-induced phase.", "T? field", {"field-induced"}, true},
        {"other phases only",
         "For the structure under magnetic field along b see #0.253. The direction of the spins "
         "is undetermined, chosen arbitrarily. Synthesized under high pressure.",
         "T<67K",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = make_temp_dir("remarks");
        std::string f =
            cell_file("Fe", {{"Fe1", "Fe", {0.1, 0.2, 0.3}, 1, {0, 0, 2}}}, false, details(c.text));
        if (c.no_temperature)
            f = replaced(f, "_transition_temperature 67\n_experiment_temperature 4\n", "");
        write_file(dir + "/1.1_Fe.mcif", f);
        Imported im = import_and_build({dir + "/1.1_Fe.mcif"});
        ASSERT_EQ(im.recs.size(), 1u) << im.run.err;
        ASSERT_EQ(im.recs[0].phases.size(), 1u);
        EXPECT_EQ(im.recs[0].phases[0].second, c.label);
        std::string x = extract(im, im.recs[0], 1);
        std::string m1 = read_file(x + "/" + im.recs[0].cif + ".m1");
        // The references as one text, their lines joined again.
        std::string ref = std::regex_replace(read_file(x + "/" + im.recs[0].cif + ".ref"),
                                             std::regex("\n  "), " ");
        // The magnetic text: the label and type, then the remarks, one a line.
        std::string want = "\n" + std::string(c.label) + " ferro coll\n";
        for (const std::string& r : c.remarks) want += r + "\n";
        EXPECT_NE(m1.find(want + "\n"), std::string::npos) << m1;
        for (const std::string& r : c.remarks) EXPECT_NE(ref.find(r), std::string::npos) << ref;
        for (const char* word : {"field-induced", "moment size", "pressure"}) {
            bool due = std::any_of(c.remarks.begin(), c.remarks.end(),
                                   [&](const std::string& r) { return r.find(word) == 0; });
            if (!due) {
                EXPECT_EQ(m1.find(word), std::string::npos) << m1;
            }
        }
    }
}

// Two studies of one transition: neither range is empty ("67<T<67K").
TEST(Import, PhasesOfOneTransitionHaveNoEmptyRange)
{
    std::string dir = make_temp_dir("one_tn");
    write_file(dir + "/a.mcif", rutile("3.3010", "67", "4.2", "0.3050"));
    write_file(dir + "/b.mcif", rutile("3.3012", "67", "60", "0.3150"));
    Imported im = import_and_build({dir + "/a.mcif", dir + "/b.mcif"});
    ASSERT_FALSE(im.recs.empty()) << im.run.err;
    int phases = 0;
    for (const Rec& r : im.recs)
        for (auto& p : r.phases) {
            ++phases;
            EXPECT_TRUE(p.second == "T<67K" || p.second == "T<67K #2") << p.second;
        }
    EXPECT_EQ(phases, 2);
}

// The parent group in one spelling for one group, the table's blanks, its
// letters kept where the file names it otherwise.
TEST(Import, ParentGroupsAreSpacedAsTheTableSpacesThem)
{
    struct Case {
        const char *file, *shown;
        bool warned; // only a lost blank after the lattice letter is a defect
    } cases[] = {
        {"R  -3c", "R -3 c", false},     {"P 6_3c  m", "P 63 c m", false},
        {"P4/nmm", "P 4/n m m", true},   {"C m c e", "C m c e", false},
        {"P 1 21/c 1", "P 21/c", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string dir = make_temp_dir("group");
        write_file(dir + "/1.1_Fe.mcif",
                   replaced(cell_file("Fe", {{"Fe1", "Fe", {0.1, 0.2, 0.3}, 1, {0, 0, 2}}}),
                            "'P 1'", std::string("'") + c.file + "'"));
        Imported im = import_and_build({dir + "/1.1_Fe.mcif"});
        ASSERT_EQ(im.recs.size(), 1u) << im.run.err;
        EXPECT_EQ(im.recs[0].group, c.shown);
        EXPECT_EQ(im.run.err.find("parent group") != std::string::npos, c.warned) << im.run.err;
    }
}

// What the pane shows of the texts: every line within its 38 characters,
// the first line of the magnetic text of a 14-character name included.
TEST(Import, TextsFitThePane)
{
    const V3 up{0, 0, 3};
    std::vector<FSite> eufe = eu_fe_co_as2(up);
    std::string dir = make_temp_dir("fit");
    write_file(dir + "/2.4_Eu(Fe0.82Co0.18)As2.mcif", cell_file("", eufe));
    Imported im = import_and_build({dir + "/2.4_Eu(Fe0.82Co0.18)As2.mcif"});
    ASSERT_EQ(im.recs.size(), 1u) << im.run.err;
    const Rec& r = im.recs[0];
    ASSERT_EQ(r.name.size(), 14u) << r.name;
    std::string x = extract(im, r, 1);
    std::string m1 = read_file(x + "/" + r.cif + ".m1");
    EXPECT_EQ(m1.substr(0, m1.find('\n')), "Formula: " + r.name + " magnetic phase");
    for (const char* ext : {".c0", ".m1", ".ref"}) {
        std::istringstream in(read_file(x + "/" + r.cif + ext));
        for (std::string line; std::getline(in, line);) EXPECT_LE(line.size(), 38u) << line;
    }
}
} // namespace
