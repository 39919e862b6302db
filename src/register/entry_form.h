// The entry form: the six fields of one entry, edited in place on its register line.
#pragma once

#include "records/records.h"

// Edits entry on the cursor's line, starting on the date. completed must be true on
// the call; it becomes false only when the user leaves with Esc.
void EntryForm(EntryRec& entry, bool& completed);

// The adding-machine amount field at column col of the cursor's line: digits enter
// from the right as cents, at most 8 characters of them. An amount whose digits are
// left as they were is kept exactly, wider than the field or between whole cents.
// Returns the exit key in key (5, 9, 13, 24, 26 or 27).
void AmountField(Real6& amount, int col, int& key);
