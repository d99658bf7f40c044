// The importer's mCIF reading: one file of any bytes taken the way
// `dbm import` takes each file alone (read, generate the cell, write the
// compound's data files and read them back with the program's readers).
// The builder and the importer are compiled in, the builder's entry point
// renamed.
#define main dbm_main
#include "tools/dbm.cpp"
#undef main
#include "tools/dbm_import.cpp"

#include "fuzz/fuzz_common.h"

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
        label_phases(c);
        std::set<std::string> scratch;
        finish(c, scratch);
        name_sites(c);
        if (temps_select(c, why) && fits(c, why) && write_compound(c, "check", why)) {
            // What the importer wrote and checked, the program's readers take.
            if (verify(c, "check", why)) {
                np = ntyp = 0;
                reader_notice = nullptr;
            }
        }
        clear_dir("check", c.cif);
    }
    return 0;
}
