// Tests of number text: fixed-point conversion, parsing, picture masks, the amount-field sum.
#include "screen/number_text.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace {

struct RealCase {
    double Value;
    int Width;
    int Decimals;
    const char* Expected;
};

TEST(RealToText, Table) {
    const RealCase cases[] = {
        {0.125, 0, 2, "0.13"}, // an exact binary half rounds away from zero
        {-0.125, 0, 2, "-0.13"},
        {1.005, 0, 2, "1.00"}, // 1.00499999... in binary
        {2.5, 0, 0, "3"},
        {-2.5, 0, 0, "-3"},
        {0.5, 0, 0, "1"},
        {0.4, 0, 0, "0"},
        {99.5, 0, 0, "100"}, // the carry adds a digit
        {0.999, 0, 2, "1.00"},
        {9.995, 0, 2, "9.99"}, // 9.99499999... in binary
        {12345 / 100.0, 0, 2, "123.45"},
        {0, 5, 2, " 0.00"},
        {42, 8, 3, "  42.000"},
        {1234.5, 10, 2, "   1234.50"},
        {1234567.891, 3, 2, "1234567.89"}, // never cut
        {5, 0, 5, "5.00000"},
        {-0.001, 0, 2, "0.00"}, // a rounded zero has no sign
        {0.07, 0, 1, "0.1"},
        {1e20, 0, 0, "100000000000000000000"},
    };
    for (const RealCase& c : cases)
        EXPECT_EQ(RealToText(c.Value, c.Width, c.Decimals), c.Expected)
            << c.Value << " width " << c.Width << " decimals " << c.Decimals;
}

// Every whole number of cents divided by 100 shows exactly those cents, however the
// quotient lands in binary.
TEST(RealToText, CentsShowExactly) {
    auto check = [](int64_t cents) {
        char expected[40];
        int64_t magnitude = cents < 0 ? -cents : cents;
        std::snprintf(expected, sizeof expected, "%s%" PRId64 ".%02" PRId64, cents < 0 ? "-" : "",
                      magnitude / 100, magnitude % 100);
        ASSERT_EQ(RealToText(double(cents) / 100, 0, 2), expected) << cents << " cents";
    };
    for (int64_t cents = -300000; cents <= 300000; ++cents)
        check(cents);
    for (int64_t cents = int64_t(1) << 40; cents > 0; cents = cents * 7 / 8)
        check(cents);
}

TEST(RealToText, TextsPastEightyCharactersOverflow) {
    const std::string stars(80, '*');
    EXPECT_EQ(RealToText(INFINITY, 10, 2), stars);
    EXPECT_EQ(RealToText(-INFINITY, 10, 2), stars);
    EXPECT_EQ(RealToText(NAN, 10, 2), stars);
    EXPECT_EQ(RealToText(1e100, 0, 0), stars);
    EXPECT_EQ(RealToText(1, 0, 79), stars); // "1." and 79 zeros is 81 characters
    EXPECT_EQ(RealToText(1, 0, 78).size(), 80u);
    EXPECT_EQ(RealToText(1, 200, 0).size(), 80u);
}

// RealToText rounds most values by integer arithmetic and leaves the rest, scaled
// values of 1e12 or more and those within 0.001 of a half, to the exact expansion.
// Either way the bytes must be the exact expansion's.
TEST(RealToText, ShortcutAgreesWithExactPathAtItsEdges) {
    const RealCase cases[] = {
        {999999999999.0, 0, 0, "999999999999"}, // the largest scaled values of the shortcut
        {999999999999.4, 0, 0, "999999999999"},
        {999999999999.6, 0, 0, "1000000000000"}, // rounds up past its bound
        {1e12, 0, 0, "1000000000000"},           // the first value left to the exact path
        {1000000000000.4, 0, 0, "1000000000000"},
        {9999999999.99, 0, 2, "9999999999.99"},
        {9999999999.994, 0, 2, "9999999999.99"},
        {9999999999.996, 0, 2, "10000000000.00"},
        {1e10, 0, 2, "10000000000.00"},
        {2.4989, 0, 0, "2"}, // 0.0011 below a half: the shortcut
        {2.4991, 0, 0, "2"}, // 0.0009 below: the exact path
        {2.5, 0, 0, "3"},
        {2.5009, 0, 0, "3"},
        {2.5011, 8, 0, "       3"},
        {3.4999, 0, 0, "3"},
        {0.124989, 0, 2, "0.12"},
        {0.124991, 0, 2, "0.12"},
        {0.125009, 0, 2, "0.13"},
        {0.125011, 0, 2, "0.13"},
        {-0.125011, 0, 2, "-0.13"},
        {-0.004, 6, 2, "  0.00"}, // rounds to zero: no sign
        {-0.006, 6, 2, " -0.01"},
        {1.0049, 0, 2, "1.00"},
        {1.0051, 0, 2, "1.01"},
        {0.000123456789012345, 0, 15, "0.000123456789012"}, // the most decimals it takes
        {0.000123456789012345, 0, 16, "0.0001234567890123"},
        {0.0001234567890125, 0, 15, "0.000123456789013"}, // a half in decimal, above it in binary
        {0.1, 0, 16, "0.1000000000000000"},
        {5e-324, 0, 2, "0.00"},
        {-0.0, 0, 2, "0.00"},
        {0, 0, 0, "0"},
    };
    for (const RealCase& c : cases) {
        EXPECT_EQ(RealToText(c.Value, c.Width, c.Decimals), c.Expected)
            << c.Value << " width " << c.Width << " decimals " << c.Decimals;
        EXPECT_EQ(ExactRealToText(c.Value, c.Width, c.Decimals), c.Expected)
            << c.Value << " width " << c.Width << " decimals " << c.Decimals;
    }
    EXPECT_EQ(RealToText(0.5, 200, 0), std::string(79, ' ') + "1"); // the width is capped
}

// Many values of every kind through both paths, from a fixed seed.
TEST(RealToText, ShortcutAgreesWithExactPathOnRandomValues) {
    std::mt19937_64 random(20240611);
    auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    auto below = [&](int64_t n) {
        return std::uniform_int_distribution<int64_t>(0, n - 1)(random);
    };
    auto check = [](double value, int width, int decimals) {
        ASSERT_EQ(RealToText(value, width, decimals), ExactRealToText(value, width, decimals))
            << std::hexfloat << value << std::defaultfloat << " (" << value << ") width " << width
            << " decimals " << decimals;
    };
    for (int i = 0; i < 50000; ++i) {
        int decimals = int(below(4));
        int width = int(below(16));
        double sign = below(2) ? -1 : 1;
        double scale = std::pow(10.0, decimals);
        // Whole numbers of hundredths, thousandths ... up to the bound and past it.
        check(sign * double(below(int64_t(2e12))) / scale, width, decimals);
        // Anything on the shortcut's side of the bound, and a little past it.
        int places = int(below(18));
        double limit = 1e12 / std::pow(10.0, places);
        check(sign * uniform(0, 1.2 * limit), width, places);
        // Near halves, on both sides of the 0.001 margin.
        double near = (double(below(int64_t(limit) + 1)) + 0.5 + uniform(-0.002, 0.002));
        check(sign * near / std::pow(10.0, places), width, places);
        // Halves exact in binary (odd multiples of 5^places / 2 once scaled), and
        // decimal halves, which land just beside them.
        check(sign * double(below(int64_t(1) << 24)) / std::ldexp(1, places + 1), width, places);
        check(sign * (double(below(int64_t(limit) + 1)) + 0.5) / std::pow(10.0, places), width,
              places);
        // Any magnitude, from subnormals up to where the text overflows.
        check(sign * std::ldexp(uniform(0.5, 1), int(below(1350)) - 1074), width, int(below(24)));
        // The neighbours of the bound itself.
        double bound = 1e12 / scale;
        check(sign * std::nextafter(bound, 0), width, decimals);
        check(sign * std::nextafter(bound, 2 * bound), width, decimals);
    }
}

struct ParseCase {
    const char* Text;
    double Value;
    int ErrorPos;
};

TEST(TextToReal, Table) {
    const ParseCase cases[] = {
        {"100", 100, 0},   {"0012", 12, 0}, {"  -12.5", -12.5, 0},
        {"+7", 7, 0},      {" 7", 7, 0},    {"1.5e3", 1500, 0},
        {"2E-2", 0.02, 0}, {"3e+1", 30, 0}, {"1e-999", 0, 0},
        {"1,000", 0, 2},   {"", 0, 1},      {"   ", 0, 4},
        {"12.", 0, 4},     {".5", 0, 1},    {"-.5", 0, 2},
        {"1e", 0, 3},      {"1e+", 0, 4},   {"12a", 0, 3},
        {"100 ", 0, 4},    {"--1", 0, 2},   {"- 1", 0, 2},
        {"1.2.3", 0, 4},   {"1e999", 0, 1}, {"-", 0, 2},
    };
    for (const ParseCase& c : cases) {
        TextReal r = TextToReal(c.Text);
        EXPECT_EQ(r.ErrorPos, c.ErrorPos) << '"' << c.Text << '"';
        EXPECT_DOUBLE_EQ(r.Value, c.Value) << '"' << c.Text << '"';
    }
}

struct MaskCase {
    const char* Mask;
    double Value;
    const char* Expected;
};

TEST(FormatAmount, Table) {
    const MaskCase cases[] = {
        {"###,###.##", 1234.5, "  1,234.50"},
        {"###,###.##", -1234.5, " 1,234.50-"},
        {"###,###.##", 0, "      0.00"},
        {"###,###.##", 999999.99, "999,999.99"},
        {"###,###.##", -12345.67, "12,345.67-"},
        {"###,###.##", -100000, "**********"},
        {"###,###.##", 1000000, "**********"},
        {"#######,.##", 1234.5, "   1,234.50"},
        {"#######,.##", -999999.99, "999,999.99-"},
        {"#######,.##", 1000000, "***********"},
        {"$**,***.##", 12.5, "****$12.50"},
        {"$**,***.##", -1234.5, "$1,234.50-"},
        {"###,###.##", 1000, "  1,000.00"},
        {"###,###.##", 999.99, "    999.99"},
        {"###,###.##", 999.999, "   1000.00"}, // the comma test is on the unrounded value
        {"###,###.##", -99999.99, "99,999.99-"},
        {"###,###.##", -0.5, "     0.50-"},
        {"###,###.##", 12345 / 100.0, "    123.45"},
        {"###,###.##", INFINITY, "**********"},
        {"#######,.##", 9999999.99, "***********"},
        {"########.#", 1234.56, "    1234.6"}, // no comma in the mask, one decimal
        {"#####", 12.5, "   13"},              // no point: no decimals
    };
    for (const MaskCase& c : cases)
        EXPECT_EQ(FormatAmount(c.Mask, c.Value), c.Expected) << c.Mask << " " << c.Value;
}

struct SumCase {
    const char* First;
    const char* Second;
    char Op;
    const char* Expected;
};

TEST(FieldArithmetic, Table) {
    const SumCase cases[] = {
        {"12345", "100", '/', "    123.45"},
        {"", "100", '/', "      0.00"},
        {"-", "100", '/', "      0.00"},
        {"-250", "100", '/', "     2.50-"},
        {"5", "0", '/', "      0.00"}, // a zero divisor gives zero
        {"2", "3", '+', "      5.00"},
        {"1", "2", '-', "     1.00-"},
        {"1.5", "2", '*', "      3.00"},
        {"2", "3", 'x', "      0.00"},             // not an operator
        {"2", "3,", '+', "      0.00"},            // a text that does not read
        {"12345678901", "100", '/', "**********"}, // cut to 1234567890
        {"99999999", "100", '/', "999,999.99"},
    };
    for (const SumCase& c : cases)
        EXPECT_EQ(FieldArithmetic(c.First, c.Second, c.Op), c.Expected)
            << '"' << c.First << "\" " << c.Op << " \"" << c.Second << '"';
}

} // namespace
