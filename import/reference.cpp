// Accents and references: the letters beyond ASCII as the font's code page
// has them, and the citation a compound's references show.
#include "import/reference.h"
#include "platform/cp437.h"

#include <cctype>

namespace mcif {

namespace {

// Letters the code page lacks, written as the nearest one it has (an
// accent dropped or changed), so a name stays readable.
struct Near {
    unsigned cp;
    char ascii;
};
// Consulted only after the code page itself, so an entry here matters just for a letter that
// CP437_HIGH lacks.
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

} // namespace

// Tries ASCII, then the page's upper half, then the nearest letters, so an exact match wins over
// an approximation. Code point 0 also returns 0, the same as no match.
int cp437_of(unsigned cp)
{
    if (cp < 0x80) return int(cp);
    // Index i stands for byte 0x80 + i: é, 0xE9, is byte 0x82 of code page 437, so it is found at
    // i = 2.
    for (int i = 0; i < 128; ++i)
        if (CP437_HIGH[i] == cp) return 0x80 + i;
    for (const Near& n : NEAR)
        if (n.cp == cp) return (unsigned char)n.ascii;
    return 0;
}

// Older files were written in Latin-1.
unsigned decode_utf8(const std::string& s, size_t i, size_t& len)
{
    unsigned char c = s[i];
    // n is the number of continuation bytes the lead byte calls for. Bytes 0x80 to 0xC1 get -1,
    // being continuations or leads of overlong forms.
    int n = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : -1;
    if (n > 0 && i + n < s.size() + 0) {
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for n of 1, 2 or 3. Each
        // continuation adds six bits, so C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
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
    // A broken or cut sequence ends here too and consumes one byte, so a caller stepping by len
    // still moves on.
    len = 1;
    return c;
}

std::string decode_text(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // A backquote without two hex digits after it is copied unchanged. The digit test also
        // keeps std::stoi from throwing.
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

// Authors, title, volume, pages, year and doi each bring their own punctuation, so an empty one
// leaves no stray comma or bracket.
std::string citation(const Structure& st)
{
    std::string a;
    for (size_t i = 0; i < st.authors.size(); ++i) a += (i ? ", " : "") + st.authors[i];
    std::string s = a.empty() ? "" : a + ", ";
    if (!st.title.empty()) s += st.title + ", ";
    s += st.journal;
    if (!st.volume.empty()) s += " " + st.volume;
    // page2 counts only when page1 is given: 12 and 15 make ", 12-15", 12 alone makes ", 12".
    if (!st.page1.empty())
        s += ", " + st.page1 + (st.page2.empty() ? "" : "-" + st.page2);
    else if (!st.article.empty())
        s += ", " + st.article; // journals that number articles give no pages
    if (!st.year.empty()) s += " (" + st.year + ")";
    s += ".";
    if (!st.doi.empty()) s += " doi:" + st.doi;
    return s;
}

} // namespace mcif
