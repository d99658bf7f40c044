// The viewers draw every compound of tests/fixtures/views/golden exactly as
// they did when the goldens were made: the whole 640x480 raster after two key
// sequences in each viewer, for every phase, compared by a 64-bit hash
// (golden.txt) and, for the compounds at the edges of the first tables (most
// types, most atoms, most positions), against a PNG shot pixel by pixel.
//
// The goldens were made by the code before the tables grew; they are not to
// be remade to make this test pass. Twenty were re-recorded when the crystal
// viewer took true cells: the crystal views of the three monoclinic cells
// (m-coo, m-cuo, m-mnwo4), and those of five hexagonal ones whose bonds
// follow true distances now (04-cr2o3, 05-fe2o3 phase 2, m-fege, m-mn5ge3,
// m-mnco3), which measured with orthogonal axes gave the same pictures as
// before. Every orthogonal cell and every magnetic view is as it was. KORVELIN_GOLDEN_OUT=DIR writes the
// hashes and shots of the current code into DIR for inspection.
#include "views/loadpic.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/raster.h"
#include "search/search.h"
#include "shell/global.h"
#include "views/viewers.h"
#include "widgets/gui.h"
#include "tests/support/session.h"
#include "tests/support/viewer.h"

namespace {

const std::string GOLDEN = std::string(KORVELIN_SOURCE_DIR) + "/tests/fixtures/views/golden";

enum { ESC = 27, UP = 0x148, RIGHT = 0x14D, HOME = 0x147, INS = 0x152, F3 = 0x13D };

// The first view, and one turned, zoomed, with bigger atoms and A-B bonds.
const std::vector<int> SEQS[2] = {{ESC}, {RIGHT, RIGHT, RIGHT, UP, UP, HOME, INS, INS, F3, ESC}};

// Compounds whose shots are kept as PNG files beside the hashes.
const char* const SHOTS[] = {"1.812_TbFe6Ge6", "0.1118_Ba3Cr2ReO9", "0.903_Pr2PdGe6",
                             "0.277_MgMnO3"};

uint64_t raster_hash()
{
    uint64_t h = 1469598103934665603ull;
    const uint8_t* px = raster_pixels();
    for (int i = 0; i < 640 * 480; i++) h = (h ^ px[i]) * 1099511628211ull;
    return h;
}

std::vector<std::string> cases()
{
    std::vector<std::string> out;
    if (DIR* d = opendir(GOLDEN.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.' && file_exists(GOLDEN + "/" + e->d_name + "/record"))
                out.push_back(e->d_name);
        closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The files of one compound: the crystal file and, per phase, its
// temperature text and magnetic file.
struct Compound {
    std::string c0;
    std::vector<std::pair<std::string, std::string>> phases; // temp, magnetic file
};

Compound load(const std::string& name)
{
    Compound c;
    std::string dir = GOLDEN + "/" + name;
    std::istringstream rec(read_file(dir + "/record"));
    std::string line;
    while (std::getline(rec, line)) {
        if (line.rfind("cif = ", 0) == 0) c.c0 = dir + "/" + line.substr(6) + ".c0";
        if (line.rfind("phase ", 0) == 0) {
            int n = atoi(line.c_str() + 6);
            size_t bar = line.find('|');
            std::string temp = bar == std::string::npos ? "" : line.substr(bar + 1);
            temp.erase(0, temp.find_first_not_of(' '));
            c.phases.push_back({temp, std::to_string(n)});
        }
    }
    std::string base = c.c0.substr(0, c.c0.size() - 3);
    for (auto& p : c.phases) p.second = base + ".m" + p.second;
    return c;
}

struct ViewGolden : ::testing::Test {
    WorkDir work{"golden"};
    void SetUp() override { ASSERT_TRUE(work.entered) << work.path; }

    // One viewer run from a fresh screen; the raster it leaves.
    int run(const std::string& temp, bool magn, const std::vector<int>& seq)
    {
        open_headless_screen();
        viewer_state(temp.c_str());
        for (int k : seq) platform_test_key(k);
        int r = magn ? loadpcm() : loadpcc();
        while (kbhit()) getch();
        return r;
    }
};

TEST_F(ViewGolden, EveryCompoundDrawsAsBefore)
{
    std::vector<std::string> names = cases();
    ASSERT_GE(names.size(), 30u);
    std::map<std::string, std::string> want;
    {
        std::istringstream g(read_file(GOLDEN + "/golden.txt"));
        std::string key, value;
        while (g >> key >> value) want[key] = value;
    }
    const char* out = getenv("KORVELIN_GOLDEN_OUT");
    std::string got_all;
    int compared = 0;
    for (const std::string& name : names) {
        Compound c = load(name);
        ASSERT_FALSE(c.phases.empty()) << name;
        const bool shot = std::find_if(std::begin(SHOTS), std::end(SHOTS),
                                       [&](const char* s) { return name == s; }) != std::end(SHOTS);
        for (size_t ph = 0; ph < c.phases.size(); ph++) {
            write_file("cryst.out", read_file(c.c0));
            write_file("magne.out", read_file(c.phases[ph].second));
            for (int magn = 0; magn < 2; magn++)
                for (int s = 0; s < 2; s++) {
                    std::string key = name + "/" + std::to_string(ph + 1) + "/" +
                                      (magn ? "magn" : "cryst") + std::to_string(s);
                    const int r = run(c.phases[ph].first, magn, SEQS[s]);
                    char value[40];
                    snprintf(value, sizeof value, "%d:%016llx", r,
                             (unsigned long long)raster_hash());
                    got_all += key + " " + value + "\n";
                    std::string png = name + "." + std::to_string(ph + 1) + "." +
                                      (magn ? "magn" : "cryst") + std::to_string(s) + ".png";
                    if (out) {
                        raster_write_png((std::string(out) + "/" + png).c_str());
                    } else {
                        ASSERT_TRUE(want.count(key)) << key;
                        EXPECT_EQ(want[key], value) << key;
                        compared++;
                        if (shot && s == 1) {
                            Shot g = read_shot(GOLDEN + "/" + png);
                            ASSERT_TRUE(g.ok()) << png;
                            ASSERT_EQ(640 * 480, (int)g.px.size());
                            int differ = 0;
                            for (int i = 0; i < 640 * 480; i++)
                                differ += g.px[i] != raster_pixels()[i];
                            EXPECT_EQ(0, differ) << png;
                        }
                    }
                    closegraph();
                }
        }
    }
    if (out)
        write_file(std::string(out) + "/golden.txt", got_all);
    else
        EXPECT_EQ(want.size(), (size_t)compared);
}

} // namespace
