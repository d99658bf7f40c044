// The index file and the scans over it. Every scan is a linear pass in file
// order that leaves the last record read in rektmp.
#include "search/search.h"

#include "shell/global.h"

#include <cctype>
#include <cstring>
#include <strings.h>

FILE* index_file = nullptr;
rek   rektmp;

const char* const ntype[3] = {"ferromagnetic", "ferrimagnetic", "antiferromagnetic"};
const char* const type[3] = {"ferro", "ferri", "antiferro"};
const char* const nsubtype[5] = {"collinear", "noncollinear", "sinemodulated", "spiral", "any"};
const char* const subtype[5] = {"coll", "noncoll", "sinemod", "spiral", ""};
const char* const nsubsubtype[3] = {"commensurate", "incommensurate", "both"};
const char* const subsubtype[3] = {"commens", "incommens", ""};

void open_index() {
    // Binary reads give the same bytes as the old text mode: records hold
    // neither byte 13 nor byte 26.
    index_file = std::fopen("index.dbm", "rb");
    if (!index_file) error(1, "Unable open INDEX.DBM");
}

void close_index() {
    if (index_file) std::fclose(index_file);
    index_file = nullptr;
}

static void need_index() {
    if (!index_file) error(1, "Unable open INDEX.DBM");
}

int read_rek() {
    if (std::feof(index_file)) return 0;
    if (std::fread(&rektmp, 1, sizeof rektmp, index_file) != sizeof rektmp) return 0;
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

static void copy_name(char* result) {
    std::strncpy(result, rektmp.nazwa, 14);
    result[14] = 0;
}

void convert(char* text) {
    char buf[30];
    int n = 0;
    for (const char* p = text; *p && n < 29; ++p)
        if (*p != ' ') buf[n++] = char(std::tolower((unsigned char)*p));
    buf[n] = 0;
    std::strcpy(text, buf);
}

int find_all(char* result) {
    need_index();
    if (!read_rek()) return 0;
    copy_name(result);
    return 1;
}

static int elem_matches(const char* element) {
    char padded[18];
    std::snprintf(padded, sizeof padded, " %s ", rektmp.nazwa);
    char probe[64];
    std::snprintf(probe, sizeof probe, "%s", element);
    probe[0] = char(std::toupper((unsigned char)probe[0]));
    const char* at = std::strstr(padded, probe);
    if (!at) return 0;
    unsigned char after = (unsigned char)at[std::strlen(probe)];
    return std::isspace(after) || std::isdigit(after);
}

int find_elem(const char* element, char* result) {
    if (!index_file) open_index();
    while (read_rek())
        if (elem_matches(element)) {
            copy_name(result);
            return 1;
        }
    return 0;
}

int find_index_cif(char* name) {
    if (!index_file) open_index();
    std::fseek(index_file, 0, SEEK_SET);
    std::clearerr(index_file);
    while (read_rek()) {
        convert(rektmp.nazwa);
        convert(rektmp.nazwa_cif);
        convert(name);
        if (strcasecmp(name, rektmp.nazwa) == 0 || strcasecmp(name, rektmp.nazwa_cif) == 0) return 1;
    }
    return 0;
}

int find_group(char* group, char* result) {
    need_index();
    while (read_rek()) {
        convert(rektmp.grupa);
        convert(group);
        if (std::strstr(rektmp.grupa, group)) {
            copy_name(result);
            return 1;
        }
    }
    return 0;
}

int faza_matches(const mif& m, const char* type_text) {
    return strncasecmp(m.faza, type_text, std::strlen(type_text)) == 0;
}

int find_mag_group(const char* type_text, char* result) {
    need_index();
    while (read_rek()) {
        for (const mif& m : rektmp.mifs)
            if (faza_matches(m, type_text)) {
                copy_name(result);
                return MIF_COUNT;
            }
    }
    return -1;
}
