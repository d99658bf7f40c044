// The mouse driver, reached as through software interrupt 33h: four
// registers in, four out, plus the two far pointers some functions take.
#pragma once

#include <cstdint>

struct MouseRegs {
    int ax, bx, cx, dx;
    int si, di;
    const uint16_t* masks; // ES:DX of function 9: 16 screen mask words, 16 cursor mask words
    void (*routine)();     // ES:DX of function 14h: the event routine, or nullptr
};

// Functions used: 0 reset, 1 show, 2 hide, 3 status (BX buttons, CX x, DX y),
// 4 set position, 7 horizontal limits, 8 vertical limits, 9 cursor shape,
// 10h conditional hide, 14h exchange event routine (CX mask, bit 1 = left
// press), 20h enable. The event routine is called, on the program's thread,
// while the platform takes in a left press: with the press's tick time
// already readable through bios_ticks().
// Positions are on the 640-column driver grid; a caller in a 320-column
// mode halves x itself.
void mouse_driver(MouseRegs& r);
