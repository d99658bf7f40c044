// Small shared helpers of the kit: the tick clock, the shift-key state,
// emptying the keyboard buffer, string edits, Alt+letter codes, the beep and
// the reaction to exhausted memory.
#pragma once

#include <cstdint>

#include "platform/platform.h" // platform_wait: how every polling loop idles

int32_t getticks();
void dlay(int32_t t);
int altkey();
int ctrlkey();
int lshiftkey();
int rshiftkey();
int shiftkey();
void flushkeys();
char getvidmode();
char* strdel(char* s, int pos);
char* strins(char* s, int pos, char c);
char alt_to_asc(int scan);
void beep();
[[noreturn]] void OUT_OF_MEMORY();
void setup();

// The pace of a held mouse button, like a keyboard's typematic repeat: a
// step at the press, the next REPEAT_DELAY ticks later, then one a tick.
enum { REPEAT_DELAY = 5 };
class HeldRepeat {
public:
    // Called each pass: `held` says the button is down on the zone. 1 when a
    // step is due now; a pass with `held` 0 ends the hold.
    int due(int held);
    // For the pass's platform_wait: ticks to the next step while held, 0
    // (no deadline) otherwise.
    int ticks_left() const;

private:
    int holding = 0;
    int32_t next = 0;
};
