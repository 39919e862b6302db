// DecimalToReal6: the legacy number as the Real6 nearest to its decimal value.
//
// The 18 digits form a whole number N exactly, and N x 10^x is rounded once, to 40
// significant bits with ties to even, as a Real6 store rounds. Rounding N or the power
// on the way would round twice: a sum of digit pairs rounded as it grows turns
// 1000000000001 into 1000000000002. Where N and 10^|x| are exact doubles one double
// operation with its exact remainder (fma) settles the rounding; elsewhere the quotient
// is worked out in whole numbers of up to 320 bits.
#include "convert/decimal10.h"

#include <bit>
#include <cmath>
#include <limits>

namespace {
constexpr int Precision = 40; // significant bits of a Real6

// 1E38, the value the predecessor gave to numbers beyond its range.
constexpr Real6 Huge = {{0xFF, 0xB4, 0x50, 0x99, 0x76, 0x16}};

// 10^0 to 10^22, every one an exact double.
constexpr int ExactPowerCount = 23;
struct ExactPowers {
    double Power[ExactPowerCount];
    constexpr ExactPowers() : Power{} {
        double p = 1;
        for (double& power : Power) {
            power = p;
            p *= 10;
        }
    }
};
constexpr ExactPowers Exact;

double RoundToPrecision(double x) {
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

// A whole number in 32-bit limbs, least significant first. Ten limbs hold the largest
// number formed: 10^81 (270 bits) shifted left by the 42 bits of a quotient.
struct Whole {
    static constexpr int Limbs = 10;
    uint32_t Limb[Limbs] = {};
};

Whole WholeOf(uint64_t n) {
    Whole w;
    w.Limb[0] = uint32_t(n);
    w.Limb[1] = uint32_t(n >> 32);
    return w;
}

void MultiplyBy(Whole& w, uint32_t factor) {
    uint64_t carry = 0;
    for (uint32_t& limb : w.Limb) {
        uint64_t product = uint64_t(limb) * factor + carry;
        limb = uint32_t(product);
        carry = product >> 32;
    }
}

Whole ShiftedLeft(const Whole& w, int bits) {
    Whole r;
    int limbs = bits / 32, shift = bits % 32;
    for (int i = Whole::Limbs - 1; i >= limbs; --i) {
        uint64_t v = uint64_t(w.Limb[i - limbs]) << shift;
        if (shift != 0 && i > limbs) v |= w.Limb[i - limbs - 1] >> (32 - shift);
        r.Limb[i] = uint32_t(v);
    }
    return r;
}

int BitLength(const Whole& w) {
    for (int i = Whole::Limbs - 1; i >= 0; --i)
        if (w.Limb[i] != 0) return 32 * i + 32 - std::countl_zero(w.Limb[i]);
    return 0;
}

bool AtLeast(const Whole& a, const Whole& b) {
    for (int i = Whole::Limbs - 1; i >= 0; --i)
        if (a.Limb[i] != b.Limb[i]) return a.Limb[i] > b.Limb[i];
    return true;
}

// a = a - b, for a >= b.
void Subtract(Whole& a, const Whole& b) {
    uint32_t borrow = 0;
    for (int i = 0; i < Whole::Limbs; ++i) {
        uint64_t d = uint64_t(a.Limb[i]) - b.Limb[i] - borrow;
        a.Limb[i] = uint32_t(d);
        borrow = uint32_t(d >> 63);
    }
}

// num / den, both above 0, rounded once to 40 significant bits, ties to even.
double NearestOfQuotient(Whole num, Whole den) {
    // Scaled by 2^s the quotient lies in (2^41, 2^43): its bits past the 40th and the
    // remainder decide the rounding.
    int s = 42 - BitLength(num) + BitLength(den);
    if (s > 0)
        num = ShiftedLeft(num, s);
    else
        den = ShiftedLeft(den, -s);
    uint64_t q = 0;
    for (int bit = 42; bit >= 0; --bit) {
        Whole part = ShiftedLeft(den, bit);
        if (AtLeast(num, part)) {
            Subtract(num, part);
            q |= uint64_t(1) << bit;
        }
    }
    bool inexact = BitLength(num) != 0;
    int drop = 64 - std::countl_zero(q) - Precision;
    uint64_t half = uint64_t(1) << (drop - 1);
    uint64_t low = q & ((half << 1) - 1);
    uint64_t kept = q >> drop;
    if (low > half || (low == half && (inexact || (kept & 1)))) ++kept;
    return std::ldexp(double(kept), drop - s); // a carry up to 2^40 is still exact
}

// n x 10^x rounded once to 40 bits, for 0 < n < 2^61 and -81 <= x <= 36.
double NearestOfDecimal(uint64_t n, int x) {
    int k = x < 0 ? -x : x;
    if (n < (uint64_t(1) << 53) && k < ExactPowerCount) {
        double a = double(n), b = Exact.Power[k];
        if (x >= 0) {
            double p = a * b;
            return RoundExact(p, std::fma(a, b, -p));
        }
        // b > 0, so the remainder a - q*b has the sign of the exact quotient minus q.
        double q = a / b;
        return RoundExact(q, std::fma(-q, b, a));
    }
    Whole num = WholeOf(n), den = WholeOf(1);
    for (int i = 0; i < k; ++i)
        MultiplyBy(x >= 0 ? num : den, 10);
    return NearestOfQuotient(num, den);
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

    // Half-bytes above 9 (a damaged field) still give a whole number below 2^64: at most
    // 9 pairs of at most 165 each.
    uint64_t digits = 0;
    for (int k = 9; k >= lowest; --k)
        digits = digits * 100 + (b[k] >> 4) * 10 + (b[k] & 0x0F);
    double v = NearestOfDecimal(digits, exponent - (63 + 2 * (10 - lowest)));
    // v already has Real6 precision; this only encodes it, or gives 0 below the range.
    return ToReal6(negative ? -v : v);
}
