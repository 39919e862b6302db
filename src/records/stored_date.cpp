// The register's dates: the year window, month lengths and the stored form's parts.
#include "records/stored_date.h"

#include <algorithm>
#include <cstdio>

namespace {
// Converts register dates between the stored text "MM-DD-YY", numeric calendar parts and ISO text,
// and turns year texts into keys that sort by century. Parsing runs in layers: StoredDateParts
// checks shape and digits, and StoredDay then adds the calendar test, which rests on MonthLength.
// FullYear decides the century both here and in SortYear, so reading and sorting agree.
constexpr int DaysInMonth[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Gives -1 unless both characters are digits, so " 5" is refused. The caller must make sure that
// at + 1 lies inside text.
int DigitPair(std::string_view text, size_t at) {
    char a = text[at], b = text[at + 1];
    if (!IsDigit(a) || !IsDigit(b)) return -1;
    return (a - '0') * 10 + (b - '0');
}
} // namespace

// The month indexes the table directly, so it must be checked first, as IsCalendarDay does. For
// February 1900, 28 becomes 29 by the rule of four and 28 again by the rule of hundreds; 2000
// divides by 400 and keeps 29.
int MonthLength(int month, int year) {
    int days = DaysInMonth[month];
    if (year % 4 == 0 && month == 2) days = 29;
    if (year % 100 == 0 && days == 29 && year % 400 != 0) days = 28;
    return days;
}

bool IsCalendarDay(const CalendarDate& date) {
    return date.Month >= 1 && date.Month <= 12 && date.Day >= 1 &&
           date.Day <= MonthLength(date.Month, date.Year);
}

std::string IsoDate(const CalendarDate& date) {
    // Written digit by digit: a statement's every line has its date made into an id.
    if (date.Year < 0 || date.Year > 9999 || date.Month < 0 || date.Month > 99 || date.Day < 0 ||
        date.Day > 99) {
        char text[48];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.Year, date.Month, date.Day);
        return text;
    }
    int year = date.Year;
    char text[10] = {char('0' + year / 1000),
                     char('0' + year / 100 % 10),
                     char('0' + year / 10 % 10),
                     char('0' + year % 10),
                     '-',
                     char('0' + date.Month / 10 % 10),
                     char('0' + date.Month % 10),
                     '-',
                     char('0' + date.Day / 10 % 10),
                     char('0' + date.Day % 10)};
    // The array has no terminating zero, so its length is passed.
    return std::string(text, sizeof text);
}

// The length test comes first because the fixed positions after it need all 8 characters. On
// failure parts is left as it was.
bool StoredDateParts(std::string_view text, CalendarDate& parts) {
    if (text.size() != 8 || text[2] != '-' || text[5] != '-') return false;
    int month = DigitPair(text, 0), day = DigitPair(text, 3), year = DigitPair(text, 6);
    if (month < 0 || day < 0 || year < 0) return false;
    parts = {FullYear(year), month, day};
    return true;
}

bool StoredDay(std::string_view text, CalendarDate& day) {
    CalendarDate parts;
    if (!StoredDateParts(text, parts) || !IsCalendarDay(parts)) return false;
    day = parts;
    return true;
}

// The century is dropped, so only years 1969 to 2068 read back as themselves: 1968 gives "68",
// which is read as 2068.
std::string StoredDateText(const CalendarDate& date) {
    auto digit = [](int n) { return char('0' + n % 10); };
    int year = date.Year % 100;
    return {digit(date.Month / 10), digit(date.Month), '-',
            digit(date.Day / 10),   digit(date.Day),   '-',
            digit(year / 10),       digit(year)};
}

YearText SortYear(std::string_view yy) {
    YearText year{};
    if (yy.size() == 2 && IsDigit(yy[0]) && IsDigit(yy[1])) {
        bool last1900s = FullYear(DigitPair(yy, 0)) < 2000;
        year.Chars[0] = last1900s ? '1' : '2';
        year.Chars[1] = last1900s ? '9' : '0';
        year.Chars[2] = yy[0];
        year.Chars[3] = yy[1];
        year.Length = 4;
    } else {
        // Text that is not a year is cut to the four bytes Chars can hold.
        year.Length = uint8_t(std::min(yy.size(), sizeof year.Chars));
        std::copy_n(yy.begin(), year.Length, year.Chars);
    }
    return year;
}
