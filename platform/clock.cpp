// The BIOS tick count and delays, on the system clock or on the virtual clock
// of scripted sessions and tests.
#include <time.h>

#include <cstdio>

#include <chrono>
#include <thread>

#include "platform/bios.h"
#include "platform/internal/core.h"
#include "platform/dos.h"
#include "platform/guard.h"
#include "platform/platform.h"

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
    // The local time of day is worked out once a second: the tick count is
    // read as a timestamp, once for every entry of a long list.
    static time_t last_secs = -1;
    static uint64_t last_of_day = 0;
    time_t secs = ts.tv_sec;
    if (secs != last_secs) {
        tm local;
        localtime_r(&secs, &local);
        last_of_day = (uint64_t)local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
        last_secs = secs;
    }
    return last_of_day * 1000000 + (uint64_t)ts.tv_nsec / 1000;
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
        // A scripted session in the window plays its beeps too: its device
        // closes in silence as in a session by hand.
        if (paced) sound_check();
    }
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

uint64_t input_generation = 0;

void input_came()
{
    quiet = 0;
    input_generation++;
}

void idle_poll()
{
    if (virtual_clock)
        advance(POLL_STEP_US);
    else
        pump();
}

// The waiting itself. A wait returns at once when input came since the
// previous wait began: after the wait that input woke, the loop (or the one
// around it, when an inner loop woke and left) gets one whole pass to take a
// look before anything blocks again. Otherwise it returns when input comes,
// or at its deadline.
static uint64_t seen_generation = 0;

static bool input_since_last_wait()
{
    return input_generation != seen_generation;
}

static bool input_before_this_wait()
{
    if (input_generation == seen_generation) return false;
    seen_generation = input_generation;
    return true;
}

// Virtual time: passes in poll steps up to the deadline (0: none), taking in
// the script on the way, until input comes.
static void wait_virtual(uint64_t deadline_us, bool until_input, const char* what)
{
    for (;;) {
        if (until_input && input_since_last_wait()) return;
        uint64_t step = POLL_STEP_US;
        if (deadline_us) {
            if (virtual_us >= deadline_us) return;
            if (deadline_us - virtual_us < step) step = deadline_us - virtual_us;
        }
        advance(step);
        if (!deadline_us) quiet_poll(what);
    }
}

// Real time: blocks in the backend's wait until input comes, the deadline
// passes or a signal ends the program.
static void wait_real(uint64_t timeout_us, bool forever, bool until_input)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(timeout_us);
    for (;;) {
        if (until_input && input_since_last_wait()) return;
        int64_t left = -1; // no deadline
        if (!forever) {
            left = std::chrono::duration_cast<std::chrono::microseconds>(
                       end - std::chrono::steady_clock::now())
                       .count();
            if (left <= 0) return;
        }
        int64_t sound_left = sound_idle_us();
        if (sound_left >= 0 && (left < 0 || sound_left < left)) left = sound_left;
        backend_wait(left);
        guard_poll(); // a signal ends every wait: the program ends here
        sound_check();
    }
}

void wait_ticks(int ticks, const char* what)
{
    if (input_before_this_wait()) {
        pump();
        return;
    }
    uint64_t now = now_us();
    uint64_t deadline = 0;
    if (ticks > 0) {
        // The start of the tick `ticks` ticks after the current one, unwrapped.
        uint64_t tick = (uint64_t)(now * TIMER_HZ / DIVISOR_US);
        deadline = us_of_tick(tick + (uint64_t)ticks);
    }
    if (virtual_clock)
        wait_virtual(deadline, true, what);
    else
        wait_real(deadline ? deadline - now : 0, ticks <= 0, true);
}

} // namespace core

int32_t bios_ticks()
{
    // A timestamp: read, never waited for. Loops that wait for a tick say so
    // with platform_wait.
    return (int32_t)core::ticks_at(core::now_us());
}

void delay(unsigned ms)
{
    if (core::virtual_clock) {
        core::advance((uint64_t)ms * 1000);
        return;
    }
    core::wait_real((uint64_t)ms * 1000, false, false);
}

void platform_wait(int ticks)
{
    core::wait_ticks(ticks, "platform_wait");
}
