// The date field: the small editor of "MM-DD-YY" texts that keeps their form.
#pragma once

#include "records/lstr.h"

// Today's date as "MM-DD-YY", set at each session's start: new entries start from it and
// the calendar opens on its month. A new entry's date, once kept, becomes today.
extern LStr<8> Today;

// Edits the date in place at column x, row y of the text window: digits are typed over
// the digits, the cursor jumps the two "-", nothing is deleted and no key clicks. key
// holds the code that ended the previous field on entry (Up starts on the last digit)
// and the exit key on return: Up, Down, F10, Tab, Return or Esc, with the field
// editor's codes. HelpContext is the same on return as on entry, whatever the tools
// opened from the field did to it. A date shorter than 8 characters is first completed
// from the form "  -  -  ".
void EditDate(LStr<8>& date, int& key, int x, int y);
