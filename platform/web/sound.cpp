// The PC speaker as a square wave through the page's WebAudio; silent when
// headless or scripted, as in the window.
#include <emscripten.h>

#include "platform/internal/core.h"

// clang-format off
EM_JS(void, web_tone, (unsigned hz), { if (Module.korvelinTone) Module.korvelinTone(hz); });
// clang-format on

namespace core {

void sound_tone(unsigned hz)
{
    // A scripted demo in the page plays no sound, but a tone is always
    // stopped.
    if (display_is_open() && (!hz || !scripted)) web_tone(hz);
}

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

} // namespace core
