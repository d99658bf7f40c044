// dbm: builds, checks and lists the compound database.
//
//   dbm build SRC OUT   SRC's compound folders -> OUT/index.dbm, OUT/kelp.dbm
//                       and the SQLite database of the searches beside them
//   dbm check SRC       reports every problem of the source tree
//   dbm check --db DIR  the index, the archive and the SQLite file agree
//   dbm query ...       the phases that answer a question (dbm_query.cpp)
//   dbm list INDEX      prints every record of an index file as text
//
// The source format is described in docs/database.md.
#include "tools/dbm.h"
#include "tools/dbm_facts.h"

#include "platform/safe_write.h"
#include "platform/version.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

void Problems::add(const std::string& file, int line, const std::string& text)
{
    list.push_back(line > 0 ? file + ":" + std::to_string(line) + ": " + text : file + ": " + text);
}

namespace {

// Only spaces and tabs go. A blank text runs b up to e and gives an empty string, which
// read_record skips as an empty line.
std::string trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

bool is_dir(const std::string& p)
{
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Follows member_file's rule, so a file over the size limit counts as absent and members() leaves
// it out.
bool is_file(const std::string& p)
{
    return member_file(p);
}

// The whole text must be one decimal number from lo to hi: "12x" stops strtol at the x and fails.
// `out` is written only on success, so a refused value leaves the caller's default in place.
bool parse_int(const std::string& s, long lo, long hi, int& out)
{
    if (s.empty()) return false;
    char* end;
    // strtol reports overflow only through errno, which it doesn't clear itself; a value left from
    // an earlier call would refuse a good number.
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    if (*end || errno || v < lo || v > hi) return false;
    out = int(v);
    return true;
}

// Fills `c` from KEY = VALUE lines. A faulty line is reported and reading goes on, so one run
// shows the faults of the whole file; the line numbers kept in `c` let check_compounds point at
// the right line later.
void read_record(SrcCompound& c, const std::string& file, Problems& pr)
{
    std::string why;
    if (!member_file(file, &why)) {
        // member_file leaves `why` empty when the file could not be opened, and that case gets the
        // "missing" text.
        pr.add(file, 0,
               why.empty() ? "missing (every compound folder needs a record file)" : why.c_str());
        return;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        pr.add(file, 0, "missing (every compound folder needs a record file)");
        return;
    }
    std::string line;
    int n = 0;
    // Slots of the keys that go through once(): 0 cif, 1 name, 2 type, 3 group.
    bool seen[4] = {};
    while (std::getline(in, line)) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string t = trim(line);
        // '#' starts a comment only as the first character of the trimmed line; further on it
        // belongs to the value.
        if (t.empty() || t[0] == '#') continue;
        // The first '=' splits, so a value may hold more of them: "phase 1 = AF | T=5K" gives the
        // key "phase 1" and the value "AF | T=5K".
        size_t eq = t.find('=');
        if (eq == std::string::npos) {
            pr.add(file, n, "expected KEY = VALUE");
            continue;
        }
        std::string key = trim(t.substr(0, eq)), val = trim(t.substr(eq + 1));
        // A repeated key is reported, yet its value and line number still replace the earlier
        // ones, so later checks speak of the last line given.
        auto once = [&](int i, int& ln) {
            if (seen[i]) pr.add(file, n, key + ": given twice");
            seen[i] = true;
            ln = n;
        };
        if (key == "cif") {
            once(0, c.line_cif);
            c.cif = val;
        } else if (key == "name") {
            once(1, c.line_name);
            c.name = val;
        } else if (key == "type") {
            once(2, c.line_type);
            c.typ = val;
        } else if (key == "group") {
            once(3, c.line_group);
            c.group = val;
        } else if (key == "atoms") {
            c.line_atoms = n;
            if (!parse_int(val, -32768, 32767, c.atoms))
                pr.add(file, n, "atoms: not a 16-bit integer: " + val);
        } else if (key.compare(0, 5, "phase") == 0) {
            // The slot is what follows "phase", with or without a space: "phase 3" and "phase3"
            // both mean slot 3.
            SrcPhase p;
            p.line = n;
            std::string slot = trim(key.substr(5));
            // A slot outside 1 to 9 drops the phase altogether. make_record indexes the record's
            // slots with k - 1 and does no check of its own, so no such k may get into c.phases.
            if (!parse_int(slot, -1000000, 1000000, p.k) || p.k < 1 || p.k > 9) {
                pr.add(file, n, "phase slot '" + slot + "' is not 1 to 9");
                continue;
            }
            // The stored number is the slot's own unless a third field changes it. Elsewhere numer
            // == k marks a phase with a member file, and any other number a slot without one.
            p.numer = p.k;
            std::vector<std::string> parts;
            std::stringstream ss(val);
            std::string part;
            while (std::getline(ss, part, '|')) parts.push_back(trim(part));
            // A '|' at the end adds no empty part: "AF |" splits into one part and is refused,
            // while "AF | T<5K | numer 0" gives three.
            if (parts.size() < 2 || parts.size() > 3) {
                pr.add(file, n, "phase: expected TYPE | TEMPERATURE [| numer N]");
                continue;
            }
            p.faza = parts[0];
            p.temp = parts[1];
            if (parts.size() == 3) {
                const std::string& x = parts[2];
                // compare() also fails on a text shorter than five characters, so substr(5) runs
                // only once "numer" is known to be there.
                if (x.compare(0, 5, "numer") != 0 ||
                    !parse_int(trim(x.substr(5)), -32768, 32767, p.numer))
                    pr.add(file, n, "phase: third field must be 'numer N' with a 16-bit N");
            }
            // A repeated slot is reported once for each earlier phase that has it. The phase is
            // still added, so its texts are checked as well.
            for (const SrcPhase& q : c.phases)
                if (q.k == p.k) pr.add(file, n, "phase " + std::to_string(p.k) + ": given twice");
            c.phases.push_back(p);
        } else {
            pr.add(file, n, "unknown key '" + key + "'");
        }
    }
}

// `width` is the size of the record's field with its closing NUL, so a field of 10 takes 9. The
// length counts bytes: a letter that needs two bytes in UTF-8 uses up two.
void check_text(Problems& pr, const std::string& file, int line, const char* what,
                const std::string& v, size_t width)
{
    if (v.size() > width - 1)
        pr.add(file, line,
               std::string(what) + ": " + std::to_string(v.size()) + " characters, at most " +
                   std::to_string(width - 1) + ": " + v);
    // Read as unsigned, bytes from 128 up pass; as negative chars they would fall under the test
    // for less than 32. The break keeps it to one report per value.
    for (unsigned char ch : v)
        if (ch < 32 || ch == 127) {
            pr.add(file, line, std::string(what) + ": control character");
            break;
        }
}

// Names and phase labels become entries of the program's lists, which take
// a '&' as the mark of a hot letter and a lone "-" as a divider: such an
// entry would not read back as stored, and choosing it would open another
// compound or phase.
void check_list_entry(Problems& pr, const std::string& file, int line, const char* what,
                      const std::string& v)
{
    if (v.find('&') != std::string::npos)
        pr.add(file, line,
               std::string(what) +
                   ": '&' is not allowed (a list shows it as a hot-key mark): " + v);
    else if (v == "-")
        pr.add(file, line,
               std::string(what) + ": a lone '-' is not allowed (a list shows it as a divider)");
}

// At most width - 1 bytes are copied over a zeroed field, so it ends in a NUL and its unused bytes
// are zero, whatever it held before. Longer values are cut here; check_text has reported them
// before a build gets this far.
void copy_field(char* dst, size_t width, const std::string& v)
{
    std::memset(dst, 0, width);
    std::memcpy(dst, v.data(), std::min(v.size(), width - 1));
}

// Bounded by the width, so a field of a damaged index that has no NUL is read to its end and no
// further.
std::string field(const char* s, size_t width)
{
    return std::string(s, strnlen(s, width));
}

} // namespace

// Works from the top down by recursion: "a/b/c" first asks for "a/b", which asks for "a". The
// slash > 0 test ends the recursion at the root, and a name without a slash needs no parent.
bool make_dirs(const std::string& path)
{
    if (is_dir(path)) return true;
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !make_dirs(path.substr(0, slash))) return false;
    // EEXIST counts as success when a directory is there. Another process may have made it
    // meanwhile, or the path ends in a slash: "a/b/" makes "a/b" as its own parent and then finds
    // it existing.
    return mkdir(path.c_str(), 0777) == 0 || (errno == EEXIST && is_dir(path));
}

namespace {

// The stream decides the exit status: 0 for help that was asked for on stdout, 2 for a bad command
// line, so callers can return the result directly.
int usage(FILE* to = stderr)
{
    std::fprintf(to,
                 "usage: dbm build SRC OUT    write OUT/index.dbm, OUT/kelp.dbm and\n"
                 "                            OUT/%s\n"
                 "       dbm check SRC        check a source tree\n"
                 "       dbm check --db DIR   check that a built database agrees with itself\n"
                 "       dbm query [--db DIR] [--element X]... [--group G] [--bns NUMBER]\n"
                 "                 [--magnetic-group SYMBOL] [--k VECTOR]\n"
                 "                 [--t-range LOW-HIGH] [--type WORD] [--entry ID] [--json]\n"
                 "                            the phases that match every option given\n"
                 "       dbm list INDEX       print an index file\n"
                 "       dbm import [--quiet] [--refused LIST.md] [--from NAMES]...\n"
                 "                  [FILE.mcif|DIR]... SRC\n"
                 "                            import magnetic CIF files into SRC (NAMES: a\n"
                 "                            file of names, each ended by a NUL byte;\n"
                 "                            --quiet: no warnings)\n"
                 "       dbm import --mended FILE.mcif\n"
                 "                            print a file as the importer reads it\n"
                 "       dbm --help | --version\n"
                 "exit status: 0 done, 1 the data has faults, 2 a bad command line\n"
                 "  (dbm query: 0 something matched, 1 nothing did, 2 a bad query)\n",
                 PHASEDB_FILE);
    return to == stderr ? 2 : 0;
}

bool report(const Problems& pr)
{
    for (const std::string& s : pr.list) std::fprintf(stderr, "%s\n", s.c_str());
    return pr.list.empty();
}

// Gives dbm's exit status: 2 when `src` is no directory, 1 when the data has faults, 0 when `cs`
// is ready to build from. The four steps share one Problems list and run to the end before
// anything is printed, so one run shows what each of them found.
int load_and_check(const std::string& src, std::vector<SrcCompound>& cs)
{
    if (!is_dir(src)) {
        std::fprintf(stderr, "dbm: %s: not a directory\n", src.c_str());
        return 2;
    }
    Problems pr;
    cs = read_source(src, pr);
    check_compounds(cs, pr);
    check_members(cs, pr);
    check_search_facts(cs, pr);
    if (!report(pr)) {
        std::fprintf(stderr, "dbm: %zu problem(s) in %s\n", pr.list.size(), src.c_str());
        return 1;
    }
    return 0;
}

// Both files go to new temporaries beside their names (a link planted there
// is replaced, never written through) and are renamed into place only once
// both are whole: a write error keeps the old pair, so an index never stands
// beside another build's archive.
bool write_index(SafeWrite& w, const std::vector<SrcCompound>& cs)
{
    // After a failed write `ok` stays false and && skips the remaining writes. Records go out in
    // the order of `cs`, the same order from which write_phasedb numbers them.
    bool ok = true;
    for (const SrcCompound& c : cs) {
        rek r = make_record(c);
        ok = ok && w.write(&r, sizeof r);
    }
    return ok;
}

// Copies the member files of each compound into one ZIP, through the stream of `w`. The entries
// carry bare file names without their folder, so they stay distinct only because check_unique
// refuses two compounds with the same cif.
bool write_archive(SafeWrite& w, const std::string& path, const std::vector<SrcCompound>& cs)
{
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_set_bytes_in_last_block(a, 1); // no padding after the directory's end
    bool ok = w.stream() && archive_write_open_FILE(a, w.stream()) == ARCHIVE_OK;
    for (const SrcCompound& c : cs) {
        for (const auto& m : members(c)) {
            // Leaves only the inner loop. The outer one runs on, but `ok` stays false and no
            // further member is read.
            if (!ok) break;
            std::ifstream in(m.second, std::ios::binary);
            // The member is read whole because its entry header, written first, states the size.
            // MAX_MEMBER_BYTES bounds the memory this takes.
            std::string data((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
            if (!in && !in.eof()) {
                ok = false;
                break;
            }
            archive_entry* e = archive_entry_new();
            archive_entry_set_pathname(e, m.first.c_str());
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_perm(e, 0644);
            archive_entry_set_size(e, la_int64_t(data.size()));
            archive_entry_set_mtime(e, 946684800, 0); // fixed: builds are reproducible
            // A short write counts as a failure too: the data must have the length the header
            // announced.
            ok = archive_write_header(a, e) == ARCHIVE_OK &&
                 archive_write_data(a, data.data(), data.size()) == la_ssize_t(data.size());
            archive_entry_free(e);
        }
    }
    if (!ok) std::fprintf(stderr, "dbm: %s: %s\n", path.c_str(), archive_error_string(a));
    // Closing comes first in the expression so that it also runs after an error. It writes the
    // ZIP's directory, so its own failure makes the archive useless and has to count.
    ok = archive_write_close(a) == ARCHIVE_OK && ok;
    archive_write_free(a);
    return ok && !w.failed();
}

// The SQLite database is made in memory and written as one file's bytes.
bool write_phasedb(SafeWrite& w, const std::string& path, const std::vector<SrcCompound>& cs)
{
    std::vector<CompoundFacts> facts;
    // Records are numbered from 1 in the order of `cs`: the compound at position 0 is record 1, as
    // cmd_list prints it.
    for (size_t n = 0; n < cs.size(); ++n) facts.push_back(compound_facts(cs[n], int(n + 1)));
    std::string bytes, why;
    if (!phasedb_bytes(facts, bytes, why)) {
        std::fprintf(stderr, "dbm: %s: %s\n", path.c_str(), why.c_str());
        return false;
    }
    return w.write(bytes.data(), bytes.size());
}

// Runs in stages over all three files: open, write, finish, commit. Each stage needs the one
// before to have succeeded for every file, so an error in the last write still comes before the
// first commit and leaves the old files under their names.
bool write_database(const std::string& out, const std::vector<SrcCompound>& cs)
{
    const std::string kelp = out + "/kelp.dbm", index = out + "/index.dbm",
                      sql = out + "/" + PHASEDB_FILE;
    SafeWrite k, i, s;
    bool ok = k.open(kelp.c_str()) && i.open(index.c_str()) && s.open(sql.c_str());
    ok = ok && write_archive(k, kelp, cs) && write_index(i, cs) && write_phasedb(s, sql, cs);
    ok = ok && k.finish() && i.finish() && s.finish();
    // The index last: it is what names the archive's members.
    ok = ok && k.commit() && s.commit() && i.commit();
    if (!ok) std::fprintf(stderr, "dbm: %s\n", std::strerror(errno));
    return ok;
}

int cmd_build(const std::string& src, const std::string& out)
{
    // A signal removes the files in writing: the old database stays whole.
    safe_write_clean_on_exit(nullptr);
    std::vector<SrcCompound> cs;
    // Nothing has been made or opened in `out` yet, so a source with faults leaves an existing
    // database untouched.
    if (int r = load_and_check(src, cs)) return r;
    if (!make_dirs(out)) {
        std::fprintf(stderr, "dbm: %s: cannot make the directory: %s\n", out.c_str(),
                     std::strerror(errno));
        return 2;
    }
    if (!write_database(out, cs)) {
        std::fprintf(stderr, "dbm: cannot write the database in %s\n", out.c_str());
        return 1;
    }
    return 0;
}

// Prints records in the form read_record takes: the "# record N" lines are comments there, and the
// keys are the same. Texts are read by field width, so each width given here must match its field
// in rek.
int cmd_list(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        std::fprintf(stderr, "dbm: %s: %s\n", path.c_str(), std::strerror(errno));
        return 2;
    }
    rek r;
    int n = 0;
    size_t got;
    // With an item size of 1, fread returns a count of bytes. A cut-off last record ends the loop
    // with `got` between 1 and sizeof r - 1, which is reported after it; a clean end leaves 0.
    while ((got = std::fread(&r, 1, sizeof r, f)) == sizeof r) {
        std::printf("%s# record %d\n", n ? "\n" : "", n + 1);
        ++n;
        std::printf("cif   = %s\n", field(r.nazwa_cif, 10).c_str());
        std::printf("name  = %s\n", field(r.nazwa, 15).c_str());
        std::printf("type  = %s\n", field(r.typ, 30).c_str());
        std::printf("atoms = %d\n", int(r.ile_pierw));
        std::printf("group = %s\n", field(r.grupa, 12).c_str());
        for (int k = 1; k <= MIF_COUNT; ++k) {
            const mif& m = r.mifs[k - 1];
            int numer = m.numer;
            std::string fz = field(m.faza, 30), tp = field(m.temp, 20);
            // make_record leaves unused slots zeroed, and these are passed over. A slot with a
            // number or one text is still shown.
            if (numer == 0 && fz.empty() && tp.empty()) continue;
            std::printf("phase %d = %s | %s", k, fz.c_str(), tp.c_str());
            // Printed only where it differs from the slot, since read_record fills in the slot's
            // number by default: slot 3 with number 12 ends in "| numer 12".
            if (numer != k) std::printf(" | numer %d", numer);
            std::printf("\n");
        }
    }
    if (got > 0) std::printf("%s# %zu trailing bytes: not a record\n", n ? "\n" : "", got);
    std::fclose(f);
    return 0;
}

} // namespace

// Asks fstat about the descriptor it opened, so type and size belong to one and the same file even
// if the path is replaced meanwhile. A failed open of whatever cause returns false with `why`
// empty.
bool member_file(const std::string& path, std::string* why)
{
    if (why) why->clear();
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    const bool got = fstat(fd, &st) == 0;
    close(fd);
    if (!got || !S_ISREG(st.st_mode)) {
        if (why) *why = "not a regular file";
        return false;
    }
    // The limit itself still passes: 4194304 bytes are accepted, 4194305 are not. The shift by 20
    // turns the limit back into 4 for the message.
    if (st.st_size > MAX_MEMBER_BYTES) {
        if (why)
            *why = "larger than " + std::to_string(MAX_MEMBER_BYTES >> 20) +
                   " MB, which the program cannot extract";
        return false;
    }
    return true;
}

SrcCompound read_compound(const std::string& dir, Problems& pr)
{
    SrcCompound c;
    c.dir = dir;
    read_record(c, c.dir + "/record", pr);
    return c;
}

std::vector<SrcCompound> read_source(const std::string& src, Problems& pr)
{
    std::vector<std::string> dirs;
    if (DIR* d = opendir(src.c_str())) {
        while (dirent* de = readdir(d)) {
            std::string n = de->d_name;
            // Leaves out "." and ".." along with hidden folders. Plain files beside the compound
            // folders are ignored by the next test.
            if (n[0] == '.') continue;
            if (is_dir(src + "/" + n)) dirs.push_back(n);
        }
        closedir(d);
    }
    // readdir gives no fixed order. Sorting settles the order of the records, and so their numbers
    // and the bytes of the files built from them.
    std::sort(dirs.begin(), dirs.end());
    std::vector<SrcCompound> cs;
    for (const std::string& n : dirs) cs.push_back(read_compound(src + "/" + n, pr));
    return cs;
}

// A list entry is opened again by its text: the first record whose name or
// CIF name equals it without spaces and case (find_index_cif) is the one
// shown. So no value of either field may be another record's.
static std::string list_key(const std::string& v)
{
    // "Ba Fe2 As2" becomes "bafe2as2". Only the space character is dropped, and the key ends at 29
    // characters, so longer values that agree that far count as equal.
    std::string k;
    for (char ch : v)
        if (ch != ' ' && k.size() < 29) k += char(std::tolower((unsigned char)ch));
    return k;
}

// Names and cifs share one map, so a name that equals another compound's cif is caught too: with
// "Mn O" as a name in the first folder, the cif "mno" in a later one is reported at its cif line.
// The first holder of a key stays in the map. The entries point into `cs`, which must not change
// meanwhile.
static void check_unique(const std::vector<SrcCompound>& cs, Problems& pr)
{
    struct Seen {
        const SrcCompound* c;
        const char* field;
    };
    std::map<std::string, Seen> seen;
    for (const SrcCompound& c : cs) {
        const std::pair<const char*, const std::string*> fields[] = {{"name", &c.name},
                                                                     {"cif", &c.cif}};
        for (const auto& f : fields) {
            const std::string k = list_key(*f.second);
            // An empty value can't clash; a missing key is reported by check_compounds.
            if (k.empty()) continue;
            auto it = seen.find(k);
            if (it == seen.end()) {
                // A compound whose own name and cif give the same key is fine, since both lead to
                // the same record; the next branch therefore compares the owners.
                seen[k] = {&c, f.first};
            } else if (it->second.c != &c) {
                const SrcCompound& o = *it->second.c;
                pr.add(c.dir + "/record", f.first[0] == 'n' ? c.line_name : c.line_cif,
                       std::string(f.first) + " '" + *f.second + "' is the " + it->second.field +
                           " '" + (it->second.field[0] == 'n' ? o.name : o.cif) + "' of " + o.dir +
                           "/record without spaces and case: the lists would open only the first");
            }
        }
    }
}

// Checks what read_record took in, compound by compound, and at the end the names across all of
// them. It only adds to `pr`, so a compound with one fault still gets the other checks.
void check_compounds(const std::vector<SrcCompound>& cs, Problems& pr)
{
    for (const SrcCompound& c : cs) {
        std::string file = c.dir + "/record";
        if (c.line_cif == 0) {
            pr.add(file, 0, "cif: missing");
        } else if (!cif_name_ok(c.cif.c_str())) {
            pr.add(file, c.line_cif,
                   "cif: '" + c.cif +
                       "' must be 1 to 9 letters, digits, '_' or '-', not starting with '-'");
        } else {
            for (char ch : c.cif)
                if (std::isupper((unsigned char)ch)) {
                    pr.add(file, c.line_cif,
                           "cif: '" + c.cif +
                               "' must be lower case (the program looks members up in lower case)");
                    break;
                }
        }
        if (c.line_name == 0) pr.add(file, 0, "name: missing");
        // A reader in text mode drops byte 13 and stops at byte 26.
        unsigned u = uint16_t(int16_t(c.atoms));
        // Both bytes of the 16-bit value count: 13 is 0x000D, 269 is 0x010D and 3328 is 0x0D00, so
        // all three are refused. Negative numbers are judged as stored: -243 is 0xFF0D and is
        // refused as well.
        if ((u & 0xff) == 13 || (u & 0xff) == 26 || (u >> 8) == 13 || (u >> 8) == 26)
            pr.add(file, c.line_atoms,
                   "atoms: " + std::to_string(c.atoms) +
                       " contains byte 13 or 26, which a text-mode reader loses");
        for (const SrcPhase& p : c.phases) {
            unsigned v = uint16_t(int16_t(p.numer));
            if ((v & 0xff) == 13 || (v & 0xff) == 26 || (v >> 8) == 13 || (v >> 8) == 26)
                pr.add(file, p.line,
                       "numer: " + std::to_string(p.numer) +
                           " contains byte 13 or 26, which a text-mode reader loses");
        }
        // The widths come from the record's own fields, so these limits follow a change of rek or
        // mif.
        check_text(pr, file, c.line_name, "name", c.name, sizeof(rek::nazwa));
        check_list_entry(pr, file, c.line_name, "name", c.name);
        check_text(pr, file, c.line_type, "type", c.typ, sizeof(rek::typ));
        check_text(pr, file, c.line_group, "group", c.group, sizeof(rek::grupa));
        for (const SrcPhase& p : c.phases) {
            check_text(pr, file, p.line, "phase type", p.faza, sizeof(mif::faza));
            check_text(pr, file, p.line, "phase temperature", p.temp, sizeof(mif::temp));
            check_list_entry(pr, file, p.line, "phase temperature", p.temp);
            // The chosen label is looked for in all nine slots, and unused
            // slots have an empty one: the phase taken would be another.
            if (p.temp.empty())
                pr.add(file, p.line, "phase temperature: empty (unused slots have an empty label)");
        }
        // The member paths are built from the cif. With a bad one, already reported above, they
        // would only add misleading "missing member" lines.
        if (!cif_name_ok(c.cif.c_str())) continue;
        std::string why;
        for (const char* suffix : {".c0", ".ref"})
            if (!member_file(c.dir + "/" + c.cif + suffix, &why))
                pr.add(c.dir + "/" + c.cif + suffix, 0, why.empty() ? "missing member" : why);
        for (const SrcPhase& p : c.phases) {
            if (p.numer != p.k) continue; // an empty slot has no member
            std::string m = c.dir + "/" + c.cif + ".m" + std::to_string(p.k);
            if (!member_file(m, &why))
                pr.add(m, 0,
                       (why.empty() ? "missing member" : why) + " (phase " + std::to_string(p.k) +
                           " at line " + std::to_string(p.line) + ")");
        }
    }
    // Needs every compound at once, so it stands after the loop.
    check_unique(cs, pr);
}

// Expects a compound that passed the checks: texts are cut to their fields, numbers are narrowed
// to 16 bits and slots are used as an index, all without a report.
rek make_record(const SrcCompound& c)
{
    rek r;
    // Clears padding and unused slots too. The record is written as raw bytes, so anything left
    // over would make two builds of one source differ.
    std::memset(&r, 0, sizeof r);
    copy_field(r.nazwa_cif, sizeof r.nazwa_cif, c.cif);
    copy_field(r.nazwa, sizeof r.nazwa, c.name);
    copy_field(r.typ, sizeof r.typ, c.typ);
    r.ile_pierw = int16_t(c.atoms);
    copy_field(r.grupa, sizeof r.grupa, c.group);
    for (const SrcPhase& p : c.phases) {
        mif& m = r.mifs[p.k - 1];
        m.numer = int16_t(p.numer);
        copy_field(m.faza, sizeof m.faza, p.faza);
        copy_field(m.temp, sizeof m.temp, p.temp);
    }
    return r;
}

// Goes by the files present, in a fixed order: .c0, then .m1 upwards, then .ref. A missing file is
// passed over without a word, since check_compounds reports the required ones; a .m4 that no phase
// line mentions is still taken.
std::vector<std::pair<std::string, std::string>> members(const SrcCompound& c)
{
    std::vector<std::pair<std::string, std::string>> v;
    std::vector<std::string> names = {c.cif + ".c0"};
    for (int k = 1; k <= MIF_COUNT; ++k) names.push_back(c.cif + ".m" + std::to_string(k));
    names.push_back(c.cif + ".ref");
    for (const std::string& n : names)
        if (is_file(c.dir + "/" + n)) v.emplace_back(n, c.dir + "/" + n);
    return v;
}

// Commands with fixed arguments compare argc exactly, so one argument too many falls through to
// usage() and status 2. query and import parse their own options and get argv moved on by one,
// with the command's name as argv[0].
int dbm_main(int argc, char** argv)
{
    if (argc < 2) return usage();
    std::string cmd = argv[1];
    if (cmd == "--help" && argc == 2) return usage(stdout);
    if (cmd == "--version" && argc == 2) {
        std::printf("dbm (%s)\n%s\n", korvelin_about_line(), korvelin_build());
        return 0;
    }
    if (cmd == "build" && argc == 4) return cmd_build(argv[2], argv[3]);
    if (cmd == "check" && argc == 4 && std::string(argv[2]) == "--db") return dbm_check_db(argv[3]);
    if (cmd == "query") return dbm_query(argc - 1, argv + 1);
    if (cmd == "check" && argc == 3) {
        std::vector<SrcCompound> cs;
        return load_and_check(argv[2], cs);
    }
    if (cmd == "list" && argc == 3) return cmd_list(argv[2]);
    if (cmd == "import") return dbm_import(argc - 1, argv + 1);
    return usage();
}
