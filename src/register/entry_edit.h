// The only ways the user changes the register: a new entry, an edit, the deleted mark.
//
// Each keeps both balances right by the difference of the entry's effect, writes the
// one record at once, and saves the account record when Balance or NextCheck moved.
#pragma once

// Starts a new entry of the kind key (Enter, 'A', 'C', 'D', 'M' or 'S') on the
// new-entry line; key becomes 0 when the user abandons it.
void NewEntry(int& key);
// Changes the current entry: toggles the deleted mark when the key state is Del,
// otherwise runs the entry form.
void EditEntry();
