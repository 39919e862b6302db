// Calendar arithmetic for the import's dates.
#include "import/posted_days.h"

#include <cstdio>

namespace {
bool Leap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && Leap(year) ? 29 : Days[month - 1];
}

int DigitPair(std::string_view text, size_t at) {
    char a = text[at], b = text[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
    return (a - '0') * 10 + (b - '0');
}
} // namespace

bool IsCalendarDay(const PostedDay& day) {
    return day.Month >= 1 && day.Month <= 12 && day.Day >= 1 &&
           day.Day <= DaysInMonth(day.Year, day.Month);
}

// Howard Hinnant's days_from_civil: March-based years make the leap day the last of a year.
int64_t DayNumber(const PostedDay& day) {
    int64_t y = day.Year - (day.Month <= 2);
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    int64_t doy = (153 * (day.Month + (day.Month > 2 ? -3 : 9)) + 2) / 5 + day.Day - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool FitsRegisterDate(const PostedDay& day) {
    return day.Year >= 1969 && day.Year <= 2068;
}

std::string IsoDate(const PostedDay& day) {
    // Written digit by digit: a statement's every line has its date made into an id.
    if (day.Year < 0 || day.Year > 9999 || day.Month < 0 || day.Month > 99 || day.Day < 0 ||
        day.Day > 99) {
        char text[48];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.Year, day.Month, day.Day);
        return text;
    }
    int year = day.Year;
    char text[10] = {char('0' + year / 1000),
                     char('0' + year / 100 % 10),
                     char('0' + year / 10 % 10),
                     char('0' + year % 10),
                     '-',
                     char('0' + day.Month / 10 % 10),
                     char('0' + day.Month % 10),
                     '-',
                     char('0' + day.Day / 10 % 10),
                     char('0' + day.Day % 10)};
    return std::string(text, sizeof text);
}

std::string RegisterDate(const PostedDay& day) {
    auto digit = [](int n) { return char('0' + n % 10); };
    int year = day.Year % 100;
    return {digit(day.Month / 10), digit(day.Month), '-', digit(day.Day / 10), digit(day.Day), '-',
            digit(year / 10),      digit(year)};
}

std::optional<PostedDay> RegisterDay(std::string_view date) {
    if (date.size() != 8 || date[2] != '-' || date[5] != '-') return std::nullopt;
    int month = DigitPair(date, 0), day = DigitPair(date, 3), year = DigitPair(date, 6);
    if (month < 0 || day < 0 || year < 0) return std::nullopt;
    PostedDay d{year <= 68 ? 2000 + year : 1900 + year, month, day};
    if (!IsCalendarDay(d)) return std::nullopt;
    return d;
}
