// dbm import: magnetic CIF (mCIF) files into compound folders of the
// database source tree.
//
//   dbm import [--quiet] [--refused LIST.md] [--from NAMES]... [FILE.mcif|DIR]... SRC
//   dbm import --mended FILE.mcif
//
// The command: its arguments, the progress bar and the summary. The work is
// the importer's (import/): each file read, its cell generated, written and
// read back alone; then the files grouped into compounds and written into
// their folders, each checked again by the program's readers.
#include "tools/dbm.h"

#include "import/check.h"
#include "import/compound.h"
#include "import/formula.h"
#include "import/mend.h"
#include "import/read.h"
#include "import/structure.h"
#include "platform/safe_write.h"
#include "platform/shown_name.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <ftw.h>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace mcif;

namespace {

struct Refusal {
    std::string file, why;
};

// --quiet: no warnings and notes, only what was imported and refused (for
// a program that reads the output).
bool g_quiet = false;

// The problems dbm build would find in the compound folder `dir`, the
// first of them in `why`, named by its file alone.
bool builds(const std::string& dir, std::string& why)
{
    Problems pr;
    std::vector<SrcCompound> cs = {read_compound(dir, pr)};
    check_compounds(cs, pr);
    check_members(cs, pr);
    if (pr.list.empty()) return true;
    const std::string& first = pr.list[0];
    why = "dbm build would refuse it: " +
          (first.compare(0, dir.size() + 1, dir + "/") == 0 ? first.substr(dir.size() + 1) : first);
    return false;
}

// A new folder from the mkdtemp template `templ`, which a signal removes,
// with what it holds, from the moment it exists (the signals are held until
// it is registered).
bool make_cleaned_folder(std::string& templ)
{
    sigset_t ends, before;
    sigemptyset(&ends);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&ends, sig);
    sigprocmask(SIG_BLOCK, &ends, &before);
    std::vector<char> b(templ.begin(), templ.end());
    b.push_back(0);
    const bool made = mkdtemp(b.data()) != nullptr;
    const int e = errno;
    if (made) {
        templ = b.data();
        clean_on_exit(templ);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    errno = e;
    return made;
}

int remove_entry(const char* path, const struct stat*, int, struct FTW*)
{
    return std::remove(path);
}

// A folder and what it holds, links removed, never followed.
void remove_tree(const std::string& dir)
{
    nftw(dir.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

// `fresh` and `dir` trade places, at once where the system can (Linux). The
// page's file system cannot, and has no kill to fear between two renames:
// `dir` goes to `aside` (in the folder removed after), `fresh` takes its place.
bool exchange(const std::string& fresh, const std::string& dir, const std::string& aside)
{
#if defined(SYS_renameat2) && defined(RENAME_EXCHANGE)
    (void)aside;
    return syscall(SYS_renameat2, AT_FDCWD, fresh.c_str(), AT_FDCWD, dir.c_str(),
                   RENAME_EXCHANGE) == 0;
#else
    if (rename(dir.c_str(), aside.c_str()) != 0) return false;
    if (rename(fresh.c_str(), dir.c_str()) == 0) return true; // the old one goes with `aside`
    const int e = errno;
    rename(aside.c_str(), dir.c_str());
    errno = e;
    return false;
#endif
}

// The compounds' folders, each written whole into a folder of the same
// name in a staging folder beside their places, checked as dbm build will
// check it, then put in place by one exchange: a tree killed at any moment
// holds the old folder or the new one, and a link under the folder's name
// is replaced, never written through.
//
// Several compounds are written before the first is synced, so that the
// syncs find their data on the disk already (one sync after another per
// file waited for the disk three times as long), and the folders replaced
// are removed at the end: ext4 without a journal passes over every inode
// freed in the last minute whenever it makes a file, so files removed as
// the import goes make each later file dearer.
class Placer {
public:
    explicit Placer(const std::string& src) : src_(src) {}
    ~Placer()
    {
        if (!staging_.empty()) remove_tree(staging_);
    }
    bool start(std::string& why)
    {
        staging_ = src_ + "/.import-check-new-XXXXXX";
        if (make_cleaned_folder(staging_)) return true;
        why = "cannot make a folder in " + src_ + ": " + std::strerror(errno);
        staging_.clear();
        return false;
    }
    // The compound written into its new folder; checked and put in place by
    // flush, or at once when too many files wait. `done` then reports it.
    void put(Compound& c, const std::string& dir,
             const std::function<void(Compound&, const std::string&, const std::string&)>& done)
    {
        const size_t files = c.phases.size() + 3;
        if (open_ + files > SafeWriteBatch::MAX_OPEN - 8) flush(done);
        waiting_.emplace_back();
        Waiting& w = waiting_.back();
        w.c = &c;
        w.dir = dir;
        w.fresh = staging_ + "/" + dir.substr(dir.find_last_of('/') + 1);
        // The new folder has the final folder's name: what is written, and
        // said, is named as it will be. Two compounds of one name (a tree's
        // folder and an imported one) take their turns.
        int made = mkdir(w.fresh.c_str(), 0755);
        if (made != 0 && errno == EEXIST) {
            Waiting mine = std::move(w);
            waiting_.pop_back();
            flush(done);
            waiting_.push_back(std::move(mine));
            made = mkdir(waiting_.back().fresh.c_str(), 0755);
        }
        Waiting& x = waiting_.back();
        if (made != 0) {
            x.why = "cannot make " + dir + ": " + std::strerror(errno);
            return;
        }
        x.ok = write_batched(c, x.fresh, x.files, x.why);
        open_ += x.files.size();
    }
    void flush(const std::function<void(Compound&, const std::string&, const std::string&)>& done)
    {
        for (Waiting& w : waiting_) {
            std::string failed;
            if (w.ok && !w.files.commit(failed)) {
                w.why = "cannot write " + failed + ": " + std::strerror(errno);
                w.ok = false;
            }
            w.files.discard();
            w.ok = w.ok && verify(*w.c, w.fresh, w.why) && builds(w.fresh, w.why) && place(w);
            if (!w.ok) remove_tree(w.fresh);
            for (size_t at; (at = w.why.find(w.fresh)) != std::string::npos;)
                w.why.replace(at, w.fresh.size(), w.dir);
            done(*w.c, w.dir, w.ok ? std::string() : w.why);
        }
        waiting_.clear();
        open_ = 0;
    }

private:
    struct Waiting {
        Compound* c = nullptr;
        std::string dir, fresh, why;
        SafeWriteBatch files;
        bool ok = false;
    };
    bool place(Waiting& w)
    {
        struct stat st;
        if (lstat(w.dir.c_str(), &st) != 0) {
            if (rename(w.fresh.c_str(), w.dir.c_str()) == 0) return true;
            w.why = "cannot put the folder in place as " + w.dir + ": " + std::strerror(errno);
            return false;
        }
        // The old folder waits for the end, out of the new ones' way.
        const std::string old = staging_ + "/.old-" + std::to_string(++old_);
        if (!exchange(w.fresh, w.dir, old)) {
            w.why = "cannot put the folder in place of " + w.dir + ": " + std::strerror(errno);
            return false;
        }
        if (rename(w.fresh.c_str(), old.c_str()) != 0 && errno != ENOENT) remove_tree(w.fresh);
        return true;
    }
    std::string src_, staging_;
    std::list<Waiting> waiting_;
    size_t open_ = 0;
    int old_ = 0;
};

// The names a list file holds, each ended by a NUL: no limit on their
// number, and any byte but NUL in them.
bool names_in_list(const std::string& list, std::vector<std::string>& out)
{
    std::ifstream in(list, std::ios::binary);
    if (!in) return false;
    for (std::string n; std::getline(in, n, '\0');)
        if (!n.empty()) out.push_back(n);
    return !in.bad();
}

// A reason with its numbers and names taken out: "N atom types, more than N".
std::string reason_kind(const std::string& why)
{
    std::string k = why.substr(0, why.find(':'));
    std::string out;
    for (size_t i = 0; i < k.size(); ++i) {
        if (std::isdigit((unsigned char)k[i])) {
            while (i + 1 < k.size() && (std::isdigit((unsigned char)k[i + 1]) || k[i + 1] == '.'))
                ++i;
            out += 'N';
        } else {
            out += k[i];
        }
    }
    // Site labels ("of Fe1", "of O12_2") name no kind either.
    std::string r;
    std::stringstream ss(out);
    std::string w, prev;
    while (ss >> w) {
        if (prev == "of" && std::isupper((unsigned char)w[0]) && w.find('N') != std::string::npos)
            w = "SITE";
        r += (r.empty() ? "" : " ") + w;
        prev = w;
    }
    return r;
}

// The .mcif files of a folder and its subfolders, in name order.
void mcif_files_in(const std::string& dir, std::vector<std::string>& out)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* de = readdir(d)) {
            std::string n = de->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) {
        std::string p = dir + "/" + n;
        struct stat sb;
        if (lstat(p.c_str(), &sb) != 0) continue;
        // A link met in a folder is not followed: one to a folder above
        // would scan for ever, one to a device never end.
        if (S_ISLNK(sb.st_mode)) {
            std::fprintf(stderr, "dbm import: %s: a link, not followed\n", shown_name(p).c_str());
            continue;
        }
        if (S_ISDIR(sb.st_mode))
            mcif_files_in(p, out);
        else if (S_ISREG(sb.st_mode) && n.size() > 5 && n.compare(n.size() - 5, 5, ".mcif") == 0)
            out.push_back(p);
    }
}

// Check folders of earlier imports: ".import-check" and ".import-check-*",
// with what they hold (links removed, not followed).
void remove_stale_checks(const std::string& src)
{
    DIR* d = opendir(src.c_str());
    if (!d) return;
    std::vector<std::string> stale;
    while (dirent* de = readdir(d)) {
        std::string n = de->d_name;
        if (n.compare(0, 13, ".import-check") == 0) stale.push_back(src + "/" + n);
    }
    closedir(d);
    for (const std::string& s : stale) remove_tree(s);
}

// On a terminal: a bar with the count and the file at hand, on one line
// of standard error; messages print above it.
class Progress {
public:
    explicit Progress(size_t total) : total_(total), tty_(isatty(2) != 0) {}
    void step(const std::string& file)
    {
        ++n_;
        if (!tty_) return;
        file_ = file.substr(file.find_last_of('/') + 1);
        draw();
    }
    void say(const std::string& msg)
    {
        if (tty_) std::fprintf(stderr, "\r\033[K");
        std::fprintf(stderr, "%s\n", msg.c_str());
        if (tty_) draw();
    }
    void done()
    {
        if (tty_) std::fprintf(stderr, "\r\033[K");
        tty_ = false;
    }

private:
    void draw()
    {
        const int width = 30;
        int full = total_ ? int(width * n_ / total_) : width;
        std::string bar(size_t(full), '#');
        bar.resize(width, '.');
        std::fprintf(stderr, "\r\033[K[%s] %zu/%zu %.40s", bar.c_str(), n_, total_, file_.c_str());
        std::fflush(stderr);
    }
    size_t total_, n_ = 0;
    bool tty_;
    std::string file_;
};

// The text as the importer reads it, its defects mended: to see what was
// made of a file (and for checks that read it on their own).
int print_mended(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "dbm import: %s cannot be read\n", path);
        return 2;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    std::vector<std::string> warn;
    std::string t = tolerant_text(buf.str(), path, warn);
    for (const std::string& w : warn) std::fprintf(stderr, "warning: %s\n", w.c_str());
    std::fwrite(t.data(), 1, t.size(), stdout);
    return std::ferror(stdout) ? 1 : 0;
}

// The files the arguments name: .mcif files, and those in folders.
std::vector<std::string> files_named(const std::vector<std::string>& args)
{
    std::vector<std::string> files;
    for (const std::string& arg : args) {
        struct stat ab;
        if (stat(arg.c_str(), &ab) == 0 && S_ISDIR(ab.st_mode)) {
            size_t before = files.size();
            mcif_files_in(arg, files);
            if (files.size() == before)
                std::fprintf(stderr, "dbm import: no .mcif file in %s\n", shown_name(arg).c_str());
        } else {
            files.push_back(arg);
        }
    }
    return files;
}

// Each file alone first: read, generate, write and read back in `check`.
std::vector<std::unique_ptr<Structure>> read_each(const std::vector<std::string>& files,
                                                  const std::string& check,
                                                  std::vector<Refusal>& refused)
{
    std::vector<std::unique_ptr<Structure>> ok;
    Progress progress(files.size());
    for (const std::string& f : files) {
        progress.step(f);
        auto st = std::make_unique<Structure>();
        std::string why;
        bool good = read_file(f, *st, why) && prepare(*st, why);
        if (!g_quiet)
            for (const std::string& w : st->warnings) progress.say("warning: " + shown_name(w));
        if (good) {
            Compound c;
            c.phases.push_back(make_phase(st.get()));
            good = check_compound(c, check, why, builds);
            if (why.empty() && !good) why = "atom temperatures cannot select the phase";
        }
        if (!good) {
            // A reason may quote the file's name (the CIF parser's does):
            // escaped, it stays one line wherever it is shown.
            why = shown_name(why);
            refused.push_back({f, why});
            progress.say("refused " + shown_name(f) + ": " + why);
            continue;
        }
        ok.push_back(std::move(st));
    }
    progress.done();
    return ok;
}

// Whether the record of the tree was made by an import of one of these
// entries: its type lists them ("MAGNDATA 0.268 0.269 ..."), cut at the
// field's width, where the last id may be cut too and is not compared.
bool made_of(const SrcCompound& rec, const std::set<std::string>& entries)
{
    const std::string head = "MAGNDATA ";
    if (rec.typ.compare(0, head.size(), head) != 0) return false;
    const std::string ids =
        rec.typ.substr(head.size() - 1) + (rec.typ.size() + 1 < sizeof(rek::typ) ? " " : "");
    // Each run of whole words between two blanks, looked up: an id may hold
    // a blank (a file's own name), and a tree's records are not compared
    // with every entry.
    std::vector<size_t> blanks;
    for (size_t at = 0; (at = ids.find(' ', at)) != std::string::npos; ++at) blanks.push_back(at);
    for (size_t i = 0; i < blanks.size(); ++i)
        for (size_t j = i + 1; j < blanks.size(); ++j)
            if (entries.count(ids.substr(blanks[i] + 1, blanks[j] - blanks[i] - 1))) return true;
    return false;
}

// The names the records of the tree keep that no import replaces: the
// imported ones keep clear of them. An import replaces the records an
// earlier import made of its entries, whatever their names ("NAME #2" is
// the second again), and a record of one of its plain CIF names that no
// import made (a hand-written compound); one imported from other entries
// keeps its name, and the compound takes the next.
std::set<std::string> names_kept(const std::vector<Compound>& final,
                                 const std::vector<SrcCompound>& tree)
{
    std::set<std::string> plain, entries, used;
    for (const Compound& c : final) {
        std::set<std::string> none;
        std::vector<std::string> el;
        plain.insert(cif_name_for(formula_of(*c.phases[0].st, el), none));
        for (const Phase& p : c.phases) entries.insert(entry_id(p.st->entry));
    }
    for (const SrcCompound& e : tree) {
        const bool imported = e.typ.compare(0, 9, "MAGNDATA ") == 0;
        if (imported ? made_of(e, entries) : plain.count(e.cif) > 0) continue;
        used.insert(e.cif);
        used.insert(normalised(e.name));
    }
    return used;
}

void write_refused(const std::string& path, const std::vector<Refusal>& refused)
{
    std::string t = "# Refused mCIF files\n\n"
                    "Files that `dbm import` did not import, and why: the data grammar or the\n"
                    "readers' tables cannot hold them, so they are left out rather than "
                    "imported\nwrong.\n\n| file | reason |\n|---|---|\n";
    for (auto& r : refused) {
        std::string name = shown_name(r.file.substr(r.file.find_last_of('/') + 1)), cell;
        for (char ch : name) cell += ch == '|' ? std::string("\\|") : std::string(1, ch);
        t += "| " + cell + " | " + r.why + " |\n";
    }
    if (refused.empty()) t += "| (none) | |\n";
    if (!safe_write_whole(path.c_str(), t.data(), t.size()))
        std::fprintf(stderr, "dbm import: cannot write %s: %s\n", path.c_str(),
                     std::strerror(errno));
}

// The summary: how many imported, and the refusals by reason (numbers in a
// reason make no reason of their own).
void print_summary(size_t total, const std::vector<Refusal>& refused)
{
    std::map<std::string, int> by;
    for (auto& r : refused) by[reason_kind(r.why)]++;
    std::vector<std::pair<int, std::string>> rows;
    for (auto& b : by) rows.emplace_back(-b.second, b.first);
    std::sort(rows.begin(), rows.end());
    auto share = [&](size_t n) {
        char b[32];
        std::snprintf(b, sizeof b, "%5.1f %%", total ? 100.0 * double(n) / double(total) : 0.0);
        return std::string(b);
    };
    std::printf("\n| outcome | files | share |\n|---|---:|---:|\n");
    std::printf("| imported | %zu | %s |\n", total - refused.size(),
                share(total - refused.size()).c_str());
    for (auto& r : rows)
        std::printf("| refused: %s | %d | %s |\n", r.second.c_str(), -r.first,
                    share(size_t(-r.first)).c_str());
    std::printf("| all | %zu | |\n", total);
}

} // namespace

int dbm_import(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--mended") return print_mended(argv[2]);
    std::vector<std::string> args, from;
    std::string refused_path;
    g_quiet = false; // a call in process starts as a new program does
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--refused" && i + 1 < argc) {
            refused_path = argv[++i];
        } else if (arg == "--quiet") {
            g_quiet = true;
        } else if (arg == "--from" && i + 1 < argc) {
            from.push_back(argv[++i]);
        } else {
            args.push_back(arg);
        }
    }
    if (args.size() < (from.empty() ? 2u : 1u)) {
        std::fprintf(stderr, "usage: dbm import [--quiet] [--refused LIST.md] [--from NAMES]... "
                             "[FILE.mcif|DIR]... SRC\n"
                             "       dbm import --mended FILE.mcif\n");
        return 2;
    }
    std::string src = args.back();
    args.pop_back();
    for (const std::string& list : from)
        if (!names_in_list(list, args)) {
            std::fprintf(stderr, "dbm import: cannot read the list %s: %s\n", list.c_str(),
                         std::strerror(errno));
            return 2;
        }
    std::vector<std::string> files = files_named(args);
    if (!make_dirs(src)) {
        std::fprintf(stderr, "dbm import: cannot make the folder %s: %s\n", src.c_str(),
                     std::strerror(errno));
        return 2;
    }

    // A compound of the tree with the name of an imported one is replaced
    // in its folder (and keeps its place in the order): the imported
    // structure is the better-sourced one.
    std::map<std::string, std::string> existing;
    Problems unread;
    const std::vector<SrcCompound> tree = read_source(src, unread);
    for (const SrcCompound& e : tree) existing[e.cif] = e.dir;
    // The check folder is the import's own; one an import killed before
    // these clean-ups existed is removed.
    remove_stale_checks(src);
    std::string tmp = src + "/.import-check-XXXXXX";
    if (!make_cleaned_folder(tmp)) {
        std::fprintf(stderr, "dbm import: cannot make a check folder in %s: %s\n", src.c_str(),
                     std::strerror(errno));
        return 2;
    }

    std::vector<Refusal> refused;
    std::vector<std::unique_ptr<Structure>> ok = read_each(files, tmp, refused);

    std::vector<Structure*> sts;
    for (auto& up : ok) sts.push_back(up.get());
    std::vector<std::string> notes;
    std::vector<Compound> comps = group_structures(sts, notes);
    std::vector<Compound> final = keep_apart(comps, tmp, notes);
    if (!g_quiet)
        for (const std::string& n : notes) std::fprintf(stderr, "%s\n", shown_name(n).c_str());

    std::set<std::string> used = names_kept(final, tree);
    rmdir(tmp.c_str()); // the checks are done; the writes have a folder of their own
    int written = 0;
    name_compounds(final, used);
    Placer placer(src);
    std::string why;
    const bool staged = placer.start(why);
    auto done = [&](Compound& c, const std::string& dir, const std::string& failed) {
        if (!failed.empty()) {
            const std::string shown = shown_name(failed);
            for (Phase& p : c.phases) {
                refused.push_back({p.st->path, shown});
                std::fprintf(stderr, "refused %s: %s\n", shown_name(p.st->path).c_str(),
                             shown.c_str());
            }
            return;
        }
        ++written;
        for (Phase& p : c.phases)
            std::printf("%s -> %s phase %s (%s, %s)\n", shown_name(p.st->path).c_str(),
                        shown_name(dir).c_str(), p.label.c_str(), p.st->faza.c_str(),
                        c.name.c_str());
    };
    for (Compound& c : final) {
        std::string dir = existing.count(c.cif) ? existing[c.cif] : src + "/m-" + c.cif;
        if (staged)
            placer.put(c, dir, done);
        else
            done(c, dir, why);
    }
    placer.flush(done);

    if (!refused_path.empty()) write_refused(refused_path, refused);
    std::printf("%d compounds written, %zu files refused\n", written, refused.size());
    print_summary(files.size(), refused);
    return refused.empty() ? 0 : 1;
}
