// The viewers in the SDL window (run under Xvfb by window_frames.test.sh):
// every frame the window shows is counted and its raster kept at that
// moment, so a key is seen to present exactly one frame, the finished
// picture, and opening the menu bar from a viewer one frame, its viewport
// cleared. Keys come as window events from a second thread, one at a time,
// each once the program has gone back to waiting.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/raster.h"
#include "shell/global.h"
#include "tests/support/session.h"
#include "tests/support/viewer.h"
#include "views/viewers.h"
#include "widgets/gui.h"

namespace {

using Frame = std::vector<uint8_t>;

std::mutex shown_lock;
std::vector<Frame> shown; // the raster at each present
std::atomic<int> presents{0};

void presented()
{
    const uint8_t* px = raster_pixels();
    std::lock_guard<std::mutex> hold(shown_lock);
    shown.emplace_back(px, px + 640 * 480);
    presents++;
}

Frame frame(int i)
{
    std::lock_guard<std::mutex> hold(shown_lock);
    return shown.at((size_t)i);
}

// Waits until no frame has come for `quiet`, or `limit` passed.
void settle(std::chrono::milliseconds quiet = std::chrono::milliseconds(200))
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int seen = presents.load();
    auto since = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (presents.load() != seen) {
            seen = presents.load();
            since = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - since >= quiet) {
            return;
        }
    }
}

void push_key(SDL_Keycode sym)
{
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.sym = sym;
    SDL_PushEvent(&ev);
}

// The pointer at (x, y) of the 640 x 480 window, the left button held or not.
void push_mouse(int x, int y, bool held)
{
    SDL_Event ev{};
    ev.type = SDL_MOUSEMOTION;
    ev.motion.x = x;
    ev.motion.y = y;
    ev.motion.state = held ? SDL_BUTTON_LMASK : 0;
    SDL_PushEvent(&ev);
}

// Pixels of the viewport of pane 1 that are not black.
int lit(const Frame& f, int right)
{
    int n = 0;
    for (int y = 41; y <= 461; y++)
        for (int x = 5; x <= right; x++) n += f[(size_t)y * 640 + x] != 0;
    return n;
}

struct KeyFrames {
    std::vector<int> presents;  // frames shown for each key
    std::vector<bool> finished; // the frame shown last is the raster the key left
    int before_last = 0;        // frames shown before the last key (Esc, or the menu's)
};

// Sends `keys` one at a time, each once the frame before it is shown and
// the program waits; then Esc, or (`menu`) a press on the menu bar's Window
// title followed by one more Right.
KeyFrames drive(const std::vector<SDL_Keycode>& keys, bool menu)
{
    KeyFrames r;
    settle();
    for (SDL_Keycode k : keys) {
        const int before = presents.load();
        push_key(k);
        settle();
        const int now = presents.load();
        r.presents.push_back(now - before);
        // The program waits for the next key here: its raster is the frame.
        const uint8_t* px = raster_pixels();
        r.finished.push_back(now > before && frame(now - 1) == Frame(px, px + 640 * 480));
    }
    r.before_last = presents.load();
    if (menu) {
        push_mouse(150, 5, true);
        settle(std::chrono::milliseconds(50));
    }
    push_key(menu ? SDLK_RIGHT : SDLK_ESCAPE);
    return r;
}

struct WindowFrames : ::testing::Test {
    WorkDir work{"window_frames"};

    static void SetUpTestSuite()
    {
        setenv("KORVELIN_VIDEO", "sdl", 1);
        platform_window(1, false); // window and picture of 640 x 480: events in its grid
        platform_init();
        int gd = VGA, gm = VGAHI;
        initgraph(&gd, &gm, "");
        the_mouse.init();
        pulldown* menus[4] = {&pd1, &pd2, &pd3, &pd4};
        for (pulldown* m : menus) {
            m->init(0, 15, 14, 1, 0, 0);
            m->set_option(0, "&Open", 1);
        }
        mb.init(0, 15, 14, 1);
        mb.set_title(0, "&File", &pd1);
        mb.set_title(1, "&Search", &pd2);
        mb.set_title(2, "&Window", &pd3);
        mb.set_title(3, "&Help", &pd4);
        mb.make_3d();
        mb.display();
    }

    void SetUp() override
    {
        ASSERT_TRUE(work.entered) << work.path;
        ASSERT_FALSE(platform_headless()) << "no window";
        const std::string dir = std::string(KORVELIN_SOURCE_DIR) + "/tests/fixtures/views/";
        write_file("cryst.out", read_file(dir + "mnf2.c0"));
        write_file("magne.out", read_file(dir + "mnf2.m1"));
        viewer_state();
        setfillstyle(SOLID_FILL, 3);
        bar(0, 16, 639, 479);
    }

    // Runs a viewer while `keys` come; the frames each key showed.
    static KeyFrames run(int (*viewer)(), const std::vector<SDL_Keycode>& keys, bool menu)
    {
        KeyFrames r;
        std::atomic<bool> ended{false};
        std::thread input([&] {
            r = drive(keys, menu);
            // A viewer that missed its last key must not hang the test.
            for (int i = 0; i < 500 && !ended; i++)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (!ended) {
                ADD_FAILURE() << "the viewer did not end";
                push_key(SDLK_ESCAPE);
            }
        });
        const int res = viewer();
        ended = true;
        input.join();
        EXPECT_EQ(0, res);
        if (menu) push_mouse(150, 5, false);
        // What the caller's next wait shows.
        platform_wait(1);
        settle();
        return r;
    }
};

const std::vector<SDL_Keycode> TURNS = {SDLK_RIGHT, SDLK_UP,   SDLK_LEFT,
                                        SDLK_DOWN,  SDLK_HOME, SDLK_END};

TEST_F(WindowFrames, EachViewerKeyShowsOneFrameItsFinishedPicture)
{
    for (int magn = 0; magn < 2; magn++) {
        SCOPED_TRACE(magn ? "magnetic viewer" : "crystal viewer");
        KeyFrames r = run(magn ? loadpcm : loadpcc, TURNS, false);
        ASSERT_EQ(TURNS.size(), r.presents.size());
        for (size_t i = 0; i < TURNS.size(); i++) {
            EXPECT_EQ(1, r.presents[i]) << "key " << i;
            EXPECT_TRUE(r.finished[i]) << "key " << i;
        }
    }
}

TEST_F(WindowFrames, MenuBarFromAViewerShowsTheViewportClearedOnce)
{
    for (int magn = 0; magn < 2; magn++) {
        SCOPED_TRACE(magn ? "magnetic viewer" : "crystal viewer");
        KeyFrames r = run(magn ? loadpcm : loadpcc, {SDLK_RIGHT}, true);
        const int from = r.before_last;
        ASSERT_EQ(1u, r.presents.size());
        EXPECT_EQ(1, r.presents[0]);
        ASSERT_GT(lit(frame(from - 1), 311), 500) << "the picture before the menu";
        // The key that met the menu bar: one frame, the viewport black.
        EXPECT_EQ(from + 1, presents.load());
        if (presents.load() > from) {
            EXPECT_EQ(0, lit(frame(from), magn ? 314 : 311));
        }
    }
}

} // namespace

// Every frame the window presents, or the band of it that it updates: the
// program's calls come here first (the executable's own definition wins the
// link) and go on to SDL's.
extern "C" void SDL_RenderPresent(SDL_Renderer* renderer)
{
    static void (*real)(SDL_Renderer*) = nullptr;
    if (!real) *(void**)&real = dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(renderer);
    presented();
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int n)
{
    static int (*real)(SDL_Window*, const SDL_Rect*, int) = nullptr;
    if (!real) *(void**)&real = dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    const int r = real(window, rects, n);
    presented();
    return r;
}
