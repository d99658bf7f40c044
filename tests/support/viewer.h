// The state the structure viewers start from, shared by the tests, the
// benchmarks and the fuzz targets: a headless screen, and one compound with
// one phase shown in pane 1 at the program's first view.
#pragma once

#include <cstring>

#include "platform/graphics.h"
#include "platform/platform.h"
#include "search/search.h"
#include "shell/global.h"
#include "tests/support/headless.h"
#include "views/loadpic.h"
#include "views/viewers.h"

// Phase 1 at `temp` of the one compound, in pane 1, at 25 degrees elevation
// and 40 azimuth, 30 pixels to the Angstrom; no dump made, no atom read.
inline void viewer_state(const char* temp = "T<67")
{
    memset(&rek_extracted, 0, sizeof rek_extracted);
    strncpy(rek_extracted.mifs[0].temp, temp, sizeof rek_extracted.mifs[0].temp - 1);
    nr_mif = 1;
    activ_w = 1;
    ncmp = 1;
    npc = npm = 0;
    tet = 25;
    fi = 40;
    pw = 30;
    rrad = 0.01f;
    np = ntyp = 0;
}
