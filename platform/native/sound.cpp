// The PC speaker: a square wave through the window's audio device, opened
// only while the window is; headless, silent.
#include <dlfcn.h>

#include <atomic>
#include <chrono>

#include "platform/internal/core.h"
#include "platform/native/sdl.h"

namespace core {

namespace {

std::atomic<unsigned> speaker_hz{0}; // read by the audio thread

bool audio_failed = false;
SDL_AudioDeviceID device = 0;
int device_rate = 44100;
// The device runs only while a sound plays: a running device wakes the
// process for every buffer. It closes a while after the speaker went
// silent (beeps come in runs), and opens again for the next sound.
const int64_t CLOSE_AFTER_US = 500000;
std::chrono::steady_clock::time_point silent_since;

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

// The ALSA library, which SDL loads for its ALSA driver, prints its errors
// on stderr (eight lines on a machine without a sound card). It is the
// same library SDL gets: its handler, set here to one that says nothing,
// holds for SDL's calls too. Without the library there is nothing to quiet.
void alsa_quiet(const char*, int, const char*, int, const char*, ...) {}

void quiet_alsa()
{
    static bool done = false;
    if (done) return;
    done = true;
    void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!lib) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"));
    if (set) set(alsa_quiet);
}

void open_audio()
{
    quiet_alsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        audio_failed = true;
        return;
    }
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
    } else {
        audio_failed = true;
    }
}

} // namespace

void sound_close()
{
    if (device) SDL_CloseAudioDevice(device);
    device = 0;
}

int64_t sound_idle_us()
{
    if (!device || speaker_hz.load()) return -1;
    auto since = std::chrono::duration_cast<std::chrono::microseconds>(
                     std::chrono::steady_clock::now() - silent_since)
                     .count();
    return since >= CLOSE_AFTER_US ? 0 : CLOSE_AFTER_US - since;
}

void sound_check()
{
    if (sound_idle_us() == 0) sound_close();
}

void sound_tone(unsigned hz)
{
    if (display_is_open() && !device && !audio_failed && hz) open_audio();
    if (!hz) silent_since = std::chrono::steady_clock::now();
    speaker_hz = hz;
}

} // namespace core
