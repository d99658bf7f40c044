// The index scans and the matching rules over an index.dbm of any bytes:
// the first line of the input is the query, the rest is the index. Then the
// extraction of the first records found: the CIF-name check, catalog on the
// archive (the sample database's, FUZZ_KELP, when given), the copies to the
// working files and the checks that end in "I/O error!".
#include "platform/dos.h"
#include "search/search.h"
#include "shell/global.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_common.h"
#include "fuzz_critical.h"
#include "tests/support/viewer.h"

namespace {

void setup_once()
{
    static bool done = false;
    if (done) return;
    done = true;
    fuzz_enter_temp_dir();
    open_headless_screen_once();
    fuzz_catch_critical();
    const char* kelp = getenv("FUZZ_KELP");
    std::string archive;
    if (kelp && *kelp)
        if (FILE* f = fopen(kelp, "rb")) {
            char buf[65536];
            size_t n;
            while ((n = fread(buf, 1, sizeof buf, f)) > 0) archive.append(buf, n);
            fclose(f);
        }
    fuzz_write("kelp.dbm", archive.data(), archive.size());
}

// The records' extraction, as a search's choice of a compound and phase does it.
void extract_first(int records)
{
    char result[64];
    open_index();
    for (int n = 0; n < records && find_all(result); n++) {
        rek r = rektmp;
        int phase = 1;
        for (int k = 0; k < MIF_COUNT; k++)
            if (r.mifs[k].numer) {
                phase = k + 1;
                break;
            }
        try {
            unpack(r.nazwa_cif, phase);
            // A whole extraction leaves exactly the three working files.
            if (!dos_file_exists("cryst.out") || !dos_file_exists("magne.out") ||
                !dos_file_exists("refer.out"))
                __builtin_trap();
        } catch (const FuzzCritical& c) {
            if (std::strcmp(c.text, "I/O error!") != 0) __builtin_trap();
        }
        fuzz_drop_keys();
        for (const char* w : {"cryst.out", "magne.out", "refer.out"}) unlink(w);
    }
    close_index();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    setup_once();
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

    extract_first(2);
    // Nothing of an extraction stays: no member, no temporary.
    if (DIR* d = opendir(".")) {
        while (dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0 &&
                std::strcmp(e->d_name, "index.dbm") != 0 && std::strcmp(e->d_name, "kelp.dbm") != 0)
                __builtin_trap();
        closedir(d);
    }
    return 0;
}
