// The index scans and the matching rules over an index.dbm of any bytes:
// the first line of the input is the query, the rest is the index.
#include "search/search.h"
#include "shell/global.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_enter_temp_dir();
    const uint8_t* nl = static_cast<const uint8_t*>(memchr(data, '\n', size));
    size_t qn = nl ? size_t(nl - data) : size;
    // The dialogs hand over at most what their input field holds.
    std::string query(reinterpret_cast<const char*>(data), qn < 40 ? qn : 40);
    query = query.c_str();
    const uint8_t* body = nl ? nl + 1 : data + size;
    size_t bn = size_t(data + size - body);
    fuzz_write("index.dbm", body, bn);

    char result[64];
    char text[64];
    open_index();
    while (find_all(result)) {}
    close_index();

    find_elem(query.c_str(), result);
    while (find_elem(query.c_str(), result)) {}
    close_index();

    snprintf(text, sizeof text, "%s", query.c_str());
    find_index_cif(text);
    close_index();

    open_index();
    snprintf(text, sizeof text, "%s", query.c_str());
    while (find_group(text, result)) {}
    close_index();

    open_index();
    while (find_mag_group(query.c_str(), result) > 0) {}
    close_index();

    convert(text);
    return 0;
}
