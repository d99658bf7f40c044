// Sleeping in the page: the program's waits give the browser its turn (the
// build's ASYNCIFY unwinds the stack to the event loop and back) instead of
// spinning, which would freeze the page. The link sends every nanosleep
// here, std::this_thread::sleep_for's included.
#include <emscripten.h>
#include <time.h>

extern "C" int __wrap_nanosleep(const struct timespec* req, struct timespec* rem)
{
    if (rem) rem->tv_sec = rem->tv_nsec = 0;
    if (!req) return 0;
    double ms = (double)req->tv_sec * 1000 + (double)req->tv_nsec / 1e6;
    emscripten_sleep(ms < 1 ? 1 : (unsigned)(ms + 0.999));
    return 0;
}
