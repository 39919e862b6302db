// The register's dates: the stored form "MM-DD-YY" and the one rule by which its two-digit
// year is read, the month lengths, and the order of year texts.
//
// The year text YY is read as 20YY for 00-68 and as 19YY for 69-99, so the stored dates
// span 1969 to 2068 and 2026 comes after 1999 wherever years are compared or shown in full.
#pragma once

#include "platform/calendar_date.h"

#include <cstdint>
#include <string>
#include <string_view>

constexpr int FirstStoredYear = 1969;
constexpr int LastStoredYear = 2068;

// The full year of a two-digit year (0..99).
constexpr int FullYear(int twoDigitYear) {
    return twoDigitYear <= LastStoredYear - 2000 ? 2000 + twoDigitYear : 1900 + twoDigitYear;
}

// Days in the month (1..12) of a full year, leap years by the Gregorian rule.
int MonthLength(int month, int year);
// True when date is a day of the Gregorian calendar.
bool IsCalendarDay(const CalendarDate& date);
// "YYYY-MM-DD".
std::string IsoDate(const CalendarDate& date);

// The numbers of a stored date "MM-DD-YY", the year in full; false for any text of another
// shape. The numbers need not make a day of the calendar (the date field takes 02-30-26).
bool StoredDateParts(std::string_view text, CalendarDate& parts);
// The day a stored date is; false when the text is no day of the calendar.
bool StoredDay(std::string_view text, CalendarDate& day);
// The stored form of a day: "MM-DD-YY", the year's last two digits.
std::string StoredDateText(const CalendarDate& date);

// A year text as the register's orders compare it, byte by byte: two digits stand for the
// four digits of their full year ("05" for "2005", "87" for "1987"); any other text (" 5",
// "5", "") is no year and keeps its characters. So 2026 comes after 1999, a text that
// begins below "1" (" 5", "") before every year and "5" after every year.
struct YearText {
    char Chars[4];
    uint8_t Length;
    std::string_view View() const { return {Chars, Length}; }
};
YearText SortYear(std::string_view yy);
