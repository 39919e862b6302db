// The pop-up adding machine with its paper tape.
#pragma once

#include <string>

// One visit's adding machine: the total so far, the operator the number being typed will
// go in with, and that number as typed and as read.
struct CalcState {
    double Total = 0;
    char Pending = '+';
    std::string EntryText;
    double EntryValue = 0;
};

// total = total op entry value, kept to Real6 precision; a division by zero leaves the
// total as it was.
void CalcApply(CalcState& calc, char op);

// A terminal has no Num Lock state to switch: keypad digits arrive as digits whatever the
// keyboard's lock says, so this does nothing.
void SetNumLock(bool on);
