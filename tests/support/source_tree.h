// Test helpers for the database: source trees for dbm, and archives made
// by hand.
#pragma once

#include "tests/support/session.h"

#include <sys/stat.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Crystal and magnetic data that the program's readers accept: the sample
// MnF2 files, whose magnetic atom is labelled Mn1.
inline std::string sample_c0()
{
    return read_file(std::string(KORVELIN_SOURCE_DIR) + "/data/03-mnf2/mnf2.c0");
}
// Without the search facts the importer wrote after its magnetic space
// group: a test that needs facts gives its own.
inline std::string sample_m1()
{
    std::string m = read_file(std::string(KORVELIN_SOURCE_DIR) + "/data/03-mnf2/mnf2.m1");
    size_t facts = m.find("SEARCH FACTS:\n");
    return facts == std::string::npos ? m : m.substr(0, facts);
}

// One compound folder of a source tree: its record file and member files.
// Members not given are written from the samples: CIF.c0, CIF.ref and
// CIF.mK for every "phase K = ..." line without a numer.
struct SrcDir {
    std::string root;
    explicit SrcDir(const std::string& r) : root(r) { mkdir(root.c_str(), 0755); }
    std::string add(const std::string& folder, const std::string& cif, const std::string& record,
                    const std::vector<int>& phases = {1},
                    const std::map<std::string, std::string>& files = {})
    {
        std::string d = root + "/" + folder;
        mkdir(d.c_str(), 0755);
        write_file(d + "/record", record);
        std::map<std::string, std::string> all = {{cif + ".c0", sample_c0()},
                                                  {cif + ".ref", "refs of " + cif + "\n"}};
        for (int k : phases) all[cif + ".m" + std::to_string(k)] = sample_m1();
        for (auto& f : files) all[f.first] = f.second;
        for (auto& f : all)
            if (f.second != "-") write_file(d + "/" + f.first, f.second);
        return d;
    }
};

// A small ZIP writer (stored entries), so that the tests can make archives
// with entries no builder would write: links, unsafe names, bad checksums.
struct Entry {
    std::string name, data;
    bool symlink = false;
    bool bad_crc = false;
    bool directory = false;
};

inline uint32_t crc32_of(const std::string& s)
{
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : s) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

inline void put16(std::string& s, unsigned v)
{
    s += char(v & 0xff);
    s += char((v >> 8) & 0xff);
}
inline void put32(std::string& s, uint32_t v)
{
    put16(s, v & 0xffff);
    put16(s, v >> 16);
}

inline std::string make_zip(const std::vector<Entry>& es)
{
    std::string out, central;
    for (const Entry& e : es) {
        uint32_t crc = crc32_of(e.data) ^ (e.bad_crc ? 1u : 0u);
        uint32_t off = uint32_t(out.size());
        std::string common;
        put16(common, 10);   // version needed
        put16(common, 0);    // flags
        put16(common, 0);    // stored
        put16(common, 0);    // time
        put16(common, 0x21); // date: 1980-01-01
        put32(common, crc);
        put32(common, uint32_t(e.data.size()));
        put32(common, uint32_t(e.data.size()));
        put16(common, unsigned(e.name.size()));
        put16(common, 0); // extra
        put32(out, 0x04034b50);
        out += common + e.name + e.data;
        put32(central, 0x02014b50);
        put16(central, 0x0300 | 20); // made by Unix
        central += common;
        put16(central, 0); // comment
        put16(central, 0); // disk
        put16(central, 0); // internal attributes
        put32(central, uint32_t(e.symlink ? 0120777 : e.directory ? 040755 : 0100644) << 16);
        put32(central, off);
        central += e.name;
    }
    uint32_t cd = uint32_t(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, unsigned(es.size()));
    put16(out, unsigned(es.size()));
    put32(out, uint32_t(central.size()));
    put32(out, cd);
    put16(out, 0);
    return out;
}
