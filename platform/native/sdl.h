// SDL2, loaded when the window opens rather than when the program starts:
// Debian's library brings the X11, Wayland, ALSA, PulseAudio, D-Bus and
// systemd libraries with it (about 5.5 MB resident), which a headless run
// never uses. The window and the speaker call SDL through pointers of the
// functions' own names, declared here in namespace core, so that their code
// reads as plain SDL. They are looked up in the process's global scope, so a
// definition that comes first there (a preloaded probe, a test's own) is
// still the one called, as it was when the program linked the library.
#pragma once

#include <SDL.h>

#include <string>

// Every SDL function the native backend calls.
#define KORV_SDL_FUNCTIONS(X)                                                                      \
    X(SDL_CloseAudioDevice)                                                                        \
    X(SDL_CreateRenderer)                                                                          \
    X(SDL_CreateTexture)                                                                           \
    X(SDL_CreateWindow)                                                                            \
    X(SDL_DestroyTexture)                                                                          \
    X(SDL_free)                                                                                    \
    X(SDL_GetCurrentVideoDriver)                                                                   \
    X(SDL_GetDisplayBounds)                                                                        \
    X(SDL_GetDisplayUsableBounds)                                                                  \
    X(SDL_GetError)                                                                                \
    X(SDL_GetModState)                                                                             \
    X(SDL_GetMouseFocus)                                                                           \
    X(SDL_GetMouseState)                                                                           \
    X(SDL_GetNumVideoDisplays)                                                                     \
    X(SDL_GetRendererInfo)                                                                         \
    X(SDL_GetRendererOutputSize)                                                                   \
    X(SDL_GetWindowBordersSize)                                                                    \
    X(SDL_GetWindowFlags)                                                                          \
    X(SDL_GetWindowPosition)                                                                       \
    X(SDL_GetWindowSize)                                                                           \
    X(SDL_Init)                                                                                    \
    X(SDL_InitSubSystem)                                                                           \
    X(SDL_LockTexture)                                                                             \
    X(SDL_OpenAudioDevice)                                                                         \
    X(SDL_PauseAudioDevice)                                                                        \
    X(SDL_PollEvent)                                                                               \
    X(SDL_Quit)                                                                                    \
    X(SDL_RenderClear)                                                                             \
    X(SDL_RenderCopy)                                                                              \
    X(SDL_RenderFlush)                                                                             \
    X(SDL_RenderPresent)                                                                           \
    X(SDL_SetClipboardText)                                                                        \
    X(SDL_SetHint)                                                                                 \
    X(SDL_SetHintWithPriority)                                                                     \
    X(SDL_SetRenderDrawColor)                                                                      \
    X(SDL_SetWindowFullscreen)                                                                     \
    X(SDL_SetWindowMinimumSize)                                                                    \
    X(SDL_SetWindowTitle)                                                                          \
    X(SDL_ShowCursor)                                                                              \
    X(SDL_StartTextInput)                                                                          \
    X(SDL_UnlockTexture)                                                                           \
    X(SDL_UpdateWindowSurfaceRects)                                                                \
    X(SDL_WaitEvent)                                                                               \
    X(SDL_WaitEventTimeout)                                                                        \
    X(SDL_WarpMouseInWindow)

namespace core {

#define KORV_SDL_DECLARE(name) extern decltype(&::name) name;
KORV_SDL_FUNCTIONS(KORV_SDL_DECLARE)
#undef KORV_SDL_DECLARE

// Loads the library and finds every function above, once; false, with the
// reason in `why`, when it cannot (no SDL2 installed, or one too old).
bool sdl_load(std::string* why);

} // namespace core
