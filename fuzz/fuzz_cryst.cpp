// The crystal data reader (dopcc, with tmpcnv on the phase temperatures and
// corcnv on the position expressions) and the crystal viewer on what it read.
#include "viewer_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in = fuzz_split(data, size, 1);
    fuzz_viewer_setup(in);
    fuzz_write("cryst.out", in.files[0].data(), in.files[0].size());
    tmpcnv(in.temp.c_str());
    corcnv(in.temp.c_str());
    if (read_cryst("cryst.out", in.temp.c_str()) == 0) {
        np = ntyp = 0;
        fuzz_viewer_keys(in.files[1]);
        loadpcc();
        fuzz_viewer_flush();
    }
    return 0;
}
