// The importer's mCIF reading: one file of any bytes taken the way
// `dbm import` takes each file alone (read, generate the cell, write the
// compound's data files and read them back with the program's readers).
#include "import/check.h"
#include "import/compound.h"
#include "import/read.h"
#include "views/loadpic.h"

#include "fuzz/fuzz_common.h"

#include <memory>
#include <sys/stat.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_enter_temp_dir();
    fuzz_write("in.mcif", data, size);
    mkdir("check", 0700);
    using namespace mcif;
    auto st = std::make_unique<Structure>();
    std::string why;
    if (read_file("in.mcif", *st, why) && prepare(*st, why)) {
        Compound c;
        c.phases.push_back(make_phase(st.get()));
        // What the importer wrote and checked, the program's readers take.
        if (check_compound(c, "check", why)) {
            np = ntyp = 0;
            reader_notice = nullptr;
        }
    }
    return 0;
}
