// LOADPIC, crystal data reader: the phase table, the cell records, the atom
// records measured nearest the magnetic phase's temperature and the Wyckoff
// coordinate triplets, assembled into the atoms of one unit cell.
#include "views/loadpic.h"
#include "views/loadpic_io.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

pozy pz[MAX_TYPES];
int ntyp;
atom a[MAX_ATOMS];
int np;
int npp;
float dx, dy, dz;
char sys[6];
float cell_angles[3] = {90, 90, 90};
bool cell_angles_given = false;
float t1, t2;

void (*reader_notice)(const char* msg);
int reader_line;

// ---------------------------------------------------------------------------
// Reads of at most 44 characters
// ---------------------------------------------------------------------------
bool DataReader::open(const char* path)
{
    f = fopen(path, "r");
    ended = false;
    line = 1;
    buf[0] = 0;
    reader_line = 0;
    return f != nullptr;
}

void DataReader::close()
{
    if (f) fclose(f);
    f = nullptr;
}

// Text mode of the old runtime: carriage returns vanish and ^Z ends the file.
int DataReader::getc_text()
{
    if (ended) return EOF;
    for (;;) {
        int c = fgetc(f);
        if (c == '\r') continue;
        if (c == EOF || c == 26) {
            ended = true;
            return EOF;
        }
        return c;
    }
}

bool DataReader::get()
{
    int n = 0;
    buf[0] = 0;
    reader_line = line;
    while (n < READ_LEN) {
        int c = getc_text();
        if (c == EOF) break;
        buf[n++] = (char)c;
        if (c == '\n') {
            line++;
            break;
        }
    }
    buf[n] = 0;
    return n > 0;
}

bool DataReader::skip_to_char(char want)
{
    for (;;) {
        int c = getc_text();
        if (c == EOF) return false;
        if (c == '\n') line++;
        if (c == want) return true;
    }
}

int reader_fail(DataReader* r, const char* msg, int result)
{
    if (r) r->close();
    if (reader_notice) reader_notice(msg);
    return result;
}

// The n-th (1-based) token of `s` split at any character of `seps`, copied
// into out (at most outsz - 1 characters). False when there is no such token.
bool token(const char* s, const char* seps, int n, char* out, size_t outsz)
{
    const char* p = s;
    for (int k = 1;; k++) {
        p += strspn(p, seps);
        if (!*p) return false;
        size_t len = strcspn(p, seps);
        if (k == n) {
            if (len > outsz - 1) len = outsz - 1;
            memcpy(out, p, len);
            out[len] = 0;
            return true;
        }
        p += len;
    }
}

// The run of characters from `set` at the start of `s` (at most maxlen), as a
// decimal number; an empty run is 0.
static float number_run(const char* s, const char* set, size_t maxlen)
{
    char tmp[48];
    size_t n = strspn(s, set);
    if (n > maxlen) n = maxlen;
    if (n > sizeof tmp - 1) n = sizeof tmp - 1;
    memcpy(tmp, s, n);
    tmp[n] = 0;
    return (float)atof(tmp);
}

static void strip_newline(char* s)
{
    char* nl = strchr(s, '\n');
    if (nl) *nl = 0;
}

// A temperature text ("4.2<T<300", "T<-5K", "-5<T<10") with a bound below
// 0 K: the readers cannot place such a phase, so it is a data error rather
// than a range from 0.
static bool below_zero(const char* text)
{
    char c[64];
    size_t n = 0;
    for (const char* p = text; *p && n < sizeof c - 1; p++)
        if (*p != ' ') c[n++] = (char)toupper((unsigned char)*p);
    c[n] = 0;
    const char* tp = strchr(c, 'T');
    if (!tp || (tp[1] != '<' && tp[1] != '>')) return false;
    if (tp[2] == '-') return true;
    return tp - c >= 2 && (tp[-1] == '<' || tp[-1] == '>') && c[0] == '-';
}

// ---------------------------------------------------------------------------
// tmpcnv and corcnv
// ---------------------------------------------------------------------------
void tmpcnv(const char* text)
{
    t1 = 0.0f;
    t2 = 2000.0f;
    char c[64];
    size_t n = 0;
    for (const char* p = text; *p && n < sizeof c - 1; p++)
        if (*p != ' ') c[n++] = (char)toupper((unsigned char)*p);
    c[n] = 0;

    char* tp = strchr(c, 'T');
    if (!tp || (tp[1] != '<' && tp[1] != '>')) return;
    float v = number_run(tp + 2, "0.123456789", 7);
    if (tp[1] == '>') {
        t1 = v;
        t2 = 2000.0f;
    } else {
        t2 = v;
        t1 = 0.0f;
    }

    size_t at = (size_t)(tp - c);
    if (at < 2) return;
    char before = c[at - 1];
    if (before != '<' && before != '>') return;
    char head[8];
    size_t hn = at - 1 < 7 ? at - 1 : 7;
    memcpy(head, c, hn);
    head[hn] = 0;
    float w = (float)atof(head);
    if (before == '<')
        t1 = w;
    else
        t2 = w;
}

float corcnv(const char* text)
{
    const float pi = 4.0f * atanf(1.0f);
    char c[64];
    size_t n = 0;
    for (const char* p = text; *p && *p != '\n' && n < sizeof c - 1; p++)
        if (*p != ' ') c[n++] = *p;
    c[n] = 0;

    if (!strcmp(c, "0")) return 0.0f;
    if (!strcmp(c, "\\p")) return pi;
    if (!strcmp(c, "\\p/2")) return pi / 2;
    if (!strcmp(c, "\\f") || !strcmp(c, "\\t") || !strcmp(c, "\\a")) return 0.5f;

    float s = 0.0f;
    if (strchr(c, '+')) s = 1.0f;
    if (strchr(c, '-')) s = -1.0f;

    float x1 = c[0] == '\\' ? 1.0f : number_run(c, "0.123456789", 10);
    if (strstr(c, "\\p")) x1 *= pi;
    if (const char* sl = strchr(c, '/')) {
        // Only a digit divides: a missing or zero divisor leaves the base.
        if (sl[1] >= '1' && sl[1] <= '9') x1 /= (float)(sl[1] - '0');
    }

    float x2 = 0.0f;
    if (s != 0.0f) {
        const char* sg = strchr(c, '+');
        if (!sg) sg = strchr(c, '-');
        if (sg[1] != '\\') {
            x2 = (float)atof(sg + 1);
        } else if (sg[2] == 'f' || sg[2] == 't' || sg[2] == 'a') {
            x2 = 0.5f;
        } else {
            // Any other symbol after the sign (e.g. -\p/2): the angle it names.
            x2 = corcnv(sg + 1);
        }
    }
    return s * x2 + x1;
}

// ---------------------------------------------------------------------------
// dopcc on a named file
// ---------------------------------------------------------------------------
namespace {

struct faza {
    char lab[13];
    char sys[6];
    float t1, t2;
    float tt, a, b, c;
};

const char* const MSG_OPEN = "No crystal data !";
const char* const MSG_CELLTYPE = "No cell type !";
const char* const MSG_LATT = "No latt. const. !";
const char* const MSG_XYZ = "No (x,y,z) data !";
const char* const MSG_PHASES = "Too many phases !";
const char* const MSG_ATOMS = "Too many atoms !";
const char* const MSG_WYCKOFF = "No Wyckoff data !";

bool is_digit(char ch)
{
    return ch >= '0' && ch <= '9';
}

// The constant after the first "a=" (etc.): the number run right after '='.
void read_constant(const char* s, const char* key, float* out)
{
    const char* p = strstr(s, key);
    if (p) *out = number_run(p + 2, "0123456789.", 40);
}

// The temperature of a cell record's second read; below 0 K (a minus sign
// after the '=') it is -1, which no phase takes.
float cell_temperature(const char* s)
{
    float t = 300.0f;
    if (const char* eq = strchr(s, '=')) {
        const char* v = eq + 1 + strspn(eq + 1, " ");
        if (*v == '-') return -1.0f;
        t = number_run(eq + 1, "0123456789.", 40);
    }
    if (strstr(s, "LHT")) t = 4.2f;
    if (strstr(s, "LNT")) t = 77.0f;
    return t;
}

// Parses a phase read into `f`; false when it names no centring.
bool parse_phase(const char* s, faza* f)
{
    f->t1 = 0.0f;
    f->t2 = 2000.0f;
    f->tt = 300.0f;
    strcpy(f->sys, "CUBIC");
    static const char* const words[][2] = {{"hexag", "HEXAG"},
                                           {"ortho", "ORTHO"},
                                           {"tetra", "TETRA"},
                                           {"monoc", "MONOC"},
                                           {"tricl", "TRICL"}};
    for (auto& w : words)
        if (strstr(s, w[0])) strcpy(f->sys, w[1]);
    strcpy(sys, f->sys);

    static const char* const centrings[] = {"P ", "A ", "B ", "C ", "I ", "F ", "R "};
    const char* labtext = nullptr;
    for (const char* cen : centrings)
        if (const char* p = strstr(s, cen)) labtext = p;

    f->lab[0] = 0;
    if (labtext) {
        size_t n = strcspn(labtext, "[");
        if (n > 12) n = 12;
        memcpy(f->lab, labtext, n);
        f->lab[n] = 0;
        if (n > 0 && f->lab[n - 1] == '\n') f->lab[n - 1] = ' ';
    }
    if (!labtext) return false;

    char temp[48];
    size_t len = strlen(s);
    size_t tn = len > 6 ? len - 6 : 0;
    memcpy(temp, s, tn);
    temp[tn] = 0;
    if (below_zero(temp)) return false;
    tmpcnv(temp);
    f->t1 = t1;
    f->t2 = t2;
    return true;
}

// Term of a triplet: translation in cell units and axis code (+-1..3, 0 none).
bool parse_term(const char* term, float* t, int* c)
{
    *t = 0.0f;
    if (term[0] == '1' && !strchr(term, '/')) *t = 500.0f;
    if (strchr(term, '/')) {
        // The fraction must open the term: digit, '/', non-zero digit.
        if (!is_digit(term[0]) || term[1] != '/' || !is_digit(term[2]) || term[2] == '0')
            return false;
        *t = (float)(int)((term[0] - '0') * 500 / (term[2] - '0'));
    }
    *c = 0;
    if (strstr(term, "-x")) *c = -1;
    if (strstr(term, "+x") || term[0] == 'x') *c = 1;
    if (strstr(term, "-y")) *c = -2;
    if (strstr(term, "+y") || term[0] == 'y') *c = 2;
    if (strstr(term, "-z")) *c = -3;
    if (strstr(term, "+z") || term[0] == 'z') *c = 3;
    return true;
}

// The read after "Cell angles": alpha, beta, gamma in degrees, separated by
// commas or spaces. False unless the three make a cell of some volume.
bool parse_angles(const char* s, float* out)
{
    const double rad = 3.14159265358979 / 180;
    double c[3];
    const char* p = s;
    for (int k = 0; k < 3; k++) {
        p += strspn(p, ", ");
        char* end;
        const double v = strtod(p, &end);
        if (end == p || !(v > 0 && v < 180)) return false;
        p = end;
        out[k] = (float)v;
        c[k] = cos(v * rad);
    }
    if (*(p + strspn(p, ", \n")) != 0) return false;
    return 1 - c[0] * c[0] - c[1] * c[1] - c[2] * c[2] + 2 * c[0] * c[1] * c[2] > 1e-6;
}

// Multiplicity and letter of a Wyckoff block header read.
bool parse_block_header(const char* s, int* mul, char* letter)
{
    size_t len = strlen(s);
    if (len < 3 || !is_digit(s[1])) return false;
    if (is_digit(s[2])) {
        if (len < 4) return false;
        *mul = (s[1] - '0') * 10 + (s[2] - '0');
        *letter = s[3];
    } else {
        *mul = s[1] - '0';
        *letter = s[2];
    }
    return *mul <= MAX_WYCKOFF;
}

} // namespace

int read_cryst(const char* path, const char* phase_temp)
{
    static faza fz[MAX_PHASES];
    static pozy gen[MAX_GEN];
    static int entry_line[MAX_TYPES]; // where each retained record was read
    int nfz = 0, ngen = 0, nret = 0;
    char labb[13];

    for (float& g : cell_angles) g = 90;
    cell_angles_given = false;
    DataReader r;
    if (!r.open(path)) return reader_fail(nullptr, MSG_OPEN, 1);

    // The magnetic phase's own range below 0 K: no phase of the file can be it.
    if (phase_temp && below_zero(phase_temp)) return reader_fail(&r, MSG_CELLTYPE, 2);
    tmpcnv(phase_temp ? phase_temp : "");
    const float tm1 = t1, tm2 = t2;

    // Header: up to the first capital F, the rest of its line and one more.
    if (r.skip_to_char('F')) {
        r.get();
        r.get();
    }

    // Phase table: phase read, separator read, ...
    while (r.get() && !r.blank()) {
        if (nfz == MAX_PHASES) return reader_fail(&r, MSG_PHASES, 2);
        if (!parse_phase(r.buf, &fz[nfz])) return reader_fail(&r, MSG_CELLTYPE, 2);
        nfz++;
        if (!r.get() || r.blank()) break;
    }
    // Without a phase neither the phase's label nor the system is known.
    if (nfz == 0) return reader_fail(&r, MSG_CELLTYPE, 2);

    // Cell records.
    while (!strstr(r.buf, "CELL:")) {
        if (!r.get()) return reader_fail(&r, MSG_LATT, 2);
    }
    dx = dy = dz = -1.0f;
    for (;;) {
        read_constant(r.buf, "a=", &dx);
        read_constant(r.buf, "b=", &dy);
        read_constant(r.buf, "c=", &dz);
        r.get();
        float t = cell_temperature(r.buf);
        for (int i = 0; i < nfz; i++) {
            if (fz[i].t1 <= t && t <= fz[i].t2) {
                fz[i].tt = t;
                fz[i].a = dx;
                fz[i].b = dy;
                fz[i].c = dz;
            }
        }
        // Missing (-1), or zero: a minus sign reads as no digits, so "c=-3.3" is 0 too.
        if (!(dx > 0.0f && dy > 0.0f && dz > 0.0f) || t < 0.0f) return reader_fail(&r, MSG_LATT, 2);
        bool more;
        while ((more = r.get()) && r.blank()) {}
        if (!more || strstr(r.buf, "PARM:")) break;
    }

    // The "PARM:" read and three more; the fourth read after it opens the atoms.
    for (int i = 0; i < 3; i++) r.get();

    // Atom records at the temperature nearest the middle of the magnetic range.
    float tb = 2000.0f;
    const float ts = (tm1 + tm2) / 2;
    char labl[48], coord[48], tok[48];
    bool have = r.get();
    for (;;) {
        strcpy(labl, r.buf);
        int label_line = reader_line;
        r.get();
        strcpy(coord, r.buf);
        strip_newline(coord);

        char ttext[48] = "300.0";
        token(labl, " \n", 3, ttext, sizeof ttext);
        if (strchr(ttext, '[') || strstr(ttext, "RT")) strcpy(ttext, "300.0");
        if (strstr(ttext, "LHT")) strcpy(ttext, "4.2");
        if (strstr(ttext, "LNT")) strcpy(ttext, "77.0");
        const float T = (float)atof(ttext);
        if (T < 0.0f) {
            reader_line = label_line;
            return reader_fail(&r, MSG_XYZ, 2);
        }

        // Whole degrees of distance, as an int cast would give, without its
        // overflow on a temperature of any size.
        if (std::fabs(std::trunc(T - ts)) < std::fabs(std::trunc(tb - ts))) {
            nret = 0;
            tb = T;
        }
        if (T == tb) {
            char t1tok[48], t2tok[48];
            bool ok = have && token(labl, " \n", 1, t1tok, sizeof t1tok) &&
                      token(labl, " \n", 2, t2tok, sizeof t2tok) &&
                      token(coord, " ", 1, tok, sizeof tok);
            char letter = 0;
            int mul = 0;
            if (ok) {
                if (is_digit(t2tok[0]) && is_digit(t2tok[1])) {
                    mul = (t2tok[0] - '0') * 10 + (t2tok[1] - '0');
                    letter = t2tok[2];
                } else if (is_digit(t2tok[0])) {
                    mul = t2tok[0] - '0';
                    letter = t2tok[1];
                }
                ok = letter != 0;
            }
            if (!ok) {
                reader_line = label_line;
                return reader_fail(&r, MSG_XYZ, 2);
            }
            if (nret == MAX_DATA_TYPES) {
                reader_line = label_line;
                return reader_fail(&r, MSG_ATOMS, 2);
            }
            pozy& p = pz[nret];
            memset(&p, 0, sizeof p);
            memcpy(p.lab, t1tok, 3);
            p.lab[3] = 0;
            p.mul = (int16_t)mul;
            p.schon = letter;
            float v[3] = {-2.0f, -2.0f, -2.0f};
            for (int k = 0; k < 3; k++)
                if (token(coord, " ", k + 1, tok, sizeof tok)) v[k] = (float)atof(tok);
            p.x = v[0];
            p.y = v[1];
            p.z = v[2];
            entry_line[nret] = label_line;
            nret++;
            tb = T;
        }
        // The next read ends the section when blank, else it is the next label read.
        if (!(have = r.get()) || r.blank()) break;
    }
    for (int i = 0; i < nret; i++) {
        if (pz[i].x == -2.0f || pz[i].y == -2.0f || pz[i].z == -2.0f) {
            reader_line = entry_line[i];
            return reader_fail(&r, MSG_XYZ, 2);
        }
    }

    // The phase the atom temperature lies in.
    int nfb = 0;
    for (int i = 0; i < nfz; i++)
        if (fz[i].t1 <= tb && tb <= fz[i].t2) nfb = i;
    strcpy(labb, fz[nfb].lab);

    // Wyckoff blocks.
    bool more;
    while ((more = r.get()) && r.blank()) {}
    while (more) {
        int mul;
        char letter;
        if (!parse_block_header(r.buf, &mul, &letter)) return reader_fail(&r, MSG_WYCKOFF, 2);
        r.get();
        for (int j = 1; j <= mul; j++) {
            char marker[8];
            snprintf(marker, sizeof marker, "%d:(", j);
            const char* m = strstr(r.buf, marker);
            if (!m) {
                if (j == 1) {
                    size_t n = strlen(r.buf);
                    if (n > 12) n = 12;
                    memcpy(labb, r.buf, n);
                    labb[n] = 0;
                    if (n > 0 && labb[n - 1] == '\n') labb[n - 1] = ' ';
                }
                r.get();
                m = strstr(r.buf, marker);
                if (!m) return reader_fail(&r, MSG_WYCKOFF, 2);
            }
            char triplet[48];
            const char* from = m + strlen(marker);
            size_t tn = strcspn(from, ")\n");
            memcpy(triplet, from, tn);
            triplet[tn] = 0;

            if (!strstr(fz[nfb].lab, labb)) continue;

            float t[3];
            int c[3];
            for (int k = 0; k < 3; k++) {
                char term[6];
                if (!token(triplet, ", ", k + 1, term, sizeof term) ||
                    !parse_term(term, &t[k], &c[k]))
                    return reader_fail(&r, MSG_WYCKOFF, 2);
            }
            for (int i = 0; i < nret; i++) {
                const pozy& e = pz[i];
                if (e.mul != mul || e.schon != letter) continue;
                if (ngen == MAX_GEN) return reader_fail(&r, MSG_ATOMS, 2);
                pozy& g = gen[ngen++];
                g = e;
                const float fr[3] = {e.x, e.y, e.z};
                float out[3];
                for (int k = 0; k < 3; k++) {
                    int ax = std::abs(c[k]);
                    out[k] = ax ? t[k] + (c[k] > 0 ? 1.0f : -1.0f) * 500.0f * fr[ax - 1] : t[k];
                }
                g.x = out[0];
                g.y = out[1];
                g.z = out[2];
            }
        }
        more = r.get() && !r.blank();
    }
    // The angles stand after the blocks, where the old readers stopped.
    while (r.get()) {
        if (strncmp(r.buf, "Cell angles", 11)) continue;
        if (!r.get() || !parse_angles(r.buf, cell_angles)) return reader_fail(&r, MSG_LATT, 2);
        cell_angles_given = true;
        break;
    }
    r.close();

    // Cell assembly, grouped by type.
    int k = 0;
    for (int i = 0; i < nret; i++) {
        for (int g = 0; g < ngen; g++) {
            if (strcmp(gen[g].lab, pz[i].lab)) continue;
            float v[3] = {gen[g].x, gen[g].y, gen[g].z};
            for (float& q : v) {
                if (q > 500.0f) q -= 500.0f;
                if (q < 0.0f) q += 500.0f;
                // A position the 16-bit table cannot hold (or not a number)
                // is bad data rather than a wrapped coordinate.
                if (!(q > -32768.0f && q < 32768.0f)) return reader_fail(nullptr, MSG_XYZ, 2);
            }
            if (k == MAX_CELL_ATOMS) return reader_fail(nullptr, MSG_ATOMS, 2);
            atom& at = a[k++];
            memset(&at, 0, sizeof at);
            memcpy(at.lab, pz[i].lab, 4);
            at.typ = (int16_t)(i + 1);
            at.x = (int16_t)(int)v[0];
            at.y = (int16_t)(int)v[1];
            at.z = (int16_t)(int)v[2];
        }
    }
    np = k;
    ntyp = nret;
    return 0;
}
