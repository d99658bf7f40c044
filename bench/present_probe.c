/* Preloaded into the program by session.sh: writes the time of the first
 * frames the window presents, counted from KORVELIN_T0 (nanoseconds of the
 * real-time clock, taken by the launcher just before it started the
 * program), to the file named by KORVELIN_PROBE. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

void SDL_RenderPresent(void* renderer)
{
    static void (*real)(void*);
    static int frames;
    if (!real) *(void**)&real = dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(renderer);
    const char* t0 = getenv("KORVELIN_T0");
    const char* out = getenv("KORVELIN_PROBE");
    if (frames++ >= 3 || !t0 || !out) return;
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    long long now = (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
    FILE* f = fopen(out, "a");
    if (f) {
        fprintf(f, "%.1f\n", (now - atoll(t0)) / 1e6);
        fclose(f);
    }
}
