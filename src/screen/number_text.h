// Number text: reals to fixed-point text and back, the money picture masks, and the
// small sum the amount field shows while digits are typed.
//
// Every text these functions return is at most 80 characters long.
#pragma once

#include <string>
#include <string_view>

// The money masks: screens show amounts in 10 columns, reports in 11.
constexpr std::string_view ScreenMoneyMask = "###,###.##";
constexpr std::string_view ReportMoneyMask = "#######,.##";

// The value in fixed-point notation with decimals digits after the point, right-aligned
// in width columns (never cut). Halves round away from zero, judged on the exact value
// of the double: 0.125 gives 0.13, while 1.005, which is 1.00499999999999989... in
// binary, gives 1.00. Cents divided by 100 are never near a half, so amounts always
// show the cents they hold. A rounded zero shows no sign. A value whose text would
// pass 80 characters (or that is not finite) gives 80 asterisks.
std::string RealToText(double value, int width, int decimals);
// The same text, always from the double's exact decimal expansion; RealToText takes
// an integer shortcut where that gives the same bytes, and this path everywhere else.
std::string ExactRealToText(double value, int width, int decimals);

struct TextReal {
    double Value; // 0 when the text failed
    int ErrorPos; // 0 on success, else the 1-based position of the first misfit
};

// Reads blanks, an optional sign ("+", "-" or a blank), digits, an optional point with
// digits after it and an optional exponent ("E" or "e", optional sign, digits); the
// whole text must be used. A missing part counts as the position where it was wanted,
// so "12." fails at 4 and "" at 1. A number too large for a double fails at its first
// digit; one too small for it reads as 0.
TextReal TextToReal(std::string_view text);

// The value through a picture mask: its length is the width, the characters after its
// first "." the decimals; a "," groups thousands, a "*" fills with asterisks, a "$"
// leads the digits. Negative values take a trailing "-"; a value that does not fit
// shows as asterisks over the whole width. A mask without "." has no decimals.
std::string FormatAmount(std::string_view mask, double value);

// first op second through "###,###.##" when op is + - * / and both texts (cut to 10
// characters) read as numbers; otherwise, and for a division by zero, zero.
std::string FieldArithmetic(std::string_view first, std::string_view second, char op);
