// In-process benchmarks: the index scans against one plain read of the same
// file, a viewer frame per key press, the text pane and the PCX dump. Every
// ratio is measured in the same run as what it is compared with.
//
//   build/bench/bench_korvelin [--benchmark_filter=REGEX]
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <archive.h>
#include <archive_entry.h>
#include <dlfcn.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/present.h"
#include "platform/raster.h"
#include "platform/safe_write.h"
#include "platform/shapes.h"
#include "search/commands.h"
#include "search/search.h"
#include "shell/func.h"
#include "shell/global.h"
#include "shell/panes.h"
#include "tests/support/big_cell.h"
#include "tests/support/viewer.h"
#include "tools/dbm.h"
#include "views/loadpic.h"
#include "views/viewers.h"
#include "widgets/gui.h"

namespace {

using Clock = std::chrono::steady_clock;
double seconds_since(Clock::time_point t)
{
    return std::chrono::duration<double>(Clock::now() - t).count();
}

std::string top_dir()
{
    static std::string d;
    if (d.empty()) {
        const char* t = getenv("TMPDIR");
        std::string tmpl = std::string(t && *t ? t : "/tmp") + "/korv-bench-XXXXXX";
        d = mkdtemp(&tmpl[0]);
    }
    return d;
}

void put_file(const std::string& path, const std::string& text)
{
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

struct InDirB {
    char old[4096];
    bool ok;
    explicit InDirB(const std::string& d) { ok = getcwd(old, sizeof old) && chdir(d.c_str()) == 0; }
    ~InDirB() { ok = chdir(old) == 0; }
};

// --- The synthetic index ------------------------------------------------------
// Records made by the database builder's own record maker, with names,
// groups and phases that vary from record to record.
// The bundled collection's index, built beside the program (the bench is in
// its bench/ folder), or the one KORVELIN_BENCH_DB names.
std::string collection_index()
{
    const char* e = getenv("KORVELIN_BENCH_DB");
    if (e && *e) return e;
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "index.dbm";
    exe[n] = 0;
    std::string d = exe;
    d = d.substr(0, d.find_last_of('/'));
    return d.substr(0, d.find_last_of('/')) + "/index.dbm";
}

// Record count of an index: n, or for the collection (n = 0) its size.
int records_of(int n)
{
    if (n) return n;
    struct stat st;
    return stat(collection_index().c_str(), &st) == 0 ? int(st.st_size / REK_SIZE) : 1;
}

std::string index_dir(int n)
{
    static std::map<int, std::string> made;
    auto it = made.find(n);
    if (it != made.end()) return it->second;
    std::string dir = top_dir() + "/index" + std::to_string(n);
    mkdir(dir.c_str(), 0700);
    if (n == 0) {
        std::string cmd = "cp '" + collection_index() + "' '" + dir + "/index.dbm'";
        if (system(cmd.c_str()) != 0) fprintf(stderr, "bench: no collection index\n");
        made[n] = dir;
        return dir;
    }
    static const char* const names[] = {"Fe2 O3", "Mn O",      "Ni O",       "Cr2 O3",
                                        "Mn F2",  "Co Fe2 O4", "Tb Mn2 Ge2", "U Pt3"};
    static const char* const groups[] = {"R -3 c",   "F m -3 m",   "P 42/m n m",
                                         "I m -3 m", "P 63/m m c", "C 2/m"};
    static const char* const fazy[] = {"antiferro coll", "ferro coll", "ferri noncoll",
                                       "antiferro spiral incommens"};
    FILE* f = fopen((dir + "/index.dbm").c_str(), "wb");
    for (int i = 0; i < n; i++) {
        SrcCompound c;
        char cif[16];
        snprintf(cif, sizeof cif, "c%06d", i);
        c.cif = cif;
        c.name = names[i % 8];
        c.typ = "synthetic";
        c.atoms = 2 + i % 5;
        c.group = groups[i % 6];
        for (int k = 1; k <= 1 + i % 3; k++) {
            SrcPhase p;
            p.k = p.numer = k;
            p.faza = fazy[(i + k) % 4];
            p.temp = "T<" + std::to_string(10 * k + i % 300) + " K";
            c.phases.push_back(p);
        }
        rek r = make_record(c);
        fwrite(&r, 1, sizeof r, f);
    }
    fclose(f);
    made[n] = dir;
    return dir;
}

std::map<int, double> read_time; // seconds for one plain read, by record count

double plain_read(const std::string& path)
{
    struct stat st;
    stat(path.c_str(), &st);
    static std::vector<char> buf;
    buf.resize((size_t)st.st_size);
    Clock::time_point t = Clock::now();
    int fd = open(path.c_str(), O_RDONLY);
    size_t got = 0;
    while (got < buf.size()) {
        ssize_t r = read(fd, buf.data() + got, buf.size() - got);
        if (r <= 0) break;
        got += (size_t)r;
    }
    close(fd);
    benchmark::DoNotOptimize(buf.data());
    return seconds_since(t);
}

void BM_plain_read(benchmark::State& st)
{
    const int n = records_of((int)st.range(0));
    std::string path = index_dir(n) + "/index.dbm";
    plain_read(path); // into the page cache
    double total = 0;
    long it = 0;
    for (auto _ : st) {
        total += plain_read(path);
        it++;
    }
    read_time[(int)st.range(0)] = total / it;
    st.counters["ns_per_record"] = 1e9 * total / it / n;
    st.SetBytesProcessed(it * (int64_t)n * REK_SIZE);
}

// The floor of the searches at 1 M records: a loop of plain reads with the
// program's own buffer size (256 KB) over the whole file, open to close.
std::map<int, double> loop_time;

double read_loop(const std::string& path)
{
    static std::vector<char> buf(1 << 18);
    Clock::time_point t = Clock::now();
    int fd = open(path.c_str(), O_RDONLY);
    while (read(fd, buf.data(), buf.size()) > 0) benchmark::DoNotOptimize(buf.data());
    close(fd);
    return seconds_since(t);
}

void BM_read_loop(benchmark::State& st)
{
    const int n = (int)st.range(0);
    std::string path = index_dir(n) + "/index.dbm";
    read_loop(path); // into the page cache
    double total = 0;
    long it = 0;
    for (auto _ : st) {
        total += read_loop(path);
        it++;
    }
    loop_time[n] = total / it;
    st.counters["ns_per_record"] = 1e9 * total / it / n;
}

// One whole search: open, scan every record (nothing matches, so no dialog
// would stop it early), close.
int scan(const std::string& which)
{
    char result[64], text[64];
    int hits = 0;
    if (which == "find_all") {
        open_index();
        while (find_all(result)) hits++;
    } else if (which == "browse_scan") {
        // Browse's own scan: every name in one pass.
        open_index();
        hits = find_all_names([](const char* name, void* to) { *static_cast<char*>(to) = name[0]; },
                              result);
    } else if (which == "find_elem") {
        while (find_elem("Xe", result)) hits++;
    } else if (which == "find_index_cif") {
        strcpy(text, "zz9");
        hits += find_index_cif(text);
    } else if (which == "find_group") {
        open_index();
        strcpy(text, "P 4 3 2");
        while (find_group(text, result)) hits++;
    } else if (which == "find_mag_group") {
        open_index();
        while (find_mag_group("helix", result) > 0) hits++;
    }
    close_index();
    return hits;
}

void BM_scan(benchmark::State& st, const std::string& which)
{
    const int arg = (int)st.range(0), n = records_of(arg);
    std::string dir = index_dir(arg);
    char old[4096];
    if (!getcwd(old, sizeof old) || chdir(dir.c_str()) != 0) {
        st.SkipWithError("no index directory");
        return;
    }
    scan(which);
    double total = 0;
    long it = 0;
    for (auto _ : st) {
        Clock::time_point t = Clock::now();
        benchmark::DoNotOptimize(scan(which));
        total += seconds_since(t);
        it++;
    }
    if (chdir(old) != 0) st.SkipWithError("chdir");
    st.counters["ns_per_record"] = 1e9 * total / it / n;
    if (read_time.count(arg)) st.counters["x_plain_read"] = total / it / read_time[arg];
    if (loop_time.count(arg)) st.counters["x_read_loop"] = total / it / loop_time[arg];
}

// --- Viewers ------------------------------------------------------------------
// A cubic cell of 73 atoms: four types of 16 positions and one of 9, all
// inside the cell, each with a moment.
const char* const LABELS[5] = {"Fe1", "Mn1", "Co1", "Ni1", "Cr1"};
int mult(int t)
{
    return t < 4 ? 16 : 9;
}

std::string cell73_cryst()
{
    std::string s = "KORVELIN crystal data\nFormula: bench cell of 73 atoms\n----------\n"
                    "4.2<T<2000 P m -3 m [221]\n\nCELL: a=8.0 b=8.0 c=8.0\n T=300\n\n"
                    "PARM:\nlabel  site  temperature\nx      y     z\n----------\n";
    const char letters[] = "pqrsi";
    for (int t = 0; t < 5; t++) {
        char b[64];
        snprintf(b, sizeof b, "%s %d%c RT\n0.1 0.1 0.%d\n", LABELS[t], mult(t), letters[t],
                 1 + 2 * t);
        s += b;
    }
    s += "\n";
    static const char* const tr[4] = {"", "1/4+", "1/2+", "3/4+"};
    for (int t = 0; t < 5; t++) {
        char b[64];
        snprintf(b, sizeof b, " %d%c\n", mult(t), letters[t]);
        s += b;
        for (int j = 0; j < mult(t); j++) {
            snprintf(b, sizeof b, "%d:(%sx,%sy,z)%s", j + 1, tr[j % 4], tr[j / 4],
                     j % 2 ? "\n" : " ");
            s += b;
        }
        if (mult(t) % 2) s += "\n";
    }
    s += "\n";
    return s;
}

std::string cell73_magn()
{
    std::string s =
        "KORVELIN magnetic data\nPhase 1: ferri noncoll  T<67\n\nMAG PARM:\nlabel  moment (muB)\n";
    for (int t = 0; t < 5; t++) s += std::string(LABELS[t]) + " " + std::to_string(2 + t) + ".0\n";
    s += "\nMAGN STR DESCR:\n";
    for (int t = 0; t < 5; t++) {
        s += std::string(LABELS[t]) + "\npositions\n----------\n";
        for (int j = 0; j < mult(t); j++) s += "0\ny: 0\n0\n\n";
        s += "moments\n----------\n";
        for (int j = 0; j < mult(t); j++)
            s += std::string("M\nt: \\p/") + std::to_string(2 + j % 3) + "\n" +
                 std::to_string(j % 4) + "\\p/2\n\n";
        s += "\n";
    }
    return s;
}

// The 73-atom cell, or the largest the tables take: 8 types of 64
// positions, 512 atoms in a 10 Angstrom cell, each with a moment.
std::string viewer_dir(bool largest = false)
{
    static std::string dir[2];
    std::string& d = dir[largest];
    if (d.empty()) {
        d = top_dir() + (largest ? "/viewer512" : "/viewer");
        mkdir(d.c_str(), 0700);
        const int per = MAX_MAG_POS, types = MAX_CELL_ATOMS / per;
        put_file(d + "/cryst.out", largest ? big_cell_c0(types, per) : cell73_cryst());
        put_file(d + "/magne.out", largest ? big_cell_m1(types, per) : cell73_magn());
    }
    return d;
}

// Per key press: a run with K rotation keys less a run with none, over K.
void BM_viewer_key(benchmark::State& st, int (*viewer)(), bool largest = false)
{
    open_headless_screen_once();
    char old[4096];
    if (!getcwd(old, sizeof old) || chdir(viewer_dir(largest).c_str()) != 0) {
        st.SkipWithError("no viewer directory");
        return;
    }
    viewer_state();
    platform_test_key(27);
    if (viewer() != 0) {
        st.SkipWithError("the viewer did not take the cell");
        return;
    }
    if (npp != (largest ? MAX_CELL_ATOMS : 73)) st.SkipWithError("not the cell's atoms");
    const int K = 50;
    double per_key_total = 0;
    long it = 0;
    for (auto _ : st) {
        viewer_state();
        platform_test_key(27);
        Clock::time_point t0 = Clock::now();
        viewer();
        double base = seconds_since(t0);
        viewer_state();
        for (int i = 0; i < K; i++) platform_test_key(i % 2 ? 0x14D : 0x148);
        platform_test_key(27);
        Clock::time_point t1 = Clock::now();
        viewer();
        double keys = seconds_since(t1);
        double per_key = (keys - base) / K;
        st.SetIterationTime(per_key);
        per_key_total += per_key;
        it++;
    }
    st.counters["atoms"] = npp;
    st.counters["us_per_key"] = 1e6 * per_key_total / it;
    if (chdir(old) != 0) st.SkipWithError("chdir");
}

// --- Lists ----------------------------------------------------------------------
const char* const LIST_NAMES[] = {"Fe2 O3", "Mn O", "Ni O", "Cr2 O3", "Co Fe2 O4", "U Pt3"};

// Building a list of n entries, per entry, against its floor: its memory,
// a fresh block of a node and its text an entry, written through and given
// each entry's text.
void BM_list_build(benchmark::State& st)
{
    open_headless_screen_once();
    const int n = (int)st.range(0);
    const size_t slot = sizeof(optionrec) + 16; // the names here take 16 bytes with their end
    double build = 0, floor = 0;
    long it = 0;
    for (auto _ : st) {
        Clock::time_point t0 = Clock::now();
        {
            char* mem = new char[(size_t)n * slot];
            for (int i = 0; i < n; i++) {
                char* p = mem + (size_t)i * slot;
                std::memset(p, 0, sizeof(optionrec));
                std::strcpy(p + sizeof(optionrec), LIST_NAMES[i % 6]);
            }
            benchmark::DoNotOptimize(mem);
            floor += seconds_since(t0);
            delete[] mem;
        }
        Clock::time_point t1 = Clock::now();
        {
            listbox l;
            l.init(230, 200, 3, 0);
            for (int i = 0; i < n; i++) l.append_item(LIST_NAMES[i % 6]);
            benchmark::DoNotOptimize(l.listend);
            double one = seconds_since(t1);
            st.SetIterationTime(one);
            build += one;
        }
        it++;
    }
    st.counters["ns_per_entry"] = 1e9 * build / it / n;
    st.counters["floor_ns_per_entry"] = 1e9 * floor / it / n;
    st.counters["x_floor"] = build / floor;
}

// One list key (PgDn, then PgUp, in turn) in a shown list of n entries.
std::map<int, double> key_time;
void BM_list_key(benchmark::State& st)
{
    open_headless_screen_once();
    the_mouse.init();
    const int n = (int)st.range(0);
    listbox l;
    l.init(230, 200, 3, 0);
    for (int i = 0; i < n; i++) l.append_item(LIST_NAMES[i % 6]);
    l.force_size(110, 3);
    l.show();
    l.reactivate();
    // Into the middle of the list first, as far down as a user gets there.
    l.set_highlight_position(n / 2);
    double total = 0;
    long it = 0;
    int k = 0;
    for (auto _ : st) {
        platform_test_key(k++ % 2 ? 0x149 : 0x151);
        Clock::time_point t = Clock::now();
        l.tracklist();
        total += seconds_since(t);
        it++;
    }
    key_time[n] = total / it;
    st.counters["us_per_key"] = 1e6 * total / it;
    if (n != 1000 && key_time.count(1000)) st.counters["x_1000"] = total / it / key_time[1000];
    l.hide();
}

// Search / Browse from the command to its list on screen (closed again by
// an Esc already typed), against the plain scan of the same records.
void BM_browse(benchmark::State& st)
{
    open_headless_screen_once();
    the_mouse.init();
    const int n = (int)st.range(0);
    InDirB in(index_dir(n));
    double scan_total = 0, total = 0;
    long it = 0;
    for (auto _ : st) {
        char name[64];
        Clock::time_point t0 = Clock::now();
        open_index();
        benchmark::DoNotOptimize(find_all_names(
            [](const char* nm, void* to) { *static_cast<char*>(to) = nm[0]; }, name));
        close_index();
        scan_total += seconds_since(t0);
        platform_test_key(27);
        Clock::time_point t1 = Clock::now();
        browse();
        double b = seconds_since(t1);
        st.SetIterationTime(b);
        total += b;
        it++;
    }
    st.counters["ms"] = 1e3 * total / it;
    st.counters["scan_ms"] = 1e3 * scan_total / it;
    st.counters["x_scan"] = total / scan_total;
}

// --- The window's picture -------------------------------------------------------
// A full repaint at 2x (colour numbers through the palette, scaled in the
// same pass) against a memcpy of the window's 1280 x 960 pixels.
void BM_repaint_2x(benchmark::State& st)
{
    static std::vector<uint8_t> raster(640 * 480);
    for (size_t i = 0; i < raster.size(); i++) raster[i] = (uint8_t)((i * 7 + i / 640) % 16);
    uint32_t lut[256];
    for (int i = 0; i < 256; i++) lut[i] = 0xFF000000u | (uint32_t)(i * 0x10101);
    static std::vector<uint32_t> out(1280 * 960), copy(1280 * 960);
    double paint = 0, floor = 0;
    long it = 0;
    for (auto _ : st) {
        Clock::time_point t0 = Clock::now();
        std::memcpy(copy.data(), out.data(), out.size() * 4);
        benchmark::DoNotOptimize(copy.data());
        floor += seconds_since(t0);
        Clock::time_point t1 = Clock::now();
        present_rows(raster.data(), 640, 480, lut, 2, out.data(), 1280, 0, 480);
        benchmark::DoNotOptimize(out.data());
        double p = seconds_since(t1);
        st.SetIterationTime(p);
        paint += p;
        it++;
    }
    st.counters["us"] = 1e6 * paint / it;
    st.counters["memcpy_us"] = 1e6 * floor / it;
    st.counters["x_memcpy"] = paint / floor;
}

// The floor of a frame of the largest cell: clearing the viewport and
// filling each atom's ball where the crystal viewer last put it, with no
// projection, sorting, bonds or arrows.
void BM_balls_only(benchmark::State& st)
{
    open_headless_screen_once();
    char old[4096];
    if (!getcwd(old, sizeof old) || chdir(viewer_dir(true).c_str()) != 0) {
        st.SkipWithError("no viewer directory");
        return;
    }
    viewer_state();
    platform_test_key(27);
    if (loadpcc() != 0 || npp != MAX_CELL_ATOMS) {
        st.SkipWithError("the viewer did not take the cell");
        return;
    }
    setviewport(5, 41, 5 + getmaxx() / 2 - 13, 461, 1);
    for (auto _ : st) {
        clearviewport();
        for (int e = 0; e < np; e++) {
            setfillstyle(SOLID_FILL, cr[a[e].typ - 1].col);
            const int rad = (int)(cr[a[e].typ - 1].rad * pw * rrad + 0.5f);
            fillellipse(a[e].ia, 479 - a[e].ib, rad, rad);
        }
    }
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
    st.counters["atoms"] = np;
    if (chdir(old) != 0) st.SkipWithError("chdir");
}

// --- Text pane and dump -------------------------------------------------------
void pane_once()
{
    static bool done = false;
    if (done) return;
    done = true;
    open_headless_screen_once();
    panel1.init(2, 16, getmaxx() / 2 - 4, 460, 0, 0);
    panel2.init(getmaxx() / 2 + 2, 16, getmaxx() / 2 - 4, 460, 0, 0);
    ptr = (unsigned char*)malloc(imagesize(8, 1, 311, 11));
    std::string dir = top_dir() + "/pane";
    mkdir(dir.c_str(), 0700);
    std::string text;
    for (int i = 0; i < 300; i++)
        text += "Line " + std::to_string(i) + " of the crystal data text\n";
    put_file(dir + "/text300.out", text);
}

struct InDir {
    char old[4096];
    bool ok;
    explicit InDir(const std::string& d) { ok = getcwd(old, sizeof old) && chdir(d.c_str()) == 0; }
    ~InDir() { ok = chdir(old) == 0; }
};

void BM_load_text_300(benchmark::State& st)
{
    pane_once();
    InDir in(top_dir() + "/pane");
    activ_w = 1;
    w1_gr = 0;
    for (auto _ : st) load_text("text300.out");
    st.counters["lines"] = k_e;
}

void BM_scroll_step(benchmark::State& st)
{
    pane_once();
    InDir in(top_dir() + "/pane");
    activ_w = 1;
    w1_gr = 0;
    load_text("text300.out");
    int dir = 1;
    for (auto _ : st) {
        scroll(dir);
        dir = dir ? 0 : 1;
    }
}

// A dump of the pane (its PCX and its PNG, each synced and renamed into
// place) against its floor: the same bytes written as two files the same
// way, in the same rounds.
void BM_pcx_dump(benchmark::State& st)
{
    pane_once();
    InDir in(viewer_dir());
    viewer_state();
    platform_test_key(27);
    loadpcc();
    // The viewer's own viewport: the picture area of pane 1.
    const int k = getmaxx() / 2;
    setviewport(5, 41, 5 + k - 13, 461, 1);
    npc = 0;
    pcxdmp();
    auto slurp = [](const char* path) {
        std::string s;
        if (FILE* f = fopen(path, "rb")) {
            char buf[4096];
            size_t got;
            while ((got = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, got);
            fclose(f);
        }
        return s;
    };
    const std::string pcx = slurp("crys10.pcx"), png = slurp("crys10.png"),
                      svg = slurp("crys10.svg");
    double total = 0, floor = 0, cpu = 0;
    long it = 0;
    auto cpu_now = [] {
        timespec ts;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return ts.tv_sec + ts.tv_nsec / 1e9;
    };
    for (auto _ : st) {
        const double c0 = cpu_now();
        Clock::time_point t0 = Clock::now();
        npc = 0;
        pcxdmp();
        const double one = seconds_since(t0);
        cpu += cpu_now() - c0;
        st.SetIterationTime(one);
        total += one;
        Clock::time_point t1 = Clock::now();
        safe_write_whole("floor.pcx", pcx.data(), pcx.size());
        safe_write_whole("floor.png", png.data(), png.size());
        safe_write_whole("floor.svg", svg.data(), svg.size());
        floor += seconds_since(t1);
        it++;
    }
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
    st.counters["us"] = 1e6 * total / it;
    st.counters["cpu_us"] = 1e6 * cpu / it;
    st.counters["floor_us"] = 1e6 * floor / it;
    st.counters["x_floor"] = total / floor;
    st.counters["pcx_bytes"] = (double)pcx.size();
    st.counters["png_bytes"] = (double)png.size();
    st.counters["svg_bytes"] = (double)svg.size();
}

// The dump's SVG alone: made from the shapes the crystal viewer kept while it
// drew its frame, and written synced; the floor is the same bytes written
// the same way, in the same rounds.
void BM_dump_svg(benchmark::State& st)
{
    pane_once();
    InDir in(viewer_dir());
    viewer_state();
    platform_test_key(27);
    loadpcc(); // Esc leaves the frame and its shapes
    const std::vector<Shape> shapes = shapes_recorded();
    const int w = 306, h = 433, left = 5, top = 41;
    std::vector<uint8_t> picture((size_t)w * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            picture[(size_t)y * w + x] = (uint8_t)getpixel(left + x, top + y);
    const std::string once = picture_svg(left, top, w, h, shapes, picture.data());
    double total = 0, floor = 0;
    long it = 0;
    for (auto _ : st) {
        Clock::time_point t0 = Clock::now();
        const std::string svg = picture_svg(left, top, w, h, shapes, picture.data());
        safe_write_whole("dump.svg", svg.data(), svg.size());
        const double one = seconds_since(t0);
        st.SetIterationTime(one);
        total += one;
        Clock::time_point t1 = Clock::now();
        safe_write_whole("floor.svg", once.data(), once.size());
        floor += seconds_since(t1);
        it++;
    }
    st.counters["us"] = 1e6 * total / it;
    st.counters["floor_us"] = 1e6 * floor / it;
    st.counters["x_floor"] = total / floor;
    st.counters["shapes"] = (double)shapes.size();
    st.counters["svg_bytes"] = (double)once.size();
}

// --- Extraction by catalog -------------------------------------------------------
// An archive of n members written as the database builder writes it (a
// ZIP file of deflated members with a fixed time stamp), three members a
// compound.
std::string extract_dir(int n)
{
    static std::map<int, std::string> made;
    auto it = made.find(n);
    if (it != made.end()) return it->second;
    std::string dir = top_dir() + "/extract" + std::to_string(n);
    mkdir(dir.c_str(), 0700);
    if (n == 0) {
        // The bundled collection's own archive.
        std::string kelp = collection_index();
        kelp = kelp.substr(0, kelp.find_last_of('/') + 1) + "kelp.dbm";
        std::string cmd = "cp '" + kelp + "' '" + dir + "/kelp.dbm'";
        if (system(cmd.c_str()) != 0) fprintf(stderr, "bench: no collection archive\n");
        made[n] = dir;
        return dir;
    }
    // Texts of the sizes of a compound's files (crystal, magnetic,
    // references: about 500, 260 and 370 bytes).
    auto text = [](const char* line, size_t size) {
        std::string s;
        while (s.size() < size) s += line;
        return s;
    };
    const std::string texts[3] = {text("Mn1  Mn   0.00000  0.00000  0.00000  1.00\n", 500),
                                  text("Mn1  0.000  0.000  4.600  1 -1  1\n", 260),
                                  text("R. A. Erickson, Phys. Rev. 90 (1953) 779\n", 370)};
    const char* const ext[3] = {"c0", "m1", "ref"};
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_set_bytes_in_last_block(a, 1);
    archive_write_open_filename(a, (dir + "/kelp.dbm").c_str());
    for (int i = 0; i < n; i++) {
        char name[32];
        snprintf(name, sizeof name, "x%05d.%s", i / 3, ext[i % 3]);
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, name);
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_entry_set_size(e, la_int64_t(texts[i % 3].size()));
        archive_entry_set_mtime(e, 946684800, 0);
        archive_write_header(a, e);
        archive_write_data(a, texts[i % 3].data(), texts[i % 3].size());
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
    made[n] = dir;
    return dir;
}

// The catalog beside the program, or the one KORVELIN_BENCH_CATALOG names.
std::string catalog_program()
{
    const char* e = getenv("KORVELIN_BENCH_CATALOG");
    if (e && *e) return e;
    std::string d = collection_index();
    return d.substr(0, d.find_last_of('/') + 1) + "catalog";
}

// Wall time of a program run in `dir`, from its start to its end.
double run_in(const std::string& dir, const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& s : args) argv.push_back(const_cast<char*>(s.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
    Clock::time_point t = Clock::now();
    pid_t pid;
    int status = 1;
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) == 0)
        waitpid(pid, &status, 0);
    double d = seconds_since(t);
    posix_spawn_file_actions_destroy(&fa);
    if (status != 0) fprintf(stderr, "bench: %s ended with %d\n", argv[0], status);
    return d;
}

// catalog extracting a compound's three members from the middle of an
// archive of n members (0: the bundled one), against starting /bin/true in
// the same rounds.
void BM_extract(benchmark::State& st)
{
    const int n = (int)st.range(0);
    const std::string dir = extract_dir(n);
    std::vector<std::string> args = {catalog_program(), "-o", "kelp.dbm"};
    if (n == 0) {
        args.insert(args.end(), {"kmnf3.c0", "kmnf3.m1", "kmnf3.ref"});
    } else {
        char c[16];
        snprintf(c, sizeof c, "x%05d", n / 6);
        for (const char* e : {".c0", ".m1", ".ref"}) args.push_back(c + std::string(e));
    }
    double total = 0, floor = 0;
    long it = 0;
    for (auto _ : st) {
        floor += run_in(dir, {"/bin/true"});
        double one = run_in(dir, args);
        st.SetIterationTime(one);
        total += one;
        for (size_t k = 3; k < args.size(); k++) unlink((dir + "/" + args[k]).c_str());
        it++;
    }
    st.counters["ms"] = 1e3 * total / it;
    st.counters["true_ms"] = 1e3 * floor / it;
    st.counters["x_true"] = total / floor;
}

} // namespace

// --- In the window (bench_korvelin --window, under X) ------------------------
// Every frame the window presents (or band it updates), counted and timed: the program's calls
// come here first (the executable's own definition wins the link).
std::atomic<int> presents{0};
std::atomic<int64_t> last_present_ns{0};

int64_t now_ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// From a key event to the frame with its picture presented, in the
// crystal viewer; a full repaint of the 2x window through the program's
// paint; against the floor: presenting a ready frame of the same size on
// the same renderer.
int window_bench()
{
    setenv("KORVELIN_VIDEO", "sdl", 1);
    platform_init();
    int gd = VGA, gm = VGAHI;
    initgraph(&gd, &gm, "");
    the_mouse.init();
    SDL_Window* win = SDL_GetWindowFromID(1);
    SDL_Renderer* ren = win ? SDL_GetRenderer(win) : nullptr;
    if (!ren) {
        fprintf(stderr, "no window\n");
        return 1;
    }
    int ww = 0, wh = 0;
    SDL_GetRendererOutputSize(ren, &ww, &wh);

    // Full repaints: the whole screen changes, then the loop's wait shows it.
    std::vector<double> repaint;
    for (int i = 0; i < 60; i++) {
        setfillstyle(SOLID_FILL, i % 2 ? BLUE : GREEN);
        bar(0, 0, 639, 479);
        int before = presents.load();
        int64_t t0 = now_ns();
        platform_wait(1);
        if (presents.load() > before) repaint.push_back((last_present_ns.load() - t0) / 1e3);
    }

    // A change of eight rows (a text line, a cursor's blink): only those are drawn again.
    std::vector<double> rows;
    for (int i = 0; i < 60; i++) {
        setfillstyle(SOLID_FILL, i % 2 ? WHITE : RED);
        bar(100, 200, 300, 207);
        int before = presents.load();
        int64_t t0 = now_ns();
        platform_wait(1);
        if (presents.load() > before) rows.push_back((last_present_ns.load() - t0) / 1e3);
    }

    // The floor: a ready frame of the window's size through the same renderer.
    std::vector<double> floor;
    SDL_Texture* tex =
        SDL_CreateTexture(ren, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, ww, wh);
    std::vector<uint32_t> ready((size_t)ww * wh, 0xFF2040A0u);
    for (int i = 0; i < 60; i++) {
        int64_t t0 = now_ns();
        void* px;
        int pitch;
        SDL_LockTexture(tex, nullptr, &px, &pitch);
        for (int y = 0; y < wh; y++)
            memcpy((char*)px + (size_t)y * pitch, ready.data() + (size_t)y * ww, (size_t)ww * 4);
        SDL_UnlockTexture(tex);
        SDL_RenderCopy(ren, tex, nullptr, nullptr);
        SDL_RenderPresent(ren);
        floor.push_back((now_ns() - t0) / 1e3);
    }
    SDL_DestroyTexture(tex);
    raster_touch();

    // Viewer keys: a thread sends rotation keys as the window would get
    // them and waits for the frames after each: the time to the last one
    // (the finished picture) and how many came.
    if (chdir(viewer_dir().c_str()) != 0) return 1;
    viewer_state();
    std::vector<double> key;
    int key_frames = 0;
    std::thread keys([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        for (int i = 0; i < 60; i++) {
            SDL_Event ev{};
            ev.type = SDL_KEYDOWN;
            ev.key.keysym.sym = i % 2 ? SDLK_RIGHT : SDLK_UP;
            int before = presents.load();
            int64_t t0 = now_ns();
            SDL_PushEvent(&ev);
            while (presents.load() == before && now_ns() - t0 < 1000000000)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            key.push_back((last_present_ns.load() - t0) / 1e3);
            key_frames += presents.load() - before;
        }
        SDL_Event ev{};
        ev.type = SDL_KEYDOWN;
        ev.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&ev);
    });
    loadpcc();
    keys.join();

    double f = median(floor), r = median(repaint), k = median(key);
    printf("window %d x %d\n", ww, wh);
    printf("floor: a ready frame presented        %8.0f us (median of %zu)\n", f, floor.size());
    printf("full repaint at 2x, raster to screen  %8.0f us (median of %zu)  x_floor=%.2f\n", r,
           repaint.size(), r / f);
    printf("eight rows changed, raster to screen  %8.0f us (median of %zu)  x_floor=%.2f\n",
           median(rows), rows.size(), median(rows) / f);
    printf("crystal viewer key to its frame shown %8.0f us (median of %zu)  x_floor=%.2f  "
           "frames_a_key=%.2f\n",
           k, key.size(), k / f, key.empty() ? 0.0 : (double)key_frames / key.size());
    return 0;
}

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer)
{
    static void (*real)(SDL_Renderer*) = nullptr;
    if (!real) *(void**)&real = dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(renderer);
    last_present_ns = now_ns();
    presents++;
}

// A changed band goes to the screen this way.
extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int n)
{
    static int (*real)(SDL_Window*, const SDL_Rect*, int) = nullptr;
    if (!real) *(void**)&real = dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    int r = real(window, rects, n);
    last_present_ns = now_ns();
    presents++;
    return r;
}

int main(int argc, char** argv)
{
    if (argc > 1 && strcmp(argv[1], "--window") == 0) return window_bench();
    // Arg 0: the bundled collection's own index.
    for (int n : {0, 1000, 10000, 100000})
        benchmark::RegisterBenchmark("plain_read", BM_plain_read)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("read_loop_256k", BM_read_loop)
        ->Arg(1000000)
        ->Unit(benchmark::kMillisecond);
    for (const char* w :
         {"find_all", "browse_scan", "find_elem", "find_index_cif", "find_group", "find_mag_group"})
        for (int n : {0, 1000, 10000, 100000, 1000000})
            benchmark::RegisterBenchmark(w, [w](benchmark::State& s) { BM_scan(s, w); })
                ->Arg(n)
                ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("crystal_viewer_key",
                                 [](benchmark::State& s) { BM_viewer_key(s, loadpcc); })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("magnetic_viewer_key",
                                 [](benchmark::State& s) { BM_viewer_key(s, loadpcm); })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    for (int n : {1000, 100000, 1000000})
        benchmark::RegisterBenchmark("list_build", BM_list_build)
            ->Arg(n)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    for (int n : {1000, 100000})
        benchmark::RegisterBenchmark("list_key", BM_list_key)
            ->Arg(n)
            ->Unit(benchmark::kMicrosecond);
    for (int n : {1000, 10000, 100000, 1000000})
        benchmark::RegisterBenchmark("browse_to_list", BM_browse)
            ->Arg(n)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("repaint_2x", BM_repaint_2x)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("crystal_viewer_key_512",
                                 [](benchmark::State& s) { BM_viewer_key(s, loadpcc, true); })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("magnetic_viewer_key_512",
                                 [](benchmark::State& s) { BM_viewer_key(s, loadpcm, true); })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("balls_only_512", BM_balls_only)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("load_text_300_lines", BM_load_text_300)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("scroll_step", BM_scroll_step)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("pcx_dump_pane", BM_pcx_dump)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("dump_svg_pane", BM_dump_svg)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    // Arg 0: the bundled collection's own archive.
    for (int n : {0, 787, 3216, 20000})
        benchmark::RegisterBenchmark("extract", BM_extract)
            ->Arg(n)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::string cmd = "rm -rf '" + top_dir() + "'";
    return system(cmd.c_str()) == 0 ? 0 : 1;
}
