// Finding an entry in the register: "/" asks for a text on the prompt line, "n" finds the
// last text again upward, "N" downward.
//
// A find looks at every entry, deleted ones too (they stand in the register with their
// "*"), and matches one whose check number, description or expense code holds the text
// in any case of code page 437. A text that reads as an amount (digits with a dot, as
// "42.50", "42.5", "-42.50" or "1,042.50") also matches an entry of that amount, debit or
// deposit; a text "MM-DD-YY" also matches an entry of that date. Digits alone are a text:
// "1042" finds check 1042, not an amount.
#pragma once

#include "records/records.h"

#include <optional>
#include <string>

// What a find looks for, made once from the typed text.
struct FindPattern {
    std::string Text;      // as typed, for the messages
    std::string UpperText; // in capitals (Cp437UpperCase), to match fields in capitals
    bool IsAmount = false;
    double Cents = 0; // the amount's size in cents, when IsAmount
    std::string Date; // the text without its blanks when it is a date "MM-DD-YY", else empty
};
FindPattern MakeFindPattern(const std::string& text);

// The last find of the run, which "n" and "N" repeat; none before the first.
extern std::optional<FindPattern> LastFind;
bool EntryMatches(const FindPattern& pattern, const EntryRec& e);

// Acts on "/", "n" and "N" typed in the register, the cursor on an entry or on the
// new-entry line; false for any other key, and for "n" and "N" before any find. A find
// that wraps past an end of the register says so, one that finds nothing says
// "Not found: TEXT" and leaves the cursor.
bool FindKey(int key);
