// Tests of number text: fixed-point conversion, parsing, picture masks, the amount-field sum.
#include "screen/number_text.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>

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
