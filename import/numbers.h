// Small numeric helpers every part of the importer shares: the folding of a
// coordinate, a vector's length, the frames of a moment and numbers as written.
#pragma once

#include "import/structure.h"

#include <algorithm>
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

// A vector given along the unit vectors of the cell's axes in the Cartesian
// frame of the true cell: a along x, b in the x-y plane, z along a x b. In a
// hexagonal cell this is the frame to_view gives.
inline Vec to_cartesian(const Vec& m, double al, double be, double ga)
{
    // The cosines of 90, 60 and 120 degrees exactly: a moment along an axis
    // keeps exact zeros, and so its phi.
    auto cosd = [](double deg) {
        double c = std::cos(deg * PI / 180);
        for (double exact : {0.0, 0.5, -0.5})
            if (std::fabs(c - exact) < 1e-12) c = exact;
        return c;
    };
    const double ca = cosd(al), cb = cosd(be), cg = cosd(ga), sg = std::sqrt(1 - cg * cg);
    const double cy = (ca - cb * cg) / sg;
    const double cz = std::sqrt(std::max(0.0, 1 - cb * cb - cy * cy));
    return {m[0] + m[1] * cg + m[2] * cb, m[1] * sg + m[2] * cy, m[2] * cz};
}

inline Vec to_cartesian(const Vec& m, const Structure& st)
{
    return to_cartesian(m, st.al, st.be, st.ga);
}

} // namespace mcif
