// The index file and the scans over it. Every scan is a linear pass in file
// order that leaves the last record read in rektmp.
#include "search/search.h"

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

void open_index()
{
    // Binary reads give the same bytes as the old text mode: records hold
    // neither byte 13 nor byte 26.
    index_file = std::fopen(paths_db_file("index.dbm").c_str(), "rb");
    if (!index_file) {
        paths_report_missing_db();
        error(1, "Unable open INDEX.DBM");
    }
    // Every scan reads the whole file a record at a time: a large buffer
    // makes that a few big reads instead of one per 4 KB. (The C library
    // takes the size only with a buffer of our own; one stream is open at
    // a time.)
    static char buffer[1 << 18];
    std::setvbuf(index_file, buffer, _IOFBF, sizeof buffer);
}

void close_index()
{
    if (index_file) std::fclose(index_file);
    index_file = nullptr;
}

static void need_index()
{
    if (!index_file) error(1, "Unable open INDEX.DBM");
}

int read_rek()
{
    if (std::feof(index_file)) return 0;
    // One thread reads the index: no stream lock a record.
    if (fread_unlocked(&rektmp, 1, sizeof rektmp, index_file) != sizeof rektmp) return 0;
    // A text ends inside its field; one that runs to the field's end is cut
    // there rather than read beyond it.
    rektmp.nazwa_cif[sizeof rektmp.nazwa_cif - 1] = 0;
    rektmp.nazwa[sizeof rektmp.nazwa - 1] = 0;
    rektmp.typ[sizeof rektmp.typ - 1] = 0;
    rektmp.grupa[sizeof rektmp.grupa - 1] = 0;
    for (mif& m : rektmp.mifs) {
        m.faza[sizeof m.faza - 1] = 0;
        m.temp[sizeof m.temp - 1] = 0;
    }
    return 1;
}

static void copy_name(char* result)
{
    std::strncpy(result, rektmp.nazwa, 14);
    result[14] = 0;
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
    copy_name(result);
    return 1;
}

// The element as searched for: its first letter capitalised, at most 63
// characters. Made once a search, not once a record.
static void elem_probe(const char* element, char* probe, size_t size)
{
    std::snprintf(probe, size, "%s", element);
    probe[0] = char(std::toupper((unsigned char)probe[0]));
}

static int elem_matches(const char* probe, size_t probe_len)
{
    // The formula between blanks, so that an element at either end is a word.
    char padded[18];
    size_t n = std::strlen(rektmp.nazwa);
    if (n > sizeof padded - 3) n = sizeof padded - 3;
    padded[0] = ' ';
    std::memcpy(padded + 1, rektmp.nazwa, n);
    padded[n + 1] = ' ';
    padded[n + 2] = 0;
    const char* at = std::strstr(padded, probe);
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
    while (read_rek())
        if (elem_matches(probe, len)) {
            copy_name(result);
            return 1;
        }
    return 0;
}

int find_index_cif(char* name)
{
    if (!index_file) open_index();
    std::fseek(index_file, 0, SEEK_SET);
    std::clearerr(index_file);
    bool converted = false; // converting again changes nothing
    while (read_rek()) {
        convert(rektmp.nazwa);
        convert(rektmp.nazwa_cif);
        if (!converted) convert(name);
        converted = true;
        if (strcasecmp(name, rektmp.nazwa) == 0 || strcasecmp(name, rektmp.nazwa_cif) == 0)
            return 1;
    }
    return 0;
}

int find_group(char* group, char* result)
{
    need_index();
    bool converted = false;
    while (read_rek()) {
        convert(rektmp.grupa);
        if (!converted) convert(group);
        converted = true;
        if (std::strstr(rektmp.grupa, group)) {
            copy_name(result);
            return 1;
        }
    }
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
    while (read_rek()) {
        for (const mif& m : rektmp.mifs)
            // The first letters' case bit apart first: equal letters
            // whatever their case, or equal bytes, pass it.
            if ((len == 0 || ((m.faza[0] ^ type_text[0]) & ~0x20) == 0) &&
                strncasecmp(m.faza, type_text, len) == 0) {
                copy_name(result);
                return MIF_COUNT;
            }
    }
    return -1;
}
