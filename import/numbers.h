// Small numeric helpers every part of the importer shares: the folding of a
// coordinate, a vector's length, the viewers' frame and numbers as written.
#pragma once

#include "import/structure.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace mcif {

const double PI = 3.14159265358979323846;

inline double frac1(double v)
{
    v -= std::floor(v);
    if (v >= 1.0 - 1e-9) v = 0;
    return v;
}

inline double norm(const Vec& v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// A number with at most `prec` decimals, trailing zeros dropped.
inline std::string num_text(double v, int prec)
{
    char b[40];
    std::snprintf(b, sizeof b, "%.*f", prec, v);
    std::string s = b;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

// The cell in which the viewers draw: orthogonal axes, but a and b at 120
// degrees for a hexagonal cell.
inline Vec to_view(const Vec& m, bool hex)
{
    if (!hex) return m;
    return {m[0] - 0.5 * m[1], std::sqrt(3.0) / 2 * m[1], m[2]};
}

} // namespace mcif
