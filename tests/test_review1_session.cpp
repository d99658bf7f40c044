// Without a display the program says so and ends, whatever fallback video
// drivers the window library has.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/session.h"

namespace {

TEST(NoDisplay, NoWindowWithoutADisplayEvenWhereAnInvisibleDriverExists)
{
    std::string dir = make_temp_dir("r1nodisp");
    // Nothing names a video driver: the library picks its own, and one that
    // shows nothing must not count as a display.
    const char* displays[] = {"", ":4093"}; // none, and one nobody serves
    for (const char* d : displays) {
        SCOPED_TRACE(std::string("DISPLAY=") + d);
        Session s = run_script(dir, "wait 1\nshot never.png\n",
                               {{"KORVELIN_VIDEO", "sdl"},
                                {"DISPLAY", d},
                                {"WAYLAND_DISPLAY", ""},
                                {"SDL_VIDEODRIVER", ""}});
        EXPECT_EQ(s.status, 1) << s.err;
        EXPECT_NE(s.err.find("no display"), std::string::npos) << s.err;
        EXPECT_FALSE(file_exists(dir + "/never.png"));
    }
}

} // namespace
