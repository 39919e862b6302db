// The code page 437 glyph tables, one row of 16 codes per line.
#include "platform/cp437.h"

namespace {
// clang-format off
constexpr char32_t Unicode[256] = {
    U' ',    U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};

// Plain-ASCII stand-ins, one row of 16 codes per literal.
constexpr char Ascii[] =
    " oo*****#o#mfdd*" "><|!PS-|^v><L-^v" " !\"#$%&'()*+,-./" "0123456789:;<=>?"
    "@ABCDEFGHIJKLMNO" "PQRSTUVWXYZ[\\]^_" "`abcdefghijklmno" "pqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAA" "EaAooouuyOUcLYPf" "aiounNao?--%%!<>" "###|++++++|+++++"
    "++++-++++++++-++" "+++++++++++#####" "aBGpSsutFOOd8fen" "=+><()/~o..vn2# ";
// clang-format on
static_assert(sizeof(Ascii) == 256 + 1);

// Three bytes are the longest form needed, since every code point in the Unicode table lies below
// U+10000; a character beyond that would need a four-byte branch. U+00E9 (é) becomes C3 A9, and
// U+2591 (░) becomes E2 96 91.
void AppendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += char(ch);
    } else if (ch < 0x800) {
        out += char(0xC0 | (ch >> 6));
        out += char(0x80 | (ch & 0x3F));
    } else {
        out += char(0xE0 | (ch >> 12));
        out += char(0x80 | ((ch >> 6) & 0x3F));
        out += char(0x80 | (ch & 0x3F));
    }
}
} // namespace

// A uint8_t reaches exactly the table's 256 entries, so no index needs a check.
char32_t Cp437ToUnicode(uint8_t code) {
    return Unicode[code];
}

char Cp437ToAscii(uint8_t code) {
    return Ascii[code];
}

// ASCII is answered without a search, its codes being equal to its code points. The search starts
// at 128, so é gives 130, while ♥ (code 3) and ⌂ (code 127) give -1.
int UnicodeToCp437(char32_t ch) {
    if (ch >= 32 && ch < 127) return int(ch);
    for (int code = 128; code < 256; ++code)
        if (Unicode[code] == ch) return code;
    // To be tested before the result is narrowed: as a uint8_t, -1 would turn into 255, the code
    // of the no-break space.
    return -1;
}

// Bytes are taken one by one as glyphs, so a zero byte becomes a blank instead of ending the text,
// and a line feed (10) becomes ◙; line breaks have to be split off beforehand.
std::string Cp437ToUtf8(std::string_view bytes) {
    std::string out;
    // A lower bound only: each byte yields one to three bytes of UTF-8, and the string grows when
    // glyphs beyond ASCII occur.
    out.reserve(bytes.size());
    for (char c : bytes)
        AppendUtf8(out, Cp437ToUnicode(uint8_t(c)));
    return out;
}
