// Code page 437, the PC's character set: each byte's glyph as Unicode and as a plain-ASCII
// stand-in.
#pragma once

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

// The UTF-8 text of code page 437 bytes; the control codes become their glyphs.
std::string Cp437ToUtf8(std::string_view bytes);
