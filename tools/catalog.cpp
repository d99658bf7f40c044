// catalog: lists a database archive or extracts named members of it into
// the current directory.
//
//   catalog -l ARCHIVE              one member name per line
//   catalog -o ARCHIVE MEMBER...    extract each MEMBER
//
// A member name must be a plain file name; anything that could reach
// outside the current directory or look like an option is refused. Only
// regular file entries are extracted, each under a temporary name that is
// renamed once the whole member is written.
//
// Exit status: 0 every member extracted, 1 a member missing or refused,
// 2 bad archive or command line.
//
// Everything returns to catalog_main, so that a build without processes
// (the web page) can run it inside the program.
#include "tools/catalog.h"

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char* prog = "catalog";

void usage()
{
    std::fprintf(stderr, "usage: %s -l ARCHIVE\n       %s -o ARCHIVE MEMBER...\n", prog, prog);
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
bool empty_zip(const char* path)
{
    unsigned char b[23];
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    size_t n = std::fread(b, 1, sizeof b, f);
    std::fclose(f);
    return n == 22 && std::memcmp(b, "PK\x05\x06", 4) == 0 && b[8] == 0 && b[9] == 0 &&
           b[10] == 0 && b[11] == 0;
}

archive* open_archive(const char* path)
{
    archive* a = archive_read_new();
    // The seekable reader works from the central directory, so an archive
    // cut short is refused instead of read as far as it goes.
    archive_read_support_format_zip_seekable(a);
    if (archive_read_open_filename(a, path, 16384) != ARCHIVE_OK) {
        std::fprintf(stderr, "%s: %s: %s\n", prog, path, archive_error_string(a));
        archive_read_free(a);
        return nullptr;
    }
    return a;
}

int list(const char* path)
{
    if (empty_zip(path)) return 0;
    archive* a = open_archive(path);
    if (!a) return 2;
    archive_entry* e;
    int r;
    while ((r = archive_read_next_header(a, &e)) == ARCHIVE_OK || r == ARCHIVE_WARN) {
        const char* n = archive_entry_pathname(e);
        std::printf("%s\n", n ? n : "");
        archive_read_data_skip(a);
    }
    int status = 0;
    if (r != ARCHIVE_EOF) {
        std::fprintf(stderr, "%s: %s: %s\n", prog, path, archive_error_string(a));
        status = 2;
    }
    archive_read_free(a);
    return status;
}

// Writes the current entry's data to the temporary file `tmp`, renamed
// later. 0 done, 1 could not write here, 2 the archive's data is bad.
int write_member(archive* a, const char* name, std::string& tmp_name)
{
    char tmp[] = ".catalog-XXXXXX";
    int fd = mkstemp(tmp);
    if (fd < 0) {
        std::fprintf(stderr, "%s: %s: %s\n", prog, name, std::strerror(errno));
        return 1;
    }
    int status = 0;
    const void* buf;
    size_t size;
    la_int64_t off;
    int r;
    while ((r = archive_read_data_block(a, &buf, &size, &off)) == ARCHIVE_OK) {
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
    fchmod(
        fd, 0644 & ~[] {
            mode_t m = umask(0);
            umask(m);
            return m;
        }());
    if (close(fd) != 0 && !status) status = 1;
    if (status)
        unlink(tmp);
    else
        tmp_name = tmp;
    return status;
}

int extract(const char* path, const std::vector<const char*>& names)
{
    int status = 0;
    std::vector<const char*> wanted;
    for (const char* n : names) {
        if (!plain_name(n)) {
            std::fprintf(stderr, "%s: %s: refused: not a plain file name\n", prog, n);
            status = 1;
        } else {
            wanted.push_back(n);
        }
    }
    if (empty_zip(path)) {
        for (const char* n : wanted) std::fprintf(stderr, "%s: %s: no such member\n", prog, n);
        return wanted.empty() ? status : 1;
    }
    archive* a = open_archive(path);
    if (!a) return 2;
    std::vector<char> done(wanted.size(), 0);
    std::vector<std::string> tmp(wanted.size());
    // Nothing is renamed into place before the whole archive has been read
    // without an error.
    auto discard = [&] {
        for (const std::string& t : tmp)
            if (!t.empty()) unlink(t.c_str());
        archive_read_free(a);
        return 2;
    };
    archive_entry* e;
    int r;
    while ((r = archive_read_next_header(a, &e)) == ARCHIVE_OK || r == ARCHIVE_WARN) {
        const char* n = archive_entry_pathname(e);
        bool used = false;
        for (size_t i = 0; n && i < wanted.size(); ++i) {
            if (done[i] || std::strcmp(n, wanted[i]) != 0) continue;
            done[i] = 1; // the first entry of a name decides
            if (used) continue;
            used = true;
            if (archive_entry_filetype(e) != AE_IFREG) {
                std::fprintf(stderr, "%s: %s: refused: not a regular file\n", prog, n);
                status = 1;
                continue;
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
    for (size_t i = 0; i < wanted.size(); ++i) {
        if (tmp[i].empty()) continue;
        if (rename(tmp[i].c_str(), wanted[i]) != 0) {
            std::fprintf(stderr, "%s: %s: %s\n", prog, wanted[i], std::strerror(errno));
            unlink(tmp[i].c_str());
            status = 1;
        }
    }
    for (size_t i = 0; i < wanted.size(); ++i) {
        if (!done[i]) {
            std::fprintf(stderr, "%s: %s: no such member\n", prog, wanted[i]);
            status = 1;
        }
    }
    return status;
}

} // namespace

int catalog_main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "-l") == 0 && argc == 3) return list(argv[2]);
    if (argc >= 4 && std::strcmp(argv[1], "-o") == 0) {
        std::vector<const char*> names(argv + 3, argv + argc);
        return extract(argv[2], names);
    }
    usage();
    return 2;
}
