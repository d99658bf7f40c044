// The floor of the peak memory figures: a C++ program that does nothing but
// load the libraries the program loads, headless (libpng, zlib, SQLite) and,
// built with KORV_FLOOR_SDL, SDL2 as well, as a window needs. Each library is
// asked its version, so that the link keeps it.
#include <png.h>
#include <sqlite3.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#ifdef KORV_FLOOR_SDL
#include <SDL.h>
#endif

int main()
{
    std::string v = std::to_string(png_access_version_number()) + " " + zlibVersion() + " " +
                    sqlite3_libversion();
#ifdef KORV_FLOOR_SDL
    SDL_version s;
    SDL_GetVersion(&s);
    v += " " + std::to_string(s.major);
#endif
    return v.empty() ? 1 : 0;
}
