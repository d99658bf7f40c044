// The PC speaker as the program sees it: the frequency it plays and the
// record of every sound, for tests; the backend makes it heard.
#include <atomic>
#include <vector>

#include "platform/dos.h"
#include "platform/internal/core.h"
#include "platform/platform.h"

namespace core {

namespace {

std::atomic<unsigned> speaker_hz{0};
std::vector<unsigned>* played = nullptr; // heap-held: outlives static destructors

void play(unsigned hz)
{
    speaker_hz = hz;
    if (!played) played = new std::vector<unsigned>;
    played->push_back(hz);
    sound_tone(hz);
}

} // namespace

void sound_reset()
{
    speaker_hz = 0;
    if (played) played->clear();
}

} // namespace core

void sound(unsigned hz)
{
    core::play(hz);
}

void nosound()
{
    core::play(0);
}

unsigned platform_test_sound_hz()
{
    return core::speaker_hz.load();
}

std::vector<unsigned> platform_test_sounds()
{
    return core::played ? *core::played : std::vector<unsigned>();
}
