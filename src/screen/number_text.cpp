// Number text: fixed-point conversion both ways, picture masks and the amount-field sum.
#include "screen/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace {
constexpr int MaxText = 80;

std::string Overflow() {
    return std::string(MaxText, '*');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Inserts c before the 1-based position; positions off the text are skipped, which
// only happens for values that overflow their mask anyway.
void InsertBefore(std::string& s, int position, char c) {
    if (position >= 1 && position <= int(s.size()) + 1) s.insert(size_t(position - 1), 1, c);
}

// The text by integer arithmetic on the scaled value, where that is sure to round as
// the exact expansion does. The product with an exact power of ten is one correctly
// rounded step, and below 1e12 every half is a double, so the product never crosses
// a half: it stays on the exact value's side or lands on the half itself. Values at
// or within 0.001 of a half (a wide margin) and larger ones return false and go to
// the exact path.
bool FastRealToText(double value, int width, int decimals, std::string& text) {
    static constexpr double Powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    constexpr int Places = int(std::size(Powers));
    if (decimals < 0 || decimals >= Places) return false;
    double scaled = std::fabs(value) * Powers[decimals];
    if (!(scaled < 1e12)) return false;
    // The truncation is the floor, as scaled is not negative, and needs no call.
    const uint64_t whole = uint64_t(scaled);
    const double fraction = scaled - double(whole); // exact: both lie on one binary grid
    if (std::fabs(fraction - 0.5) < 0.001) return false;
    const uint64_t rounded = whole + (fraction > 0.5 ? 1 : 0);

    // From the right: the decimals, the point, the whole part, the sign, the blanks.
    std::array<char, MaxText + 16> buffer;
    char* end = buffer.data() + buffer.size();
    char* p = end;
    uint64_t rest = rounded;
    for (int i = 0; i < decimals; ++i, rest /= 10)
        *--p = char('0' + rest % 10);
    if (decimals > 0) *--p = '.';
    do {
        *--p = char('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (value < 0 && rounded != 0) *--p = '-';
    while (end - p < width)
        *--p = ' ';
    text.assign(p, end);
    return true;
}
} // namespace

std::string RealToText(double value, int width, int decimals) {
    std::string text;
    if (FastRealToText(value, std::clamp(width, 0, MaxText), decimals, text)) return text;
    return ExactRealToText(value, width, decimals);
}

std::string ExactRealToText(double value, int width, int decimals) {
    decimals = std::clamp(decimals, 0, MaxText);
    width = std::clamp(width, 0, MaxText);
    if (!std::isfinite(value)) return Overflow();
    double magnitude = std::fabs(value);
    if (magnitude >= 1e80) return Overflow();

    // Print the double's exact decimal expansion (one fraction digit per fraction bit
    // is always enough), so the digit after the last kept one decides the rounding
    // without a second, binary rounding in between.
    int exponent = 0;
    std::frexp(magnitude, &exponent);
    int exactDigits = magnitude == 0 ? 0 : std::clamp(53 - exponent, 0, 1074);
    int precision = std::max(exactDigits, decimals + 1);
    std::array<char, 1200> buffer;
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                   std::chars_format::fixed, precision);
    if (ec != std::errc()) return Overflow();
    std::string_view exact(buffer.data(), size_t(end - buffer.data()));
    size_t point = exact.find('.');

    std::string digits(exact.substr(0, point));
    digits.append(exact.substr(point + 1, size_t(decimals)));
    if (exact[point + 1 + size_t(decimals)] >= '5') {
        int i = int(digits.size()) - 1;
        while (i >= 0 && digits[size_t(i)] == '9')
            digits[size_t(i--)] = '0';
        if (i >= 0)
            ++digits[size_t(i)];
        else
            digits.insert(digits.begin(), '1');
    }

    std::string text;
    if (value < 0 && digits.find_first_not_of('0') != std::string::npos) text = "-";
    text.append(digits, 0, digits.size() - size_t(decimals));
    if (decimals > 0) {
        text += '.';
        text.append(digits, digits.size() - size_t(decimals));
    }
    if (int(text.size()) > MaxText) return Overflow();
    if (int(text.size()) < width) text.insert(0, size_t(width) - text.size(), ' ');
    return text;
}

TextReal TextToReal(std::string_view text) {
    const size_t n = text.size();
    auto fail = [](size_t at) { return TextReal{0, int(at + 1)}; };
    size_t i = 0;
    while (i < n && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    size_t number = i;
    if (i >= n || !IsDigit(text[i])) return fail(i);
    while (i < n && IsDigit(text[i]))
        ++i;
    if (i < n && text[i] == '.') {
        if (++i >= n || !IsDigit(text[i])) return fail(i);
        while (i < n && IsDigit(text[i]))
            ++i;
    }
    bool smallExponent = false;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) smallExponent = text[i++] == '-';
        if (i >= n || !IsDigit(text[i])) return fail(i);
        while (i < n && IsDigit(text[i]))
            ++i;
    }
    if (i < n) return fail(i);

    // from_chars, unlike strtod, ignores the locale the terminal host may have set.
    double value = 0;
    auto [end, ec] = std::from_chars(text.data() + number, text.data() + n, value);
    if (ec == std::errc::result_out_of_range) {
        if (!smallExponent) return fail(number);
        value = 0;
    }
    return {negative ? -value : value, 0};
}

std::string FormatAmount(std::string_view mask, double value) {
    const int width = std::min(int(mask.size()), MaxText);
    // One pass over the mask and a plain loop over the text's lead: the library's
    // searches call memchr once per character, which cost more than the digits in a
    // register step's three amounts.
    size_t point = std::string_view::npos;
    bool group = false, stars = false, dollar = false;
    for (size_t i = 0; i < mask.size(); ++i) {
        switch (mask[i]) {
        case '.':
            if (point == std::string_view::npos) point = i;
            break;
        case ',': group = true; break;
        case '*': stars = true; break;
        case '$': dollar = true; break;
        }
    }
    const int decimals = point == std::string_view::npos ? 0 : std::max(0, width - int(point + 1));

    std::string s = RealToText(value, width, decimals);
    const double magnitude = std::fabs(value);
    // The comma places are counted on the right-aligned text, so they fall before the
    // thousands and millions digits only while the number fits the mask; the test is
    // on the unrounded value, so 999.999 shows as 1000.00.
    if (group && magnitude >= 1000) InsertBefore(s, width - decimals - 3, ',');
    if (group && magnitude >= 1000000) InsertBefore(s, width - decimals - 6, ',');
    size_t lead = 0;
    while (lead < s.size() && (s[lead] == ' ' || s[lead] == '-'))
        ++lead;
    s.erase(0, lead);
    if (dollar) s.insert(0, 1, '$');
    if (value < 0) s += '-';
    if (int(s.size()) < width) s.insert(0, size_t(width) - s.size(), stars ? '*' : ' ');
    if (int(s.size()) > width) s.assign(size_t(width), '*');
    return s;
}

std::string FieldArithmetic(std::string_view first, std::string_view second, char op) {
    TextReal a = TextToReal(first.substr(0, 10));
    TextReal b = TextToReal(second.substr(0, 10));
    double result = 0;
    if (a.ErrorPos == 0 && b.ErrorPos == 0) {
        switch (op) {
        case '+': result = a.Value + b.Value; break;
        case '-': result = a.Value - b.Value; break;
        case '*': result = a.Value * b.Value; break;
        case '/': result = b.Value == 0 ? 0 : a.Value / b.Value; break;
        }
    }
    return FormatAmount(ScreenMoneyMask, result);
}
