// Length-prefixed text fields and little-endian 16-bit fields, as stored in records.
//
// An LStr<N> is N + 1 bytes: the length, then N characters of which only the first
// length count. Shortening a text never clears the bytes behind it, so a record read
// and written back keeps them exactly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

template <int N> struct LStr {
    uint8_t Len;
    uint8_t Chars[N];

    static constexpr int Capacity = N;

    int Length() const { return Len > N ? N : Len; }
    std::string Text() const { return std::string(View()); }
    std::string_view View() const {
        return std::string_view(reinterpret_cast<const char*>(Chars), size_t(Length()));
    }
    // Writes the first N characters of text; bytes past the new length stay as they are.
    void Set(std::string_view text) {
        int n = text.size() > size_t(N) ? N : int(text.size());
        for (int i = 0; i < n; ++i)
            Chars[i] = uint8_t(text[i]);
        Len = uint8_t(n);
    }
    bool operator==(const LStr& other) const = default;
};

// A signed 16-bit value stored as two bytes, low byte first.
struct Int16LE {
    uint8_t Bytes[2];

    int16_t Get() const { return int16_t(uint16_t(Bytes[0] | Bytes[1] << 8)); }
    void Set(int value) {
        Bytes[0] = uint8_t(value);
        Bytes[1] = uint8_t(unsigned(value) >> 8);
    }
};
static_assert(sizeof(Int16LE) == 2 && sizeof(LStr<8>) == 9);
