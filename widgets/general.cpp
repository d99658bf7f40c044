#include "widgets/general.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keys.h"

// The tick count wraps to 0 at midnight; a day has this many ticks.
static const int32_t TICKS_PER_DAY = 1573040;

int32_t getticks()
{
    return bios_ticks();
}

void dlay(int32_t t)
{
    // Count the ticks that pass rather than compare against start + t, so a
    // wait across midnight still ends after t ticks.
    int32_t last = getticks();
    int32_t passed = 0;
    while (passed < t) {
        platform_wait(t - passed);
        int32_t now = getticks();
        int32_t step = now - last;
        if (step < 0) step += TICKS_PER_DAY;
        passed += step;
        last = now;
    }
}

// Ticks from `now` to `then`, across midnight either way.
static int32_t ticks_until(int32_t then, int32_t now)
{
    int32_t d = then - now;
    if (d > TICKS_PER_DAY / 2) d -= TICKS_PER_DAY;
    if (d < -TICKS_PER_DAY / 2) d += TICKS_PER_DAY;
    return d;
}

int HeldRepeat::due(int held)
{
    int32_t now = getticks();
    if (!held) {
        holding = 0;
        return 0;
    }
    if (!holding) {
        holding = 1;
        next = (now + REPEAT_DELAY) % TICKS_PER_DAY;
        return 1;
    }
    if (ticks_until(next, now) > 0) return 0;
    next = (now + 1) % TICKS_PER_DAY;
    return 1;
}

int HeldRepeat::ticks_left() const
{
    if (!holding) return 0;
    int32_t d = ticks_until(next, getticks());
    return d < 1 ? 1 : d;
}

int altkey()
{
    return (bios_keyboard_flags() & KBF_ALT) ? 1 : 0;
}
int ctrlkey()
{
    return (bios_keyboard_flags() & KBF_CTRL) ? 1 : 0;
}
int lshiftkey()
{
    return (bios_keyboard_flags() & KBF_LSHIFT) ? 1 : 0;
}
int rshiftkey()
{
    return (bios_keyboard_flags() & KBF_RSHIFT) ? 1 : 0;
}
int shiftkey()
{
    return (lshiftkey() || rshiftkey()) ? 1 : 0;
}

void flushkeys()
{
    while (kbhit()) getch();
}

char getvidmode()
{
    return (char)bios_video_mode();
}

char* strdel(char* s, int pos)
{
    // Positions outside the string leave it alone.
    int len = (int)strlen(s);
    if (pos < 1 || pos > len) return s;
    memmove(s + pos - 1, s + pos, (size_t)(len - pos + 1));
    return s;
}

char* strins(char* s, int pos, char c)
{
    // The tail is saved in an 82-character buffer; an index outside the
    // string or a tail that would not fit leaves the string alone.
    char tail[82];
    int len = (int)strlen(s);
    if (pos < 0 || pos > len || len - pos > 81) return s;
    strcpy(tail, s + pos);
    s[pos] = c;
    s[pos + 1] = 0;
    strcat(s, tail);
    return s;
}

char alt_to_asc(int scan)
{
    for (int i = 0; i < 26; i++)
        if (LETTER_SCAN[i] == scan) return (char)('A' + i);
    return 0;
}

void beep()
{
    sound(440);
    delay(100);
    sound(880);
    delay(100);
    nosound();
}

void OUT_OF_MEMORY()
{
    closegraph();
    printf("Could not allocate requested memory\n");
    exit(1);
}

void setup()
{
    std::set_new_handler(OUT_OF_MEMORY);
}

namespace {
// The allocation handler is in place before main runs. (the_mouse, a global
// with a destructor, is torn down at exit by the runtime, which removes its
// event routine before the program is gone.)
struct KitStartup {
    KitStartup() { setup(); }
} kit_startup;
} // namespace
