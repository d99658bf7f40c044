// Stand-ins for the BIOS data area and the BIOS services the program reads.
#pragma once

#include <cstdint>

// Timer ticks since midnight: 1193182 / 65536 (about 18.2065) a second,
// restarting at 0 at midnight (1573040 ticks a day). A poll: in a scripted
// session reading it lets a small step of virtual time pass.
int32_t bios_ticks();

// Keyboard flag byte (offset 17h): bit 0 right Shift, bit 1 left Shift,
// bit 2 Ctrl, bit 3 Alt, as they are at the moment of the call.
enum { KBF_RSHIFT = 0x01, KBF_LSHIFT = 0x02, KBF_CTRL = 0x04, KBF_ALT = 0x08 };
int bios_keyboard_flags();

// Current video mode byte (offset 49h): 3 in text mode, 12h for 640 x 480 x 16,
// 10h for 640 x 350, 0Eh for 640 x 200, 13h for 320 x 200 x 256.
int bios_video_mode();
