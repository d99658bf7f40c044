// The PC speaker as a square wave through the page's WebAudio; silent (but
// recorded) when headless or scripted, as in the window.
#include <emscripten.h>

#include <vector>

#include "platform/internal/core.h"
#include "platform/dos.h"
#include "platform/platform.h"

// clang-format off
EM_JS(void, web_tone, (unsigned hz), { if (Module.korvelinTone) Module.korvelinTone(hz); });
// clang-format on

namespace core {

namespace {

unsigned speaker_hz = 0;
std::vector<unsigned>* played = nullptr; // heap-held: outlives static destructors

void record(unsigned hz)
{
    if (!played) played = new std::vector<unsigned>;
    played->push_back(hz);
}

} // namespace

void sound_close()
{
    web_tone(0);
}

// The page's tone needs no device to close.
int64_t sound_idle_us()
{
    return -1;
}

void sound_check() {}

void sound_reset()
{
    speaker_hz = 0;
    if (played) played->clear();
}

} // namespace core

void sound(unsigned hz)
{
    core::speaker_hz = hz;
    core::record(hz);
    if (core::display_is_open() && !core::scripted) web_tone(hz);
}

void nosound()
{
    core::speaker_hz = 0;
    core::record(0);
    if (core::display_is_open()) web_tone(0);
}

unsigned platform_test_sound_hz()
{
    return core::speaker_hz;
}

std::vector<unsigned> platform_test_sounds()
{
    return core::played ? *core::played : std::vector<unsigned>();
}
