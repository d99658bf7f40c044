// The PC speaker: a square wave through the window's audio device; silent
// (but recorded) when headless or scripted.
#include <SDL.h>

#include <atomic>
#include <vector>

#include "platform/internal/core.h"
#include "platform/dos.h"
#include "platform/platform.h"

namespace core {

namespace {

std::atomic<unsigned> speaker_hz{0};
std::vector<unsigned>* played = nullptr; // heap-held: outlives static destructors

bool audio_tried = false;
SDL_AudioDeviceID device = 0;
int device_rate = 44100;

// Audio thread: fills the buffer with the wave of the current frequency.
void fill(void*, Uint8* stream, int len)
{
    static double phase = 0;
    int16_t* out = reinterpret_cast<int16_t*>(stream);
    int n = len / 2;
    unsigned hz = speaker_hz.load();
    for (int i = 0; i < n; i++) {
        if (!hz) {
            out[i] = 0;
            continue;
        }
        out[i] = phase < 0.5 ? 3000 : -3000;
        phase += (double)hz / device_rate;
        if (phase >= 1) phase -= (int)phase;
    }
}

void open_audio()
{
    audio_tried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = fill;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device) {
        device_rate = have.freq;
        SDL_PauseAudioDevice(device, 0);
    }
}

void record(unsigned hz)
{
    if (!played) played = new std::vector<unsigned>;
    played->push_back(hz);
}

} // namespace

void sound_close()
{
    if (device) SDL_CloseAudioDevice(device);
    device = 0;
}

void sound_reset()
{
    speaker_hz = 0;
    if (played) played->clear();
}

} // namespace core

void sound(unsigned hz)
{
    using namespace core;
    if (display_is_open() && !audio_tried) open_audio();
    speaker_hz = hz;
    record(hz);
}

void nosound()
{
    core::speaker_hz = 0;
    core::record(0);
}

unsigned platform_test_sound_hz()
{
    return core::speaker_hz.load();
}

std::vector<unsigned> platform_test_sounds()
{
    return core::played ? *core::played : std::vector<unsigned>();
}
