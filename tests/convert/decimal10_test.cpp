// DecimalToReal6: known bytes, the special exponents, and a sweep against a decimal reading.
#include "convert/decimal10.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {
// byte 0 and up to 18 digits, most significant first, as the predecessor packed them.
Decimal10 Dec(uint8_t byte0, std::string digits) {
    Decimal10 d{};
    d.Bytes[0] = byte0;
    digits.resize(18, '0');
    for (int i = 0; i < 9; ++i)
        d.Bytes[9 - i] = uint8_t((digits[2 * i] - '0') << 4 | (digits[2 * i + 1] - '0'));
    return d;
}

std::string Hex(const Real6& r) {
    std::string s;
    char byte[4];
    for (uint8_t b : r.Bytes) {
        std::snprintf(byte, sizeof byte, "%s%02X", s.empty() ? "" : " ", b);
        s += byte;
    }
    return s;
}

struct ByteCase {
    const char* Name;
    Decimal10 Field;
    const char* Expected;
};

TEST(DecimalToReal6, KnownFieldsGiveTheirBytes) {
    const ByteCase cases[] = {
        {"1234, as the example packs it",
         {{0x43, 0, 0, 0, 0, 0, 0, 0, 0x34, 0x12}},
         "8B 00 00 00 40 1A"},
        {"100", Dec(0x42, "1"), "87 00 00 00 00 48"},
        {"1", Dec(0x40, "1"), "81 00 00 00 00 00"},
        {"-1234", Dec(0xC3, "1234"), "8B 00 00 00 40 9A"},
        {"-0.5", Dec(0xBF, "5"), "80 00 00 00 00 80"},
        {"0.25", Dec(0x3F, "25"), "7F 00 00 00 00 00"},
        {"12345678 cents", Dec(0x47, "12345678"), "98 00 00 4E 61 3C"},
        {"123456.78", Dec(0x45, "12345678"), "91 0A D7 63 20 71"},
        {"0.1, the nearest Real6", Dec(0x3F, "1"), "7D CD CC CC CC 4C"},
        {"zero, exponent 0", Dec(0x00, ""), "00 00 00 00 00 00"},
        {"zero, exponent 67", Dec(0x43, ""), "00 00 00 00 00 00"},
        {"zero, sign set", Dec(0xC3, ""), "00 00 00 00 00 00"},
        {"zero, sign and exponent 101", Dec(0xE5, ""), "00 00 00 00 00 00"},
        {"exponent 102", Dec(0x66, "1"), "FF B4 50 99 76 16"},
        {"exponent 127 with sign", Dec(0xFF, "999999999999999999"), "FF B4 50 99 76 96"},
        // No digits is 0 whatever the exponent, even one that would give 1E38.
        {"exponent 102, digits zero", Dec(0x66, ""), "00 00 00 00 00 00"},
        {"exponent 127 with sign, digits zero", Dec(0xFF, ""), "00 00 00 00 00 00"},
        // The nearest Real6 to 10^38, one unit above the 1E38 that larger exponents give.
        {"exponent 101, largest digits", Dec(0x65, "999999999999999999"), "FF B5 50 99 76 16"},
        {"below the Real6 range", Dec(0x18, "29"), "00 00 00 00 00 00"},
        {"negative below the range", Dec(0x98, "29"), "00 00 00 00 00 00"},
        {"smallest exponent, all digits", Dec(0x00, "999999999999999999"), "00 00 00 00 00 00"},
    };
    for (const ByteCase& c : cases)
        EXPECT_EQ(Hex(DecimalToReal6(c.Field)), c.Expected) << c.Name;
}

struct ValueCase {
    const char* Name;
    Decimal10 Field;
    double Value;
};

// The digits are summed exactly and the value rounded once, so whole numbers up to 2^40
// come out exact and ties go to the even neighbour, however many digits the field has.
TEST(DecimalToReal6, RoundsTheValueOnce) {
    const ValueCase cases[] = {
        {"a 13-digit whole number", Dec(0x4C, "1000000000001"), 1000000000001.0},
        {"a leading zero digit", Dec(0x4C, "0221909108069"), 221909108069.0},
        {"2^40", Dec(0x4C, "1099511627776"), 1099511627776.0},
        {"2^40 + 1, a tie to the even one below", Dec(0x4C, "1099511627777"), 1099511627776.0},
        {"2^40 + 3, a tie to the even one above", Dec(0x4C, "1099511627779"), 1099511627780.0},
        {"18 digits, a tie to the even one below", Dec(0x51, "576460752303947776"),
         576460752303423488.0},
        {"18 digits, a tie to the even one above", Dec(0x51, "576460752304996352"),
         576460752305520640.0},
        {"a fraction, a tie to the even one below", Dec(0x4A, "17179869184015625"), 17179869184.0},
        {"a fraction, a tie to the even one above", Dec(0x4A, "17179869184046875"),
         17179869184.0625},
        // The product's nearest double is a tie; the exact product lies below it.
        {"a product beside a tie", Dec(0x54, "52877781040267"), 528777810402401583104.0},
        {"18 digits, to the nearest", Dec(0x51, "439150008063608377"), 439150008063754240.0},
        {"eighteen nines round up to 10^16", Dec(0x4F, "999999999999999999"), 10000000000000000.0},
        {"2^-25, through 10^25", Dec(0x38, "298023223876953125"), std::ldexp(1.0, -25)},
    };
    for (const ValueCase& c : cases)
        EXPECT_EQ(Hex(DecimalToReal6(c.Field)), Hex(ToReal6(c.Value))) << c.Name;
}

// An independent reading of the field: its digits as a decimal text, read by strtold
// (correctly rounded to 64 bits) and rounded to 40 bits. tie is set when the 64-bit
// reading lies halfway between two 40-bit values: the reading alone cannot tell a true
// tie from a value just beside one.
long double DecimalReading(bool negative, int exponent, const std::string& digits, bool& tie) {
    std::string text = (negative ? "-0." : "0.") + digits + "e" + std::to_string(exponent - 63);
    long double value = std::strtold(text.c_str(), nullptr);
    tie = false;
    if (value == 0) return 0;
    int exp2 = 0;
    long double scaled = std::ldexp(std::frexp(value, &exp2), 40);
    tie = std::fabs(scaled - std::trunc(scaled)) == 0.5L;
    long double rounded = std::ldexp(std::nearbyint(scaled), exp2 - 40);
    return std::fabs(rounded) < std::ldexp(1.0L, -128) ? 0 : rounded;
}

// Every exponent, digit strings of every length: the result is the Real6 nearest to the
// field's decimal value, whatever the digits and the power of ten.
TEST(DecimalToReal6, MatchesTheDecimalValueAcrossTheExponents) {
    std::mt19937 random(20260101);
    int compared = 0;
    for (int exponent = 0; exponent <= 101; ++exponent) {
        for (int length = 1; length <= 18; ++length) {
            for (int round = 0; round < 3; ++round) {
                std::string digits;
                for (int i = 0; i < length; ++i)
                    digits += char('0' + random() % 10);
                if (digits.back() == '0') digits.back() = '7';
                bool negative = (random() & 1) != 0;
                bool tie = false;
                long double expected = DecimalReading(negative, exponent, digits, tie);
                if (tie) continue;
                ++compared;
                Real6 result =
                    DecimalToReal6(Dec(uint8_t(exponent | (negative ? 0x80 : 0)), digits));
                EXPECT_EQ(Hex(result), Hex(ToReal6(double(expected)))) << exponent << " " << digits;
            }
        }
    }
    EXPECT_GT(compared, 5400);
}
} // namespace
