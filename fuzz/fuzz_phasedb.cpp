// The SQLite database of the searches from any bytes: opened as the program
// opens it, asked every kind of question with the first line as the value,
// and read whole as dbm check --db reads it. A damaged file must end in an
// error message, never in a crash.
#include "search/phasedb.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string in(reinterpret_cast<const char*>(data), size);
    size_t nl = in.find('\n');
    const std::string value = nl == std::string::npos ? "" : in.substr(0, nl);
    const std::string file = nl == std::string::npos ? in : in.substr(nl + 1);
    PhaseDb db;
    if (!db.open_bytes(file)) {
        if (db.error().empty()) __builtin_trap(); // a refusal always says why
        return 0;
    }
    std::vector<PhaseHit> hits;
    PhaseQuery qs[8];
    qs[0].bns = value;
    qs[1].magnetic_group = value;
    qs[2].k = value;
    qs[3].t_range = value;
    qs[4].entry = value;
    qs[5].elements = {value};
    qs[6].type = value;
    qs[7].group = value;
    for (const PhaseQuery& q : qs) db.query(q, hits);
    std::vector<CompoundFacts> cs;
    db.compounds_named(value, cs);
    std::vector<unsigned char> marks;
    db.records_with_element(value, marks);
    db.read_all(cs);
    return 0;
}
