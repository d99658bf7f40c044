// Extraction of a compound's files from kelp.dbm into the working files,
// and the re-selection of a phase of the current compound.
#include "search/search.h"

#include "platform/paths.h"
#include "platform/dos.h"
#include "platform/guard.h"
#include "platform/safe_write.h"
#include "search/class.h"
#include "search/commands.h"
#include "shell/error.h"
#include "shell/func.h"
#include "shell/global.h"

#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <initializer_list>

int copy_file(const char* from, const char* to)
{
    FILE* in = std::fopen(from, "rb");
    if (!in) return 0;
    int done = 0, err = 0;
    {
        // Whole or not at all, and never through a link planted under `to`.
        SafeWrite out;
        if (out.open(to)) {
            char buf[4096];
            size_t n;
            bool ok = true;
            while (ok && (n = std::fread(buf, 1, sizeof buf, in)) > 0) ok = out.write(buf, n);
            if (ok && std::ferror(in)) ok = false;
            done = ok && out.commit();
        }
        err = errno;
    }
    std::fclose(in);
    errno = err; // the cause, for the message
    return done;
}

namespace {

const char* g_members[3];

// Members of an extraction a signal cut short go with the program.
void remove_members()
{
    for (const char* m : g_members)
        if (m) dos_unlink(m);
}

// A failed extraction ends the program: the members it got must not stay
// behind (the working files already replaced are whole, and stay). The user
// sees "I/O error!" as always; standard error names the cause.
[[noreturn]] void extraction_failed(const std::string& why)
{
    std::fprintf(stderr, "korvelin: %s\n", why.c_str());
    remove_members();
    error(1, "I/O error!");
    std::abort(); // error(1, ...) does not come back
}

// Copies one extracted member to its working file and deletes the member.
void take(const char* member, const char* working)
{
    if (!copy_file(member, working))
        extraction_failed(std::string("cannot write ") + dos_current_dir() + working + ": " +
                          std::strerror(errno));
    if (dos_unlink(member) != 0)
        extraction_failed(std::string("cannot remove ") + dos_current_dir() + member + ": " +
                          std::strerror(errno));
}

} // namespace

void unpack(const char* cif_name, int phase)
{
    // The name comes from the index and becomes part of file names and of
    // the tool's arguments: only a plain short name is used.
    if (!cif_name_ok(cif_name) || phase < 1 || phase > MIF_COUNT)
        extraction_failed("the index names no compound file that can be extracted");
    g_members[0] = g_members[1] = g_members[2] = nullptr;
    static const bool registered = std::atexit(remove_members) == 0;
    (void)registered;
    char cif[10];
    std::snprintf(cif, sizeof cif, "%s", cif_name);
    // Static: a signal's exit handlers may still remove them.
    static char c0[16], mk[16], ref[16];
    std::snprintf(c0, sizeof c0, "%s.c0", cif);
    std::snprintf(mk, sizeof mk, "%s.m%d", cif, phase);
    std::snprintf(ref, sizeof ref, "%s.ref", cif);

    // A copy left over from an earlier run must not pass for this extraction.
    for (const char* f : {c0, mk, ref})
        if (dos_file_exists(f)) dos_unlink(f);
    g_members[0] = c0;
    g_members[1] = mk;
    g_members[2] = ref;

    const std::string kelp = paths_db_file("kelp.dbm");
    const char* argv[] = {"catalog", "-o", kelp.c_str(), c0, mk, ref, nullptr};
    const int status = run_program(argv);
    if (status == -1) {
        // The message the user has always seen; the cause goes to stderr.
        std::fprintf(stderr, "korvelin: cannot run catalog: %s\n", std::strerror(errno));
        error(1, "Out of memory!");
    }
    // A tool that failed or was ended may leave its temporaries.
    if (status != 0) guard_remove_stale();

    // catalog named its own cause above this line.
    const std::string not_out = std::string(" is not in ") + kelp +
                                (status ? " or could not be extracted (catalog ended with status " +
                                              std::to_string(status) + ")"
                                        : "");
    if (!dos_file_exists(c0)) extraction_failed(std::string(c0) + not_out);
    take(c0, "cryst.out");
    if (!dos_file_exists(mk)) extraction_failed(std::string(mk) + not_out);
    take(mk, "magne.out");
    if (!dos_file_exists(ref)) extraction_failed(std::string(ref) + not_out);
    take(ref, "refer.out");
    g_members[0] = g_members[1] = g_members[2] = nullptr;
    succ_srch = 1;
}

namespace {

bool choose_phase_of(const rek& r, const char* magn_type, unsigned slots)
{
    scrollbox phases;
    phases.init("Avaliable phases");
    int n = 0;
    for (int k = 1; k <= MIF_COUNT; ++k) {
        const mif& m = r.mifs[k - 1];
        if (magn_type ? faza_matches(m, magn_type) : m.numer == k && (slots & (1u << (k - 1)))) {
            phases.add(m.temp);
            ++n;
        }
    }
    if (!n) {
        error(0, "No MIF information!");
        return false;
    }
    phases.show();
    int t = phases.track();
    phases.hide();
    if (t < 0) return false;
    char label[20];
    std::snprintf(label, sizeof label, "%s", phases.selected() ? phases.selected() : "");
    // Of equal labels the last slot wins, in use or not.
    for (int k = 1; k <= MIF_COUNT; ++k)
        if (std::strcmp(r.mifs[k - 1].temp, label) == 0) nr_mif = k;
    return true;
}

} // namespace

bool choose_phase(const rek& r, const char* magn_type)
{
    return choose_phase_of(r, magn_type, ~0u);
}

bool choose_phase_in(const rek& r, unsigned slots)
{
    return choose_phase_of(r, nullptr, slots);
}

void load_magne()
{
    if (!choose_phase(rek_extracted, nullptr)) return;
    unpack(rek_extracted.nazwa_cif, nr_mif);
    load_text("magne.out");
}
