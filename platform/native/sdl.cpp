// Loading SDL2 at the window's opening (see sdl.h).
#include "platform/native/sdl.h"

#include <dlfcn.h>

namespace core {

#define KORV_SDL_DEFINE(name) decltype(&::name) name = nullptr;
KORV_SDL_FUNCTIONS(KORV_SDL_DEFINE)
#undef KORV_SDL_DEFINE

bool sdl_load(std::string* why)
{
    static bool loaded = false;
    if (loaded) return true;
    // The library's stable name; global, so that the lookups below find its
    // functions after whatever the process already holds.
    if (!dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_GLOBAL)) {
        const char* e = dlerror();
        *why = std::string("SDL2 could not be loaded") + (e ? std::string(": ") + e : "");
        return false;
    }
#define KORV_SDL_FIND(name)                                                                        \
    name = reinterpret_cast<decltype(name)>(dlsym(RTLD_DEFAULT, #name));                           \
    if (!name) {                                                                                   \
        *why = "the SDL2 library found has no " #name;                                             \
        return false;                                                                              \
    }
    KORV_SDL_FUNCTIONS(KORV_SDL_FIND)
#undef KORV_SDL_FIND
    loaded = true;
    return true;
}

} // namespace core
