// The BIOS tick count and delays, on the system clock or on the virtual clock
// of scripted sessions and tests.
#include <time.h>

#include <cstdio>

#include <chrono>
#include <thread>

#include "platform/bios.h"
#include "platform/internal/core.h"
#include "platform/dos.h"

namespace core {

bool virtual_clock = false;
uint64_t virtual_us = VIRTUAL_START_US;
bool in_event_routine = false;

// The timer runs at 1193182 Hz / 65536.
static const unsigned __int128 TIMER_HZ = 1193182;
static const unsigned __int128 DIVISOR_US = (unsigned __int128)65536 * 1000000;

uint32_t ticks_at(uint64_t us)
{
    return (uint32_t)((us * TIMER_HZ / DIVISOR_US) % TICKS_PER_DAY);
}

uint64_t us_of_tick(uint64_t ticks)
{
    return (uint64_t)((ticks * DIVISOR_US + TIMER_HZ - 1) / TIMER_HZ);
}

uint64_t tick_us()
{
    return us_of_tick(1);
}

static uint64_t real_us_since_midnight()
{
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    time_t secs = ts.tv_sec;
    tm local;
    localtime_r(&secs, &local);
    uint64_t s = (uint64_t)local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    return s * 1000000 + (uint64_t)ts.tv_nsec / 1000;
}

uint64_t now_us()
{
    return virtual_clock ? virtual_us : real_us_since_midnight();
}

// Pacing of a scripted session shown in the window: virtual time may not run
// ahead of the wall clock.
static bool paced = false;
static uint64_t pace_virtual_start = 0;
static std::chrono::steady_clock::time_point pace_real_start;

void pace_start()
{
    paced = display_is_open();
    pace_virtual_start = virtual_us;
    pace_real_start = std::chrono::steady_clock::now();
}

static void pace()
{
    if (!paced) return;
    for (;;) {
        auto real = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now() - pace_real_start)
                        .count();
        int64_t ahead = (int64_t)(virtual_us - pace_virtual_start) - (int64_t)real;
        if (ahead <= 1000) return;
        std::this_thread::sleep_for(std::chrono::microseconds(ahead > 5000 ? 5000 : ahead));
        display_pump();
    }
}

void advance(uint64_t us)
{
    if (!virtual_clock) return;
    // In steps of at most one poll step, so that script commands take
    // effect at their time even inside a long delay.
    while (us > 0) {
        uint64_t step = us < POLL_STEP_US ? us : POLL_STEP_US;
        virtual_us += step;
        us -= step;
        pump();
        pace();
    }
}

void sleep_briefly()
{
    std::this_thread::sleep_for(std::chrono::microseconds(1000));
}

static uint64_t quiet = 0;

void quiet_poll(const char* what)
{
    if (!virtual_clock || script_active() || display_is_open()) return;
    if (++quiet > 600000) {
        char m[160];
        snprintf(m, sizeof m, "%s: polled for ten virtual minutes with no input in sight", what);
        fail(m);
    }
}

void input_came()
{
    quiet = 0;
}

void idle_poll()
{
    if (virtual_clock)
        advance(POLL_STEP_US);
    else
        pump();
}

} // namespace core

int32_t bios_ticks()
{
    // The event routine reads the tick of the press it was called for.
    if (core::in_event_routine) return (int32_t)core::ticks_at(core::now_us());
    static int32_t last = -1;
    core::idle_poll();
    int32_t t = (int32_t)core::ticks_at(core::now_us());
    if (!core::virtual_clock && t == last) core::sleep_briefly();
    last = t;
    return t;
}

void delay(unsigned ms)
{
    if (core::virtual_clock) {
        core::advance((uint64_t)ms * 1000);
        return;
    }
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        core::pump();
        auto left = end - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) return;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(1)));
    }
}
