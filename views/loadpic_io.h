// LOADPIC internals shared by the two readers: reads of the data files in
// pieces of at most 44 characters, tokens, and the failure path.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>

enum { READ_LEN = 44 };

struct DataReader {
    FILE* f = nullptr;
    bool ended = false;
    int line = 1;           // line the next read starts on
    char buf[READ_LEN + 1]; // the current read; empty at end of file

    bool open(const char* path);
    void close();
    // One read: up to and including the next newline, or 44 characters.
    // False (and an empty buf) at end of file.
    bool get();
    bool blank() const { return buf[0] == '\n' && buf[1] == 0; }
    // Skips characters up to and including `want`; false at end of file.
    bool skip_to_char(char want);
    ~DataReader() { close(); }

private:
    int getc_text();
};

// Closes the file (when given), shows `msg` through reader_notice, returns `result`.
int reader_fail(DataReader* r, const char* msg, int result);

// The n-th (1-based) token of `s` split at any character of `seps`, at most
// outsz - 1 characters of it; false when `s` has fewer tokens.
bool token(const char* s, const char* seps, int n, char* out, size_t outsz);
