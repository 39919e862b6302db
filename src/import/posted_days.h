// Days of the calendar as the import counts them: a statement's posted day numbered for the
// distance between two days, and checked against the years the register's dates hold.
#pragma once

#include "import/statement.h"
#include "records/stored_date.h"

#include <cstdint>

// Days since 1970-01-01 (negative before it); day is a day of the calendar.
int64_t DayNumber(const PostedDay& day);
// True when the register's two-digit year reads back as day's year: 1969 to 2068.
bool FitsRegisterDate(const PostedDay& day);
