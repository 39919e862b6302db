// The predecessor's 10-byte packed-decimal number and its conversion to Real6.
#pragma once

#include "records/real6.h"

#include <cstdint>

// Byte 0: bit 7 the sign, bits 0-6 the decimal exponent E biased by 63. Bytes 1-9:
// 18 digits, two per byte (high half-byte first), byte 9 holding the most significant
// pair. The value is 0.d1d2...d18 x 10^(E - 63); all digit bytes 0 is the value 0.
struct Decimal10 {
    uint8_t Bytes[10];
};
static_assert(sizeof(Decimal10) == 10);

// The Real6 nearest to the field's value, rounded once (ties to even), so whole numbers
// up to 2^40 come through exact whatever the digits. Exponents above 101 give 1E38.
Real6 DecimalToReal6(const Decimal10& field);
