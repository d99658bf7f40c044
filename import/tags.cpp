// The tags of a CIF document; see tags.h.
#include "import/tags.h"

#include "import/reference.h"

#include <gemmi/numb.hpp>

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace mcif {

namespace {

// Makes the dotted and underscored spellings one key: "_Cell.Length_A" and "_cell_length_a" match.
// Storing and looking up must both go through it.
std::string norm_tag(const std::string& t)
{
    std::string s;
    for (char c : t) s += c == '.' ? '_' : char(std::tolower((unsigned char)c));
    return s;
}

} // namespace

// Merges all blocks into one table. cols keeps pointers to the document's loops, so the document
// must outlive this object and its loops must stay in place.
Tags::Tags(const gemmi::cif::Document& d, const std::string& path, std::vector<std::string>& warn)
{
    for (const gemmi::cif::Block& b : d.blocks)
        for (const gemmi::cif::Item& it : b.items) {
            auto dup = [&](const std::string& tag) {
                warn.push_back(path + ":" + std::to_string(it.line_number) + ": tag " + tag +
                               " given again, the first value kept");
            };
            if (it.type == gemmi::cif::ItemType::Pair) {
                std::string t = norm_tag(it.pair[0]);
                // Both maps are checked, so a tag lives in one of them only and the first
                // occurrence wins whether it was a pair or a column.
                if (pairs.count(t) || cols.count(t))
                    dup(it.pair[0]);
                else
                    pairs[t] = it.pair[1], lines[t] = it.line_number;
            } else if (it.type == gemmi::cif::ItemType::Loop) {
                for (size_t i = 0; i < it.loop.tags.size(); ++i) {
                    std::string t = norm_tag(it.loop.tags[i]);
                    if (pairs.count(t) || cols.count(t))
                        dup(it.loop.tags[i]);
                    else
                        cols[t] = {&it.loop, int(i)}, lines[t] = it.line_number;
                }
            }
        }
}

// Gives the raw CIF text, quotes included; a loop column answers with its first row. On false, out
// is left untouched.
bool Tags::value(const std::string& tag, std::string& out) const
{
    auto p = pairs.find(norm_tag(tag));
    if (p != pairs.end()) {
        out = p->second;
        return true;
    }
    auto c = cols.find(norm_tag(tag));
    if (c != cols.end() && c->second.first->length() > 0) {
        out = c->second.first->val(0, c->second.second);
        return true;
    }
    return false;
}

// as_string strips the quotes and turns "?" and "." into "", so an absent tag and a null value
// look alike.
std::string Tags::str(const std::string& tag) const
{
    std::string v;
    return value(tag, v) ? decode_text(gemmi::cif::as_string(v)) : std::string();
}

double Tags::num(const std::string& tag) const
{
    std::string v;
    if (!value(tag, v)) return NAN;
    double d = gemmi::cif::as_number(v);
    // A null value stays NAN here and skips the second attempt.
    if (!std::isnan(d) || gemmi::cif::is_null(v)) return d;
    // Text that is not a plain CIF number is unquoted and its leading number taken: '12 K' gives
    // 12, while "<5" gives NAN because strtod consumes nothing.
    std::string s = gemmi::cif::as_string(v);
    char* end;
    d = std::strtod(s.c_str(), &end);
    return end == s.c_str() ? NAN : d;
}

// Columns of one loop share the loop's line; 0 means the tag is absent.
int Tags::line(const std::string& tag) const
{
    auto l = lines.find(norm_tag(tag));
    return l == lines.end() ? 0 : l->second;
}

// A tag given as a pair counts as a single row. Values keep their quotes and null marks, unlike
// str(), and row r matches row r of the same loop's other columns.
std::vector<std::string> Tags::column(const std::string& tag) const
{
    std::vector<std::string> v;
    auto c = cols.find(norm_tag(tag));
    if (c != cols.end()) {
        const gemmi::cif::Loop* l = c->second.first;
        for (size_t r = 0; r < l->length(); ++r)
            v.push_back(decode_text(l->val(r, c->second.second)));
    } else {
        auto p = pairs.find(norm_tag(tag));
        if (p != pairs.end()) v.push_back(decode_text(p->second));
    }
    return v;
}

} // namespace mcif
