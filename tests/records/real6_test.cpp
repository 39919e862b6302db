// Real6: the stored bytes of known values, exactness, rounding and overflow.
#include "records/real6.h"

#include "platform/scripted_host.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {
// Converts doubles to six-byte Real6 values and back, and checks both the value and the exact
// bytes. FromBytes builds a Real6 from given bytes so that decoding can be tried alone, while Hex
// spells out the bytes that ToReal6 gives. Expected bytes therefore read in storage order,
// exponent first and sign last.
Real6 FromBytes(std::initializer_list<int> bytes) {
    Real6 r{};
    int i = 0;
    for (int b : bytes)
        r.Bytes[i++] = uint8_t(b);
    return r;
}

std::string Hex(const Real6& r) {
    char text[32];
    std::snprintf(text, sizeof text, "%02X %02X %02X %02X %02X %02X", r.Bytes[0], r.Bytes[1],
                  r.Bytes[2], r.Bytes[3], r.Bytes[4], r.Bytes[5]);
    return text;
}
} // namespace

// 100 is 1.5625 * 2^6: the first byte is 129 + 6 = 135, or 87h, and the fraction 0.5625 * 128 =
// 72, or 48h, lands in the last byte. The top bit there is the sign, so -2.5 ends in 20h + 80h =
// A0h.
TEST(Real6, KnownValuesHaveTheirBytes) {
    struct Case {
        double Value;
        const char* Bytes;
    } cases[] = {
        {100, "87 00 00 00 00 48"},  {1, "81 00 00 00 00 00"}, {-1, "81 00 00 00 00 80"},
        {0.5, "80 00 00 00 00 00"},  {0, "00 00 00 00 00 00"}, {-2.5, "82 00 00 00 00 A0"},
        {1234, "8B 00 00 00 40 1A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hex(ToReal6(c.Value)), c.Bytes) << c.Value;
        EXPECT_EQ(RealValue(ToReal6(c.Value)), c.Value);
    }
}

TEST(Real6, ZeroExponentIsZeroWhateverTheOtherBytes) {
    EXPECT_EQ(RealValue(FromBytes({0, 0xFF, 0x12, 0x34, 0x56, 0xFF})), 0.0);
}

TEST(Real6, WholeCentsUpTo2Pow40RoundTripExactly) {
    const double values[] = {1,
                             7,
                             12345,
                             99999999,
                             123456789012.0,
                             std::ldexp(1.0, 40),
                             std::ldexp(1.0, 40) - 1,
                             -std::ldexp(1.0, 40) + 1};
    for (double v : values)
        EXPECT_EQ(RealValue(ToReal6(v)), v) << v;
}

TEST(Real6, StoringRoundsToTheNearestValue) {
    // 2^40 + 1 needs 41 bits: it lies halfway and goes to the even neighbour 2^40.
    EXPECT_EQ(RealValue(ToReal6(std::ldexp(1.0, 40) + 1)), std::ldexp(1.0, 40));
    // 2^41 + 3 is nearer 2^41 + 4 than 2^41 + 2.
    EXPECT_EQ(RealValue(ToReal6(std::ldexp(1.0, 41) + 3)), std::ldexp(1.0, 41) + 4);
    double third = 1.0 / 3;
    // With 40 significant bits, neighbours around 1/3 lie 2^-41 apart, so the tolerance is one
    // step.
    EXPECT_NEAR(RealValue(ToReal6(third)), third, std::ldexp(1.0, -41));
    // Rounding up may carry into the exponent.
    EXPECT_EQ(RealValue(ToReal6(std::nextafter(2.0, 0.0))), 2.0);
}

TEST(Real6, TooLargeAValueBecomesTheLargestOfItsSign) {
    std::string largest = "FF FF FF FF FF 7F";
    EXPECT_EQ(Hex(ToReal6(1e39)), largest);
    EXPECT_EQ(Hex(ToReal6(HUGE_VAL)), largest);
    EXPECT_EQ(Hex(ToReal6(-1e39)), "FF FF FF FF FF FF");
    // Rounding up from just below the largest value stays at it.
    double top = RealValue(ToReal6(1e39));
    EXPECT_EQ(Hex(ToReal6(std::nextafter(top, HUGE_VAL))), largest);
    EXPECT_EQ(RealValue(ToReal6(1e38)), RealValue(ToReal6(1e38 + 1)));
}

// The smallest exponent byte above zero, 1, stands for 2^-128, about 2.9e-39, so 1e-40 has no form
// but zero.
TEST(Real6, TinyValuesUnderflowToZero) {
    EXPECT_EQ(Hex(ToReal6(1e-40)), "00 00 00 00 00 00");
}
