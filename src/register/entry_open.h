// Opening the entry file at the start of a session, or creating it when the user agrees.
#pragma once

// Opens or creates the entry file of the data directory and positions on its last
// entry, showing it and both balances; sets the quit request when the user declines
// to create it.
void OpenEntryFile();
