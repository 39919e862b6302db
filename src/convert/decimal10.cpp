// DecimalToReal6: the legacy number rebuilt digit pair by digit pair in Real6 precision.
//
// Every stored intermediate (the digit accumulator, each partial power of ten, the
// scaled value) is the exact result of its operation rounded once to 40 significant
// bits, ties to even, as a Real6 store rounds it. A double alone would round twice
// (to 53 bits, then to 40) and could land on the wrong side of a tie, so products and
// quotients carry their exact remainder (fma) to settle ties. Intermediates keep
// double's exponent range: the power 10^49 that the smallest numbers divide by does
// not fit a Real6, but the values it produces lie below the Real6 range and become 0.
#include "convert/decimal10.h"

#include <bit>
#include <cmath>
#include <limits>

namespace {
constexpr int Precision = 40; // significant bits of a Real6

// 1E38, the value the predecessor gave to numbers beyond its range.
constexpr Real6 Huge = {{0xFF, 0xB4, 0x50, 0x99, 0x76, 0x16}};

using Wide = unsigned __int128;

// A whole number rounded to 40 significant bits, ties to even.
Wide RoundWhole(Wide n) {
    uint64_t high = uint64_t(n >> 64);
    int bits = high ? 128 - std::countl_zero(high) : 64 - std::countl_zero(uint64_t(n));
    if (bits <= Precision) return n;
    int drop = bits - Precision;
    Wide half = Wide(1) << (drop - 1);
    Wide low = n & ((Wide(1) << drop) - 1);
    Wide kept = n >> drop;
    if (low > half || (low == half && (kept & 1))) ++kept;
    return kept << drop; // a carry up to 2^40 is still exact
}

double RoundToPrecision(double x) {
    if (x == 0) return x;
    int exp2 = 0;
    double mantissa = std::frexp(x, &exp2);
    return std::ldexp(std::nearbyint(std::ldexp(mantissa, Precision)), exp2 - Precision);
}

// True when x lies exactly halfway between two neighbouring 40-bit values.
bool IsHalfway(double x) {
    int exp2 = 0;
    double scaled = std::ldexp(std::frexp(x, &exp2), Precision + 1);
    return scaled == std::trunc(scaled) && std::fmod(scaled, 2.0) != 0;
}

// Rounds the exact value x + residual (x its nearest double) to 40 bits. The residual
// matters only when x is a tie: the exact value is then off the tie, on its side.
double RoundExact(double x, double residual) {
    if (residual != 0 && IsHalfway(x))
        x = std::nextafter(x, residual > 0 ? std::numeric_limits<double>::infinity()
                                           : -std::numeric_limits<double>::infinity());
    return RoundToPrecision(x);
}

double Multiply(double a, double b) {
    double p = a * b;
    return RoundExact(p, std::fma(a, b, -p));
}

// b > 0, so the remainder a - q*b has the sign of the exact quotient minus q.
double Divide(double a, double b) {
    double q = a / b;
    return RoundExact(q, std::fma(-q, b, a));
}

// 10^(2^i) for i = 0..5 as Real6 constants: exact up to 10^16, 10^32 rounded once
// from the exact 10^32 = 5^32 * 2^32.
struct PowerSteps {
    double Step[6];
    PowerSteps() {
        for (int i = 0; i < 6; ++i) {
            int n = 1 << i;
            Wide five = 1;
            for (int k = 0; k < n; ++k)
                five *= 5;
            Step[i] = std::ldexp(double(RoundWhole(five)), n); // 40 bits: exact
        }
    }
};
const PowerSteps Powers;

// 10^n for 0 <= n <= 63: 1 multiplied by the steps of the bits of n, lowest first.
double PowerOfTen(int n) {
    double p = 1;
    for (int bit = 0; bit < 6; ++bit)
        if (n & (1 << bit)) p = Multiply(p, Powers.Step[bit]);
    return p;
}
} // namespace

Real6 DecimalToReal6(const Decimal10& field) {
    const uint8_t* b = field.Bytes;
    bool negative = (b[0] & 0x80) != 0;
    int exponent = b[0] & 0x7F;
    // All digits zero is the value 0 whatever byte 0 holds, so a zero amount with a
    // damaged exponent byte never turns into 1E38.
    int lowest = 1;
    while (lowest <= 9 && b[lowest] == 0)
        ++lowest;
    if (lowest > 9) return Real6{};
    if (exponent > 101) {
        Real6 r = Huge;
        if (negative) r.Bytes[5] |= 0x80;
        return r;
    }

    // The accumulator stays a whole number far below 2^128 (even with damaged
    // half-bytes above 9), so integer arithmetic gives each step's exact value before it is
    // rounded.
    Wide digits = 0;
    for (int k = 9; k >= lowest; --k)
        digits = RoundWhole(digits * 100 + (b[k] >> 4) * 10 + (b[k] & 0x0F));
    double v = double(digits);

    int x = exponent - (63 + 2 * (10 - lowest));
    if (x >= 0) {
        v = Multiply(v, PowerOfTen(x));
    } else {
        if (x < -32) {
            v = Divide(v, PowerOfTen(32));
            x += 32;
        }
        v = Divide(v, PowerOfTen(-x));
    }
    // v already has Real6 precision; this only encodes it, or gives 0 below the range.
    return ToReal6(negative ? -v : v);
}
