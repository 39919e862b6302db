// An entry change and the account change it causes, reaching the disk as one.
//
// Before either data file is written, the entry's number, the new entry record and the
// new account record go to the intent file qmxINTENT.DTA beside them, whole and synced;
// it is removed once both data files are synced. A session that finds an intent file
// writes both records again before it reads anything, so a crash at any moment leaves
// the register and the book balance in step.
#pragma once

#include "records/records.h"

// Writes the entry buffer as record n (n = EntryCount appends) and the account
// record, as one change.
void WriteEntryAndAccount(int n);
// Completes the change an intent file of the data directory records, if any.
void CompletePendingChange();
