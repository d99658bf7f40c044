// Writing a compound in the program's grammars: the crystal data (.c0),
// the magnetic data of each phase (.m1 to .m9), the references (.ref) and
// the record the database builder reads. Each file is written whole or not
// at all.
#include "import/write.h"

#include "import/formula.h"
#include "import/kind.h"
#include "import/numbers.h"
#include "import/reference.h"

#include "platform/safe_write.h"
#include "views/loadpic.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace mcif {

namespace {

using Lines = std::vector<std::string>;

std::string pad(std::string s, size_t n)
{
    while (s.size() < n) s += ' ';
    return s;
}

// Words into lines of at most `width`, the later lines indented; a word
// that fits a line is never cut, a longer one only after a '/' or a '.'
// where it has one. Linear in the text, however long its words.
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
            // A word longer than a line (a DOI, a URL): lines of it, each
            // cut after its last '/' or '.' that fits, else at the width.
            while (line.size() + (j - i) > width) {
                size_t take = width - line.size();
                size_t cut = text.find_last_of("/.", i + take - 1);
                if (cut != std::string::npos && cut >= i) take = cut + 1 - i;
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

std::string site_text(int mul, char letter)
{
    return std::to_string(mul) + letter;
}

// The entry's formula as its file writes it, where every word is an
// element and its count ("Pr0.333 Sr0.667 Fe O3"); else the formula the
// list name was made from ("Fe2 O3 -a l p h a" is no formula).
std::string entry_formula(const Compound& c, const Structure& st)
{
    bool plain = !st.formula_sum.empty();
    std::stringstream words(st.formula_sum);
    std::string w;
    while (plain && words >> w) {
        std::string e = element_of(w), n = w.substr(e.size());
        plain = !e.empty() && n.find_first_not_of("0123456789.") == std::string::npos &&
                std::count(n.begin(), n.end(), '.') <= 1 && n != ".";
    }
    if (plain) return st.formula_sum;
    return st.formula.empty() ? c.name : plain_formula(st.formula);
}

// The first line of a text, which the crystal reader takes as one read:
// "Formula: " and the entry's formula, with `tail` where it fits; the list
// name where the formula does not fit, the formula then in `rest`
// ("Formula Bi0.85 Ca0.15 ..."), for lines of its own after what the
// readers read.
std::string formula_head(const Compound& c, const Structure& st, const std::string& tail,
                         bool one_blank, Lines& rest)
{
    std::string full = entry_formula(c, st);
    std::string f = 9 + full.size() <= 38 ? full : c.name;
    if (f != full) wrap(rest, "Formula " + full);
    std::string head = "Formula: " + f;
    for (const char* gap : {"  ", one_blank ? " " : nullptr})
        if (gap && head.size() + std::strlen(gap) + tail.size() <= 38) return head + gap + tail;
    return head;
}

// Text into lines as wrap() does, each of `items` kept whole on a line
// where it fits one.
void wrap_items(Lines& out, const std::string& head, const std::vector<std::string>& items,
                const std::string& tail)
{
    const char keep = '\x1f'; // a blank that wrap() does not break at
    std::string text = head;
    for (size_t i = 0; i < items.size(); ++i) {
        std::string t = items[i];
        std::replace(t.begin(), t.end(), ' ', keep);
        text += (i ? ", " : " ") + t;
    }
    text += tail;
    size_t from = out.size();
    wrap(out, text);
    for (size_t i = from; i < out.size(); ++i)
        std::replace(out[i].begin(), out[i].end(), keep, ' ');
}

// Each site's Wyckoff position in its phase's parent group, or why it was
// not found, a parent group at a time: what its phases share once, each
// phase apart where a label names another site in another phase.
void parent_positions(const Compound& c, Lines& out)
{
    std::vector<std::string> groups;
    for (const Phase& p : c.phases)
        if (std::find(groups.begin(), groups.end(), p.st->parent) == groups.end())
            groups.push_back(p.st->parent);
    auto add = [](std::vector<std::string>& v, const std::string& t) {
        if (std::find(v.begin(), v.end(), t) == v.end()) v.push_back(t);
    };
    for (const std::string& g : groups) {
        std::vector<const Phase*> found;
        std::vector<std::string> whys;
        std::map<std::string, std::string> position_of;
        bool apart = false;
        for (const Phase& p : c.phases) {
            if (p.st->parent != g) continue;
            if (!p.st->parent_sites_why.empty()) {
                add(whys, p.st->parent_sites_why);
                continue;
            }
            found.push_back(&p);
            for (const Site& s : p.st->sites) {
                auto at = position_of.emplace(s.name, s.parent_site).first;
                apart = apart || at->second != s.parent_site;
            }
        }
        const std::string head = "Wyckoff positions in the parent group " + g;
        std::vector<std::string> items;
        for (const Phase* p : found) {
            if (apart) items.clear();
            for (const Site& s : p->st->sites) add(items, s.name + " " + s.parent_site);
            if (apart) wrap_items(out, head + " at " + p->label + ":", items, ".");
        }
        if (!apart && !items.empty()) wrap_items(out, head + ":", items, ".");
        for (const std::string& w : whys) wrap(out, head + " not found: " + w + ".");
    }
}

// Crystal data: one crystal phase per parent group, spanning its phases.
Lines crystal_text(const Compound& c)
{
    const Structure& s0 = *c.phases[0].st;
    Lines out;
    Lines formula_rest;
    out.push_back(formula_head(c, s0, c.title, false, formula_rest));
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
            hi >= 2000 ? (lo > 0 ? "T>" + num_text(lo, 3) : "T?") : tn_label(lo, hi);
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
        // A phase without an experiment's temperature has its records at a
        // number that only picks them (the middle of its range): no
        // temperature to show.
        out.push_back(std::isnan(st.texp) || std::isnan(c.phases[i].trec)
                          ? "T not given"
                          : "T=" + num_text(c.phases[i].trec, 1) + " K");
    }
    out.push_back("");
    out.push_back("PARM:");
    // The site column numbers the sites of the magnetic cell (the readers
    // match blocks by it); it is no Wyckoff letter, and says so.
    out.push_back("atom site(magn. cell) temperature");
    out.push_back("  x       y       z");
    out.push_back("");
    bool picked = false; // a record's number that is no measured temperature
    for (const Phase& p : c.phases)
        for (const Site& s : p.st->sites) {
            // The reader reads the number before the mark.
            bool pick = !std::isnan(p.trec) && std::isnan(p.st->texp);
            picked = picked || pick;
            out.push_back(pad(s.name, 4) + site_text(int(s.pos.size()), s.letter) +
                          (std::isnan(p.trec) ? "" : " " + num_text(p.trec, 2)) +
                          (pick ? "*" : ""));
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
    out.insert(out.end(), formula_rest.begin(), formula_rest.end());
    // The readers place a site's atoms whole; what the file shares between
    // elements (Tb1 and Sr1 on one spot) is said here.
    std::string occ;
    std::vector<std::string> said;
    for (const Phase& p : c.phases)
        for (const Site& s : p.st->sites) {
            if (!(s.occ < 0.9995)) continue;
            std::string t = s.name + " " + num_text(s.occ, 3);
            if (std::find(said.begin(), said.end(), t) != said.end()) continue;
            said.push_back(t);
            occ += (occ.empty() ? "" : ", ") + t;
        }
    if (!occ.empty()) wrap(out, "Occupancies below 1: " + occ + ".");
    if (picked) wrap(out, "* No temperature given: the number only picks the phase's atoms.");
    out.push_back("Site letters number the sites of the");
    out.push_back("magnetic cell; they are not Wyckoff");
    out.push_back("letters of the group.");
    parent_positions(c, out);
    out.push_back("Magnetic cell generated from MAGNDATA");
    for (const Phase& p : c.phases) out.push_back("  entry " + p.st->entry.substr(0, 30));
    return out;
}

// A magnetic atom's block: its positions and their moments.
void site_block(const Structure& st, const Site& s, Lines& out)
{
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
        Vec cs = to_cartesian(s.fcos, st), sn = to_cartesian(s.fsin, st);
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
            Vec m0 = to_cartesian(s.m, st);
            out.push_back("   M0=(" + num_text(m0[0], 2) + " " + num_text(m0[1], 2) + " " +
                          num_text(m0[2], 2) + ") constant");
        }
        out.push_back("");
        if (s.pos.size() > 1) {
            out.push_back("at the other positions by the");
            out.push_back("superspace group");
        }
        out.push_back("");
        return;
    }
    out.push_back("moments (symbol, \\q, \\f)");
    out.push_back("");
    for (size_t j = 0; j < s.pos.size(); ++j) {
        Vec m = to_cartesian(s.mom[j], st);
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

// The MAGNDATA id a file's name begins with ("1.16" of "1.16_BaFe2As2"):
// digits and dots, then '_'; "" when the name begins otherwise.
std::string entry_id(const std::string& base)
{
    size_t us = base.find('_');
    if (us == std::string::npos || us == 0) return "";
    std::string id = base.substr(0, us);
    if (id.find_first_not_of("0123456789.") != std::string::npos || id.find('.') == 0 ||
        id.back() == '.' || id.find('.') == std::string::npos || id.find("..") != std::string::npos)
        return "";
    return id;
}

// The search facts after the magnetic space group, which the readers never
// reach (docs/data-grammar.md, "Search facts"): one "KEY: VALUE" a line.
void search_facts(const Compound& c, const Phase& p, Lines& out)
{
    const Structure& st = *p.st;
    out.push_back("SEARCH FACTS:");
    auto put = [&](const char* key, const std::string& v) {
        if (!v.empty()) out.push_back(std::string(key) + ": " + v);
    };
    put("entry", entry_id(st.entry));
    put("magnetic group", st.magn_group);
    put("BNS", st.bns_no);
    put("OG", st.og);
    if (st.parent_no > 0) put("parent", std::to_string(st.parent_no) + " " + st.parent);
    for (const std::string& k : st.kvectors) put("k", k);
    put("experiment", st.experiment);
    put("formula", entry_formula(c, st));
    if (!std::isnan(st.tn)) put("transition", num_text(st.tn, 2));
    if (!std::isnan(st.texp)) put("T", num_text(st.texp, 2));
    for (const std::string& r : st.remarks) {
        // "field-induced 5.8 T", "pressure 2 GPa": the numbers of the remarks.
        double v;
        char unit[8];
        if (std::sscanf(r.c_str(), "field-induced %lf %7s", &v, unit) == 2 &&
            !std::strcmp(unit, "T"))
            put("field", num_text(v, 3));
        else if (std::sscanf(r.c_str(), "pressure %lf %7s", &v, unit) == 2 &&
                 !std::strcmp(unit, "GPa"))
            put("pressure", num_text(v, 3));
    }
    // The moments as the file gives them, along a, b and c; a modulated
    // moment has no one such vector.
    if (!st.modulated)
        for (const Site& s : st.sites)
            if (s.mag > 0)
                put("moment", s.name + " " + num_text(s.m[0], 4) + " " + num_text(s.m[1], 4) + " " +
                                  num_text(s.m[2], 4));
    put("doi", st.doi);
}

// The magnetic data of phase i.
Lines magnetic_text(const Compound& c, size_t i)
{
    Lines out;
    const Phase& p = c.phases[i];
    const Structure& st = *p.st;
    // A name of 14 characters leaves room for one blank only.
    // A name of 14 characters leaves room for one blank only.
    Lines formula_rest;
    out.push_back(formula_head(c, st, "magnetic phase", true, formula_rest));
    if (p.label.size() + 1 + st.faza.size() <= 38)
        out.push_back(p.label + " " + st.faza);
    else
        out.push_back(p.label), out.push_back(st.faza);
    for (const std::string& r : st.remarks) out.push_back(r.substr(0, 38));
    // The angles below are in the true cell's own frame; the line says so
    // to the readers, last in the title block.
    out.push_back(MAG_FRAME_LINE);
    out.push_back("");
    // What a researcher cites, between the head and the parameters, which
    // the reader skips.
    if (!st.doi.empty()) {
        wrap(out, "doi:" + st.doi);
        out.push_back("");
    }
    out.push_back("MAG PARM:");
    out.push_back("atom moment (\\mB)");
    for (const Site& s : st.sites)
        if (s.mag > 0) out.push_back(s.name + " " + num_text(s.mag, 4));
    out.push_back("");
    out.push_back("MAGN STR DESCR:");
    for (const Site& s : st.sites)
        if (s.mag > 0) site_block(st, s, out);
    out.push_back("MAGN SPACE GROUP: " + st.magn_group.substr(0, 20));
    out.insert(out.end(), formula_rest.begin(), formula_rest.end());
    search_facts(c, p, out);
    return out;
}

Lines reference_text(const Compound& c)
{
    Lines out;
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
    return out;
}

// The record the database builder reads.
Lines record_text(const Compound& c)
{
    const Structure& s0 = *c.phases[0].st;
    Lines out;
    out.push_back("# " + c.name + ", imported from MAGNDATA");
    out.push_back("cif = " + c.cif);
    out.push_back("name = " + c.name);
    out.push_back("type = " + c.typ.substr(0, 29));
    out.push_back("atoms = " + std::to_string(c.nelem));
    out.push_back("group = " + s0.parent.substr(0, 11));
    for (size_t i = 0; i < c.phases.size(); ++i)
        out.push_back("phase " + std::to_string(i + 1) + " = " + c.phases[i].st->faza + " | " +
                      c.phases[i].label);
    return out;
}

bool write_lines(const std::string& path, const Lines& out, std::string& why, bool durable,
                 SafeWriteBatch* batch)
{
    std::string text;
    for (auto& l : out) text += l + "\n";
    if (batch ? !batch->add(path.c_str(), text.data(), text.size())
              : !safe_write_whole(path.c_str(), text.data(), text.size(), durable)) {
        why = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace

bool write_compound(const Compound& c, const std::string& dir, std::string& why, bool durable,
                    SafeWriteBatch* batch)
{
    mkdir(dir.c_str(), 0777);
    // Phases an earlier import wrote beyond this one's go; only those there
    // are removed (a listing, not nine blind removals a compound).
    if (DIR* d = opendir(dir.c_str())) {
        std::vector<std::string> stale;
        std::string stem = c.cif + ".m";
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n.size() == stem.size() + 1 && n.compare(0, stem.size(), stem) == 0 &&
                n.back() >= '1' && n.back() <= '9' && size_t(n.back() - '0') > c.phases.size())
                stale.push_back(n);
        }
        closedir(d);
        for (const std::string& n : stale) std::remove((dir + "/" + n).c_str());
    }
    if (!write_lines(dir + "/" + c.cif + ".c0", crystal_text(c), why, durable, batch)) return false;
    for (size_t i = 0; i < c.phases.size(); ++i)
        if (!write_lines(dir + "/" + c.cif + ".m" + std::to_string(i + 1), magnetic_text(c, i), why,
                         durable, batch))
            return false;
    return write_lines(dir + "/" + c.cif + ".ref", reference_text(c), why, durable, batch) &&
           write_lines(dir + "/record", record_text(c), why, durable, batch);
}

} // namespace mcif
