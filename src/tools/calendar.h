// The pop-up month calendar.
#pragma once

#include <string_view>

// Index 1..12; entry 0 is unused so that a month number indexes them directly.
extern const std::string_view MonthNames[13];

// The weekday of the first of the month, 0 Sunday to 6 Saturday.
int FirstWeekday(int month, int year);

// Draws the month into the calendar window: the weekday heading on line 1, the weeks on
// lines 3 to 8, the month's name and the year on line 9.
void DrawMonth(int month, int year);
