// dbm query: the phases that answer a researcher's question, from the SQLite
// database beside the index; dbm check --db: the index, the archive and the
// SQLite file of a built database agree.
#include "tools/dbm_facts.h"

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A regular file named index.dbm is what makes a directory count as a database. stat follows
// symbolic links, so a link to such a file counts too, while a directory of that name does not.
bool holds_index(const std::string& dir)
{
    struct stat st;
    return stat((dir + "/index.dbm").c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string here()
{
    char buf[PATH_MAX];
    return getcwd(buf, sizeof buf) ? std::string(buf) : std::string(".");
}

// The database the program would open: --db, KORVELIN_DB, then the current
// directory, beside the program (dbm is installed beside it) and the
// installed data; the first that holds an index.
std::string find_db(const char* db)
{
    if (db) return db;
    // Like --db, a non-empty KORVELIN_DB is returned without looking for an index there, so a
    // wrong setting ends in dbm_query's error naming that directory, not in a silent fall to
    // another database.
    const char* env = std::getenv("KORVELIN_DB");
    if (env && *env) return env;
    std::vector<std::string> places = {here()};
    char exe[PATH_MAX];
    // readlink writes no terminating zero; one byte is held back here so that exe[n] = 0 stays
    // inside the buffer.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        exe[n] = 0;
        std::string dir = exe;
        // The last slash is kept, so the relative part can be appended directly: /usr/bin/dbm
        // gives /usr/bin/ and then /usr/bin/../share/korvelin.
        dir = dir.substr(0, dir.find_last_of('/') + 1);
        places.push_back(dir);
        places.push_back(dir + "../share/korvelin");
    }
#ifdef KORVELIN_INSTALL_DATADIR
    places.push_back(KORVELIN_INSTALL_DATADIR);
#endif
    for (const std::string& p : places)
        if (holds_index(p)) return p;
    // With no index found, the current directory is returned, so a caller must still test the
    // result with holds_index.
    return places[0];
}

// Appends s to out as a quoted JSON string. The loop variable must be unsigned: where char is
// signed, bytes from 0x80 up would be negative, pass the c < 0x20 test and be escaped, whereas now
// they are copied unchanged.
void json_string(std::string& out, const std::string& s)
{
    out += '"';
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char b[8];
            std::snprintf(b, sizeof b, "\\u%04x", c);
            out += b;
        } else {
            out += char(c);
        }
    }
    out += '"';
}

// Six significant digits without trailing zeros: 2000 gives "2000", 12.50 gives "12.5" and 1234567
// gives "1.23457e+06", which JSON also accepts as a number.
std::string number_text(double v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.6g", v);
    return b;
}

// One hit as a single-line object. Unquoted values are numbers or null; strings go through
// json_string, so a line break inside a value cannot split the line.
std::string json_line(const PhaseHit& h)
{
    std::string o = "{\"record\":" + std::to_string(h.record) + ",\"cif\":";
    json_string(o, h.cif);
    o += ",\"name\":";
    json_string(o, h.name);
    o += ",\"formula\":";
    json_string(o, h.formula);
    o += ",\"phase\":" + std::to_string(h.slot) + ",\"label\":";
    json_string(o, h.label);
    o += ",\"type\":";
    json_string(o, h.type);
    // Facts that may be missing: an empty string becomes null, unlike the fields above, which are
    // written as "" when empty.
    auto opt = [&](const char* key, const std::string& v) {
        o += std::string(",\"") + key + "\":";
        if (v.empty())
            o += "null";
        else
            json_string(o, v);
    };
    opt("entry", h.entry);
    opt("bns", h.bns);
    opt("magnetic_group", h.magnetic_group);
    opt("parent_group", h.parent_group);
    o += ",\"parent_number\":" + (h.parent_number ? std::to_string(h.parent_number) : "null");
    o += ",\"k\":[";
    // h.k holds the vectors joined by "; ". For "0,0,0; 1/2,0,0" the first separator is at 5, so
    // the first item is characters 0 to 4 and at moves to 7; no further separator is found, and
    // the rest is the last item. An empty h.k skips the loop and leaves [].
    size_t at = 0;
    bool first = true;
    while (!h.k.empty() && at <= h.k.size()) {
        size_t semi = h.k.find("; ", at);
        std::string one = h.k.substr(at, semi == std::string::npos ? std::string::npos : semi - at);
        if (!first) o += ',';
        json_string(o, one);
        first = false;
        if (semi == std::string::npos) break;
        at = semi + 2;
    }
    // A negative temperature means none is known and gives null; 0 is a real value and is printed.
    o += "],\"t_transition\":" + (h.t_transition >= 0 ? number_text(h.t_transition) : "null");
    return o + "}";
}

// With `why` a bad query (status 2, on standard error); without, --help.
int query_usage(const char* why)
{
    if (why) std::fprintf(stderr, "dbm query: %s\n", why);
    std::fprintf(why ? stderr : stdout,
                 "usage: dbm query [--db DIR] [--element X]... [--group G] [--bns NUMBER]\n"
                 "                 [--magnetic-group SYMBOL] [--k VECTOR] [--t-range LOW-HIGH]\n"
                 "                 [--type WORD] [--entry ID] [--json]\n");
    return why ? 2 : 0;
}

// Gatekeeper for the option chain in dbm_query: an option added there must be listed here as well,
// or it is refused as unknown before the chain is reached.
bool takes_value(const std::string& o)
{
    for (const char* v : {"--db", "--element", "--group", "--bns", "--magnetic-group", "--k",
                          "--t-range", "--type", "--entry"})
        if (o == v) return true;
    return false;
}

} // namespace

// Exit status: 0 when phases were found or help was asked for, 1 when the query is good but
// nothing matches, 2 for a bad query or a failure. Repeated --element options accumulate; for the
// other options with a value the last one wins.
int dbm_query(int argc, char** argv)
{
    PhaseQuery q;
    const char* db = nullptr;
    bool json = false, any = false;
    for (int i = 1; i < argc; ++i) {
        std::string o = argv[i];
        if (o == "--json") {
            json = true;
            continue;
        }
        if (o == "--help") return query_usage(nullptr);
        if (!takes_value(o)) return query_usage(("unknown option '" + o + "'").c_str());
        if (i + 1 >= argc) return query_usage(("'" + o + "' needs a value").c_str());
        // The next argument is taken whatever it looks like, so "--group --json" asks for a group
        // named "--json".
        const char* v = argv[++i];
        // Set anew for this option: it asks for the empty-value test at the end of the loop body.
        // --db clears it, and its value is tested after the loop.
        any = true;
        if (o == "--db")
            db = v, any = false;
        else if (o == "--element")
            q.elements.push_back(v);
        else if (o == "--group")
            q.group = v;
        else if (o == "--bns")
            q.bns = v;
        else if (o == "--magnetic-group")
            q.magnetic_group = v;
        else if (o == "--k")
            q.k = v;
        else if (o == "--t-range")
            q.t_range = v;
        else if (o == "--type")
            q.type = v;
        else if (o == "--entry")
            q.entry = v;
        else
            return query_usage(("unknown option '" + o + "'").c_str());
        if (any && !*v) return query_usage(("'" + o + "' needs a value").c_str());
    }
    if (db && !*db) return query_usage("'--db' needs a value");
    // The query is checked before a database is looked for, so a mistake in it is reported even
    // where none is installed.
    std::string bad = query_check(q);
    if (!bad.empty()) return query_usage(bad.c_str());
    const std::string dir = find_db(db);
    if (!holds_index(dir)) {
        std::fprintf(stderr, "dbm query: no database (index.dbm) in %s\n", dir.c_str());
        return 2;
    }
    PhaseDb pdb;
    if (!pdb.open(dir + "/" + PHASEDB_FILE)) {
        std::fprintf(stderr, "dbm query: %s: %s\n", dir.c_str(), pdb.error().c_str());
        return 2;
    }
    std::vector<PhaseHit> hits;
    if (!pdb.query(q, hits)) {
        std::fprintf(stderr, "dbm query: %s\n", pdb.error().c_str());
        return 2;
    }
    // The answer is gathered first and written in one go, so a single check covers the whole
    // output. With no hits the text form prints nothing, not even the header.
    std::string out;
    if (!json && !hits.empty()) {
        char line[512];
        std::snprintf(line, sizeof line, "%-8s %-14s %-14s %-9s %-16s %-18s %s\n", "ENTRY",
                      "COMPOUND", "PHASE", "BNS", "MAGNETIC GROUP", "K", "TN/K");
        out += line;
    }
    for (const PhaseHit& h : hits) {
        if (json) {
            out += json_line(h) + "\n";
            continue;
        }
        char line[1024];
        std::snprintf(line, sizeof line, "%-8s %-14s %-14s %-9s %-16s %-18s %s\n",
                      h.entry.empty() ? "-" : h.entry.c_str(), h.name.c_str(), h.label.c_str(),
                      h.bns.empty() ? "-" : h.bns.c_str(),
                      h.magnetic_group.empty() ? "-" : h.magnetic_group.c_str(),
                      h.k.empty() ? "-" : h.k.c_str(),
                      h.t_transition >= 0 ? number_text(h.t_transition).c_str() : "-");
        out += line;
    }
    // fwrite may only fill the stdio buffer, so an error such as a full disk can first show at the
    // flush; both results decide the status.
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout)) {
        std::fprintf(stderr, "dbm query: cannot write the answer: %s\n", std::strerror(errno));
        return 2;
    }
    return hits.empty() ? 1 : 0;
}

// Returns 0 when the three files agree, 1 when problems were found and 2 when the index cannot be
// opened. Problems are collected and printed together at the end, so one run shows as many as it
// can reach.
int dbm_check_db(const std::string& dir)
{
    std::vector<std::string> problems;
    auto add = [&](const std::string& s) { problems.push_back(dir + ": " + s); };
    // The index.
    std::vector<rek> recs;
    if (FILE* f = std::fopen((dir + "/index.dbm").c_str(), "rb")) {
        rek r;
        // Records are read as raw bytes, so the memory layout of rek is the file format. An item
        // size of 1 makes fread return bytes: after two whole records and 10 more bytes the third
        // read gives 10, which ends the loop and is reported as trailing.
        size_t got;
        while ((got = std::fread(&r, 1, sizeof r, f)) == sizeof r) recs.push_back(r);
        if (got) add("index.dbm: " + std::to_string(got) + " trailing bytes");
        std::fclose(f);
    } else {
        std::fprintf(stderr, "dbm: %s/index.dbm: %s\n", dir.c_str(), std::strerror(errno));
        return 2;
    }
    // The archive's member names.
    std::set<std::string> names;
    archive* a = archive_read_new();
    archive_read_support_format_zip(a);
    // A failure here does not end the check: names stays empty, and the members expected below are
    // then reported as absent too.
    if (archive_read_open_filename(a, (dir + "/kelp.dbm").c_str(), 1 << 16) != ARCHIVE_OK) {
        add(std::string("kelp.dbm: ") + archive_error_string(a));
    } else {
        archive_entry* e;
        int rc;
        while ((rc = archive_read_next_header(a, &e)) == ARCHIVE_OK)
            names.insert(archive_entry_pathname(e));
        // The loop stops at the first result other than ARCHIVE_OK; only ARCHIVE_EOF is the normal
        // end. The message belongs to the reader, so it must be copied before archive_read_free.
        if (rc != ARCHIVE_EOF) add(std::string("kelp.dbm: ") + archive_error_string(a));
    }
    archive_read_free(a);
    PhaseDb pdb;
    std::vector<CompoundFacts> cs;
    // If the SQLite file cannot be opened or read, the comparisons in the else branch are skipped,
    // those with the archive included.
    if (!pdb.open(dir + "/" + PHASEDB_FILE) || !pdb.read_all(cs)) {
        add(std::string(PHASEDB_FILE) + ": " + pdb.error());
    } else {
        if (cs.size() != recs.size())
            add(std::to_string(recs.size()) + " records in index.dbm, " +
                std::to_string(cs.size()) + " compounds in " + PHASEDB_FILE);
        std::set<std::string> used;
        // Records and compounds are paired by position, up to the shorter list, and a compound's
        // record number counts from 1: recs[0] must match record 1.
        for (size_t i = 0; i < recs.size() && i < cs.size(); ++i) {
            const rek& r = recs[i];
            const CompoundFacts& c = cs[i];
            // The name fields have a fixed size and may be filled to the last byte without a
            // terminating zero; strnlen keeps the read inside them.
            std::string cif(r.nazwa_cif, strnlen(r.nazwa_cif, sizeof r.nazwa_cif));
            std::string name(r.nazwa, strnlen(r.nazwa, sizeof r.nazwa));
            const std::string at = "record " + std::to_string(i + 1) + " (" + cif + "): ";
            if (c.record != int(i + 1) || c.cif != cif || c.name != name)
                add(at + PHASEDB_FILE + " has compound " + std::to_string(c.record) + " '" + c.cif +
                    "' '" + c.name + "'");
            // Members the archive must hold for this record: .c0 and .ref regardless of its
            // phases, plus one .m file per slot in use, such as .m3 for slot 3.
            std::vector<std::string> mem = {cif + ".c0", cif + ".ref"};
            size_t in_use = 0;
            for (int k = 1; k <= MIF_COUNT; ++k) {
                const mif& m = r.mifs[k - 1];
                // A slot is in use only when it carries its own number: mifs[2] counts when its
                // numer is 3.
                if (m.numer != k) continue;
                ++in_use;
                mem.push_back(cif + ".m" + std::to_string(k));
                std::string label(m.temp, strnlen(m.temp, sizeof m.temp));
                std::string faza(m.faza, strnlen(m.faza, sizeof m.faza));
                const PhaseFacts* p = nullptr;
                for (const PhaseFacts& x : c.phases)
                    if (x.slot == k) p = &x;
                if (!p)
                    add(at + "phase " + std::to_string(k) + " is not in " + PHASEDB_FILE);
                else if (p->label != label || p->type != faza)
                    add(at + "phase " + std::to_string(k) + " is '" + label + "' '" + faza +
                        "' in the index, '" + p->label + "' '" + p->type + "' in " + PHASEDB_FILE);
            }
            // The loop above starts from the index, so it cannot see surplus phases in the SQLite
            // file. With slots 1 and 2 in the index and 1, 2 and 3 there, both lookups succeed and
            // only the counts, 3 against 2, differ.
            if (c.phases.size() != in_use)
                add(at + std::to_string(c.phases.size()) + " phases in " + PHASEDB_FILE + ", " +
                    std::to_string(in_use) + " in the index");
            for (const std::string& m : mem) {
                used.insert(m);
                if (!names.count(m)) add(at + m + " is not in kelp.dbm");
            }
        }
        // The opposite direction: members left in the archive that no compared record asked for.
        for (const std::string& n : names)
            if (!used.count(n)) add("kelp.dbm: " + n + " belongs to no record");
    }
    for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    if (!problems.empty()) {
        std::fprintf(stderr, "dbm: %zu problem(s) in the database %s\n", problems.size(),
                     dir.c_str());
        return 1;
    }
    return 0;
}
