// Days of the calendar as the import counts them: a statement's posted day checked, numbered for
// the distance between two days, and written as the register writes dates.
#pragma once

#include "import/statement.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// True when day is a day of the Gregorian calendar.
bool IsCalendarDay(const PostedDay& day);
// Days since 1970-01-01 (negative before it); day is a day of the calendar.
int64_t DayNumber(const PostedDay& day);
// True when the register's two-digit year reads back as day's year: 1969 to 2068.
bool FitsRegisterDate(const PostedDay& day);
// "YYYY-MM-DD".
std::string IsoDate(const PostedDay& day);
// "MM-DD-YY", the register's form of a date.
std::string RegisterDate(const PostedDay& day);
// The day of a register date "MM-DD-YY" (years 00 to 68 are 2000 to 2068, 69 to 99 are 1969 to
// 1999); none when the text is no day of the calendar.
std::optional<PostedDay> RegisterDay(std::string_view date);
