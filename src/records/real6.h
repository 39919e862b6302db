// The 6-byte real in which money and the next check number are stored.
//
// Byte 0 is the exponent biased by 129 (0 means the value 0), bytes 1..5 a 39-bit
// fraction, little-endian, with the sign in bit 7 of byte 5. Arithmetic is done in
// double; a value becomes a Real6 only when it is stored, rounded to the nearest.
#pragma once

#include <cstdint>

struct Real6 {
    uint8_t Bytes[6];
};
static_assert(sizeof(Real6) == 6);

double RealValue(const Real6& r);
// Rounds to the nearest Real6. A value beyond its range becomes the largest Real6 of
// its sign: a balance over huge amounts must not end the program on every step.
Real6 ToReal6(double value);

// r = r + amount, rounded to a Real6 as every stored value is.
inline void AddToReal(Real6& r, double amount) {
    r = ToReal6(RealValue(r) + amount);
}

// Below this magnitude, whole numbers add in a Real6 as they do in integers: every sum of
// two of them is below 2^40 and so exact in the Real6's 40 bits.
constexpr int64_t ExactWholeLimit = int64_t(1) << 39;

// r as a whole number when it is one below ExactWholeLimit (every stored amount of cents
// in practice): read from the bytes, for loops that add a register's amounts.
inline bool SmallWhole(const Real6& r, int64_t& whole) {
    const uint8_t* b = r.Bytes;
    if (b[0] == 0) {
        whole = 0;
        return true;
    }
    int exponent = int(b[0]) - 129; // the value is (2^39 + fraction) / 2^(39 - exponent)
    if (exponent < 0 || exponent > 38) return false;
    uint64_t significand = uint64_t(1) << 39 | uint64_t(b[1]) | uint64_t(b[2]) << 8 |
                           uint64_t(b[3]) << 16 | uint64_t(b[4]) << 24 |
                           uint64_t(b[5] & 0x7F) << 32;
    int shift = 39 - exponent;
    if (significand & ((uint64_t(1) << shift) - 1)) return false;
    whole = int64_t(significand >> shift);
    if (b[5] & 0x80) whole = -whole;
    return true;
}

// balance + amount as a balance kept in a Real6 takes it: rounded to the nearest Real6,
// which changes nothing while both are whole numbers below 2^39. A running sum kept in
// a double this way rounds, step by step, exactly as AddToReal on a Real6 does.
double AddAsStored(double balance, double amount);
