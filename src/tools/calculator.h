// The pop-up adding machine with its paper tape.
#pragma once

#include "records/real6.h"

#include <string>

// One visit's adding machine: the total so far, the operator the number being typed will
// go in with, and that number as typed and as read. The entry is held as the Real6 it
// goes into the total as, so the tape shows the value that is added.
struct CalcState {
    Real6 Total{};
    char Pending = '+';
    std::string EntryText;
    Real6 EntryValue{};
};

// total = total op entry value, rounded to a Real6; a division by zero leaves the total
// as it was.
void CalcApply(CalcState& calc, char op);

// A terminal has no Num Lock state to switch: keypad digits arrive as digits whatever the
// keyboard's lock says, so this does nothing.
void SetNumLock(bool on);
