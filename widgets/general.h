// Small shared helpers of the kit: the tick clock, the shift-key state,
// emptying the keyboard buffer, string edits, Alt+letter codes, the beep and
// the reaction to exhausted memory.
#pragma once

#include <cstdint>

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
