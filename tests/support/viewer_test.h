// The fixture of the in-process viewer tests: a work directory of their own,
// the headless screen and the viewers' first state; and the data files of
// tests/fixtures/views.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/graphics.h"
#include "platform/raster.h"
#include "tests/support/session.h"
#include "tests/support/viewer.h"

struct ViewerTest : ::testing::Test {
    WorkDir work{"viewers"};
    const std::string dir = work.path;

    void SetUp() override
    {
        ASSERT_TRUE(work.entered) << dir;
        open_headless_screen();
        ASSERT_TRUE(raster_graphics_on());
        viewer_state();
    }
    void TearDown() override { closegraph(); }

    // The working files the viewers read; no magnetic file when m1 is empty.
    static void files(const std::string& c0, const std::string& m1 = "")
    {
        write_file("cryst.out", c0);
        if (!m1.empty()) write_file("magne.out", m1);
    }
    static void view(float elevation, float azimuth, float pixels, float size)
    {
        tet = elevation;
        fi = azimuth;
        pw = pixels;
        rrad = size;
    }
};

// The colour of a pixel of the screen, whatever the viewport.
inline int px(int x, int y)
{
    return raster_pixels()[y * raster_width() + x];
}

inline std::string fixture(const char* name)
{
    return read_file(std::string(KORVELIN_SOURCE_DIR) + "/tests/fixtures/views/" + name);
}

// `s` with the first `from` in it replaced by `to`: a fixture made to differ
// in one place, so `from` must be there.
inline std::string replace(std::string s, const std::string& from, const std::string& to)
{
    size_t at = s.find(from);
    EXPECT_NE(std::string::npos, at) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}
