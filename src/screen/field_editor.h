// The field editor: the one line editor behind every text and number field, and the
// translation of extended keys into single editing codes.
//
// EditField edits a length-prefixed text in place, inside whatever record holds it: it
// writes only the characters it changes and the length byte, never the bytes past the
// length, and never more characters than the text's storage holds.
#pragma once

#include "records/lstr.h"

#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <string>

// Editing codes: one code per key, whether pressed as a cursor key or typed as its
// control-key equivalent (Home and Ctrl-A are both 1). Plain keys keep their character.
namespace EditKey {
constexpr int Home = 1;  // Ctrl-A
constexpr int Right = 4; // Ctrl-D
constexpr int Up = 5;    // Ctrl-E
constexpr int End = 6;   // Ctrl-F
constexpr int Del = 7;   // Ctrl-G
constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int PgDn = 10; // Ctrl-J
constexpr int Return = 13;
constexpr int Left = 19;  // Ctrl-S
constexpr int PgUp = 21;  // Ctrl-U
constexpr int Ins = 22;   // Ctrl-V
constexpr int Down = 24;  // Ctrl-X
constexpr int CtrlY = 25; // cut to the end of the field
constexpr int F10 = 26;   // Ctrl-Z
constexpr int Esc = 27;
constexpr int CtrlBksp = 127; // a second Backspace
// F1..F9 become the letters "q".."y"; only ReadExtKey produces them as keys.
constexpr int F1 = 'q', F2 = 'r', F3 = 's', F4 = 't', F5 = 'u', F6 = 'v', F7 = 'w', F8 = 'x',
              F9 = 'y';
} // namespace EditKey

// A set of key codes 0..255.
using KeySet = std::bitset<256>;
KeySet MakeKeySet(std::initializer_list<int> codes);
// The exit keys of every field: Up, Tab, Return, Down, F10 and Esc.
extern const KeySet FieldExits;

// The editing code of an extended key's scan code; 0 for scan codes without one.
int ExtKeyCode(int scanCode);
// Reads the second half of an extended key with GetKey and sets key to its editing code.
void ReadExtKey(int& key);

// count copies of c, at most 80; none for a count of 0 or less.
std::string RepeatChar(char c, int count);

// Opens the desk tool of F1 (help for the current context), F3 (calculator), F5
// (calendar) or F6 (expense definitions); the other codes open nothing.
void OpenFieldTool(int code);

// Edits chars[0..length) at column x, row y of the text window, in a field capacity
// characters wide (at most storage, the characters the text can hold). key holds the
// code that ended the previous field on entry (Up puts the cursor at the end) and the
// exit key on return; the text keeps every change, also on Esc. exits must hold Tab:
// a field typed full ends by itself as if Tab had been pressed. A field of digits only
// refuses every other character typed with a click.
void EditFieldChars(uint8_t& length, uint8_t* chars, int storage, int x, int y, int capacity,
                    const KeySet& exits, bool upperCase, int& key, bool digitsOnly = false);

template <int N>
void EditField(LStr<N>& text, int x, int y, int capacity, const KeySet& exits, bool upperCase,
               int& key, bool digitsOnly = false) {
    EditFieldChars(text.Len, text.Chars, N, x, y, capacity, exits, upperCase, key, digitsOnly);
}
