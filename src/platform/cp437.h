// Code page 437, the PC's character set: each byte's glyph as Unicode and as a plain-ASCII
// stand-in.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The Unicode code point of the glyph the PC shows for code; 0 shows as a blank, and the
// control codes 1..31 and 127 show as the PC's graphic glyphs (☺, ♥, ►, ⌂ ...).
char32_t Cp437ToUnicode(uint8_t code);

// A printable ASCII character that stands for code where the terminal cannot show
// Unicode: box drawing becomes + - |, shades and blocks #, accented letters their base letter.
char Cp437ToAscii(uint8_t code);

// The code page 437 byte that shows as ch, or -1 when there is none. Only printable
// characters are mapped back (ASCII 32..126 and codes 128..255), never the control codes.
int UnicodeToCp437(char32_t ch);

namespace Cp437Letters {
// Small and capital letters of the code page's second half that are one letter's two cases.
struct LetterCase {
    uint8_t Small, Capital;
};
inline constexpr LetterCase LetterCases[] = {
    {0x87, 0x80}, // ç Ç
    {0x81, 0x9A}, // ü Ü
    {0x82, 0x90}, // é É
    {0x84, 0x8E}, // ä Ä
    {0x86, 0x8F}, // å Å
    {0x91, 0x92}, // æ Æ
    {0x94, 0x99}, // ö Ö
    {0xA4, 0xA5}, // ñ Ñ
    {0xE5, 0xE4}, // σ Σ
    {0xED, 0xE8}, // φ Φ
};

constexpr std::array<uint8_t, 256> MakeUpperCase() {
    std::array<uint8_t, 256> upper{};
    for (int c = 0; c < 256; ++c)
        upper[size_t(c)] = uint8_t(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    for (const LetterCase& l : LetterCases)
        upper[l.Small] = l.Capital;
    return upper;
}
inline constexpr std::array<uint8_t, 256> UpperCase = MakeUpperCase();
} // namespace Cp437Letters

// The capital letter of a small letter that code page 437 has in both cases (a-z, ç ü é ä å
// æ ö ñ, and the Greek σ and φ); every other code is itself. Small letters the code page has
// no capital for (á, è, ß ...) stay small, so text folded this way compares without case.
// Inline: a find folds every character of the register.
inline uint8_t Cp437UpperCase(uint8_t code) {
    return Cp437Letters::UpperCase[code];
}

// The UTF-8 text of code page 437 bytes; the control codes become their glyphs.
std::string Cp437ToUtf8(std::string_view bytes);
