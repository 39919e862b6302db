// A day of the calendar, as the system's clock, a statement and a full-year reading of the
// register's dates all give it, and the system's today.
#pragma once

#include <compare>

struct CalendarDate {
    int Year = 0; // in full: 2026
    int Month = 0;
    int Day = 0;
    auto operator<=>(const CalendarDate&) const = default;
};

// Today in the system's local time: the one read of its clock.
CalendarDate SystemDate();
