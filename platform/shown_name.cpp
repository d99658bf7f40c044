/*
 * Escapes a name in one pass, byte by byte; bytes from 0x80 up pass unchanged.
 */
#include "platform/shown_name.h"

#include <cstdio>

std::string shown_name(const std::string& name)
{
    std::string out;
    // Unsigned: where char is signed, bytes from 0x80 up would be negative and count as below
    // 0x20.
    for (unsigned char ch : name) {
        if (ch == '\\') {
            out += "\\\\";
        } else if (ch == '\n') {
            out += "\\n";
        } else if (ch == '\t') {
            out += "\\t";
        } else if (ch < 0x20 || ch == 0x7f) {
            char b[8];
            // Always three digits, so a digit that follows stays apart: byte 1 then '7' gives
            // \0017.
            std::snprintf(b, sizeof b, "\\%03o", ch);
            out += b;
        } else {
            out += char(ch);
        }
    }
    return out;
}
