// The PCX picture reader: header, palette mark, 16-colour planes and
// 256-colour lines, drawn onto the headless raster.
#include <cstdint>

#include "fuzz/fuzz_common.h"
#include "tests/support/viewer.h"
#include "widgets/pcx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_enter_temp_dir();
    open_headless_screen_once();
    fuzz_write("pic.pcx", data, size);
    if (size >= 128) {
        PCX_HEADER h;
        uint8_t back[128];
        pcx_header_from_bytes(data, &h);
        pcx_header_to_bytes(&h, back);
    }
    {
        PCX p;
        p.init("pic.bmp", 0, 0);
        // Its own place, and a place near the screen's far corner.
        p.show(-1, -1);
        p.show(600, 440);
    }
    return 0;
}
