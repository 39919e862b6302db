// The PC's key codes, named once for every layer: what the keyboard delivers for each key.
//
// An extended key arrives as two bytes, 0 and then its scan code; an ordinary key as its
// character. Both hosts deliver these codes, and every screen switches on these names.
#pragma once

// Scan codes of the extended keys.
constexpr int KeyShiftTab = 15;
constexpr int KeyF1 = 59, KeyF2 = 60, KeyF3 = 61, KeyF4 = 62, KeyF5 = 63, KeyF6 = 64, KeyF7 = 65,
              KeyF8 = 66, KeyF9 = 67, KeyF10 = 68;
constexpr int KeyHome = 71, KeyUp = 72, KeyPgUp = 73, KeyLeft = 75, KeyRight = 77, KeyEnd = 79,
              KeyDown = 80, KeyPgDn = 81, KeyIns = 82, KeyDel = 83;
// F1..F10 held with Shift, Ctrl or Alt: ten codes each, in the order of F1..F10.
constexpr int KeyShiftF1 = 84, KeyCtrlF1 = 94, KeyAltF1 = 104;
constexpr int FunctionKeys = 10;
// The grey keys held with Ctrl; Ctrl-Up, Ctrl-Down, Ctrl-Ins and Ctrl-Del have no code.
constexpr int KeyCtrlLeft = 115, KeyCtrlRight = 116, KeyCtrlEnd = 117, KeyCtrlPgDn = 118,
              KeyCtrlHome = 119, KeyCtrlPgUp = 132;
// Ctrl-2 (Ctrl-@): the byte 0 cannot be a character, so the PC gives 0 and this code.
constexpr int KeyCtrlAt = 3;

// The ordinary keys that screens act on, as characters.
constexpr int KeyBackspace = 8, KeyTab = 9, KeyEnter = 13, KeyEsc = 27;
