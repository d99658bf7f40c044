// catalog: lists a database archive or extracts named members of it into
// the current directory.
//
//   catalog -l ARCHIVE              one member name per line
//   catalog -o ARCHIVE MEMBER...    extract each MEMBER
//
// A member name must be a plain file name; anything that could reach
// outside the current directory or look like an option is refused, and so
// is the archive's own name. Names match without regard to case, as DOS
// names did; the member is written under the name asked for, and a second
// name of the same member is refused. The first
// entry of a name decides: only a regular file is extracted. Each member
// goes to a temporary name (.catalog-XXXXXX), renamed once the archive's
// directory and every member asked for have been read without an error. A
// member above MAX_MEMBER bytes (4 MB, far above any compound's text) is an
// archive error. The archive must be a regular file. Names listed have their
// control characters escaped (\n, \t, \ooo, and \\ for a backslash).
//
// The archive is a plain ZIP file (members stored or deflated). Only its
// central directory and the members asked for are read: an extraction costs
// what its members cost, not what the archive holds. Time stamps are never
// looked at (turning them into local time read the time zone for every
// entry).
//
// Exit status: 0 every member extracted, 1 a member missing or refused,
// 2 bad archive or command line.
//
// Everything returns to catalog_main, so that a build without processes
// (the web page) can run it inside the program.
#include "tools/catalog.h"

#include "platform/version.h"

#include <zlib.h>

#include <fcntl.h>
#include <strings.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char* prog = "catalog";
const uint64_t MAX_MEMBER = 4 << 20;

// The temporaries being written, for catalog_remove_temporaries. A slot is
// marked before its file can exist.
const int SLOTS = 64;
char g_tmp[SLOTS][24];
volatile sig_atomic_t g_tmp_used[SLOTS];

int take_slot()
{
    for (int i = 0; i < SLOTS; i++)
        if (!g_tmp_used[i]) {
            std::strcpy(g_tmp[i], ".catalog-XXXXXX");
            g_tmp_used[i] = 1;
            return i;
        }
    return -1;
}

void usage(FILE* to = stderr)
{
    std::fprintf(to,
                 "usage: %s -l ARCHIVE             list the members\n"
                 "       %s -o ARCHIVE MEMBER...   extract members into the current directory\n"
                 "       %s --help | --version\n"
                 "exit status: 0 every member extracted (or listed), 1 a member missing or\n"
                 "refused, 2 a bad archive or command line\n",
                 prog, prog, prog);
}

// A name that, written in the current directory, stays there.
bool plain_name(const char* s)
{
    if (!*s || *s == '-') return false;
    if (std::strcmp(s, ".") == 0 || std::strstr(s, "..")) return false;
    for (const unsigned char* p = (const unsigned char*)s; *p; ++p)
        if (*p == '/' || *p == '\\' || *p < 32 || *p == 127) return false;
    return true;
}

// The archive opened for reading, or -1 (said on stderr). A FIFO or a
// device would block or never end: only a regular file is read.
int open_regular(const char* path, struct stat* st)
{
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(stderr, "%s: %s: %s\n", prog, path, std::strerror(errno));
        return -1;
    }
    if (fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
        std::fprintf(stderr, "%s: %s: not a regular file\n", prog, path);
        close(fd);
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// All of [off, off + n) or false.
bool read_at(int fd, void* to, size_t n, uint64_t off)
{
    char* p = static_cast<char*>(to);
    while (n > 0) {
        ssize_t r = pread(fd, p, n, off_t(off));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        p += r;
        n -= size_t(r);
        off += uint64_t(r);
    }
    return true;
}

unsigned get16(const unsigned char* p)
{
    return unsigned(p[0]) | unsigned(p[1]) << 8;
}
uint32_t get32(const unsigned char* p)
{
    return uint32_t(get16(p)) | uint32_t(get16(p + 2)) << 16;
}
uint64_t get64(const unsigned char* p)
{
    return uint64_t(get32(p)) | uint64_t(get32(p + 4)) << 32;
}

// One entry of the central directory, pointing into the directory's bytes.
struct ZipEntry {
    const char* name = nullptr;
    size_t name_len = 0; // without the slashes a directory's name ends with
    bool regular = false;
    bool encrypted = false;
    unsigned method = 0;
    uint32_t crc = 0;
    uint64_t csize = 0, usize = 0, local = 0;
};

// The archive's central directory, read whole; its entries are walked in
// order with next().
class ZipDir {
public:
    // False with the reason in `why`.
    bool open(int fd, uint64_t file_size, std::string& why)
    {
        if (!find_end(fd, file_size, why)) return false;
        if (cd_size_ > dir_end_ || cd_offset_ > dir_end_ - cd_size_) {
            why = "damaged archive (central directory out of place)";
            return false;
        }
        if (cd_size_ > SIZE_MAX / 2) {
            why = "damaged archive (central directory too large)";
            return false;
        }
        bytes_.reset(new unsigned char[size_t(cd_size_) + 1]);
        if (!read_at(fd, bytes_.get(), size_t(cd_size_), cd_offset_)) {
            why = "cannot read the central directory";
            return false;
        }
        return true;
    }

    // The next entry (1), the end of the directory (0), or a damaged entry
    // (-1, the reason in `why`).
    int next(ZipEntry& e, std::string& why)
    {
        if (seen_ == entries_) {
            if (pos_ != cd_size_) {
                why = "damaged archive (central directory longer than its entries)";
                return -1;
            }
            return 0;
        }
        const unsigned char* p = bytes_.get() + pos_;
        if (cd_size_ - pos_ < 46 || get32(p) != 0x02014b50) {
            why = "damaged archive (bad central directory entry)";
            return -1;
        }
        const size_t n = get16(p + 28), x = get16(p + 30), c = get16(p + 32);
        if (cd_size_ - pos_ - 46 < uint64_t(n) + x + c) {
            why = "damaged archive (bad central directory entry)";
            return -1;
        }
        const unsigned flags = get16(p + 8);
        e.encrypted = (flags & 0x41) != 0;
        e.method = get16(p + 10);
        e.crc = get32(p + 16);
        e.csize = get32(p + 20);
        e.usize = get32(p + 24);
        e.local = get32(p + 42);
        const char* name = reinterpret_cast<const char*>(p + 46);
        // Sizes and offsets too large for 32 bits are in the Zip64 field.
        const unsigned char* xp = p + 46 + n;
        const unsigned char* xend = xp + x;
        while (xend - xp >= 4) {
            unsigned id = get16(xp), len = get16(xp + 2);
            if (size_t(xend - xp - 4) < len) break;
            if (id == 0x0001) {
                const unsigned char* q = xp + 4;
                const unsigned char* qend = q + len;
                for (uint64_t* f : {&e.usize, &e.csize, &e.local}) {
                    if (*f != 0xFFFFFFFFu) continue;
                    if (qend - q < 8) {
                        why = "damaged archive (bad Zip64 field)";
                        return -1;
                    }
                    *f = get64(q);
                    q += 8;
                }
            }
            xp += 4 + len;
        }
        // The kind: Unix's mode where the entry was made on Unix, else the
        // DOS directory attribute; a name ending in '/' is a directory.
        const unsigned host = get16(p + 4) >> 8;
        const uint32_t ext = get32(p + 38);
        const uint32_t mode = ext >> 16;
        bool regular;
        if (host == 3 && (mode & S_IFMT))
            regular = (mode & S_IFMT) == S_IFREG;
        else
            regular = !(ext & 0x10);
        size_t len = n;
        if (len && name[len - 1] == '/') regular = false;
        while (len && name[len - 1] == '/') --len;
        e.name = name;
        e.name_len = len;
        e.regular = regular;
        full_name_len_ = n;
        pos_ += 46 + n + x + c;
        ++seen_;
        return 1;
    }

    size_t full_name_len() const { return full_name_len_; }
    // Where members' data may lie: before the central directory.
    uint64_t data_end() const { return cd_offset_; }

private:
    // The end record (and its Zip64 form): the directory's size, place and
    // number of entries.
    bool find_end(int fd, uint64_t file_size, std::string& why)
    {
        why = "not a ZIP archive";
        if (file_size < 22) return false;
        const size_t tail = size_t(file_size < 65557 ? file_size : 65557);
        std::unique_ptr<unsigned char[]> t(new unsigned char[tail]);
        const uint64_t tail_at = file_size - tail;
        if (!read_at(fd, t.get(), tail, tail_at)) {
            why = "cannot read the archive";
            return false;
        }
        // The last end record whose comment ends inside the file.
        for (size_t i = tail - 22 + 1; i-- > 0;) {
            const unsigned char* p = t.get() + i;
            if (get32(p) != 0x06054b50 || i + 22 + get16(p + 20) > tail) continue;
            const uint64_t at = tail_at + i;
            entries_ = get16(p + 10);
            cd_size_ = get32(p + 12);
            cd_offset_ = get32(p + 16);
            dir_end_ = at;
            if (get16(p + 4) != 0 || get16(p + 6) != 0 || get16(p + 8) != get16(p + 10)) {
                why = "archives on several disks are not read";
                return false;
            }
            if (entries_ == 0xFFFF || cd_size_ == 0xFFFFFFFFu || cd_offset_ == 0xFFFFFFFFu)
                return find_end64(fd, at, why);
            return true;
        }
        return false;
    }

    bool find_end64(int fd, uint64_t end_at, std::string& why)
    {
        unsigned char loc[20], rec[56];
        why = "damaged archive (bad Zip64 end record)";
        if (end_at < 20 || !read_at(fd, loc, 20, end_at - 20) || get32(loc) != 0x07064b50)
            return false;
        const uint64_t at = get64(loc + 8);
        if (at > end_at - 20 || end_at - 20 - at < 56 || !read_at(fd, rec, 56, at) ||
            get32(rec) != 0x06064b50)
            return false;
        entries_ = get64(rec + 32);
        cd_size_ = get64(rec + 40);
        cd_offset_ = get64(rec + 48);
        dir_end_ = at;
        return true;
    }

    std::unique_ptr<unsigned char[]> bytes_;
    uint64_t entries_ = 0, cd_size_ = 0, cd_offset_ = 0, dir_end_ = 0;
    uint64_t pos_ = 0, seen_ = 0;
    size_t full_name_len_ = 0;
};

// The archive opened and its directory read, or -1 (said on stderr).
int open_archive(const char* path, ZipDir& dir, struct stat* st)
{
    int fd = open_regular(path, st);
    if (fd < 0) return -1;
    std::string why;
    if (!dir.open(fd, uint64_t(st->st_size), why)) {
        std::fprintf(stderr, "%s: %s: %s\n", prog, path, why.c_str());
        close(fd);
        return -1;
    }
    return fd;
}

// A name as one line a terminal shows as it is.
void print_escaped(const std::string& name)
{
    for (const unsigned char* p = (const unsigned char*)name.c_str(); *p; ++p) {
        if (*p == '\\')
            std::fputs("\\\\", stdout);
        else if (*p == '\n')
            std::fputs("\\n", stdout);
        else if (*p == '\t')
            std::fputs("\\t", stdout);
        else if (*p < 32 || *p == 127)
            std::printf("\\%03o", *p);
        else
            std::putchar(*p);
    }
    std::putchar('\n');
}

int list(const char* path)
{
    struct stat st;
    ZipDir dir;
    int fd = open_archive(path, dir, &st);
    if (fd < 0) return 2;
    close(fd);
    ZipEntry e;
    std::string why;
    int r;
    while ((r = dir.next(e, why)) == 1) print_escaped(std::string(e.name, dir.full_name_len()));
    if (r < 0) {
        std::fprintf(stderr, "%s: %s: %s\n", prog, path, why.c_str());
        return 2;
    }
    return 0;
}

// Writes all of `n` bytes; false with errno set.
bool write_all(int fd, const unsigned char* p, size_t n)
{
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= size_t(w);
    }
    return true;
}

// The member's data from the archive into `out`, checked against its size
// and checksum. 0 done, 1 could not write here, 2 the archive's data is bad.
int copy_member(int archive, const ZipDir& dir, const ZipEntry& e, const char* name, int out)
{
    auto bad = [&](const char* why) {
        std::fprintf(stderr, "%s: %s: %s\n", prog, name, why);
        return 2;
    };
    if (e.encrypted) return bad("encrypted members are not read");
    if (e.method != 0 && e.method != 8) return bad("compression method not supported");
    unsigned char head[30];
    if (e.local > dir.data_end() || dir.data_end() - e.local < 30 ||
        !read_at(archive, head, 30, e.local) || get32(head) != 0x04034b50)
        return bad("damaged archive (bad local header)");
    uint64_t at = e.local + 30 + get16(head + 26) + get16(head + 28);
    if (at > dir.data_end() || dir.data_end() - at < e.csize)
        return bad("damaged archive (member out of place)");

    const size_t BUF = 65536;
    std::unique_ptr<unsigned char[]> in(new unsigned char[BUF]), inflated;
    z_stream z{};
    const bool deflated = e.method == 8;
    if (deflated) {
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return bad("out of memory");
        inflated.reset(new unsigned char[BUF]);
    }
    uLong crc = crc32(0, Z_NULL, 0);
    uint64_t left = e.csize, total = 0;
    int status = 0;
    bool ended = false; // the deflated stream's end
    auto take = [&](const unsigned char* p, size_t n) {
        // Counted as written: the size an entry claims is not trusted.
        total += n;
        if (total > MAX_MEMBER) {
            std::fprintf(stderr, "%s: %s: too large (above %llu bytes)\n", prog, name,
                         (unsigned long long)MAX_MEMBER);
            return 2;
        }
        crc = crc32(crc, p, uInt(n));
        if (!write_all(out, p, n)) {
            std::fprintf(stderr, "%s: %s: %s\n", prog, name, std::strerror(errno));
            return 1;
        }
        return 0;
    };
    while (!status && left > 0 && !ended) {
        const size_t n = size_t(left < BUF ? left : BUF);
        if (!read_at(archive, in.get(), n, at)) {
            status = bad("cannot read the archive");
            break;
        }
        at += n;
        left -= n;
        if (!deflated) {
            status = take(in.get(), n);
            continue;
        }
        z.next_in = in.get();
        z.avail_in = uInt(n);
        // Until the input is used up and no output is held back.
        do {
            z.next_out = inflated.get();
            z.avail_out = uInt(BUF);
            const int r = inflate(&z, Z_NO_FLUSH);
            if (r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR) {
                status = bad("damaged archive (bad compressed data)");
                break;
            }
            const size_t got = BUF - z.avail_out;
            if (got) status = take(inflated.get(), got);
            if (r == Z_STREAM_END) ended = true;
            if (r != Z_OK) break;
        } while (!status && (z.avail_in > 0 || z.avail_out == 0));
    }
    if (deflated) inflateEnd(&z);
    if (status) return status;
    if (!deflated) ended = true;
    if (!ended) return bad("damaged archive (compressed data cut short)");
    if (total != e.usize) return bad("damaged archive (size does not match)");
    if (crc != e.crc) return bad("damaged archive (checksum does not match)");
    return 0;
}

// Writes the entry's data to a new temporary file, its name in `tmp_name`,
// renamed later. 0 done, 1 could not write here, 2 the archive's data is bad.
int write_member(int archive, const ZipDir& dir, const ZipEntry& e, const char* name,
                 std::string& tmp_name)
{
    const int slot = take_slot();
    char local[] = ".catalog-XXXXXX";
    char* tmp = slot >= 0 ? g_tmp[slot] : local;
    int fd = mkostemp(tmp, O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(stderr, "%s: %s: %s\n", prog, name, std::strerror(errno));
        if (slot >= 0) g_tmp_used[slot] = 0;
        return 1;
    }
    int status = copy_member(archive, dir, e, name, fd);
    if (!status && fsync(fd) != 0 && errno != EINVAL) {
        std::fprintf(stderr, "%s: %s: %s\n", prog, name, std::strerror(errno));
        status = 1;
    }
    fchmod(
        fd, 0644 & ~[] {
            mode_t m = umask(0);
            umask(m);
            return m;
        }());
    if (close(fd) != 0 && !status) {
        std::fprintf(stderr, "%s: %s: %s\n", prog, name, std::strerror(errno));
        status = 1;
    }
    if (status) {
        unlink(tmp);
        if (slot >= 0) g_tmp_used[slot] = 0;
    } else {
        tmp_name = tmp;
    }
    return status;
}

void release_slots()
{
    for (int i = 0; i < SLOTS; i++) g_tmp_used[i] = 0;
}

// The name already wanted that matches the same member as `n`, if any.
const char* same_member(const std::vector<const char*>& wanted, const char* n)
{
    for (const char* w : wanted)
        if (strcasecmp(w, n) == 0) return w;
    return nullptr;
}

int extract(const char* path, const std::vector<const char*>& names)
{
    int status = 0;
    struct stat ast;
    ZipDir dir;
    int fd = open_archive(path, dir, &ast);
    if (fd < 0) return 2;
    const char* base = std::strrchr(path, '/');
    base = base ? base + 1 : path;
    std::vector<const char*> wanted;
    for (const char* n : names) {
        struct stat st;
        if (!plain_name(n)) {
            std::fprintf(stderr, "%s: %s: refused: not a plain file name\n", prog, n);
            status = 1;
        } else if (strcasecmp(n, base) == 0 ||
                   (stat(n, &st) == 0 && st.st_dev == ast.st_dev && st.st_ino == ast.st_ino)) {
            // Renamed over, the archive would be replaced by its own member.
            std::fprintf(stderr, "%s: %s: refused: the archive itself\n", prog, n);
            status = 1;
        } else if (const char* same = same_member(wanted, n)) {
            // One member under two names: only one of them could get it.
            std::fprintf(stderr, "%s: %s: refused: the same member as %s\n", prog, n, same);
            status = 1;
        } else {
            wanted.push_back(n);
        }
    }
    std::vector<size_t> wanted_len;
    for (const char* n : wanted) wanted_len.push_back(std::strlen(n));

    // Each name's first entry, found in the directory, which is read to
    // its end so that a damaged one extracts nothing.
    std::vector<char> done(wanted.size(), 0);
    std::vector<ZipEntry> take;
    std::vector<size_t> take_for;
    ZipEntry e;
    std::string why;
    int r;
    while ((r = dir.next(e, why)) == 1) {
        bool used = false;
        for (size_t i = 0; i < wanted.size(); ++i) {
            if (done[i] || e.name_len != wanted_len[i] ||
                strncasecmp(e.name, wanted[i], e.name_len) != 0)
                continue;
            done[i] = 1; // the first entry of a name decides, whatever it is
            if (used) continue;
            used = true;
            if (!e.regular) {
                std::fprintf(stderr, "%s: %s: refused: not a regular file\n", prog, wanted[i]);
                status = 1;
                continue;
            }
            take.push_back(e);
            take_for.push_back(i);
        }
    }
    if (r < 0) {
        std::fprintf(stderr, "%s: %s: %s\n", prog, path, why.c_str());
        close(fd);
        return 2;
    }

    // Nothing is renamed into place before every member has been read
    // without an error.
    std::vector<std::string> tmp(wanted.size());
    auto discard = [&] {
        for (const std::string& t : tmp)
            if (!t.empty()) unlink(t.c_str());
        release_slots();
        close(fd);
        return 2;
    };
    for (size_t k = 0; k < take.size(); ++k) {
        const size_t i = take_for[k];
        if (take[k].usize > MAX_MEMBER) {
            std::fprintf(stderr, "%s: %s: too large (above %llu bytes)\n", prog, wanted[i],
                         (unsigned long long)MAX_MEMBER);
            return discard();
        }
        int w = write_member(fd, dir, take[k], wanted[i], tmp[i]);
        if (w == 2) return discard();
        if (w) status = 1;
    }
    close(fd);
    for (size_t i = 0; i < wanted.size(); ++i) {
        if (tmp[i].empty()) continue;
        if (rename(tmp[i].c_str(), wanted[i]) != 0) {
            std::fprintf(stderr, "%s: %s: %s\n", prog, wanted[i], std::strerror(errno));
            unlink(tmp[i].c_str());
            status = 1;
        }
    }
    release_slots();
    for (size_t i = 0; i < wanted.size(); ++i) {
        if (!done[i]) {
            std::fprintf(stderr, "%s: %s: no such member\n", prog, wanted[i]);
            status = 1;
        }
    }
    return status;
}

} // namespace
void catalog_remove_temporaries()
{
    for (int i = 0; i < SLOTS; i++)
        if (g_tmp_used[i]) unlink(g_tmp[i]);
}

int catalog_main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        usage(stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("catalog (%s)\n%s\n", korvelin_about_line(), korvelin_build());
        return 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], "-l") == 0 && argc == 3) return list(argv[2]);
    if (argc >= 4 && std::strcmp(argv[1], "-o") == 0) {
        std::vector<const char*> names(argv + 3, argv + argc);
        return extract(argv[2], names);
    }
    usage();
    return 2;
}
