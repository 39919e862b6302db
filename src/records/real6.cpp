// Exact conversions between Real6 and double.
#include "records/real6.h"

#include "records/run_error.h"

#include <cmath>

double RealValue(const Real6& r) {
    const uint8_t* b = r.Bytes;
    if (b[0] == 0) return 0.0;
    uint64_t fraction = uint64_t(b[1]) | uint64_t(b[2]) << 8 | uint64_t(b[3]) << 16 |
                        uint64_t(b[4]) << 24 | uint64_t(b[5] & 0x7F) << 32;
    // (1 + f / 2^39) * 2^(e - 129), all 40 significant bits fit a double exactly.
    double value = std::ldexp(double((uint64_t(1) << 39) | fraction), int(b[0]) - 129 - 39);
    return (b[5] & 0x80) ? -value : value;
}

namespace {
// The largest magnitude a Real6 holds, with the sign asked for.
Real6 LargestReal6(bool negative) {
    Real6 r;
    r.Bytes[0] = 255;
    for (int i = 1; i <= 4; ++i)
        r.Bytes[i] = 0xFF;
    r.Bytes[5] = negative ? 0xFF : 0x7F;
    return r;
}
} // namespace

Real6 ToReal6(double value) {
    Real6 r{};
    if (std::isnan(value)) RunError(207, "ToReal6");
    if (value == 0.0) return r;
    bool negative = value < 0;
    double magnitude = std::fabs(value);
    if (std::isinf(magnitude)) return LargestReal6(negative);
    int exp2 = 0;
    double mantissa = std::frexp(magnitude, &exp2); // magnitude = mantissa * 2^exp2, 0.5 <= m < 1
    // 40 significant bits: integer in [2^39, 2^40), rounded to nearest, ties to even.
    double scaled = std::nearbyint(std::ldexp(mantissa, 40));
    uint64_t significand = uint64_t(scaled);
    if (significand == (uint64_t(1) << 40)) { // rounding carried into a new bit
        significand >>= 1;
        ++exp2;
    }
    int biased = exp2 - 1 + 129; // value = (significand / 2^39) * 2^(exp2 - 1)
    if (biased > 255) return LargestReal6(negative);
    if (biased < 1) return r; // below the smallest Real6: underflows to zero
    uint64_t fraction = significand & ((uint64_t(1) << 39) - 1);
    r.Bytes[0] = uint8_t(biased);
    for (int i = 1; i <= 5; ++i)
        r.Bytes[i] = uint8_t(fraction >> (8 * (i - 1)));
    if (negative) r.Bytes[5] |= 0x80;
    return r;
}

double AddAsStored(double balance, double amount) {
    // Such a sum is a whole number below 2^40, which a Real6's 40 bits hold exactly.
    auto smallWhole = [](double v) { return std::fabs(v) < 0x1p39 && double(int64_t(v)) == v; };
    if (smallWhole(balance) && smallWhole(amount)) return balance + amount;
    return RealValue(ToReal6(balance + amount));
}
