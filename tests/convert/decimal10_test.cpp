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

// Adding pair after pair rounds the sum at each step once it passes 40 bits, so an
// 18-digit whole number comes out one unit of the last place away from the nearest Real6
// (1 unit = 2^19 here): 439150008063229952 and not 439150008063754240.
TEST(DecimalToReal6, RoundsTheSumAtEveryPair) {
    Real6 r = DecimalToReal6(Dec(0x51, "439150008063608377"));
    EXPECT_EQ(RealValue(r), 439150008063229952.0);
}

// An independent reading of the field: its digits as a decimal text, read by strtold
// (correctly rounded to 64 bits) and rounded to 40 bits.
long double DecimalReading(bool negative, int exponent, const std::string& digits) {
    std::string text = (negative ? "-0." : "0.") + digits + "e" + std::to_string(exponent - 63);
    long double value = std::strtold(text.c_str(), nullptr);
    if (value == 0) return 0;
    int exp2 = 0;
    long double m = std::frexp(value, &exp2);
    long double rounded = std::ldexp(std::nearbyint(std::ldexp(m, 40)), exp2 - 40);
    return std::fabs(rounded) < std::ldexp(1.0L, -128) ? 0 : rounded;
}

// Every exponent, digit strings of every length. With at most 12 significant digits
// and a power of ten up to 10^17, the one rounding is of exact operands and the result
// must be the nearest Real6; elsewhere the rounded steps may drift a few units.
TEST(DecimalToReal6, MatchesTheDecimalValueAcrossTheExponents) {
    std::mt19937 random(20260101);
    int exactCompared = 0;
    for (int exponent = 0; exponent <= 101; ++exponent) {
        for (int length = 1; length <= 18; ++length) {
            for (int round = 0; round < 3; ++round) {
                std::string digits;
                for (int i = 0; i < length; ++i)
                    digits += char('0' + random() % 10);
                if (digits.back() == '0') digits.back() = '7';
                bool negative = (random() & 1) != 0;
                Real6 result =
                    DecimalToReal6(Dec(uint8_t(exponent | (negative ? 0x80 : 0)), digits));
                long double expected = DecimalReading(negative, exponent, digits);
                double got = RealValue(result);
                std::string where = std::to_string(exponent) + " " + digits;

                int pairs = (length + 1) / 2;
                int power = exponent - 63 - 2 * pairs;
                bool exact = length <= 12 && power >= -17 && power <= 17;
                if (exact) {
                    ++exactCompared;
                    EXPECT_EQ(got, double(expected)) << where;
                } else if (expected == 0) {
                    // The steps' rounding may keep a value just at the bottom of the range.
                    EXPECT_LT(std::fabs(got), std::ldexp(1.0, -127)) << where;
                } else {
                    double drift =
                        double(std::fabs((got - expected) / expected)) * std::ldexp(1.0, 40);
                    EXPECT_LE(drift, 8.0) << where;
                    EXPECT_EQ(std::signbit(got), negative) << where;
                }
            }
        }
    }
    EXPECT_GT(exactCompared, 500);
}
} // namespace
