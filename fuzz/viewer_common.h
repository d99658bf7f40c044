// The crystal and magnetic targets: the reader on the working files, then,
// when it took the file, the viewer on the headless raster with a few keys
// from the input and Esc.
#pragma once

#include "platform/graphics.h"
#include "platform/dos.h"
#include "platform/platform.h"
#include "search/search.h"
#include "shell/global.h"
#include "views/viewers.h"
#include "views/loadpic.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_common.h"

struct FuzzInput {
    std::string temp;               // the phase's temperature text
    std::vector<std::string> files; // the rest, split at NUL bytes
};

// Input: the temperature line, then the files separated by NUL bytes.
inline FuzzInput fuzz_split(const uint8_t* data, size_t size, size_t nfiles)
{
    FuzzInput in;
    std::string s(reinterpret_cast<const char*>(data), size);
    size_t nl = s.find('\n');
    in.temp = s.substr(0, nl == std::string::npos ? s.size() : nl);
    in.temp = in.temp.substr(0, sizeof(mif::temp) - 1).c_str();
    std::string rest = nl == std::string::npos ? "" : s.substr(nl + 1);
    for (size_t i = 0; i < nfiles; i++) {
        size_t z = i + 1 < nfiles ? rest.find('\0') : std::string::npos;
        in.files.push_back(rest.substr(0, z));
        rest = z == std::string::npos ? "" : rest.substr(z + 1);
    }
    in.files.push_back(rest); // keys for the viewer
    return in;
}

inline void fuzz_viewer_setup(const FuzzInput& in)
{
    static bool started = false;
    fuzz_enter_temp_dir();
    if (!started) {
        started = true;
        platform_test_reset();
        int gd = VGA, gm = VGAHI;
        initgraph(&gd, &gm, "");
    }
    memset(&rek_extracted, 0, sizeof rek_extracted);
    memcpy(rek_extracted.mifs[0].temp, in.temp.c_str(), in.temp.size() + 1);
    nr_mif = 1;
    activ_w = 1;
    ncmp = 1;
    npc = npm = 0;
    tet = 25;
    fi = 40;
    pw = 30;
    rrad = 0.01f;
    reader_notice = nullptr;
    np = ntyp = 0;
}

// Rotation and zoom keys taken from the input, then Esc.
inline void fuzz_viewer_keys(const std::string& k)
{
    static const int keys[] = {0x148, 0x150, 0x14B, 0x14D, 0x147, 0x14F, 0x152, 0x153};
    for (size_t i = 0; i < k.size() && i < 16; i++)
        platform_test_key(keys[(unsigned char)k[i] % 8]);
    platform_test_key(27);
}

inline void fuzz_viewer_flush()
{
    while (kbhit()) getch();
}
