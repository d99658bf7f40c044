// The magnetic data reader (dopcm: the crystal file, then the magnetic file)
// and the magnetic viewer on what it read.
#include "viewer_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in = fuzz_split(data, size, 2);
    fuzz_viewer_setup(in);
    fuzz_write("cryst.out", in.files[0].data(), in.files[0].size());
    fuzz_write("magne.out", in.files[1].data(), in.files[1].size());
    if (read_magn("cryst.out", "magne.out", in.temp.c_str()) == 0) {
        np = ntyp = 0;
        fuzz_viewer_keys(in.files[2]);
        loadpcm();
        fuzz_viewer_flush();
    }
    return 0;
}
