// Amounts, dates and the quoting rules of journals and CSV.
#include "export/export_text.h"

#include "screen/aligned_text.h"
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
        // The no-break space is two bytes in UTF-8 and must be matched as a pair; substr shortens
        // itself at the end of the text.
        if (utf8.substr(i, NoBreakSpace.size()) == NoBreakSpace) {
            out += ' ';
            i += NoBreakSpace.size() - 1;
        } else {
            out += utf8[i];
        }
    }
    return out;
}

// Replacing single bytes is sound in UTF-8 as long as both characters are ASCII, since no longer
// sequence contains an ASCII byte.
std::string Replaced(std::string text, char from, char to) {
    for (char& c : text)
        if (c == from) c = to;
    return text;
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
    // At least three digits are needed to leave one before the point: 5 becomes "005", then
    // "0.05". The sign is added last so that it does not count as a digit.
    if (text.size() < 3) text.insert(0, 3 - text.size(), '0');
    text.insert(text.size() - 2, ".");
    return whole < 0 ? "-" + text : text;
}

bool ParseDateAtMonthEnd(std::string_view text, CalendarDate& date) {
    CalendarDate parts;
    if (!StoredDateParts(text, parts) || parts.Month < 1 || parts.Month > 12) return false;
    int last = MonthLength(parts.Month, parts.Year);
    if (parts.Day <= last || parts.Day > 31) return false;
    date = {parts.Year, parts.Month, last};
    return true;
}

CalendarDate DayBefore(CalendarDate date) {
    if (--date.Day > 0) return date;
    if (--date.Month == 0) {
        date.Month = 12;
        --date.Year;
    }
    date.Day = MonthLength(date.Month, date.Year);
    return date;
}

std::string AccountPart(std::string_view utf8, std::string_view placeholder) {
    std::string plain = Replaced(Replaced(PlainSpaces(utf8), ':', '.'), ';', ',');
    std::string part;
    for (char c : plain)
        if (c != ' ' || (!part.empty() && part.back() != ' ')) part += c;
    part = std::string(Trimmed(part));
    return part.empty() ? std::string(placeholder) : part;
}

std::string PayeeText(std::string_view utf8) {
    return std::string(Trimmed(Replaced(PlainSpaces(utf8), ';', ',')));
}

std::string CodeText(std::string_view utf8) {
    return std::string(Trimmed(Replaced(Replaced(PlainSpaces(utf8), '(', '['), ')', ']')));
}

std::string CsvField(std::string_view utf8) {
    // The empty test guards front and back, and an empty field stays unquoted. A field holding say
    // "hi" is written as "say ""hi""".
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
