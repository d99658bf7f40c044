// The searches of the SQLite database in process, as the program runs them
// (the file opened, the question asked, the answer read, the file closed),
// each beside a plain read of the whole file in the same rounds: medians of
// ROUNDS rounds, each round one run of every figure in turn.
//
//   bench_phasedb DB_DIR [ROUNDS]     (DB_DIR holds korvelin.sqlite; 51 rounds)
#include "search/phasedb.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ms_of(const std::function<void()>& f)
{
    Clock::time_point t = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

size_t sink = 0;

void plain_read(const std::string& path)
{
    static std::vector<char> buf(1 << 20);
    int fd = open(path.c_str(), O_RDONLY);
    ssize_t r;
    while ((r = read(fd, buf.data(), buf.size())) > 0) sink += size_t(r);
    close(fd);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_phasedb DB_DIR [ROUNDS]\n");
        return 2;
    }
    const std::string path = std::string(argv[1]) + "/" + PHASEDB_FILE;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 51;
    struct Figure {
        const char* name;
        std::function<void()> run;
        std::vector<double> ms;
    };
    auto asking = [&](PhaseQuery q) {
        return [path, q]() {
            PhaseDb db;
            std::vector<PhaseHit> hits;
            if (!db.open(path) || !db.query(q, hits)) std::abort();
            sink += hits.size();
        };
    };
    PhaseQuery bns, symbol, k, kinc, t, entry;
    bns.bns = "136.499";
    symbol.magnetic_group = "P 42'/m n m'";
    k.k = "1/2 1/2 0";
    kinc.k = "incommensurate";
    t.t_range = "300-";
    entry.entry = "1.31";
    std::vector<Figure> figs = {
        {"plain read of the file (floor)", [&] { plain_read(path); }, {}},
        {"magnetic group: BNS 136.499", asking(bns), {}},
        {"magnetic group: P 42'/m n m'", asking(symbol), {}},
        {"vector 1/2 1/2 0", asking(k), {}},
        {"vector incommensurate", asking(kinc), {}},
        {"transition 300-", asking(t), {}},
        {"entry 1.31", asking(entry), {}},
        {"compound: formula o3fe2",
         [&] {
             PhaseDb db;
             std::vector<CompoundFacts> cs;
             if (!db.open(path) || !db.compounds_named("o3fe2", cs)) std::abort();
             sink += cs.size();
         },
         {}},
        {"element: Mn in the full formula",
         [&] {
             PhaseDb db;
             std::vector<unsigned char> marks;
             if (!db.open(path) || !db.records_with_element("Mn", marks)) std::abort();
             sink += marks.size();
         },
         {}},
    };
    for (Figure& f : figs) f.run(); // into the page cache
    for (int r = 0; r < rounds; ++r)
        for (Figure& f : figs) f.ms.push_back(ms_of(f.run));
    const double floor = median(figs[0].ms);
    std::printf("%-34s %10s %10s   (medians of %d rounds)\n", "search", "ms", "x floor", rounds);
    for (const Figure& f : figs)
        std::printf("%-34s %10.3f %10.1f\n", f.name, median(f.ms), median(f.ms) / floor);
    return sink == 0;
}
