// An entry change and the account change it causes, reaching the disk as one.
//
// Before either data file is written, the change goes to the intent file beside them (see
// records/change_intent.h), whole and synced; it is removed once both data files are
// synced. A session settles a pending intent before it reads anything, so a crash at any
// moment leaves the register and the book balance in step.
#pragma once

// Writes the entry buffer as record n (n = EntryCount appends) and the account
// record, as one change.
void WriteEntryAndAccount(int n);
// Completes the conversion or the entry change an intent file of the data directory
// records, if any; an entry change made for other files than those there is dropped.
void CompletePendingChange();
