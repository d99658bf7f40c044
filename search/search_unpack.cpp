// Extraction of a compound's files from kelp.dbm into the working files,
// and the re-selection of a phase of the current compound.
#include "search/search.h"

#include "platform/dos.h"
#include "search/class.h"
#include "search/commands.h"
#include "shell/error.h"
#include "shell/func.h"
#include "shell/global.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

int copy_file(const char* from, const char* to)
{
    FILE* in = std::fopen(from, "rb");
    if (!in) return 0;
    FILE* out = std::fopen(to, "wb");
    if (!out) {
        std::fclose(in);
        return 0;
    }
    char buf[4096];
    size_t n;
    bool ok = true;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0)
        if (std::fwrite(buf, 1, n, out) != n) {
            ok = false;
            break;
        }
    if (std::ferror(in)) ok = false;
    std::fclose(in);
    if (std::fclose(out) != 0) ok = false;
    return ok ? 1 : 0;
}

// Copies one extracted member to its working file and deletes the member.
static void take(const char* member, const char* working)
{
    if (!copy_file(member, working)) error(1, "I/O error!");
    if (dos_unlink(member) != 0) error(1, "I/O error!");
}

void unpack(const char* cif_name, int phase)
{
    // The name comes from the index and becomes part of file names and of
    // the tool's arguments: only a plain short name is used.
    if (!cif_name_ok(cif_name) || phase < 1 || phase > MIF_COUNT) error(1, "I/O error!");
    char cif[10];
    std::snprintf(cif, sizeof cif, "%s", cif_name);
    char c0[16], mk[16], ref[16];
    std::snprintf(c0, sizeof c0, "%s.c0", cif);
    std::snprintf(mk, sizeof mk, "%s.m%d", cif, phase);
    std::snprintf(ref, sizeof ref, "%s.ref", cif);

    // A copy left over from an earlier run must not pass for this extraction.
    for (const char* f : {c0, mk, ref})
        if (dos_file_exists(f)) dos_unlink(f);

    const char* argv[] = {"catalog", "-o", "kelp.dbm", c0, mk, ref, nullptr};
    if (run_program(argv) == -1) error(1, "Out of memory!");

    if (!dos_file_exists(c0)) error(1, "I/O error!");
    take(c0, "cryst.out");
    if (!dos_file_exists(mk)) error(1, "I/O error!");
    take(mk, "magne.out");
    take(ref, "refer.out");
    succ_srch = 1;
}

void load_magne()
{
    scrollbox phases;
    phases.init("Avaliable phases");
    int n = 0;
    for (int k = 1; k <= MIF_COUNT; ++k)
        if (rek_extracted.mifs[k - 1].numer == k) {
            phases.add(rek_extracted.mifs[k - 1].temp);
            ++n;
        }
    if (!n) {
        error(0, "No MIF information!");
        return;
    }
    phases.show();
    int t = phases.track();
    phases.hide();
    if (t < 0) return;
    char label[20];
    std::snprintf(label, sizeof label, "%s", phases.selected() ? phases.selected() : "");
    for (int k = 1; k <= MIF_COUNT; ++k)
        if (std::strcmp(rek_extracted.mifs[k - 1].temp, label) == 0) nr_mif = k;
    unpack(rek_extracted.nazwa_cif, nr_mif);
    load_text("magne.out");
}
