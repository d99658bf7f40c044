// Type words and remarks: the kind of order a structure has ("antiferro
// noncoll", "ferro spiral incommens"), the crystal system's word, and what
// a file's remarks say that changes a phase's meaning.
#include "import/kind.h"

#include "import/numbers.h"

#include <algorithm>
#include <regex>

namespace mcif {

namespace {

bool rational_k(const Vec& k)
{
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        for (int d = 1; d <= 12 && !ok; ++d)
            if (std::fabs(k[i] * d - std::round(k[i] * d)) < 1e-3) ok = true;
        if (!ok) return false;
    }
    return true;
}

// Modulations: cosine terms along one direction are a sine modulation,
// cosine and sine terms together a spiral.
bool classify_modulated(Structure& st, std::string& why)
{
    bool spiral = false;
    Vec dir{0, 0, 0};
    bool sine = true;
    for (Site& s : st.sites) {
        if (!s.fourier) continue;
        Vec c = to_view(s.fcos, st.hex), sn = to_view(s.fsin, st.hex);
        auto cross = [](const Vec& a, const Vec& b) {
            return Vec{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                       a[0] * b[1] - a[1] * b[0]};
        };
        // Terms of a tenth of a Bohr magneton and less are within the
        // errors of such refinements (0.05(3) muB, say).
        if (norm(c) > 0.1 && norm(sn) > 0.1 && norm(cross(c, sn)) > 0.05 * norm(c) * norm(sn))
            spiral = true;
        for (const Vec& v : {c, sn}) {
            if (norm(v) <= 0.1) continue;
            if (norm(dir) == 0)
                dir = v;
            else if (norm(cross(dir, v)) > 0.02 * norm(dir) * norm(v))
                sine = false;
        }
    }
    if (norm(dir) == 0) {
        why = "modulated structure without moments";
        return false;
    }
    bool commens = true;
    for (const Vec& k : st.k) commens = commens && rational_k(k);
    // The modulation averages out; a constant part decides the kind.
    Vec net{0, 0, 0}, d0{0, 0, 0};
    bool par = true;
    int nm = 0;
    for (const Site& s : st.sites)
        for (const Vec& m0 : s.mom) {
            Vec m = to_view(m0, st.hex);
            if (norm(m) < 0.01) continue;
            for (int i = 0; i < 3; ++i) net[i] += m[i];
            ++nm;
            if (norm(d0) == 0)
                d0 = m;
            else if ((d0[0] * m[0] + d0[1] * m[1] + d0[2] * m[2]) / (norm(d0) * norm(m)) < 1 - 1e-6)
                par = false;
        }
    st.kind = nm == 0 || norm(net) < 0.01 * nm ? "antiferro" : par ? "ferro" : "ferri";
    st.structure = spiral || !sine ? "spiral" : "sinemod";
    st.faza = st.kind + " " + st.structure + (commens ? " commens" : " incommens");
    return true;
}

} // namespace

bool classify(Structure& st, std::string& why)
{
    if (st.modulated) return classify_modulated(st, why);
    // In the cell's metric: the net moment against the sum of the sizes,
    // and the angles between moments.
    const double r = PI / 180;
    const double G[3][3] = {{1, std::cos(st.ga * r), std::cos(st.be * r)},
                            {std::cos(st.ga * r), 1, std::cos(st.al * r)},
                            {std::cos(st.be * r), std::cos(st.al * r), 1}};
    auto dot = [&](const Vec& u, const Vec& v) {
        double d = 0;
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k) d += u[i] * G[i][k] * v[k];
        return d;
    };
    Vec net{0, 0, 0}, dir{0, 0, 0};
    double sum = 0, least = 1e9, most = 0;
    int nm = 0;
    bool have_dir = false, collinear = true;
    for (const Site& s : st.sites)
        for (const Vec& m : s.mom) {
            double l = std::sqrt(std::max(0.0, dot(m, m)));
            if (l < 0.01) continue;
            ++nm;
            for (int i = 0; i < 3; ++i) net[i] += m[i];
            sum += l;
            least = std::min(least, l), most = std::max(most, l);
            if (!have_dir) {
                dir = m, have_dir = true;
                continue;
            }
            double c = dot(dir, m) / (std::sqrt(dot(dir, dir)) * l);
            // The files give moments to a few decimals: a canting of a
            // fraction of a degree is still a canting.
            if (std::fabs(c) < 1 - 1e-6) collinear = false;
        }
    if (nm == 0) {
        why = "no magnetic moment";
        return false;
    }
    // A net moment of over 90 % of the sum of the sizes, with no moment
    // against it, is a ferromagnet, canted or not; one under a hundredth of a
    // Bohr magneton per atom is none. Moments of one size (within 10 %) with
    // a net moment under 10 % of their sum are an antiferromagnet, canted
    // (weakly ferromagnetic, as hematite) or refined a little unequal.
    double n = std::sqrt(std::max(0.0, dot(net, net)));
    bool along = true;
    for (const Site& s : st.sites)
        for (const Vec& m : s.mom)
            if (dot(m, m) >= 1e-4 && dot(m, net) <= 0) along = false;
    if (n < 0.01 * nm || (n < 0.1 * sum && most <= 1.1 * least))
        st.kind = "antiferro";
    else if (n > 0.9 * sum && along)
        st.kind = "ferro";
    else
        st.kind = "ferri";
    st.structure = collinear ? "coll" : "noncoll";
    st.faza = st.kind + " " + st.structure;
    return true;
}

std::string system_word(const Structure& st)
{
    // The system of the parent group the phase line shows, by its number;
    // the cell's only where the file gives none.
    static const std::pair<int, const char*> by_number[] = {
        {2, "tricl"}, {15, "monoc"}, {74, "ortho"}, {142, "tetra"}, {194, "hexag"}, {230, "cubic"}};
    for (auto& b : by_number)
        if (st.parent_no >= 1 && st.parent_no <= b.first) return b.second;
    auto r = [](double v, double w) { return std::fabs(v - w) < 0.05; };
    auto eq = [](double u, double v) { return std::fabs(u - v) < 1e-4 * std::max(u, v); };
    if (st.hex) return "hexag";
    int right = r(st.al, 90) + r(st.be, 90) + r(st.ga, 90);
    if (right == 3) {
        if (eq(st.a, st.b) && eq(st.b, st.c)) return "cubic";
        if (eq(st.a, st.b)) return "tetra";
        return "ortho";
    }
    return right == 2 ? "monoc" : "tricl";
}

// What the file's remarks say that changes a phase's meaning, in short:
// "field-induced 5.8 T", "moment size arbitrary", "pressure 2 GPa". Read
// sentence by sentence; a sentence about other phases, zero field, how a
// field was used to tell models apart, a synthesis under pressure, or the
// direction, sign or canting of the moments does not count.
std::vector<std::string> remarks_of(const std::string& text)
{
    const auto icase = std::regex::icase;
    static const std::regex field(
        "under (a |an )?([0-9.]+ ?T )?(applied |external )?(magnetic )?fiel|field[- ]induced|"
        "induced (under|by) (a |an )?(applied )?(magnetic )?field|"
        "in (a |an )?(applied )?(magnetic )?field|magnetic fiel[d]? of|"
        "with (a )?field along|field range|fields? along|large magnetic field|H ?= ?[0-9.]+ ?T|"
        "\\bH along|magnetic field along|effect of the applied field|flop above [0-9.]+ ?T|"
        "[0-9] T\\b.*(between|phase)|phase between .* T\\b|Tesla at|measurement at [0-9.]+ ?T|"
        "from [0-9.]+ ?T on",
        icase);
    static const std::regex not_field(
        "without (applied )?field|zero field|other phases|another phase|other .*phases are "
        "reported|other structures|see #|absence of|different phase|dependen|variation of|"
        "by means of|becomes|merge|exhibits",
        icase);
    static const std::regex tesla("([0-9]+(\\.[0-9]+)?) ?T\\b");
    static const std::regex size("(magnitude|modul|absolute value|scale|size|arbitrary value|"
                                 "values? of the "
                                 "(magnetic )?moments?|moments? value)",
                                 icase);
    static const std::regex lost("(arbitrar|unknown|undetermined|not determined|absent|unreported|"
                                 "not refined)",
                                 icase);
    static const std::regex not_size("(direction|orientation|sign\\b|plane of)", icase);
    static const std::regex arbitrary_word("arbitrar", icase);
    static const std::regex arbitrary_size("scale|values?\\b|magnitude|maagnitude|modul|unit|unity",
                                           icase);
    static const std::regex not_arbitrary_size("\\bsign\\b|canting|orientation|initial phase|"
                                               "basis|distinction|absolute values were taken",
                                               icase);
    static const std::regex direction("direction", icase);
    static const std::regex modulus("modul", icase);
    static const std::regex gpa("([0-9]+(\\.[0-9]+)?) ?GPa");
    static const std::regex gpa_at("(at|pressure( of)?) ([0-9]+(\\.[0-9]+)?) ?GPa", icase);
    static const std::regex pressure("pressure|GPa", icase);
    static const std::regex not_pressure("synthesi|ambient pressure|zero pressure|at several "
                                         "lower|also reports|another structure under pressure|"
                                         "cannot be included",
                                         icase);
    static const std::regex high_pressure("high-pressure magnetic structure", icase);
    std::vector<std::string> out;
    auto add = [&](const std::string& r) {
        for (const std::string& o : out)
            if (o.compare(0, 8, r.substr(0, 8)) == 0) return;
        out.push_back(r);
    };
    std::string sentence;
    for (size_t i = 0; i <= text.size(); ++i) {
        char c = i < text.size() ? text[i] : '\n';
        bool end = c == '\n' || (c == '.' && i + 1 < text.size() && text[i + 1] == ' ');
        if (!end) {
            sentence += c;
            continue;
        }
        if (std::regex_search(sentence, field) && !std::regex_search(sentence, not_field))
            add("field-induced");
        const bool arb = std::regex_search(sentence, arbitrary_word);
        if (arb && std::regex_search(sentence, arbitrary_size) &&
            !std::regex_search(sentence, not_arbitrary_size) &&
            !(std::regex_search(sentence, direction) && !std::regex_search(sentence, modulus))) {
            // "unknown ... given an arbitrary value" is arbitrary.
            out.erase(std::remove(out.begin(), out.end(), "moment size unknown"), out.end());
            add("moment size arbitrary");
        } else if (!arb && std::regex_search(sentence, size) && std::regex_search(sentence, lost) &&
                   !std::regex_search(sentence, not_size)) {
            add("moment size unknown");
        }
        if (std::regex_search(sentence, pressure) && (!std::regex_search(sentence, not_pressure) ||
                                                      std::regex_search(sentence, high_pressure)))
            add("pressure");
        sentence.clear();
    }
    // The pressure of the experiment: the one it was "at", else the first
    // given ("Pressure induced phase. Spin arrangement at 2.25 GPa. Between
    // 1 and 4 GPa ...").
    std::smatch g;
    for (std::string& r : out)
        if (r == "pressure" &&
            (std::regex_search(text, g, gpa_at) || std::regex_search(text, g, gpa)))
            r += " " + g[g.size() - 2].str() + " GPa";
    // Without a figure the remark says "pressure" alone.
    // The field's strength, where the remarks give one ("above 5.8 T").
    std::smatch t;
    for (std::string& r : out)
        if (r == "field-induced" && std::regex_search(text, t, tesla)) r += " " + t[1].str() + " T";
    return out;
}

} // namespace mcif
