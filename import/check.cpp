// The read-back check: a compound written into a check folder and read
// back with the program's own readers, atom by atom, before it is kept;
// the folder cleaned on every exit, signals included.
#include "import/check.h"

#include "import/compound.h"
#include "import/numbers.h"
#include "import/write.h"

#include "platform/safe_write.h"
#include "views/loadpic.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace mcif {

// What a signal must remove: the check folder and all it holds. A plain
// buffer, so that the handler needs no allocation.
namespace {
char g_check_dir[4096];

// The folder `name` in `at` and what it holds, folders in it to `depth`
// levels (true when it went); links are removed, never followed. Only system calls (open,
// getdents64, unlinkat, close) on the stack: safe in a signal handler.
bool remove_now(int at, const char* name, int depth)
{
    int fd = openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        // Read again from the start until a pass removes nothing: whether a
        // listing shows what follows a removal is the file system's affair.
        for (bool again = true; again;) {
            again = false;
            lseek(fd, 0, SEEK_SET);
            alignas(8) char buf[4096];
            long n;
            while ((n = getdents64(fd, reinterpret_cast<dirent64*>(buf), sizeof buf)) > 0)
                for (long off = 0; off < n;) {
                    const dirent64* e = reinterpret_cast<const dirent64*>(buf + off);
                    off += e->d_reclen;
                    const char* nm = e->d_name;
                    if (nm[0] == '.' && (!nm[1] || (nm[1] == '.' && !nm[2]))) continue;
                    if (unlinkat(fd, nm, 0) == 0) {
                        again = true;
                    } else if ((errno == EISDIR || errno == EPERM) && depth > 0) {
                        again = remove_now(fd, nm, depth - 1) || again;
                    }
                }
        }
        close(fd);
    }
    return unlinkat(at, name, AT_REMOVEDIR) == 0;
}

void remove_check_dir()
{
    // A compound folder, and the old one it replaced, in the folder.
    if (g_check_dir[0]) remove_now(AT_FDCWD, g_check_dir, 2);
}

} // namespace

void clean_on_exit(const std::string& check_dir)
{
    std::snprintf(g_check_dir, sizeof g_check_dir, "%s",
                  check_dir.size() < sizeof g_check_dir ? check_dir.c_str() : "");
    // The files in writing go first, then the folder.
    safe_write_clean_on_exit(remove_check_dir);
}

namespace {
std::string notice_text;
void keep(const char* m)
{
    notice_text = m;
}
} // namespace

bool verify(const Compound& c, const std::string& dir, std::string& why)
{
    reader_notice = keep;
    std::string c0 = dir + "/" + c.cif + ".c0";
    for (size_t i = 0; i < c.phases.size(); ++i) {
        const Phase& p = c.phases[i];
        const Structure& st = *p.st;
        std::string mk = dir + "/" + c.cif + ".m" + std::to_string(i + 1);
        np = ntyp = 0;
        notice_text.clear();
        int r = read_magn(c0.c_str(), mk.c_str(), p.label.c_str());
        if (st.modulated) {
            if (r != 3 || notice_text != "No modulation yet !") {
                why = "the readers take the modulated phase " + std::to_string(i + 1) + " as " +
                      std::to_string(r) + " (" + notice_text + ")";
                return false;
            }
            np = ntyp = 0;
            r = read_cryst(c0.c_str(), p.label.c_str());
        }
        if (r) {
            why = "the readers refuse phase " + std::to_string(i + 1) + ": " + notice_text +
                  " (line " + std::to_string(reader_line) + ")";
            return false;
        }
        if (ntyp != int(st.sites.size()) || np != st.natoms) {
            why = "the readers find " + std::to_string(ntyp) + " types and " + std::to_string(np) +
                  " atoms, not " + std::to_string(st.sites.size()) + " and " +
                  std::to_string(st.natoms);
            return false;
        }
        int k = 0;
        for (size_t t = 0; t < st.sites.size(); ++t) {
            const Site& s = st.sites[t];
            for (size_t j = 0; j < s.pos.size(); ++j, ++k) {
                const atom& at = a[k];
                int16_t got[3] = {at.x, at.y, at.z};
                for (int d = 0; d < 3; ++d) {
                    int want = int(std::floor(500 * s.pos[j][d] + 1e-6));
                    int diff = std::abs(got[d] - want) % 500;
                    diff = std::min(diff, 500 - diff);
                    if (diff > 1) {
                        why = "the readers put atom " + std::to_string(j + 1) + " of " + s.name +
                              " elsewhere";
                        return false;
                    }
                }
                if (at.typ != int(t) + 1 || std::strncmp(at.lab, s.name.c_str(), 3)) {
                    why = "the readers give atom " + std::to_string(k + 1) + " another type";
                    return false;
                }
                if (st.modulated) continue;
                // The reader draws the written size along the written
                // direction, in the true cell's frame.
                Vec m = to_cartesian(s.mom[j], st);
                double l = norm(m), scale = l > 0 ? s.mag / l : 0;
                int16_t gm[3] = {at.mx, at.my, at.mz};
                for (int d = 0; d < 3; ++d)
                    if (std::fabs(gm[d] - 100 * scale * m[d]) > 2.0) {
                        why = "the readers give atom " + std::to_string(j + 1) + " of " + s.name +
                              " another moment";
                        return false;
                    }
            }
        }
    }
    return true;
}

bool write_checked(Compound& c, const std::string& dir, std::string& why, bool durable)
{
    return temps_select(c, why) && fits(c, why) && write_compound(c, dir, why, durable) &&
           verify(c, dir, why);
}

bool write_batched(Compound& c, const std::string& dir, SafeWriteBatch& batch, std::string& why)
{
    return temps_select(c, why) && fits(c, why) && write_compound(c, dir, why, true, &batch);
}

namespace {

// The files write_compound wrote for the compound's phases, no more.
void clear_dir(const std::string& dir, const Compound& c)
{
    for (std::string suf : {".c0", ".ref"}) std::remove((dir + "/" + c.cif + suf).c_str());
    for (size_t k = 1; k <= c.phases.size(); ++k)
        std::remove((dir + "/" + c.cif + ".m" + std::to_string(k)).c_str());
    std::remove((dir + "/record").c_str());
}

} // namespace

// The check every compound passes before it is written: its phases labelled,
// its sites generated and named, the phase selectable by the atoms'
// temperatures, within the program's tables, written into dir and read back
// with the program's readers. dir is left empty.
bool check_compound(Compound& c, const std::string& dir, std::string& why,
                    const std::function<bool(const std::string& dir, std::string& why)>& also)
{
    std::set<std::string> scratch;
    name_compound(c, scratch);
    // Most phases tried together fail here, before anything is written:
    // nothing to remove then.
    if (!temps_select(c, why) || !fits(c, why)) return false;
    // The check folder is scratch: read back and emptied at once, so its
    // files need not reach the disk (the compound's own folder is synced).
    bool fine =
        write_compound(c, dir, why, false) && verify(c, dir, why) && (!also || also(dir, why));
    clear_dir(dir, c);
    return fine;
}

std::vector<Compound> keep_apart(const std::vector<Compound>& comps, const std::string& dir,
                                 std::vector<std::string>& notes)
{
    std::vector<Compound> final;
    // Phases that cannot share one crystal file go apart: each joins the
    // first compound of its formula and cell that takes it, or starts one.
    auto together = [&](Compound c, std::string& why) {
        if (c.phases.size() == 1) return true;
        return check_compound(c, dir, why);
    };
    for (const Compound& c : comps) {
        std::vector<Compound> parts;
        for (const Phase& p : c.phases) {
            std::string why, first;
            bool placed = false;
            for (Compound& part : parts) {
                Compound t = part;
                t.phases.push_back(p);
                std::string w;
                if (together(t, w)) {
                    part = t;
                    placed = true;
                    break;
                }
                if (first.empty()) first = w, why = part.phases[0].st->entry;
            }
            if (!placed) {
                if (!parts.empty())
                    notes.push_back("kept apart: " + p.st->entry + " (with " + why + ": " + first +
                                    ")");
                Compound one;
                one.phases.push_back(p);
                parts.push_back(one);
            }
        }
        for (Compound& part : parts) final.push_back(part);
    }
    return final;
}

} // namespace mcif
