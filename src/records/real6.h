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

// balance + amount as a balance kept in a Real6 takes it: rounded to the nearest Real6,
// which changes nothing while both are whole numbers below 2^39. A running sum kept in
// a double this way rounds, step by step, exactly as AddToReal on a Real6 does.
double AddAsStored(double balance, double amount);
