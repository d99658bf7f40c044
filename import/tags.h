// The tags of a CIF document as the importer looks them up: with '.' and
// '_' alike, over every block, the first of a tag given twice.
#pragma once

#include <gemmi/cif.hpp>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace mcif {

// Tags looked up with '.' and '_' alike, so the dotted names and the older
// underscore names of the same item are one. The items of every block count
// (a repeated data_ header splits one file's items), and of a tag given
// twice the first value counts, with a warning "PATH:LINE: ...".
struct Tags {
    std::map<std::string, std::string> pairs;
    std::map<std::string, std::pair<const gemmi::cif::Loop*, int>> cols;
    std::map<std::string, int> lines; // of a pair, or of its loop's first tag

    Tags(const gemmi::cif::Document& d, const std::string& path, std::vector<std::string>& warn);
    // A single value: a pair, or the first row of a looped column.
    bool value(const std::string& tag, std::string& out) const;
    // The value as text, in code page 437; "" when absent.
    std::string str(const std::string& tag) const;
    // A number, or the number a quoted value starts with ("1.5 (3T)").
    double num(const std::string& tag) const;
    // A looped column, or a pair as a column of one.
    std::vector<std::string> column(const std::string& tag) const;
    // The line a tag stands on (its loop's), 0 when absent.
    int line(const std::string& tag) const;
};

} // namespace mcif
