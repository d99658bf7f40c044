// Tolerant reading of mCIF text: the defects real files carry are mended
// before the CIF parser sees them, each with a warning naming the file and
// the line, so a file is refused only where its meaning is really lost.
//
// The mended text is plain ASCII; letters beyond it are kept as "`HH", the
// code page 437 byte HH the program's font has for them ('?' where it has
// none), and turned back by decode_text().
#include "import/mend.h"

#include "import/reference.h"
#include "import/structure.h"

#include <gemmi/numb.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <regex>
#include <set>

namespace mcif {

namespace {

using Warn = std::function<void(int line, const std::string& what)>;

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

// Characters: line ends, control bytes, letters beyond ASCII.
std::string mend_characters(const std::string& raw, const Warn& warn)
{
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
            char hx[12];
            if (b >= 0x80) {
                std::snprintf(hx, sizeof hx, "`%02X", b);
                text += hx;
            } else {
                text += b ? char(b) : '?';
            }
        }
    }
    return text;
}

// Tokens, as CIF reads them: a quote ends where a blank or the end of the
// line follows it. `mended` tells whether any was mended.
std::vector<Tok> tokens_of(const std::string& l, int line, const Warn& warn, bool& mended)
{
    std::vector<Tok> toks;
    mended = false;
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
    return toks;
}

// The tokens from `from` as a line again.
std::string rebuild(const std::vector<Tok>& ts, size_t from)
{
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
}

// A value with blanks quoted as one, in the quote its text allows.
std::string quoted_rest(const std::vector<Tok>& toks, size_t from)
{
    Tok all;
    std::string s;
    for (size_t k = from; k < toks.size(); ++k) {
        if (!s.empty()) s += ' ';
        s += toks[k].quote ? toks[k].quote + toks[k].text + toks[k].quote : toks[k].text;
    }
    all.text = s;
    all.quote = '\'';
    return rebuild({all}, 0);
}

// A tag as the importer looks it up: small letters, '.' as '_'.
std::string tag_key(const std::string& t)
{
    std::string k;
    for (char c : t) k += c == '.' ? '_' : char(std::tolower((unsigned char)c));
    return k;
}

bool temperature_tag(const std::string& key)
{
    for (const char* t : {"_transition_temperature", "_experiment_temperature", "_neel_temperature",
                          "_magn_diffrn_temperature"})
        if (key == t) return true;
    return false;
}

// The tags whose values are numbers the structure is made of.
bool numeric_tag(const std::string& key)
{
    static const std::set<std::string> tags = {
        "_cell_length_a",
        "_cell_length_b",
        "_cell_length_c",
        "_cell_angle_alpha",
        "_cell_angle_beta",
        "_cell_angle_gamma",
        "_atom_site_fract_x",
        "_atom_site_fract_y",
        "_atom_site_fract_z",
        "_atom_site_occupancy",
        "_atom_site_moment_crystalaxis_x",
        "_atom_site_moment_crystalaxis_y",
        "_atom_site_moment_crystalaxis_z",
        "_atom_site_moment_magnitude",
        "_atom_site_moment_fourier_param_cos",
        "_atom_site_moment_fourier_param_sin",
        "_cell_wave_vector_x",
        "_cell_wave_vector_y",
        "_cell_wave_vector_z",
    };
    return tags.count(key) || temperature_tag(key);
}

// A value where a number belongs that is no number as it stands: a comma
// or bracket typed after it ("-0.1(6),", "5.191)"), letters after it
// ("5.6lS(2)"), a unit or a mark ("160K", "520(?)", "1.5 (3T)"); of a
// temperature, a range ("51-78") as its upper end. "" when it is a number,
// unknown, or no number starts it (a bound "<300" stays as written).
std::string context_number(const std::string& text, bool temperature)
{
    if (text.empty() || text == "?" || text == "." || !std::isnan(gemmi::cif::as_number(text)))
        return "";
    static const std::regex range("^\\s*([0-9]+\\.?[0-9]*)\\s*-\\s*([0-9]+\\.?[0-9]*)\\s*K?\\s*$");
    static const std::regex lead("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?");
    std::smatch m;
    if (temperature && std::regex_match(text, m, range)) return m[2].str();
    std::string s = text;
    while (!s.empty() && (s.back() == ',' || s.back() == ';')) s.pop_back();
    if (!s.empty() && s.back() == ')' && s.find('(') == std::string::npos) s.pop_back();
    if (!s.empty() && !std::isnan(gemmi::cif::as_number(s))) return s.substr(0, s.find('('));
    std::string mn = mended_number(s);
    if (!mn.empty()) return mn;
    // Letters after the number, no digit among them outside brackets: a
    // digit after a letter ("4.x6") leaves the value unknown.
    if (std::regex_search(s, m, lead) && m.length(0) > 0 && m[0].str().back() != '.') {
        std::string v = m[0].str(), rest = m.suffix().str();
        int depth = 0;
        for (char c : rest) {
            depth += c == '(' ? 1 : c == ')' ? -1 : 0;
            if (depth == 0 && std::isdigit((unsigned char)c)) return "";
        }
        if (!std::isnan(gemmi::cif::as_number(v))) return v;
    }
    return "";
}

// A vector written with brackets inside its brackets ("[1/2 [1/2 1/2] ]")
// as one pair of them: the inner ones, and blanks inside the outer ones'
// ends, dropped.
std::string flat_brackets(const std::string& l)
{
    int depth = 0, most = 0;
    for (char c : l) {
        if (c == '[') most = std::max(most, ++depth);
        if (c == ']') --depth;
    }
    if (most < 2) return l;
    std::string r;
    depth = 0;
    for (char c : l) {
        if (c == '[') {
            if (depth++ > 0) continue;
        } else if (c == ']') {
            if (depth == 0 || --depth > 0) continue;
            while (!r.empty() && r.back() == ' ') r.pop_back();
        } else if (c == ' ' && depth > 0 && !r.empty() && r.back() == '[') {
            continue;
        }
        r += c;
    }
    return r;
}

// Lines: quotes, values, tags and headers, one line at a time.
class LineMender {
public:
    LineMender(const Warn& w, size_t size) : warn(w) { out.reserve(size); }
    void take(const std::string& l);
    // The same line once more, mended.
    void take_again(const std::string& l)
    {
        --line;
        take(l);
    }
    std::string finish()
    {
        no_value();
        return out;
    }

private:
    // A tag whose value never came is unknown: "?" after it.
    void no_value()
    {
        if (!want_value) return;
        out.insert(want_at, " ?");
        warn(line, "tag without a value before this line read as unknown");
        want_value = false;
    }
    // A value of a tag whose values are numbers mended where it is none
    // as it stands, with a warning; `mended` set.
    void numeric(Tok& t, const std::string& tag, bool& mended)
    {
        const std::string key = tag_key(tag);
        if (!numeric_tag(key)) return;
        std::string m = context_number(t.text, temperature_tag(key));
        if (m.empty()) return;
        warn(line, "number '" + t.text + "' read as " + m);
        t.text = m;
        t.quote = 0;
        mended = true;
    }
    const Warn& warn;
    std::string out;
    int line = 0;
    bool in_field = false;
    enum { TOP, LOOP_TAGS, LOOP_VALUES } ctx = TOP;
    bool want_value = false, seen_data = false;
    size_t want_at = 0;
    std::string want_tag;               // the tag whose value the next line holds
    std::vector<std::string> loop_tags; // the current loop's
    size_t loop_values = 0;             // its values so far
};

void LineMender::take(const std::string& l)
{
    ++line;
    if (in_field) {
        if (!l.empty() && l[0] == ';') in_field = false;
        out += l + "\n";
        return;
    }
    if (!l.empty() && l[0] == ';') {
        in_field = true;
        want_value = false;
        if (ctx == LOOP_TAGS) ctx = LOOP_VALUES;
        if (ctx == LOOP_VALUES) ++loop_values;
        out += l + "\n";
        return;
    }
    if (ctx != TOP && l.find('[') != std::string::npos) {
        std::string flat = flat_brackets(l);
        if (flat != l) {
            warn(line, "brackets inside a vector's brackets dropped: " + flat.substr(0, 40));
            return take_again(flat);
        }
    }
    bool mended;
    std::vector<Tok> toks = tokens_of(l, line, warn, mended);
    if (toks.empty()) {
        out += l + "\n";
        return;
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
            return;
        }
        seen_data = true;
        out += l + "\n";
        return;
    }
    if (!f.quote && low == "loop_") {
        ctx = LOOP_TAGS;
        want_value = false;
        loop_tags.clear();
        loop_values = 0;
        out += (mended ? rebuild(toks, 0) : l) + "\n";
        return;
    }
    if (!f.quote && f.text[0] == '_') {
        if (ctx == LOOP_TAGS && toks.size() == 1) {
            loop_tags.push_back(f.text);
            out += l + "\n";
            return;
        }
        ctx = TOP;
        want_value = toks.size() == 1;
        want_tag = f.text;
        want_at = out.size() + l.size();
        if (toks.size() > 2) {
            // A number with a unit or a note after a blank ("1.5 (3T)") is
            // the number; other values are kept whole.
            Tok whole{quoted_rest(toks, 1), 0};
            whole.text = whole.text.substr(1, whole.text.size() - 2);
            bool num = false;
            numeric(whole, f.text, num);
            if (num) {
                out += f.text + " " + whole.text + "\n";
                return;
            }
            warn(line, "value with blanks read as one");
            out += f.text + " " + quoted_rest(toks, 1) + "\n";
        } else {
            if (toks.size() == 2) numeric(toks[1], f.text, mended);
            out += (mended ? rebuild(toks, 0) : l) + "\n";
        }
        return;
    }
    if (ctx == LOOP_TAGS) ctx = LOOP_VALUES;
    if (ctx == LOOP_VALUES) {
        for (Tok& t : toks)
            if (!loop_tags.empty()) numeric(t, loop_tags[loop_values++ % loop_tags.size()], mended);
        out += (mended ? rebuild(toks, 0) : l) + "\n";
        return;
    }
    if (want_value) {
        want_value = false;
        if (toks.size() > 1) {
            warn(line, "value with blanks read as one");
            out += quoted_rest(toks, 0) + "\n";
        } else {
            numeric(toks[0], want_tag, mended);
            out += (mended ? rebuild(toks, 0) : l) + "\n";
        }
        return;
    }
    // A line outside a loop that starts with a value: a tag that lost
    // its '_', or a value without a tag.
    bool taglike = !f.quote && toks.size() >= 2 && std::isalpha((unsigned char)f.text[0]) &&
                   f.text.find('_') != std::string::npos;
    if (taglike) {
        warn(line, "tag without its '_' read as _" + f.text);
        out +=
            "_" + f.text + " " + (toks.size() > 2 ? quoted_rest(toks, 1) : rebuild(toks, 1)) + "\n";
        return;
    }
    warn(line, "value without a tag dropped: " + l.substr(0, 40));
    out += "\n";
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

std::string tolerant_text(const std::string& raw, const std::string& path,
                          std::vector<std::string>& warnings)
{
    // A few warnings say what was mended; a file with a defect on each of
    // its lines gets a count of the rest, not a line (and the memory) each.
    size_t more = 0;
    Warn warn = [&](int line, const std::string& what) {
        if (warnings.size() < MAX_WARNINGS)
            warnings.push_back(path + ":" + std::to_string(line) + ": " + what);
        else
            ++more;
    };
    std::string text = mend_characters(raw, warn);
    LineMender lines(warn, text.size() + 64);
    for (size_t p = 0; p < text.size();) {
        size_t e = text.find('\n', p);
        if (e == std::string::npos) e = text.size();
        lines.take(text.substr(p, e - p));
        p = e + 1;
    }
    std::string mended = lines.finish();
    if (more) warnings.push_back(path + ": " + std::to_string(more) + " more defects mended");
    return mended;
}

} // namespace mcif
