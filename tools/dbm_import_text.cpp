// Tolerant reading of mCIF text: the defects real files carry are mended
// before the CIF parser sees them, each with a warning naming the file and
// the line, so a file is refused only where its meaning is really lost.
//
// The mended text is plain ASCII; letters beyond it are kept as "`HH", the
// code page 437 byte HH the program's font has for them ('?' where it has
// none), and turned back by decode_text().
#include "tools/dbm_import.h"

#include <gemmi/numb.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace mcif {

namespace {

// Code points of the upper half of code page 437, from 0x80.
const unsigned short CP437_HIGH[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Letters the code page lacks, written as the nearest one it has (an
// accent dropped or changed), so a name stays readable.
struct Near {
    unsigned cp;
    char ascii;
};
const Near NEAR[] = {
    {0xC0, 'A'},  {0xC1, 'A'},  {0xC2, 'A'},  {0xC3, 'A'},  {0xC8, 'E'},  {0xCA, 'E'},
    {0xCB, 'E'},  {0xCC, 'I'},  {0xCD, 'I'},  {0xCE, 'I'},  {0xCF, 'I'},  {0xD2, 'O'},
    {0xD3, 'O'},  {0xD4, 'O'},  {0xD5, 'O'},  {0xD8, 'O'},  {0xD9, 'U'},  {0xDA, 'U'},
    {0xDB, 'U'},  {0xDD, 'Y'},  {0xE3, 'a'},  {0xF5, 'o'},  {0xF8, 'o'},  {0xFD, 'y'},
    {0x107, 'c'}, {0x106, 'C'}, {0x10D, 'c'}, {0x10C, 'C'}, {0x11B, 'e'}, {0x119, 'e'},
    {0x142, 'l'}, {0x141, 'L'}, {0x144, 'n'}, {0x148, 'n'}, {0x159, 'r'}, {0x158, 'R'},
    {0x15B, 's'}, {0x15A, 'S'}, {0x161, 's'}, {0x160, 'S'}, {0x15F, 's'}, {0x163, 't'},
    {0x165, 't'}, {0x16F, 'u'}, {0x17A, 'z'}, {0x17C, 'z'}, {0x17E, 'z'}, {0x17D, 'Z'},
    {0x131, 'i'}, {0x11F, 'g'}, {0x151, 'o'}, {0x171, 'u'}, {0x103, 'a'}, {0x101, 'a'},
    {0x113, 'e'}, {0x12B, 'i'}, {0x14D, 'o'}, {0x16B, 'u'}, {0x100, 'A'}, {0x102, 'A'},
    {0x104, 'A'}, {0x105, 'a'}, {0x10E, 'D'}, {0x10F, 'd'}, {0x110, 'D'}, {0x111, 'd'},
    {0x112, 'E'}, {0x118, 'E'}, {0x11A, 'E'}, {0x11E, 'G'}, {0x12A, 'I'}, {0x130, 'I'},
    {0x143, 'N'}, {0x147, 'N'}, {0x14C, 'O'}, {0x150, 'O'}, {0x15E, 'S'}, {0x162, 'T'},
    {0x164, 'T'}, {0x16A, 'U'}, {0x16E, 'U'}, {0x170, 'U'}, {0x179, 'Z'}, {0x17B, 'Z'},
    {0x218, 'S'}, {0x219, 's'}, {0x21A, 'T'}, {0x21B, 't'}};

// The code page 437 byte of a code point: 0 when it has none.
int cp437_of(unsigned cp)
{
    if (cp < 0x80) return int(cp);
    for (int i = 0; i < 128; ++i)
        if (CP437_HIGH[i] == cp) return 0x80 + i;
    for (const Near& n : NEAR)
        if (n.cp == cp) return (unsigned char)n.ascii;
    return 0;
}

// One UTF-8 sequence at s[i]: its code point and length; a byte that
// starts none is taken as Latin-1 (older files were written so).
unsigned decode_utf8(const std::string& s, size_t i, size_t& len)
{
    unsigned char c = s[i];
    int n = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : -1;
    if (n > 0 && i + n < s.size() + 0) {
        unsigned cp = c & (0x3F >> n);
        bool ok = true;
        for (int k = 1; k <= n && ok; ++k) {
            unsigned char d = i + k < s.size() ? (unsigned char)s[i + k] : 0;
            if ((d & 0xC0) != 0x80) ok = false;
            cp = cp << 6 | (d & 0x3F);
        }
        if (ok) {
            len = size_t(n) + 1;
            return cp;
        }
    }
    len = 1;
    return c;
}

struct Tok {
    std::string text;
    char quote = 0; // ' or " when quoted
};

// A number, perhaps mistyped: digits, signs, points and an exponent, then
// perhaps an uncertainty in brackets, itself perhaps mistyped ("(I)").
bool numberish(const std::string& t)
{
    if (t.empty() ||
        !(std::isdigit((unsigned char)t[0]) || t[0] == '-' || t[0] == '+' || t[0] == '.'))
        return false;
    size_t br = t.find('(');
    bool digit = false;
    for (size_t i = 0; i < std::min(br, t.size()); ++i) {
        if (std::isdigit((unsigned char)t[i])) digit = true;
        if (!std::strchr("0123456789.+-eE", t[i])) return false;
    }
    if (br == std::string::npos) return digit;
    std::string unc = t.substr(br + 1);
    if (unc.size() > 7) return false;
    for (char c : unc)
        if (!std::isalnum((unsigned char)c) && !std::strchr(".()", c)) return false;
    return digit;
}

} // namespace

// A number mistyped in a way that leaves its value plain: "2.68(1).",
// "-1.6(1.3)", "5..88848(6)", "7.121(8", "7.23(I)". The uncertainty is not
// used, so it is dropped with the mistake. Empty when the text cannot be
// mended.
std::string mended_number(const std::string& t)
{
    if (!numberish(t) || !std::isnan(gemmi::cif::as_number(t))) return "";
    std::string s = t.substr(0, t.find('('));
    std::string u;
    for (char c : s)
        if (!(c == '.' && !u.empty() && u.back() == '.')) u += c;
    while (!u.empty() && u.back() == '.' && u.find('.') != u.size() - 1) u.pop_back();
    if (u.empty() || std::isnan(gemmi::cif::as_number(u))) return "";
    return u;
}

std::string decode_text(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '`' && i + 2 < s.size() && std::isxdigit((unsigned char)s[i + 1]) &&
            std::isxdigit((unsigned char)s[i + 2])) {
            out += char(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string tolerant_text(const std::string& raw, const std::string& path,
                          std::vector<std::string>& warnings)
{
    auto warn = [&](int line, const std::string& what) {
        warnings.push_back(path + ":" + std::to_string(line) + ": " + what);
    };

    // Characters: line ends, control bytes, letters beyond ASCII.
    std::string text;
    text.reserve(raw.size() + raw.size() / 8);
    int line = 1;
    int warned_ctrl = 0, warned_quote = 0, warned_minus = 0;
    for (size_t i = 0; i < raw.size();) {
        unsigned char c = raw[i];
        if (c == '\r') {
            text += '\n';
            ++line;
            i += i + 1 < raw.size() && raw[i + 1] == '\n' ? 2 : 1;
            continue;
        }
        if (c == '\n') {
            text += '\n';
            ++line, ++i;
            continue;
        }
        if ((c < 0x20 && c != '\t') || c == 0x7F) {
            if (warned_ctrl != line) {
                char b[8];
                std::snprintf(b, sizeof b, "0x%02X", c);
                warn(line, std::string("control byte ") + b + " dropped");
                warned_ctrl = line;
            }
            ++i;
            continue;
        }
        if (c == '`') {
            text += "`60";
            ++i;
            continue;
        }
        if (c < 0x80) {
            text += char(c);
            ++i;
            continue;
        }
        size_t len;
        unsigned cp = decode_utf8(raw, i, len);
        i += len;
        if (cp == 0x2018 || cp == 0x2019 || cp == 0x201A || cp == 0x2032 || cp == 0x201C ||
            cp == 0x201D || cp == 0x201E || cp == 0x2033) {
            bool dbl = cp == 0x201C || cp == 0x201D || cp == 0x201E || cp == 0x2033;
            text += dbl ? '"' : '\'';
            if (warned_quote != line) warn(line, "curly quote read as a straight one");
            warned_quote = line;
        } else if (cp == 0x2212 || cp == 0x2013 || cp == 0x2012 || cp == 0x2010 || cp == 0x2011) {
            text += '-';
            if (warned_minus != line) warn(line, "minus sign or dash read as '-'");
            warned_minus = line;
        } else if (cp == 0xA0 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F) {
            text += ' ';
        } else if (cp == 0xFEFF || (cp >= 0x300 && cp <= 0x36F)) {
            // A byte order mark says nothing; an accent written after its
            // letter (u and U+0308 for "u") leaves the letter plain.
        } else {
            int b = cp437_of(cp);
            char hx[8];
            if (b >= 0x80) {
                std::snprintf(hx, sizeof hx, "`%02X", b);
                text += hx;
            } else {
                text += b ? char(b) : '?';
            }
        }
    }

    // Lines: quotes, values, tags and headers.
    std::string out;
    out.reserve(text.size() + 64);
    bool in_field = false;
    enum { TOP, LOOP_TAGS, LOOP_VALUES } ctx = TOP;
    bool want_value = false, seen_data = false;
    size_t want_at = 0;
    // A tag whose value never came is unknown: "?" after it.
    auto no_value = [&]() {
        if (!want_value) return;
        out.insert(want_at, " ?");
        warn(line, "tag without a value before this line read as unknown");
        want_value = false;
    };
    size_t p = 0;
    line = 0;
    while (p < text.size()) {
        size_t e = text.find('\n', p);
        if (e == std::string::npos) e = text.size();
        std::string l = text.substr(p, e - p);
        p = e + 1;
        ++line;
        if (in_field) {
            if (!l.empty() && l[0] == ';') in_field = false;
            out += l + "\n";
            continue;
        }
        if (!l.empty() && l[0] == ';') {
            in_field = true;
            want_value = false;
            if (ctx == LOOP_TAGS) ctx = LOOP_VALUES;
            out += l + "\n";
            continue;
        }
        // Tokens, as CIF reads them: a quote ends where a blank or the end
        // of the line follows it.
        std::vector<Tok> toks;
        bool mended = false;
        size_t i = 0;
        while (i < l.size()) {
            if (l[i] == ' ' || l[i] == '\t') {
                ++i;
                continue;
            }
            if (l[i] == '#') break;
            Tok t;
            if (l[i] == '\'' || l[i] == '"') {
                char q = l[i];
                size_t j = i + 1;
                while (j < l.size() &&
                       !(l[j] == q && (j + 1 == l.size() || l[j + 1] == ' ' || l[j + 1] == '\t')))
                    ++j;
                t.quote = q;
                if (j >= l.size()) {
                    std::string body = l.substr(i + 1);
                    size_t last = body.rfind(q);
                    if (last != std::string::npos) body = body.substr(0, last);
                    while (!body.empty() && body.back() == ' ') body.pop_back();
                    t.text = body;
                    warn(line, "unclosed quote closed at the end of the line");
                    mended = true;
                    i = l.size();
                } else {
                    t.text = l.substr(i + 1, j - i - 1);
                    i = j + 1;
                }
            } else {
                size_t j = i;
                while (j < l.size() && l[j] != ' ' && l[j] != '\t') ++j;
                t.text = l.substr(i, j - i);
                i = j;
                std::string m = mended_number(t.text);
                if (!m.empty()) {
                    warn(line, "number '" + t.text + "' read as " + m);
                    t.text = m;
                    mended = true;
                }
            }
            toks.push_back(t);
        }
        auto rebuild = [&](const std::vector<Tok>& ts, size_t from) {
            std::string r;
            for (size_t k = from; k < ts.size(); ++k) {
                if (!r.empty()) r += ' ';
                const Tok& t = ts[k];
                if (!t.quote) {
                    r += t.text;
                    continue;
                }
                // The other quote where the text holds this one before a blank.
                char q = t.quote;
                if ((t.text + " ").find(std::string(1, q) + " ") != std::string::npos)
                    q = q == '\'' ? '"' : '\'';
                r += q + t.text + q;
            }
            return r;
        };
        // A value with blanks quoted as one, in the quote its text allows.
        auto quoted_rest = [&](size_t from) {
            Tok all;
            std::string s;
            for (size_t k = from; k < toks.size(); ++k) {
                if (!s.empty()) s += ' ';
                s += toks[k].quote ? toks[k].quote + toks[k].text + toks[k].quote : toks[k].text;
            }
            all.text = s;
            all.quote = '\'';
            return rebuild({all}, 0);
        };
        if (toks.empty()) {
            out += l + "\n";
            continue;
        }
        const Tok& f = toks[0];
        std::string low;
        for (char c : f.text) low += char(std::tolower((unsigned char)c));
        if (!f.quote && (low.compare(0, 5, "data_") == 0 || low == "loop_" || f.text[0] == '_'))
            no_value();
        if (!f.quote && low.compare(0, 5, "data_") == 0) {
            ctx = TOP;
            want_value = false;
            if (seen_data) {
                warn(line, "repeated data_ header dropped");
                out += "\n";
                continue;
            }
            seen_data = true;
            out += l + "\n";
            continue;
        }
        if (!f.quote && low == "loop_") {
            ctx = LOOP_TAGS;
            want_value = false;
            out += (mended ? rebuild(toks, 0) : l) + "\n";
            continue;
        }
        if (!f.quote && f.text[0] == '_') {
            if (ctx == LOOP_TAGS && toks.size() == 1) {
                out += l + "\n";
                continue;
            }
            ctx = TOP;
            want_value = toks.size() == 1;
            want_at = out.size() + l.size();
            if (toks.size() > 2) {
                warn(line, "value with blanks read as one");
                out += f.text + " " + quoted_rest(1) + "\n";
            } else {
                out += (mended ? rebuild(toks, 0) : l) + "\n";
            }
            continue;
        }
        if (ctx == LOOP_TAGS) ctx = LOOP_VALUES;
        if (ctx == LOOP_VALUES) {
            out += (mended ? rebuild(toks, 0) : l) + "\n";
            continue;
        }
        if (want_value) {
            want_value = false;
            if (toks.size() > 1) {
                warn(line, "value with blanks read as one");
                out += quoted_rest(0) + "\n";
            } else {
                out += (mended ? rebuild(toks, 0) : l) + "\n";
            }
            continue;
        }
        // A line outside a loop that starts with a value: a tag that lost
        // its '_', or a value without a tag.
        bool taglike = !f.quote && toks.size() >= 2 && std::isalpha((unsigned char)f.text[0]) &&
                       f.text.find('_') != std::string::npos;
        if (taglike) {
            warn(line, "tag without its '_' read as _" + f.text);
            out +=
                "_" + f.text + " " + (toks.size() > 2 ? quoted_rest(1) : rebuild(toks, 1)) + "\n";
            continue;
        }
        warn(line, "value without a tag dropped: " + l.substr(0, 40));
        out += "\n";
    }
    no_value();
    return out;
}

} // namespace mcif
