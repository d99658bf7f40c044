// The codes keys arrive with from getch: a character, or 0 and then the scan
// code of an extended key (a cursor key, a function key, Ins, Del).
//
// Key loops that fold both bytes of an extended key into one code cannot
// tell a scan code from the character of the same value: there Ctrl+Left
// (73h) is also 's', Ctrl+Right (74h) is also 't', Up (48h) is also 'H'.
#pragma once

// Characters.
enum : int {
    KEY_CTRL_C = 3,
    KEY_BACKSPACE = 8,
    KEY_TAB = 9,
    KEY_ENTER = 13,
    KEY_ESC = 27,
};

// Scan codes of the extended keys, read after the 0.
enum : int {
    SCAN_F1 = 0x3B,
    SCAN_F2 = 0x3C,
    SCAN_F3 = 0x3D,
    SCAN_HOME = 0x47,
    SCAN_UP = 0x48,
    SCAN_PGUP = 0x49,
    SCAN_LEFT = 0x4B,
    SCAN_RIGHT = 0x4D,
    SCAN_END = 0x4F,
    SCAN_DOWN = 0x50,
    SCAN_PGDN = 0x51,
    SCAN_INS = 0x52,
    SCAN_DEL = 0x53,
    SCAN_CTRL_LEFT = 0x73,
    SCAN_CTRL_RIGHT = 0x74,
};

// The scan code of each letter key, A to Z: Alt with a letter arrives as 0
// and this code.
inline constexpr int LETTER_SCAN[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                        49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
