// The index file and the scans over it. Every scan is a linear pass in file
// order that leaves the last record read in rektmp.
#include "search/search.h"

#include "platform/dos.h"
#include "platform/paths.h"
#include "shell/error.h"

#include <cctype>
#include <cstring>
#include <strings.h>

FILE* index_file = nullptr;
rek rektmp;
rek rek_extracted;

const char* const ntype[3] = {"ferromagnetic", "ferrimagnetic", "antiferromagnetic"};
const char* const type[3] = {"ferro", "ferri", "antiferro"};
const char* const nsubtype[5] = {"collinear", "noncollinear", "sinemodulated", "spiral", "any"};
const char* const subtype[5] = {"coll", "noncoll", "sinemod", "spiral", ""};
const char* const nsubsubtype[3] = {"commensurate", "incommensurate", "both"};
const char* const subsubtype[3] = {"commens", "incommens", ""};

namespace {

// The index is read in blocks of 256 KB straight into a buffer of our own
// (the stream keeps none, so nothing is copied twice; the block stays in
// the processor's cache while it is scanned) and the scans match the
// records where they lie: a record is copied out only into rektmp, when a
// scan stops on it or ends.
const size_t BLOCK = 1 << 18;
char block[BLOCK + REK_SIZE];
size_t block_pos = 0, block_len = 0;
bool block_eof = false;
// The record returned last; kept aside when the block it lay in is refilled.
const rek* last_record = nullptr;
rek held_record;
// A short trailing piece: what a short read of it leaves in rektmp.
size_t piece_len = 0;
// Records handed out since the start of the file: the place of the last.
size_t records_seen = 0;

void reader_reset()
{
    records_seen = 0;
    block_pos = block_len = 0;
    block_eof = false;
    last_record = nullptr;
    piece_len = 0;
}

// The next whole record, in place, or nullptr at the end of the file.
const rek* next_record()
{
    if (block_len - block_pos < REK_SIZE) {
        if (last_record && last_record != &held_record) {
            held_record = *last_record;
            last_record = &held_record;
        }
        size_t left = block_len - block_pos;
        std::memmove(block, block + block_pos, left);
        block_pos = 0;
        block_len = left;
        while (!block_eof && block_len < REK_SIZE) {
            size_t got = fread_unlocked(block + block_len, 1, BLOCK, index_file);
            if (got == 0) block_eof = true;
            block_len += got;
        }
        if (block_len < REK_SIZE) {
            piece_len = block_len;
            block_len = 0;
            return nullptr;
        }
    }
    last_record = reinterpret_cast<const rek*>(block + block_pos);
    block_pos += REK_SIZE;
    ++records_seen;
    return last_record;
}

// A record into rektmp as read_rek leaves it: a text that runs to its
// field's end is cut there rather than read beyond it.
void take(const rek* r)
{
    std::memcpy(&rektmp, r, sizeof rektmp);
    rektmp.nazwa_cif[sizeof rektmp.nazwa_cif - 1] = 0;
    rektmp.nazwa[sizeof rektmp.nazwa - 1] = 0;
    rektmp.typ[sizeof rektmp.typ - 1] = 0;
    rektmp.grupa[sizeof rektmp.grupa - 1] = 0;
    for (mif& m : rektmp.mifs) {
        m.faza[sizeof m.faza - 1] = 0;
        m.temp[sizeof m.temp - 1] = 0;
    }
}

// The end of the file: a trailing piece lands over rektmp, once.
void take_piece()
{
    if (piece_len) std::memcpy(&rektmp, block, piece_len);
    piece_len = 0;
}

// The lower-case letters of convert, looked up.
struct Lower {
    char of[256];
    Lower()
    {
        for (int c = 0; c < 256; c++) of[c] = char(std::tolower(c));
    }
};
const Lower lower;

// What convert makes of a field of `cap` bytes, into out (at least 30).
void converted(const char* field, size_t cap, char* out)
{
    int n = 0;
    for (size_t i = 0; i < cap && field[i] && n < 29; ++i)
        if (field[i] != ' ') out[n++] = lower.of[(unsigned char)field[i]];
    out[n] = 0;
}

// Whether what convert makes of a field of `cap` bytes is `query`, itself
// as convert makes it (so lower case: equal ignoring case is equal), looked
// at only as far as they agree.
bool converted_is(const char* field, size_t cap, const char* query)
{
    int n = 0;
    for (size_t i = 0; i < cap && field[i] && n < 29; ++i) {
        if (field[i] == ' ') continue;
        if (lower.of[(unsigned char)field[i]] != query[n]) return false;
        ++n;
    }
    return query[n] == 0;
}

// strstr for a haystack of a few characters: a plain loop beats the
// library's general search there. The first occurrence, or nullptr.
const char* first_of(const char* hay, const char* needle, size_t n)
{
    if (n == 0) return hay;
    for (; *hay; ++hay)
        if (*hay == needle[0] && std::strncmp(hay, needle, n) == 0) return hay;
    return nullptr;
}

// Whether a field of `cap` bytes holds `c` (lower case) in any case: the
// quick test before a field is converted.
bool holds_letter(const char* field, size_t cap, char c)
{
    for (size_t i = 0; i < cap && field[i]; ++i)
        if (lower.of[(unsigned char)field[i]] == c) return true;
    return false;
}

// A monoclinic group's full symbol, "P 1 1 21/a", by its short one as
// convert makes it, "p21/a": the lattice and the one axis that is not 1.
// Any other text as convert makes it.
void short_symbol(const char* field, size_t cap, char* out)
{
    const char* tok[5];
    size_t len[5], n = 0, i = 0;
    while (i < cap && field[i] && n < 5) {
        while (i < cap && field[i] == ' ') ++i;
        if (i >= cap || !field[i]) break;
        tok[n] = field + i;
        size_t j = i;
        while (j < cap && field[j] && field[j] != ' ') ++j;
        len[n++] = j - i;
        i = j;
    }
    auto one = [&](size_t k) { return len[k] == 1 && tok[k][0] == '1'; };
    if (n == 4 && one(1) + one(2) + one(3) == 2) {
        size_t k = !one(1) ? 1 : !one(2) ? 2 : 3;
        char t[32];
        size_t m = 0;
        for (size_t q = 0; q < len[0] && m < 30; ++q) t[m++] = tok[0][q];
        t[m++] = ' ';
        for (size_t q = 0; q < len[k] && m < 31; ++q) t[m++] = tok[k][q];
        t[m] = 0;
        converted(t, m, out);
        return;
    }
    converted(field, cap, out);
}

} // namespace

void open_index()
{
    // Binary reads give the same bytes as the old text mode: records hold
    // neither byte 13 nor byte 26.
    // Only a regular file: a FIFO would block, /dev/zero scan forever.
    index_file = dos_open_regular(paths_db_file("index.dbm").c_str());
    if (!index_file) {
        paths_report_missing_db();
        error(1, "Unable open INDEX.DBM");
    }
    std::setvbuf(index_file, nullptr, _IONBF, 0);
    reader_reset();
}

void close_index()
{
    if (index_file) std::fclose(index_file);
    index_file = nullptr;
    reader_reset();
}

static void need_index()
{
    if (!index_file) error(1, "Unable open INDEX.DBM");
}

int read_rek()
{
    const rek* r = next_record();
    if (!r) {
        take_piece();
        return 0;
    }
    take(r);
    return 1;
}

// The end of a scan that matched nothing: rektmp holds the last record it
// read, as a scan a record at a time leaves it.
static void scan_ended(bool any)
{
    if (any && last_record) take(last_record);
}

// result holds 15: the name (at most 14) and zeros after it.
static void copy_name(char* result)
{
    std::memset(result, 0, 15);
    std::memcpy(result, rektmp.nazwa, strnlen(rektmp.nazwa, 14));
}

void convert(char* text)
{
    // In place: the write position never passes the read position.
    int n = 0;
    for (const char* p = text; *p && n < 29; ++p)
        if (*p != ' ') text[n++] = char(std::tolower((unsigned char)*p));
    text[n] = 0;
}

int find_all(char* result)
{
    need_index();
    if (!read_rek()) return 0;
    // The name is cut at 14 characters in rektmp already.
    std::memcpy(result, rektmp.nazwa, 15);
    return 1;
}

int find_all_names(void (*add)(const char* name, void* to), void* to)
{
    need_index();
    // The names as find_all gives them, taken where the records lie: only
    // the last record is copied into rektmp, when the scan ends.
    char name[sizeof rektmp.nazwa];
    int n = 0;
    while (const rek* r = next_record()) {
        std::memcpy(name, r->nazwa, sizeof name);
        name[sizeof name - 1] = 0;
        add(name, to);
        ++n;
    }
    scan_ended(n > 0);
    take_piece();
    return n;
}

// The element as searched for: its first letter capitalised, at most 63
// characters. Made once a search, not once a record.
static void elem_probe(const char* element, char* probe, size_t size)
{
    std::snprintf(probe, size, "%s", element);
    probe[0] = char(std::toupper((unsigned char)probe[0]));
}

static int elem_matches(const rek& r, const char* probe, size_t probe_len)
{
    // The formula between blanks, so that an element at either end is a word.
    // Most formulas do not hold the element's first letter at all: the
    // whole field is looked through before its length is taken (a letter
    // after its end goes on to the exact test below, which stops there).
    if (probe_len && probe[0] != ' ' && !std::memchr(r.nazwa, probe[0], sizeof r.nazwa - 1))
        return 0;
    char padded[18];
    size_t n = strnlen(r.nazwa, sizeof r.nazwa - 1);
    if (n > sizeof padded - 3) n = sizeof padded - 3;
    padded[0] = ' ';
    std::memcpy(padded + 1, r.nazwa, n);
    padded[n + 1] = ' ';
    padded[n + 2] = 0;
    const char* at = first_of(padded, probe, probe_len);
    if (!at) return 0;
    unsigned char after = (unsigned char)at[probe_len];
    return std::isspace(after) || std::isdigit(after);
}

int find_elem(const char* element, char* result)
{
    if (!index_file) open_index();
    char probe[64];
    elem_probe(element, probe, sizeof probe);
    const size_t len = std::strlen(probe);
    bool any = false;
    while (const rek* r = next_record()) {
        any = true;
        if (elem_matches(*r, probe, len)) {
            take(r);
            copy_name(result);
            return 1;
        }
    }
    scan_ended(any);
    take_piece();
    return 0;
}

int find_elem_marked(const char* element, const std::vector<unsigned char>& marks, char* result)
{
    if (!index_file) open_index();
    char probe[64];
    elem_probe(element, probe, sizeof probe);
    const size_t len = std::strlen(probe);
    bool any = false;
    while (const rek* r = next_record()) {
        any = true;
        const size_t at = records_seen - 1;
        if ((at < marks.size() && marks[at]) || elem_matches(*r, probe, len)) {
            take(r);
            copy_name(result);
            return 1;
        }
    }
    scan_ended(any);
    take_piece();
    return 0;
}

int find_index_cif(char* name)
{
    if (!index_file) open_index();
    std::fseek(index_file, 0, SEEK_SET);
    std::clearerr(index_file);
    reader_reset();
    // Both names and the query as convert makes them; the query once.
    bool any = false;
    const rek* r = nullptr;
    while ((r = next_record())) {
        if (!any) convert(name);
        any = true;
        if (converted_is(r->nazwa, sizeof r->nazwa - 1, name) ||
            converted_is(r->nazwa_cif, sizeof r->nazwa_cif - 1, name))
            break;
    }
    if (r)
        take(r);
    else
        scan_ended(any);
    if (any) {
        convert(rektmp.nazwa);
        convert(rektmp.nazwa_cif);
    }
    if (r) return 1;
    take_piece();
    return 0;
}

int find_group(char* group, char* result)
{
    need_index();
    bool any = false;
    char grupa[32], shortq[32], shortg[32];
    size_t glen = 0, slen = 0;
    const rek* r = nullptr;
    while ((r = next_record())) {
        if (!any) {
            short_symbol(group, std::strlen(group), shortq);
            slen = std::strlen(shortq);
            convert(group);
            glen = std::strlen(group);
        }
        any = true;
        if (glen && !holds_letter(r->grupa, sizeof r->grupa - 1, group[0])) continue;
        converted(r->grupa, sizeof r->grupa - 1, grupa);
        if (first_of(grupa, group, glen)) break;
        // Either spelling of a monoclinic group finds the other.
        short_symbol(r->grupa, sizeof r->grupa - 1, shortg);
        if (first_of(shortg, shortq, slen)) break;
    }
    if (r)
        take(r);
    else
        scan_ended(any);
    if (any) convert(rektmp.grupa);
    if (r) {
        copy_name(result);
        return 1;
    }
    take_piece();
    return 0;
}

int faza_matches(const mif& m, const char* type_text)
{
    return strncasecmp(m.faza, type_text, std::strlen(type_text)) == 0;
}

int find_mag_group(const char* type_text, char* result)
{
    need_index();
    const size_t len = std::strlen(type_text);
    // A type as long as the field never matches: the field is cut before it.
    if (len >= sizeof(mif::faza)) {
        while (read_rek()) {}
        return -1;
    }
    bool any = false;
    while (const rek* r = next_record()) {
        any = true;
        for (const mif& m : r->mifs)
            // The first letters' case bit apart first: equal letters
            // whatever their case, or equal bytes, pass it.
            if ((len == 0 || ((m.faza[0] ^ type_text[0]) & ~0x20) == 0) &&
                strncasecmp(m.faza, type_text, len) == 0) {
                take(r);
                copy_name(result);
                return MIF_COUNT;
            }
    }
    scan_ended(any);
    take_piece();
    return -1;
}
