// The crystal and magnetic targets: the reader on the working files, then,
// when it took the file, the viewer on the headless raster with a few keys
// from the input and Esc.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_common.h"
#include "platform/dos.h"
#include "platform/platform.h"
#include "tests/support/viewer.h"
#include "views/loadpic.h"
#include "views/viewers.h"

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
    fuzz_enter_temp_dir();
    open_headless_screen_once();
    viewer_state(in.temp.c_str());
    reader_notice = nullptr;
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
