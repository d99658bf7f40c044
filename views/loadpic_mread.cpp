// LOADPIC, magnetic data reader: moment magnitudes per atom type, and per
// Wyckoff position of each type the direction of its moment as two angles.
#include "views/loadpic.h"
#include "views/loadpic_io.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

enum { EXPR_LEN = 20 };

struct mlab {
    char x[EXPR_LEN], y[EXPR_LEN], z[EXPR_LEN];
    char mi[EXPR_LEN], th[EXPR_LEN], fi[EXPR_LEN];
};

const char* const MSG_OPEN = "No magnetic data !";
const char* const MSG_TYPE = "Strange atom type !";
const char* const MSG_KT = "No modulation yet !";
const char* const MSG_MTHPHI = "Error in MThPhi !";
const char* const MSG_POS = "Too many positions !";

void strip_newline(char* s)
{
    if (char* nl = strchr(s, '\n')) *nl = 0;
}

// The next read with its newline removed; false at end of file.
bool data_read(DataReader& r, char* out)
{
    bool ok = r.get();
    strcpy(out, r.buf);
    strip_newline(out);
    return ok;
}

bool only_of(const char* s, const char* allowed)
{
    return strspn(s, allowed) == strlen(s);
}

// A line of the title block, which the readers of old skip.
bool frame_line(const char* read)
{
    const size_t n = strcspn(read, "\n");
    size_t e = n;
    while (e > 0 && read[e - 1] == ' ') e--;
    return e == strlen(MAG_FRAME_LINE) && !strncmp(read, MAG_FRAME_LINE, e);
}

} // namespace

const char* const MAG_FRAME_LINE = "\\q, \\f: x along a, y in the ab plane";
bool mag_cartesian;

int read_magn(const char* cpath, const char* mpath, const char* phase_temp)
{
    static mlab mlb[MAX_MAG_POS];
    np = 0;
    ntyp = 0;
    mag_cartesian = false;
    int res = read_cryst(cpath, phase_temp);
    if (res) return res;
    npp = 0;

    DataReader r;
    if (!r.open(mpath)) return reader_fail(nullptr, MSG_OPEN, 1);
    dx /= 500;
    dy /= 500;
    dz /= 500;
    for (int i = 0; i < ntyp; i++) pz[i].ss = 0.0f;

    char s[READ_LEN + 1], tok[READ_LEN + 1];

    // Up to the first blank read, then up to "MAG PARM:", then one more.
    while (r.get() && !r.blank())
        if (frame_line(r.buf)) mag_cartesian = true;
    while (r.get() && !strstr(r.buf, "MAG PARM:")) {}
    r.get();

    // Parameters: label and magnitude of each atom type.
    while (data_read(r, s) && s[0]) {
        if (token(s, " (", 1, tok, sizeof tok)) {
            char lab[4];
            memcpy(lab, tok, 3);
            lab[3] = 0;
            char num[READ_LEN + 1];
            float m = token(s, " (", 2, num, sizeof num) ? (float)atof(num) : 2.0f;
            for (int i = 0; i < ntyp; i++)
                if (!strcmp(pz[i].lab, lab)) pz[i].ss = m;
        }
    }

    while (r.get() && !strstr(r.buf, "MAGN STR DESCR:")) {}
    for (int i = 0; i < MAX_ATOMS; i++) a[i].mx = a[i].my = a[i].mz = 0;
    bool more = r.get();

    while (more) {
        if (r.blank()) {
            more = r.get() && !strstr(r.buf, "MAGN SPACE");
            continue;
        }
        // Atom block: the header's first three characters name the type.
        int header_line = reader_line;
        char lab[4];
        strcpy(s, r.buf);
        strip_newline(s);
        memcpy(lab, s, 3);
        lab[3] = 0;
        int type = -1;
        for (int i = 0; i < ntyp; i++)
            if (!strcmp(pz[i].lab, lab)) type = i;
        if (type < 0) return reader_fail(&r, MSG_TYPE, 3);
        const int n = pz[type].mul;
        if (n > MAX_MAG_POS) return reader_fail(&r, MSG_POS, 3);
        memset(mlb, 0, sizeof mlb);

        r.get();
        r.get();
        // Position expressions: read, not used, so a missing one stays empty.
        for (int j = 0; j < n; j++) {
            char A[READ_LEN + 1], B[READ_LEN + 1], C[READ_LEN + 1];
            data_read(r, A);
            if (token(A, " ", 1, tok, sizeof tok) && strstr(tok, "at")) {
                r.get();
                break;
            }
            data_read(r, B);
            data_read(r, C);
            r.get();
            token(A, " ", 1, mlb[j].x, EXPR_LEN);
            token(B, " ", 2, mlb[j].y, EXPR_LEN);
            token(C, " ", 1, mlb[j].z, EXPR_LEN);
        }
        r.get();
        r.get();
        // Moment expressions.
        for (int j = 0; j < n; j++) {
            char A[READ_LEN + 1], B[READ_LEN + 1], C[READ_LEN + 1];
            data_read(r, A);
            if (strstr(A, "kt")) return reader_fail(&r, MSG_KT, 3);
            if (token(A, " ", 1, tok, sizeof tok) && strstr(tok, "at")) {
                // The rest of the positions repeat the last one given.
                if (j == 0) return reader_fail(&r, MSG_MTHPHI, 3);
                for (int q = j; q < n; q++) {
                    strcpy(mlb[q].mi, mlb[j - 1].mi);
                    strcpy(mlb[q].th, mlb[j - 1].th);
                    strcpy(mlb[q].fi, mlb[j - 1].fi);
                }
                r.get();
                break;
            }
            int line_a = reader_line;
            data_read(r, B);
            data_read(r, C);
            r.get();
            if (!token(A, " ", 1, mlb[j].mi, EXPR_LEN) || !token(B, " ", 2, mlb[j].th, EXPR_LEN) ||
                !token(C, " ", 1, mlb[j].fi, EXPR_LEN)) {
                reader_line = line_a;
                return reader_fail(&r, MSG_MTHPHI, 3);
            }
        }
        for (int j = 0; j < n; j++) {
            if (!only_of(mlb[j].mi, "M'\\mUVW") || !only_of(mlb[j].th, "0.123456789/*+-()\\ptqf") ||
                !only_of(mlb[j].fi, "0.123456789/*+-()\\ptqf"))
                return reader_fail(&r, MSG_MTHPHI, 3);
        }

        // The block's positions are the type's atoms in the order they were made.
        int k = 0;
        while (k < np && strcmp(a[k].lab, lab)) k++;
        for (int j = 0; j < n; j++) {
            if (k + j >= np || strcmp(a[k + j].lab, lab)) {
                reader_line = header_line;
                return reader_fail(&r, MSG_POS, 3);
            }
            const float th = corcnv(mlb[j].th), ph = corcnv(mlb[j].fi);
            const float m = pz[type].ss;
            const float v[3] = {100 * m * sinf(th) * cosf(ph), 100 * m * sinf(th) * sinf(ph),
                                100 * m * cosf(th)};
            // Hundredths of a Bohr magneton must fit the table's 16 bits; a
            // moment beyond that (or not a number) is bad data, not a wrap.
            for (float q : v)
                if (!(q > -32768.0f && q < 32768.0f)) {
                    reader_line = header_line;
                    return reader_fail(&r, MSG_MTHPHI, 3);
                }
            a[k + j].mx = (int16_t)(int)v[0];
            a[k + j].my = (int16_t)(int)v[1];
            a[k + j].mz = (int16_t)(int)v[2];
        }
        more = r.buf[0] && !strstr(r.buf, "MAGN SPACE");
    }
    r.close();
    return 0;
}
