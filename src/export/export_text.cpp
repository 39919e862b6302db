// Amounts, dates and the quoting rules of journals and CSV.
#include "export/export_text.h"

#include "screen/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr std::string_view NoBreakSpace = "\u00A0";

// The no-break space of byte 255 counts as white space to hledger: two of them would end
// an account name as two blanks do.
std::string PlainSpaces(std::string_view utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (utf8.substr(i, NoBreakSpace.size()) == NoBreakSpace) {
            out += ' ';
            i += NoBreakSpace.size() - 1;
        } else {
            out += utf8[i];
        }
    }
    return out;
}

std::string Trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string Replaced(std::string text, char from, char to) {
    for (char& c : text)
        if (c == from) c = to;
    return text;
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : Days[month - 1];
}

bool TwoDigits(std::string_view text, size_t at, int& value) {
    char a = text[at], b = text[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return false;
    value = (a - '0') * 10 + (b - '0');
    return true;
}

// The numbers of "MM-DD-YY", the year 00-68 read as 20YY and 69-99 as 19YY; false for any
// other shape.
bool DateParts(std::string_view text, int& month, int& day, int& year) {
    if (text.size() != 8 || text[2] != '-' || text[5] != '-') return false;
    if (!TwoDigits(text, 0, month) || !TwoDigits(text, 3, day) || !TwoDigits(text, 6, year))
        return false;
    year += year <= 68 ? 2000 : 1900;
    return true;
}
} // namespace

double RoundCents(double cents) {
    if (cents == std::floor(cents)) return cents == 0 ? 0 : cents; // no "-0.00"
    // Only amounts below 2^39 cents hold a fraction: their shown text reads back exactly.
    std::string shown = RealToText(cents / 100, 0, 2);
    shown.erase(shown.find('.'), 1);
    double whole = std::strtod(shown.c_str(), nullptr);
    return whole == 0 ? 0 : whole;
}

std::string CentsText(double cents) {
    double whole = RoundCents(cents);
    // Whole numbers print exactly with %.0f, however large a 6-byte real can hold.
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.0f", std::fabs(whole));
    std::string text = digits;
    if (text.size() < 3) text.insert(0, 3 - text.size(), '0');
    text.insert(text.size() - 2, ".");
    return whole < 0 ? "-" + text : text;
}

bool ParseEntryDate(std::string_view text, CalendarDate& date) {
    int month = 0, day = 0, year = 0;
    if (!DateParts(text, month, day, year)) return false;
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
    date = {year, month, day};
    return true;
}

bool ParseDateAtMonthEnd(std::string_view text, CalendarDate& date) {
    int month = 0, day = 0, year = 0;
    if (!DateParts(text, month, day, year)) return false;
    if (month < 1 || month > 12 || day <= DaysInMonth(year, month) || day > 31) return false;
    date = {year, month, DaysInMonth(year, month)};
    return true;
}

CalendarDate DayBefore(CalendarDate date) {
    if (--date.Day > 0) return date;
    if (--date.Month == 0) {
        date.Month = 12;
        --date.Year;
    }
    date.Day = DaysInMonth(date.Year, date.Month);
    return date;
}

std::string IsoDate(const CalendarDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.Year, date.Month, date.Day);
    return text;
}

std::string AccountPart(std::string_view utf8, std::string_view placeholder) {
    std::string plain = Replaced(Replaced(PlainSpaces(utf8), ':', '.'), ';', ',');
    std::string part;
    for (char c : plain)
        if (c != ' ' || (!part.empty() && part.back() != ' ')) part += c;
    part = Trimmed(part);
    return part.empty() ? std::string(placeholder) : part;
}

std::string PayeeText(std::string_view utf8) {
    return Trimmed(Replaced(PlainSpaces(utf8), ';', ','));
}

std::string CodeText(std::string_view utf8) {
    return Trimmed(Replaced(Replaced(PlainSpaces(utf8), '(', '['), ')', ']'));
}

std::string CsvField(std::string_view utf8) {
    bool quote = !utf8.empty() && (utf8.front() == ' ' || utf8.back() == ' ' ||
                                   utf8.find_first_of("\",\r\n") != std::string_view::npos ||
                                   utf8.starts_with(NoBreakSpace) || utf8.ends_with(NoBreakSpace));
    if (!quote) return std::string(utf8);
    std::string field = "\"";
    for (char c : utf8) {
        if (c == '"') field += '"';
        field += c;
    }
    return field + "\"";
}
