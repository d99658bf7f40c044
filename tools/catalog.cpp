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
// goes to a temporary name (.catalog-XXXXXX), renamed once the whole
// archive has been read without an error. A member above MAX_MEMBER bytes
// (4 MB, far above any compound's text) is an archive error. The archive
// must be a regular file. Names listed have their control characters
// escaped (\n, \t, \ooo, and \\ for a backslash).
//
// Exit status: 0 every member extracted, 1 a member missing or refused,
// 2 bad archive or command line.
//
// Everything returns to catalog_main, so that a build without processes
// (the web page) can run it inside the program.
#include "tools/catalog.h"

#include "platform/version.h"

#include <archive.h>
#include <archive_entry.h>

#include <fcntl.h>
#include <strings.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char* prog = "catalog";
const la_int64_t MAX_MEMBER = 4 << 20;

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

// The archive of an empty database is the bare end record of 22 bytes, which
// the reader does not recognise as a ZIP archive.
bool empty_zip(int fd)
{
    unsigned char b[23];
    ssize_t n = pread(fd, b, sizeof b, 0);
    return n == 22 && std::memcmp(b, "PK\x05\x06", 4) == 0 && b[8] == 0 && b[9] == 0 &&
           b[10] == 0 && b[11] == 0;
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

archive* open_archive(int fd, const char* path)
{
    archive* a = archive_read_new();
    // The seekable reader works from the central directory, so an archive
    // cut short is refused instead of read as far as it goes.
    archive_read_support_format_zip_seekable(a);
    if (archive_read_open_fd(a, fd, 16384) != ARCHIVE_OK) {
        std::fprintf(stderr, "%s: %s: %s\n", prog, path, archive_error_string(a));
        archive_read_free(a);
        return nullptr;
    }
    return a;
}

// A name as one line a terminal shows as it is.
void print_escaped(const char* n)
{
    for (const unsigned char* p = (const unsigned char*)n; *p; ++p) {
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
    int fd = open_regular(path, &st);
    if (fd < 0) return 2;
    if (empty_zip(fd)) {
        close(fd);
        return 0;
    }
    archive* a = open_archive(fd, path);
    if (!a) {
        close(fd);
        return 2;
    }
    archive_entry* e;
    int r;
    while ((r = archive_read_next_header(a, &e)) == ARCHIVE_OK || r == ARCHIVE_WARN) {
        const char* n = archive_entry_pathname(e);
        print_escaped(n ? n : "");
        archive_read_data_skip(a);
    }
    int status = 0;
    if (r != ARCHIVE_EOF) {
        std::fprintf(stderr, "%s: %s: %s\n", prog, path, archive_error_string(a));
        status = 2;
    }
    archive_read_free(a);
    close(fd);
    return status;
}

// The entry's name without the slashes a directory entry ends with.
std::string entry_name(const char* n)
{
    std::string s = n ? n : "";
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

// Writes the current entry's data to the temporary file `tmp`, renamed
// later. 0 done, 1 could not write here, 2 the archive's data is bad.
int write_member(archive* a, const char* name, std::string& tmp_name)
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
    int status = 0;
    const void* buf;
    size_t size;
    la_int64_t off;
    la_int64_t total = 0;
    int r;
    while ((r = archive_read_data_block(a, &buf, &size, &off)) == ARCHIVE_OK) {
        // Counted as written: the size an entry claims is not trusted.
        total += la_int64_t(size);
        if (total > MAX_MEMBER) {
            std::fprintf(stderr, "%s: %s: too large (above %lld bytes)\n", prog, name,
                         (long long)MAX_MEMBER);
            status = 2;
            break;
        }
        const char* p = static_cast<const char*>(buf);
        while (size > 0) {
            ssize_t w = write(fd, p, size);
            if (w < 0) {
                if (errno == EINTR) continue;
                std::fprintf(stderr, "%s: %s: %s\n", prog, name, std::strerror(errno));
                status = 1;
                break;
            }
            p += w;
            size -= size_t(w);
        }
        if (status) break;
    }
    if (!status && r != ARCHIVE_EOF) {
        std::fprintf(stderr, "%s: %s: %s\n", prog, name, archive_error_string(a));
        status = 2;
    }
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
    int fd = open_regular(path, &ast);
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
    if (empty_zip(fd)) {
        close(fd);
        for (const char* n : wanted) std::fprintf(stderr, "%s: %s: no such member\n", prog, n);
        return wanted.empty() ? status : 1;
    }
    archive* a = open_archive(fd, path);
    if (!a) {
        close(fd);
        return 2;
    }
    std::vector<char> done(wanted.size(), 0);
    std::vector<std::string> tmp(wanted.size());
    // Nothing is renamed into place before the whole archive has been read
    // without an error.
    auto discard = [&] {
        for (const std::string& t : tmp)
            if (!t.empty()) unlink(t.c_str());
        release_slots();
        archive_read_free(a);
        close(fd);
        return 2;
    };
    archive_entry* e;
    int r;
    while ((r = archive_read_next_header(a, &e)) == ARCHIVE_OK || r == ARCHIVE_WARN) {
        const std::string n = entry_name(archive_entry_pathname(e));
        bool used = false;
        for (size_t i = 0; i < wanted.size(); ++i) {
            if (done[i] || strcasecmp(n.c_str(), wanted[i]) != 0) continue;
            done[i] = 1; // the first entry of a name decides, whatever it is
            if (used) continue;
            used = true;
            if (archive_entry_filetype(e) != AE_IFREG) {
                std::fprintf(stderr, "%s: %s: refused: not a regular file\n", prog, wanted[i]);
                status = 1;
                continue;
            }
            if (archive_entry_size_is_set(e) && archive_entry_size(e) > MAX_MEMBER) {
                std::fprintf(stderr, "%s: %s: too large (above %lld bytes)\n", prog, wanted[i],
                             (long long)MAX_MEMBER);
                return discard();
            }
            int w = write_member(a, wanted[i], tmp[i]);
            if (w == 2) return discard();
            if (w) status = 1;
        }
        if (!used) archive_read_data_skip(a);
    }
    if (r != ARCHIVE_EOF) {
        std::fprintf(stderr, "%s: %s: %s\n", prog, path, archive_error_string(a));
        return discard();
    }
    archive_read_free(a);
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
