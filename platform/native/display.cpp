// The window: shows the raster scaled by a whole factor, crisp, in 4:3, with
// the mouse cursor drawn over the shown picture (never into the raster), and
// turns window events into DOS keys and mouse driver input; and the wait,
// in the window's event queue or, headless, for a signal.
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/guard.h"
#include "platform/bios.h"
#include "platform/internal/core.h"
#include "platform/internal/settings.h"
#include "platform/keys.h"
#include "platform/native/sdl.h"

namespace core {

namespace {

const int W = 640, H = 480; // the driver grid and the shown picture

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;

using Clock = std::chrono::steady_clock;
Clock::time_point last_events, last_present;

// What the window shows, to repaint only the rows that changed.
FrameRows rows(FrameRows::ARGB);

int last_down_mod = 0; // modifiers of the last key press, to skip its text

std::string open_error; // why the window could not be opened

int window_scale = 0; // --scale; 0: the one kept, else the largest that fits
bool window_fullscreen = false;
// The window as it was last out of full screen, kept for the next start.
WindowSettings kept;

void note_windowed()
{
    if (!window || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP)) return;
    int w = W, h = H;
    SDL_GetWindowSize(window, &w, &h);
    kept.scale = std::max(1, std::min(w / W, h / H));
    SDL_GetWindowPosition(window, &kept.x, &kept.y);
    // The place asked for at the start is the frame's, where a window
    // manager draws one: kept so, the window does not creep by its
    // title bar from one start to the next.
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) == 0) {
        kept.x -= left;
        kept.y -= top;
    }
    kept.placed = true;
}

// Remembers SDL's reason for a failed step of opening the window.
bool open_failed(const char* step)
{
    const char* why = SDL_GetError();
    open_error = std::string(step) + (why && *why ? std::string(": ") + why : std::string());
    return false;
}

SDL_Rect picture_rect()
{
    int ow = W, oh = H;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    SDL_Rect r;
    // The largest whole factor that fits, so that every pixel of the raster
    // is the same square of the window's; the rest is black border.
    int s = std::min(ow / W, oh / H);
    if (s >= 1) {
        r.w = W * s;
        r.h = H * s;
    } else if (ow * 3 > oh * 4) {
        r.h = oh;
        r.w = oh * 4 / 3;
    } else {
        r.w = ow;
        r.h = ow * 3 / 4;
    }
    r.x = (ow - r.w) / 2;
    r.y = (oh - r.h) / 2;
    return r;
}

void to_grid(int wx, int wy, int* gx, int* gy)
{
    SDL_Rect r = picture_rect();
    int x = r.w > 0 ? (wx - r.x) * W / r.w : 0;
    int y = r.h > 0 ? (wy - r.y) * H / r.h : 0;
    *gx = x < 0 ? 0 : x >= W ? W - 1 : x;
    *gy = y < 0 ? 0 : y >= H ? H - 1 : y;
}

// Alt+Enter: full screen at the desktop's own size, or back.
void toggle_fullscreen()
{
    bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    rows.frame.dirty = true;
}

int texture_scale = 0;    // the texture holds the picture at this whole factor
bool keeps_frame = false; // the renderer's back buffer survives a present

// The whole factor the window's picture is drawn at; the texture is made at
// that size, so the renderer copies it without stretching.
int picture_scale(const SDL_Rect& r)
{
    int s = r.w / W < r.h / H ? r.w / W : r.h / H;
    return s < 1 ? 1 : s;
}

void paint()
{
    SDL_Rect dst = picture_rect();
    int s = picture_scale(dst);
    if (s != texture_scale || !texture) {
        if (texture) SDL_DestroyTexture(texture);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    W * s, H * s);
        if (!texture) return;
        texture_scale = s;
        rows.frame.dirty = true;
    }

    // All of it again when the renderer does not keep its picture or the
    // picture does not fill the texture's size exactly.
    const bool exact = dst.w == W * s && dst.h == H * s;
    rows.begin(!keeps_frame || !exact);
    const int y0 = rows.y0(), y1 = rows.y1();
    if (y0 < y1) {
        SDL_Rect band = {0, y0 * s, W * s, (y1 - y0) * s};
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture, &band, &pixels, &pitch) == 0) {
            rows.draw(static_cast<uint32_t*>(pixels), pitch / 4, s);
            SDL_UnlockTexture(texture);
        }
        if (rows.full()) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            SDL_RenderCopy(renderer, texture, nullptr, &dst);
            SDL_RenderPresent(renderer);
        } else {
            // The software renderer draws into the window's surface: only
            // the changed band goes to the screen.
            SDL_Rect to = {dst.x, dst.y + band.y, band.w, band.h};
            SDL_RenderCopy(renderer, texture, &band, &to);
            SDL_RenderFlush(renderer);
            if (SDL_UpdateWindowSurfaceRects(window, &to, 1) != 0) SDL_RenderPresent(renderer);
        }
    }
    rows.shown();
}

// The keypad without Num Lock: the cursor block's keys.
int keypad_key(SDL_Keycode sym)
{
    switch (sym) {
    case SDLK_KP_8: return 0x148;
    case SDLK_KP_2: return 0x150;
    case SDLK_KP_4: return 0x14B;
    case SDLK_KP_6: return 0x14D;
    case SDLK_KP_7: return 0x147;
    case SDLK_KP_1: return 0x14F;
    case SDLK_KP_9: return 0x149;
    case SDLK_KP_3: return 0x151;
    case SDLK_KP_0: return 0x152;
    case SDLK_KP_PERIOD: return 0x153;
    default: return -1;
    }
}

void key_down(const SDL_Keysym& k)
{
    last_down_mod = k.mod;
    bool alt = k.mod & KMOD_ALT, ctrl = k.mod & KMOD_CTRL;
    if (alt && (k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER)) {
        toggle_fullscreen(); // the window's key, not the program's
        return;
    }
    int code = -1;
    switch (k.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: code = 13; break;
    case SDLK_ESCAPE: code = 27; break;
    case SDLK_TAB: code = (k.mod & KMOD_SHIFT) ? 0x10F : 9; break;
    case SDLK_BACKSPACE: code = 8; break;
    case SDLK_UP: code = 0x148; break;
    case SDLK_DOWN: code = 0x150; break;
    case SDLK_LEFT: code = ctrl ? 0x173 : 0x14B; break;
    case SDLK_RIGHT: code = ctrl ? 0x174 : 0x14D; break;
    case SDLK_HOME: code = 0x147; break;
    case SDLK_END: code = 0x14F; break;
    case SDLK_PAGEUP: code = 0x149; break;
    case SDLK_PAGEDOWN: code = 0x151; break;
    case SDLK_INSERT: code = 0x152; break;
    case SDLK_DELETE: code = 0x153; break;
    case SDLK_F11: code = 0x185; break;
    case SDLK_F12: code = 0x186; break;
    default:
        if (k.sym >= SDLK_F1 && k.sym <= SDLK_F10)
            code = 0x13B + (k.sym - SDLK_F1);
        else if (k.sym >= SDLK_a && k.sym <= SDLK_z) {
            if (alt)
                code = 0x100 | LETTER_SCAN[k.sym - SDLK_a];
            else if (ctrl)
                code = k.sym - SDLK_a + 1;
        } else if (!(k.mod & KMOD_NUM)) {
            code = keypad_key(k.sym);
        }
        break;
    }
    if (code >= 0) key_push(code);
}

void text_input(const char* text)
{
    // Characters of keys pressed with Alt or Ctrl were taken as such.
    if (last_down_mod & (KMOD_ALT | KMOD_CTRL)) return;
    for (const char* p = text; *p; p++) {
        unsigned char c = (unsigned char)*p;
        if (c >= 0x20 && c < 0x7F) key_push(c);
    }
}

// The buttons as the events so far tell (a move's state, a press, a
// release), not as SDL_GetMouseState does: that is the state after every
// queued event, in which a quick click's press is already over.
int held_buttons = 0;

int button_bit(Uint8 button)
{
    return button == SDL_BUTTON_LEFT     ? 1
           : button == SDL_BUTTON_RIGHT  ? 2
           : button == SDL_BUTTON_MIDDLE ? 4
                                         : 0;
}

double now_ms()
{
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

void handle(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_QUIT:
        guard_poll(); // a signal's quit ends with the signal's status
        exit(0);      // as File / Exit: the exit handler runs
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) exit(0);
        if (e.window.event == SDL_WINDOWEVENT_MOVED ||
            e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            note_windowed();
        rows.frame.dirty = true;
        return;
    default: break;
    }
    if (scripted) { // a scripted demo takes no input from the person watching
        if (e.type == SDL_DROPFILE || e.type == SDL_DROPTEXT) SDL_free(e.drop.file);
        return;
    }
    switch (e.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_KEYDOWN:
    case SDL_KEYUP: // the keyboard flags changed
    case SDL_TEXTINPUT: input_came(); break;
    default: break;
    }
    switch (e.type) {
    case SDL_MOUSEMOTION: {
        int x, y;
        to_grid(e.motion.x, e.motion.y, &x, &y);
        // The buttons as they were at this move.
        held_buttons = 0;
        if (e.motion.state & SDL_BUTTON_LMASK) held_buttons |= 1;
        if (e.motion.state & SDL_BUTTON_RMASK) held_buttons |= 2;
        if (e.motion.state & SDL_BUTTON_MMASK) held_buttons |= 4;
        pointer_event(x, y, held_buttons, now_ms());
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // At the place of the press or release, whatever moved since.
        int x, y;
        to_grid(e.button.x, e.button.y, &x, &y);
        if (e.type == SDL_MOUSEBUTTONDOWN)
            held_buttons |= button_bit(e.button.button);
        else
            held_buttons &= ~button_bit(e.button.button);
        pointer_event(x, y, held_buttons, now_ms());
        break;
    }
    case SDL_MOUSEWHEEL: {
        // Each notch is an Up or Down key, marked as the wheel's so that the
        // main screen scrolls the pane under the pointer.
        int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        for (; notches > 0; notches--) key_push_wheel(0x148);
        for (; notches < 0; notches++) key_push_wheel(0x150);
        break;
    }
    case SDL_KEYDOWN: key_down(e.key.keysym); break;
    case SDL_TEXTINPUT: text_input(e.text.text); break;
    // Files dropped on the window: SDL names each between a beginning and a
    // completion; a drop of text is not a file.
    case SDL_DROPBEGIN: drop_begin(); break;
    case SDL_DROPFILE:
        if (e.drop.file) drop_file(e.drop.file);
        SDL_free(e.drop.file);
        break;
    case SDL_DROPTEXT: SDL_free(e.drop.file); break;
    case SDL_DROPCOMPLETE: drop_complete(); break;
    default: break;
    }
}

// At exit: the speaker stops; the window goes with the process. (SDL_Quit
// would unload the GL driver and strand what it and D-Bus still hold, which
// leak checkers then report as the program's.)
void close_display()
{
    sound_close();
    if (window) {
        note_windowed();
        kept.fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (!settings_save(kept) && *settings_file())
            fprintf(stderr, "korvelin: cannot keep the window's settings in %s: %s\n",
                    settings_file(), strerror(errno));
    }
    window = nullptr;
}

// The window's place when it was kept and still lies whole on a display.
bool on_a_display(int x, int y, int w, int h)
{
    for (int i = 0; i < SDL_GetNumVideoDisplays(); i++) {
        SDL_Rect b;
        if (SDL_GetDisplayBounds(i, &b) == 0 && x >= b.x && y >= b.y && x + w <= b.x + b.w &&
            y + h <= b.y + b.h)
            return true;
    }
    return false;
}

} // namespace

bool display_open()
{
    if (!sdl_load(&open_error)) return false;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // A 640 x 480 picture scaled up needs no GPU: the software renderer
    // straight onto the window's own surface starts in a third of the time
    // an OpenGL context takes to set up (about 60 ms against 190 ms under
    // Xvfb). The environment's SDL_RENDER_DRIVER and
    // SDL_FRAMEBUFFER_ACCELERATION still choose otherwise.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Without WAYLAND_DISPLAY, SDL's Wayland driver would only print the
    // Wayland library's complaints on stderr before falling back to X11.
    const char* asked = getenv("SDL_VIDEODRIVER");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    if (!(asked && *asked) && !(wayland && *wayland))
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        const char* x = getenv("DISPLAY");
        std::string where = wayland && *wayland ? std::string("WAYLAND_DISPLAY=") + wayland
                            : x && *x           ? std::string("DISPLAY=") + x
                                                : std::string("no DISPLAY set");
        return open_failed(("SDL could not start its video (" + where + ")").c_str());
    }
    // Without a display SDL falls back to drivers that show nothing
    // ("offscreen", "dummy"): a window there would run unseen for ever.
    // Only a user who asks for one by name gets it.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!(asked && *asked) && driver &&
        (strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0)) {
        open_error = std::string("SDL found no display, only its \"") + driver + "\" driver";
        SDL_Quit();
        return false;
    }
    // --scale, else the scale kept from the last run, else the largest
    // whole one that fits; never larger than fits.
    kept = settings_load();
    SDL_Rect usable;
    int fits = 1;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        fits = std::max(1, std::min(usable.w / W, usable.h / H));
    else
        usable.w = usable.h = 0;
    int scale = window_scale > 0 ? window_scale : kept.scale > 0 ? kept.scale : fits;
    if (scale > fits) {
        if (window_scale > 0)
            fprintf(stderr,
                    "korvelin: --scale %d makes a %d x %d window, larger than the screen's %d x "
                    "%d: scale %d taken\n",
                    scale, W * scale, H * scale, usable.w, usable.h, fits);
        scale = fits;
    }
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (kept.placed && on_a_display(kept.x, kept.y, W * scale, H * scale)) {
        x = kept.x;
        y = kept.y;
    }
    const bool full = window_fullscreen || kept.fullscreen;
    window = SDL_CreateWindow("KORVELIN", x, y, W * scale, H * scale,
                              SDL_WINDOW_RESIZABLE | (full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window) {
        open_failed("SDL could not create the window");
        SDL_Quit();
        return false;
    }
    // Never below the picture's own size: a whole scale, as promised.
    SDL_SetWindowMinimumSize(window, W, H);
    kept.scale = scale;
    note_windowed();
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer) {
        SDL_RendererInfo info;
        // Only the software renderer draws into the window's own surface,
        // which keeps its picture from one present to the next.
        keeps_frame =
            SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        int s = picture_scale(picture_rect());
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    W * s, H * s);
        texture_scale = s;
    }
    if (!renderer || !texture) {
        open_failed("SDL could not draw in the window");
        SDL_Quit();
        window = nullptr;
        return false;
    }
    SDL_ShowCursor(SDL_DISABLE); // the program draws its own
    SDL_StartTextInput();
    atexit(close_display);
    paint();
    return true;
}

void display_options(int scale, bool fullscreen)
{
    window_scale = scale;
    window_fullscreen = fullscreen;
}

const char* display_error()
{
    return open_error.c_str();
}

bool display_is_open()
{
    return window != nullptr;
}

// The window has no address (korvelin --entry opens a choice).
void display_chosen(const char*, const char*, int) {}
bool display_take_link(std::string*, std::string*, int*)
{
    return false;
}

void display_clipboard(const char* utf8)
{
    if (SDL_SetClipboardText(utf8) != 0)
        fprintf(stderr, "korvelin: the clipboard did not take the text: %s\n", SDL_GetError());
}

// Text input is on for the whole run: a field needs nothing more.
void display_text_field(bool) {}

void display_title(const char* title)
{
    if (window) SDL_SetWindowTitle(window, title);
}

void display_pump()
{
    if (!window) return;
    auto now = Clock::now();
    // Window events at most every 8 ms, a new picture at most about
    // 60 times a second and only when something shown changed.
    if (now - last_events >= std::chrono::milliseconds(8)) {
        last_events = now;
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
    }
    pointer_take(now_ms());
    if (now - last_present >= std::chrono::microseconds(16667) && rows.frame.due()) {
        last_present = now;
        paint();
    }
}

void backend_wait(int64_t timeout_us)
{
    if (!window) {
        // Headless in real time: asleep until the deadline or a signal.
        struct pollfd p = {guard_wake_fd(), POLLIN, 0};
        int ms = timeout_us < 0 ? -1 : (int)std::min<int64_t>((timeout_us + 999) / 1000, 1 << 30);
        poll(&p, p.fd >= 0 ? 1 : 0, ms);
        return;
    }
    // Idle: whatever changed is shown now, not a frame later.
    if (rows.frame.due()) {
        last_present = Clock::now();
        paint();
    }
    int ms = timeout_us < 0 ? -1 : (int)((timeout_us + 999) / 1000);
    // A queued button change wakes the wait when it falls due.
    double held = pointer_held_ms(now_ms());
    if (held >= 0 && (ms < 0 || held < ms)) ms = (int)std::ceil(held);
    SDL_Event e;
    if (ms < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, ms)) {
        handle(e);
        while (SDL_PollEvent(&e)) handle(e);
        last_events = Clock::now();
    }
    pointer_take(now_ms());
}

void display_warp(int x, int y)
{
    if (!window || scripted || SDL_GetMouseFocus() != window) return;
    SDL_Rect r = picture_rect();
    SDL_WarpMouseInWindow(window, r.x + (x * r.w + r.w / 2) / W, r.y + (y * r.h + r.h / 2) / H);
}

int display_kbflags()
{
    if (!window || scripted) return kbflags;
    SDL_Keymod m = SDL_GetModState();
    int f = 0;
    if (m & KMOD_RSHIFT) f |= KBF_RSHIFT;
    if (m & KMOD_LSHIFT) f |= KBF_LSHIFT;
    if (m & KMOD_CTRL) f |= KBF_CTRL;
    if (m & KMOD_ALT) f |= KBF_ALT;
    return f;
}

} // namespace core

#if defined(__SANITIZE_ADDRESS__)
// Leak checking: the system's D-Bus library, which SDL starts for the window,
// keeps a buffer it never frees; that is not the program's to answer for.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}

// ... and the summary of that suppression would add lines to the program's
// own one-line messages on stderr.
extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}
#endif
