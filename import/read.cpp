// Reading one mCIF file into the model: the file's text mended, parsed by
// gemmi, and its cell, operations, sites, moments, modulation, groups and
// paper taken from the tags.
#include "import/read.h"

#include "import/cell.h"
#include "import/formula.h"
#include "import/kind.h"
#include "import/mend.h"
#include "import/numbers.h"
#include "import/tags.h"

#include "views/loadpic.h"

#include <gemmi/cif.hpp>
#include <gemmi/numb.hpp>
#include <gemmi/symmetry.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace mcif {

namespace {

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
        // A monoclinic group is written short in its standard setting, the
        // unique axis b ("P 1 21/c 1" as "P 21/c"); another setting keeps its
        // full symbol, which alone says which axis is unique ("P 1 1 21/a").
        if (parts.size() == 4 && (sg->number >= 3 && sg->number <= 15) && parts[1] == "1" &&
            parts[3] == "1") {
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

// The bytes of the file, refused past MAX_FILE_BYTES.
bool read_bytes(const std::string& path, std::string& raw, std::string& why)
{
    // A regular file only (a link to one is followed): a FIFO would block,
    // a device never end. Opened without waiting for a writer, looked at,
    // and read through that one descriptor, so that nothing put in its
    // place meanwhile is read instead.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    struct stat sb;
    if (fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
        close(fd);
        why = "not a regular file";
        return false;
    }
    // Magnetic CIF files are a few kilobytes; a file of megabytes is no
    // structure the readers could hold, and is refused before any work.
    char chunk[65536];
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::string("cannot be read: ") + std::strerror(errno);
            close(fd);
            return false;
        }
        if (n == 0) break;
        raw.append(chunk, size_t(n));
        if (raw.size() > MAX_FILE_BYTES) {
            why = "larger than " + std::to_string(MAX_FILE_BYTES / 1024) +
                  " KB, no magnetic structure file is";
            close(fd);
            return false;
        }
    }
    close(fd);
    return true;
}

bool read_cell(const Tags& tg, Structure& st, std::string& why)
{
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
    // A cell the readers can draw: lengths of a crystal (up to 1000 A),
    // angles of a triangle's corner whose three make a solid.
    auto num = [](double v) {
        char b[32];
        std::snprintf(b, sizeof b, "%g", v);
        return std::string(b);
    };
    for (double l : {st.a, st.b, st.c})
        if (!(l > 0 && l <= 1000)) {
            why = "cell length not within 0 to 1000 A: " + num(l);
            return false;
        }
    for (double g : {st.al, st.be, st.ga})
        if (!(g > 0 && g < 180)) {
            why = "cell angle not within 0 to 180 degrees: " + num(g);
            return false;
        }
    const double r = M_PI / 180, ca = std::cos(st.al * r), cb = std::cos(st.be * r),
                 cg = std::cos(st.ga * r);
    if (1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg <= 1e-9) {
        why = "cell angles that make no cell";
        return false;
    }
    return true;
}

// Operations and centrings: three-dimensional or superspace.
bool read_operations(const Tags& tg, Structure& st, std::string& why)
{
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
        for (const Op& o : op) st.ops.push_back(centred(c, o));
    return true;
}

bool read_sites(const Tags& tg, Structure& st, std::string& why)
{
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
        why = std::to_string(lab.size()) + " sites, more than the " +
              std::to_string(MAX_DATA_TYPES) + " kinds of atom the viewers tell apart";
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
    return true;
}

Site* site_of(Structure& st, const std::string& l)
{
    for (Site& s : st.sites)
        if (s.label == l) return &s;
    return nullptr;
}

// Moments along the crystal axes.
// The line of a loop's row: the first from the loop's own whose first
// value is `first`.
int row_line(const std::string& text, int from, const std::string& first)
{
    int line = 1;
    size_t p = 0;
    while (p < text.size()) {
        size_t e = text.find('\n', p);
        if (e == std::string::npos) e = text.size();
        if (line >= from) {
            size_t b = text.find_first_not_of(" \t", p);
            if (b < e && text.compare(b, first.size(), first) == 0 &&
                (b + first.size() == e || std::isspace((unsigned char)text[b + first.size()])))
                return line;
        }
        p = e + 1;
        ++line;
    }
    return from;
}

bool read_moments(const Tags& tg, const std::string& text, Structure& st, std::string& why)
{
    std::vector<std::string> ml = tg.column("_atom_site_moment.label");
    std::vector<std::string> mag = tg.column("_atom_site_moment.magnitude");
    std::vector<std::string> mx = tg.column("_atom_site_moment.crystalaxis_x"),
                             my = tg.column("_atom_site_moment.crystalaxis_y"),
                             mz = tg.column("_atom_site_moment.crystalaxis_z");
    for (size_t i = 0; i < ml.size(); ++i) {
        Site* s = site_of(st, gemmi::cif::as_string(ml[i]));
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
        // A size given beside the components that is not theirs: the
        // components are the moment (its direction is theirs alone), and the
        // disagreement is said.
        double given = i < mag.size() ? std::fabs(gemmi::cif::as_number(mag[i])) : NAN;
        double len = metric_length(m, st.al, st.be, st.ga);
        if (!std::isnan(given) && std::fabs(given - len) > 0.05 + 0.05 * std::max(given, len))
            st.warnings.push_back(
                st.path + ":" +
                std::to_string(row_line(text, tg.line("_atom_site_moment.label"), s->label)) +
                ": the moment of " + s->label + " is " + num_text(len, 2) +
                " muB by its components but " + num_text(given, 2) +
                " muB by its magnitude column: the components taken");
    }
    return true;
}

// Modulation: Fourier terms of the moments and the wave vectors.
bool read_modulation(const Tags& tg, Structure& st, std::string& why)
{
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
        Site* s = site_of(st, gemmi::cif::as_string(fl[i]));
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
    return true;
}

// A file without its parent group ("revised" entries) still names its
// magnetic group: the space group of that group without its primes and its
// lattice's subscript ("P_c-6" is P -6) is shown in its place, where its
// number is the BNS number's first part, with a warning.
void family_group(const std::string& bns, const std::string& path, Structure& st)
{
    if (bns.size() < 2 || st.bns_no.empty()) return;
    std::string g;
    for (size_t i = 0; i < bns.size(); ++i) {
        char c = bns[i];
        if (c == '\'') continue;
        // The lattice's subscript: "_c", "_C", "_I" right after its letter.
        if (c == '_' && i == 1) {
            while (i + 1 < bns.size() && std::isalpha((unsigned char)bns[i + 1])) ++i;
            continue;
        }
        g += c;
    }
    const int no = std::atoi(st.bns_no.c_str());
    const gemmi::SpaceGroup* sg = gemmi::find_spacegroup_by_name(g);
    if (!sg || sg->number != no) return;
    st.parent = group_text(spaced_group(g, no));
    st.parent_no = no;
    st.warnings.push_back(path + ": no parent space group: the magnetic group's own, " + st.parent +
                          " [" + std::to_string(no) + "], shown in its place");
}

// The parent and magnetic groups, the temperatures, the formula, the remarks.
void read_groups(const Tags& tg, const std::string& path, Structure& st)
{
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
    st.child_transform = tg.str("_parent_space_group.child_transform_Pp_abc");
    st.standard_transform = tg.str("_parent_space_group.transform_Pp_abc");
    if (st.standard_transform.empty())
        st.standard_transform = tg.str("_parent_space_group.transform_to_standard_Pp_abc");
    st.magn_group = tg.str("_space_group_magn.name_BNS");
    if (st.magn_group.empty()) st.magn_group = tg.str("_space_group.magn_ssg_name");
    st.magn_group = group_text(st.magn_group);
    st.bns_no = tg.str("_space_group_magn.number_BNS");
    if (st.parent.empty()) family_group(tg.str("_space_group_magn.name_BNS"), path, st);
    // Older files name the temperatures otherwise.
    st.tn_text = tg.str("_transition_temperature");
    if (st.tn_text.empty()) st.tn_text = tg.str("_Neel_temperature");
    st.texp = tg.num("_experiment_temperature");
    if (std::isnan(st.texp)) st.texp = tg.num("_magn_diffrn_temperature");
    st.formula_sum = tg.str("_chemical_formula_sum");

    st.remarks = remarks_of(tg.str("_exptl_crystal_magnetic_properties_details") + "\n" +
                            tg.str("_active_magnetic_irreps_details"));
}

// A propagation vector's components as the file writes them: "[1/2 0 0]",
// "0,0,0", "(0 0 0.1651)" all as "1/2 0 0"; "" unless there are three.
std::string vector_text(const std::string& v)
{
    std::string t;
    for (char c : v) t += (c == '[' || c == ']' || c == '(' || c == ')' || c == ',') ? ' ' : c;
    std::stringstream ss(t);
    std::string w, out;
    int n = 0;
    while (ss >> w) {
        if (w.find_first_not_of("0123456789./+-") != std::string::npos) return "";
        out += (n++ ? " " : "") + w;
    }
    return n == 3 ? out : "";
}

// The facts the searches ask that the viewers do not need: the propagation
// vectors, the experiment's kind and the OG group. A vector written with
// blanks ("k1 [0 0 0]") is several values of the two-tag loop, so its rows
// do not hold it: the loop's values are read in order instead, each label
// (a value beginning with a letter) followed by its vector's pieces.
void read_search_facts(const Tags& tg, const std::string& path, Structure& st)
{
    auto c = tg.cols.find("_parent_propagation_vector_kxkykz");
    if (c != tg.cols.end() && c->second.first->tags.size() == 2) {
        std::vector<std::pair<std::string, std::string>> vs;
        for (const std::string& raw : c->second.first->values) {
            std::string v = gemmi::cif::as_string(raw);
            if (!v.empty() && std::isalpha((unsigned char)v[0]))
                vs.emplace_back(v, "");
            else if (!vs.empty())
                vs.back().second += " " + v;
        }
        for (const auto& v : vs) {
            std::string k = vector_text(v.second);
            if (k.empty())
                st.warnings.push_back(path + ": propagation vector " + v.first + " '" +
                                      (v.second.empty() ? "" : v.second.substr(1)) + "' not read");
            else
                st.kvectors.push_back(k);
        }
    }
    // A modulated structure without that loop gives its vectors as numbers.
    if (st.kvectors.empty())
        for (const Vec& k : st.k)
            st.kvectors.push_back(num_text(k[0], 4) + " " + num_text(k[1], 4) + " " +
                                  num_text(k[2], 4));
    static const char* const kinds[] = {"NPD", "NSD", "SCND", "RXS"};
    std::string details = tg.str("_exptl_crystal_magnetic_properties_details");
    std::stringstream ws(details);
    std::string w;
    while (ws >> w) {
        while (!w.empty() && std::ispunct((unsigned char)w.back())) w.pop_back();
        for (const char* k : kinds)
            if (w == k && st.experiment.find(k) == std::string::npos)
                st.experiment += (st.experiment.empty() ? "" : " ") + w;
    }
    st.og = tg.str("_space_group_magn.number_OG");
    if (st.og.empty()) st.og = tg.str("_space_group_magn.name_OG");
}

// The paper of the structure.
void read_citation(const Tags& tg, const std::string& path, Structure& st)
{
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
}

} // namespace

bool read_file(const std::string& path, Structure& st, std::string& why)
{
    std::string raw;
    if (!read_bytes(path, raw, why)) return false;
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
    // The entry goes into the record and the texts: a name is data, and
    // only its printable ASCII is taken (a newline would make a record line).
    st.entry.clear();
    for (char ch : base.substr(0, base.rfind(".mcif")))
        st.entry += ch > ' ' && ch < 0x7f && ch != '|' && ch != '=' ? ch : '_';
    if (!read_cell(tg, st, why) || !read_operations(tg, st, why) || !read_sites(tg, st, why) ||
        !read_moments(tg, text, st, why) || (st.modulated && !read_modulation(tg, st, why)))
        return false;
    read_groups(tg, path, st);
    read_citation(tg, path, st);
    read_search_facts(tg, path, st);
    return true;
}

} // namespace mcif
