// The font's code page and Unicode: the importer maps a name's letters to the
// code page, the printer sends the panes' bytes out as UTF-8. Pure tables,
// apart from the platform's services so that the importer links them alone.
#pragma once

#include <string>

// Code points of the upper half of code page 437, from 0x80.
extern const unsigned short CP437_HIGH[128];

// Appends `cp` (below 0x10000) to `out` as UTF-8.
void put_utf8(std::string& out, unsigned cp);
