// The real collections imported and built, then asked through the SQLite
// database: every entry is found by what its file says, read here from the
// file's text on its own (entry id, BNS number and symbol, propagation
// vectors, formula, elements, transition temperature).
#include <gtest/gtest.h>

#include "search/phasedb.h"
#include "tests/support/mcif_import.h"

#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

using namespace mcif_test;

namespace {

// Built on the source directory compiled into the test, so the folder found does not depend on
// where the test is run from.
std::string shared_dir(const std::string& name)
{
    return std::string(KORVELIN_SOURCE_DIR) + "/../shared/" + name;
}

// A folder that cannot be opened gives an empty list rather than an error; the test relies on this
// to skip when the collections are absent.
std::vector<std::string> mcif_files(const std::string& dir)
{
    std::vector<std::string> v;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* de = readdir(d)) {
            std::string n = de->d_name;
            // The length is tested first so that the offset n.size() - 5 cannot wrap below zero; a
            // file named just ".mcif" is left out.
            if (n.size() > 5 && n.compare(n.size() - 5, 5, ".mcif") == 0)
                v.push_back(dir + "/" + n);
        }
        closedir(d);
    }
    // readdir gives names in no set order; sorting makes the order of import and of failures
    // repeatable.
    std::sort(v.begin(), v.end());
    return v;
}

// A value of a tag as the text gives it, quotes dropped; "" when absent.
std::string tag_value(const std::vector<std::string>& lines, const std::string& tag)
{
    for (const std::string& l : lines) {
        // The tag must start the line and be followed by a blank, so a longer tag that begins with
        // the same text is not taken for it. The first line that fits decides.
        if (l.compare(0, tag.size(), tag) != 0 || l.size() == tag.size() ||
            !std::isspace((unsigned char)l[tag.size()]))
            continue;
        std::string v = l.substr(tag.size());
        size_t b = v.find_first_not_of(" \t"), e = v.find_last_not_of(" \t\r");
        if (b == std::string::npos) return "";
        v = v.substr(b, e - b + 1);
        // Quotes go only as a matching pair around the whole value; a lone quote at one end stays
        // part of it.
        if (v.size() >= 2 && (v[0] == '\'' || v[0] == '"') && v.back() == v[0])
            v = v.substr(1, v.size() - 2);
        return v;
    }
    return "";
}

bool is_element(const std::string& s)
{
    // Each symbol has a blank on both sides, the first and last included, and the lookup adds the
    // same blanks: "C" then cannot match inside "Ca" or "Cl".
    static const std::string table =
        " H He Li Be B C N O F Ne Na Mg Al Si P S Cl Ar K Ca Sc Ti V Cr Mn Fe Co Ni Cu Zn Ga Ge"
        " As Se Br Kr Rb Sr Y Zr Nb Mo Tc Ru Rh Pd Ag Cd In Sn Sb Te I Xe Cs Ba La Ce Pr Nd Pm"
        " Sm Eu Gd Tb Dy Ho Er Tm Yb Lu Hf Ta W Re Os Ir Pt Au Hg Tl Pb Bi Po At Rn Fr Ra Ac Th"
        " Pa U Np Pu Am Cm Bk Cf D ";
    return !s.empty() && table.find(" " + s + " ") != std::string::npos;
}

struct Entry {
    std::string id, bns, symbol, formula;
    std::vector<std::string> k;
    double tn = -1; // a plain number ("160", "35.2(3)"), else unknown
};

// What the file says, read line by line without the importer.
bool read_entry(const std::string& path, Entry& e)
{
    // The entry id is the part of the file name before the first underscore: "0.15_MnF2.mcif"
    // gives "0.15". A name with no underscore, or with anything but digits and dots before it, is
    // no entry, and the caller passes over the file.
    std::string base = path.substr(path.find_last_of('/') + 1);
    size_t us = base.find('_');
    if (us == std::string::npos) return false;
    e.id = base.substr(0, us);
    if (e.id.find_first_not_of("0123456789.") != std::string::npos) return false;
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string l;
    while (std::getline(in, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    e.bns = tag_value(lines, "_space_group_magn.number_BNS");
    e.symbol = tag_value(lines, "_space_group_magn.name_BNS");
    e.formula = tag_value(lines, "_chemical_formula_sum");
    // A plain number, or one with its uncertainty in digits: "160", "35.2(3)".
    std::string tn = tag_value(lines, "_transition_temperature");
    // For "35.2(3)" the first character outside digits and dots is the "(" at 4, and the next
    // non-digit after it must be the closing ")" at 6, the last character. A value such as "10-20"
    // fails this and leaves tn at -1.
    size_t digits = tn.find_first_not_of("0123456789.");
    bool number = !tn.empty() && std::isdigit((unsigned char)tn[0]);
    if (number && digits != std::string::npos)
        number = tn[digits] == '(' && tn.back() == ')' &&
                 tn.find_first_not_of("0123456789", digits + 1) == tn.size() - 1;
    // atof stops at the bracket, so "35.2(3)" is stored as 35.2.
    if (number) e.tn = std::atof(tn.c_str());
    for (size_t i = 0; i < lines.size(); ++i) {
        // The rows after this tag are read up to an empty line, another tag or a new loop. What
        // follows a row's first blank is kept as the vector, so the leading id is dropped.
        if (lines[i].find("_parent_propagation_vector.kxkykz") != 0) continue;
        for (size_t j = i + 1; j < lines.size(); ++j) {
            std::string r = lines[j];
            if (r.empty() || r[0] == '_' || r.compare(0, 5, "loop_") == 0) break;
            size_t sp = r.find_first_of(" \t");
            if (sp != std::string::npos) e.k.push_back(r.substr(sp + 1));
        }
    }
    return true;
}

std::set<std::string> entries_of(const std::vector<PhaseHit>& hits)
{
    std::set<std::string> s;
    for (const PhaseHit& h : hits) s.insert(h.entry);
    return s;
}

TEST(ImportSearch, EveryEntryIsFoundByWhatItsFileSays)
{
    std::vector<std::string> files;
    for (const char* d : {"mcif", "mcif-corpus"})
        for (const std::string& f : mcif_files(shared_dir(d))) files.push_back(f);
    if (files.empty())
        GTEST_SKIP() << "../shared/mcif and ../shared/mcif-corpus are absent beside the source "
                        "tree (or hold no .mcif file)";
    Imported im = import_and_build(files);
    ASSERT_FALSE(im.recs.empty()) << im.run.err;
    PhaseDb db;
    ASSERT_TRUE(db.open(im.top + "/out/korvelin.sqlite")) << db.error();
    EXPECT_EQ(run_tool("dbm", im.top, {"check", "--db", "out"}).status, 0);

    int found = 0, refused = 0;
    std::vector<Entry> all;
    for (const std::string& f : files) {
        Entry e;
        if (!read_entry(f, e)) continue;
        SCOPED_TRACE(f);
        PhaseQuery by_id;
        by_id.entry = e.id;
        std::vector<PhaseHit> hits;
        ASSERT_TRUE(db.query(by_id, hits)) << db.error();
        // An entry missing from the database passes only if the import named its file as refused;
        // one lost silently fails here.
        if (hits.empty()) {
            // Refused files are listed with their reason.
            EXPECT_NE(im.refused.find(f.substr(f.find_last_of('/') + 1)), std::string::npos);
            ++refused;
            continue;
        }
        ++found;
        all.push_back(e);
        // The id has to single out one phase, because every later query is checked against this
        // hit.
        ASSERT_EQ(hits.size(), 1u);
        const PhaseHit h = hits[0];
        // Other phases may answer the same query, so it is enough that this one is among them,
        // known by record and slot together. A failed ASSERT here leaves only the lambda, and the
        // remaining queries still run.
        auto finds = [&](PhaseQuery q, const char* what) {
            std::vector<PhaseHit> got;
            ASSERT_TRUE(db.query(q, got)) << what << ": " << db.error();
            bool in = std::any_of(got.begin(), got.end(), [&](const PhaseHit& g) {
                return g.record == h.record && g.slot == h.slot;
            });
            EXPECT_TRUE(in) << what;
        };
        // A file that writes a symbol for its BNS number has none.
        if (!e.bns.empty() && e.bns.find_first_not_of("0123456789.") == std::string::npos) {
            PhaseQuery q;
            q.bns = e.bns;
            finds(q, "BNS number");
        }
        if (!e.symbol.empty()) {
            PhaseQuery q;
            q.magnetic_group = e.symbol;
            finds(q, "magnetic group");
        }
        for (const std::string& k : e.k) {
            double v[3];
            // Only vectors the program's own parser accepts are asked for; the parsed numbers are
            // not used.
            if (!kvector_parse(k, v)) continue;
            PhaseQuery q;
            q.k = k;
            finds(q, ("vector " + k).c_str());
        }
        std::vector<std::pair<std::string, double>> els;
        if (formula_elements(e.formula, els)) {
            for (const auto& el : els) {
                if (!is_element(el.first)) continue; // "Ky Fe2 -x Se2"
                PhaseQuery q;
                q.elements = {el.first};
                finds(q, ("element " + el.first).c_str());
            }
        }
        // The sum formula as a researcher types it, blanks dropped, where
        // the file writes one: every word an element and its count
        // ("Fe2 O3 -a l p h a" and "Bi4 Fe5 O1 3F" are none).
        bool plain = !e.formula.empty();
        std::string typed, w;
        std::stringstream words(e.formula);
        while (plain && words >> w) {
            // A lower-case second letter makes the symbol two long: "Fe2" splits into "Fe" and
            // "2", "O3" into "O" and "3". A bare "O" passes too, as nothing is left to check.
            size_t n = w.size() > 1 && std::islower((unsigned char)w[1]) ? 2 : 1;
            plain = std::isupper((unsigned char)w[0]) && is_element(w.substr(0, n)) &&
                    w.find_first_not_of("0123456789.", n) == std::string::npos;
            typed += w;
        }
        if (plain) {
            std::vector<CompoundFacts> named;
            // A compound is matched by its record alone, without the slot that tells phases apart.
            ASSERT_TRUE(db.compounds_named(typed, named));
            EXPECT_TRUE(std::any_of(named.begin(), named.end(),
                                    [&](const CompoundFacts& c) { return c.record == h.record; }))
                << "formula " << e.formula;
        }
    }
    // Files passed over for their names and refused ones both count in the total. The division is
    // in whole numbers: of 2000 files at least 1801 must be found.
    EXPECT_GT(found, int(files.size()) * 9 / 10);
    std::printf("[ found    ] %d entries by id, %d refused\n", found, refused);

    // Each range returns exactly the phases whose transition the file puts in it.
    const char* ranges[] = {"-10.5", "10.5-100.5", "100.5-300.5", "300.5-", "0-2000"};
    for (const char* r : ranges) {
        SCOPED_TRACE(r);
        double lo, hi;
        ASSERT_TRUE(t_range_parse(r, lo, hi));
        // Hits whose file gives no plain temperature are dropped from the comparison, since the
        // text cannot say whether they belong in the range.
        std::set<std::string> want, known;
        // Only entries found by id are in this list, so a refused file is never reported as
        // missing from a range.
        for (const Entry& e : all)
            if (e.tn >= 0) {
                known.insert(e.id);
                // Both ends of the range count as inside.
                if (e.tn >= lo && e.tn <= hi) want.insert(e.id);
            }
        PhaseQuery q;
        q.t_range = r;
        std::vector<PhaseHit> hits;
        ASSERT_TRUE(db.query(q, hits));
        std::set<std::string> got;
        for (const std::string& id : entries_of(hits))
            if (known.count(id)) got.insert(id);
        std::vector<std::string> extra, missing;
        // set_difference needs sorted input, which the sets give by their own order.
        std::set_difference(got.begin(), got.end(), want.begin(), want.end(),
                            std::back_inserter(extra));
        std::set_difference(want.begin(), want.end(), got.begin(), got.end(),
                            std::back_inserter(missing));
        EXPECT_TRUE(extra.empty() && missing.empty())
            << extra.size() << " more than the files say, from " << (extra.empty() ? "" : extra[0])
            << "; " << missing.size() << " missing, from " << (missing.empty() ? "" : missing[0]);
        // Without this, a range that no file falls in would pass by comparing two empty sets.
        EXPECT_FALSE(want.empty());
    }
}

} // namespace
