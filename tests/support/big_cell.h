// Data files of a large cubic cell, for the tests and benchmarks of the
// readers' and viewers' tables: `types` atom types of `per_type` positions
// each (at most 99, one Wyckoff block shared by all), every position inside
// the cell and distinct, each atom with a moment of its own direction.
#pragma once

#include <cstdio>
#include <string>

// Labels: sixteen elements, then the same with the next number ("Fe1" ...
// "Nd1", "Fe2" ...), so the first twelve types are twelve elements.
inline std::string big_cell_label(int t)
{
    static const char* const EL[16] = {"Fe", "Mn", "Co", "Ni", "Cr", "Cu", "V",  "Ti",
                                       "O",  "F",  "Gd", "Tb", "Dy", "Ho", "Er", "Nd"};
    return EL[t % 16] + std::to_string(t / 16 + 1);
}

// The crystal file, for the magnetic phase "T<67".
inline std::string big_cell_c0(int types, int per_type, double edge = 10.0)
{
    char b[96];
    std::string s = "KORVELIN crystal data\nFormula: big cell\n----------\n"
                    "4.2<T<2000 P m -3 m [221]\n\n";
    snprintf(b, sizeof b, "CELL: a=%.3f b=%.3f c=%.3f\n T=300\n\n", edge, edge, edge);
    s += b;
    s += "PARM:\nlabel  site  temperature\nx      y     z\n----------\n";
    for (int t = 0; t < types; t++) {
        // Inside the first step of the grid below, apart from the others.
        snprintf(b, sizeof b, "%s %da RT\n%.3f %.3f %.3f\n", big_cell_label(t).c_str(), per_type,
                 0.01 + (per_type > 64 ? 0.014 : 0.028) * (t % 8), 0.02 + 0.028 * (t / 8 % 8),
                 0.05 + 0.002 * t);
        s += b;
    }
    snprintf(b, sizeof b, "\n %da\n", per_type);
    s += b;
    // Position j on a grid of quarters (x in eighths past 64 positions):
    // x moved by (j mod nx)/nx, y by (j/nx mod 4)/4, z by (j/4nx)/4.
    auto term = [](int n, int d, char ax) {
        return n ? std::to_string(n) + "/" + std::to_string(d) + "+" + ax : std::string(1, ax);
    };
    const int nx = per_type > 64 ? 8 : 4;
    for (int j = 0; j < per_type; j++)
        s += std::to_string(j + 1) + ":(" + term(j % nx, nx, 'x') + "," + term(j / nx % 4, 4, 'y') +
             "," + term(j / (4 * nx), 4, 'z') + ")\n";
    s += "\n";
    return s;
}

inline std::string big_cell_m1(int types, int per_type)
{
    std::string s =
        "KORVELIN magnetic data\nPhase 1: ferri noncoll  T<67\n\nMAG PARM:\nlabel  moment (muB)\n";
    for (int t = 0; t < types; t++)
        s += big_cell_label(t) + " " + std::to_string(1 + t % 5) + ".0\n";
    s += "\nMAGN STR DESCR:\n";
    for (int t = 0; t < types; t++) {
        s += big_cell_label(t) + "\npositions\n----------\n";
        for (int j = 0; j < per_type; j++) s += "0\ny: 0\n0\n\n";
        s += "moments\n----------\n";
        for (int j = 0; j < per_type; j++)
            s += std::string("M\nt: \\p/") + std::to_string(2 + j % 3) + "\n" +
                 std::to_string(j % 4) + "\\p/2\n\n";
        s += "\n";
    }
    return s;
}
