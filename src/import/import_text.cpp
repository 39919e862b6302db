// UTF-8 in and out of code page 437 for the import.
#include "import/import_text.h"

#include "platform/cp437.h"
#include "screen/aligned_text.h"

#include <cstdint>

namespace {
// Moves text between UTF-8 and code page 437 and lays out what the import prints. NextChar decodes
// one character and tells its caller how far to advance, so RegisterDescription and FitText step
// through damaged input too; AppendUtf8 goes the other way for Cp437Text. Trimmed serves both
// description functions, and no state is kept between calls.
constexpr size_t DescriptionLength = 35;
constexpr char32_t NotUtf8 = 0xFFFFFFFF;

// A printable ASCII character, the same in UTF-8 and code page 437: most of a statement.
bool Printable(char c) {
    return c >= 0x20 && c < 0x7F;
}

// The character that starts at text[at], and how many bytes it takes; NotUtf8 for a byte that
// starts no valid sequence (it then takes one byte).
char32_t NextChar(std::string_view text, size_t at, size_t& length) {
    uint8_t lead = uint8_t(text[at]);
    length = 1;
    if (lead < 0x80) return lead;
    // C0 and C1 could only start overlong forms, and leads from F5 lie past U+10FFFF, so they get
    // -1 like a stray continuation byte.
    int more = lead >= 0xC2 && lead < 0xE0   ? 1
               : lead >= 0xE0 && lead < 0xF0 ? 2
               : lead >= 0xF0 && lead < 0xF5 ? 3
                                             : -1;
    if (more < 0 || at + size_t(more) >= text.size()) return NotUtf8;
    // Keeps the payload bits of the lead: for C3 A9, more is 1, the mask is 0x1F and ch starts as
    // 3; the loop then makes 3 << 6 | 0x29 = 0xE9.
    char32_t ch = lead & (0x3F >> more);
    for (int i = 1; i <= more; ++i) {
        uint8_t next = uint8_t(text[at + size_t(i)]);
        if ((next & 0xC0) != 0x80) return NotUtf8;
        ch = ch << 6 | (next & 0x3F);
    }
    // Overlong forms and surrogates are not characters.
    static constexpr char32_t Least[] = {0, 0x80, 0x800, 0x10000};
    if (ch < Least[more] || (ch >= 0xD800 && ch < 0xE000) || ch > 0x10FFFF) return NotUtf8;
    // Set only on success: after a failure length is still 1, so the caller tries again at the
    // very next byte.
    length = size_t(more) + 1;
    return ch;
}

} // namespace

std::string RegisterDescription(std::string_view payee) {
    std::string cp437;
    cp437.reserve(payee.size());
    for (size_t at = 0, length = 1; at < payee.size(); at += length) {
        if (Printable(payee[at])) {
            length = 1;
            cp437 += payee[at];
            continue;
        }
        char32_t ch = NextChar(payee, at, length);
        if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) {
            cp437 += ' ';
        } else {
            int code = ch == NotUtf8 ? -1 : UnicodeToCp437(ch);
            cp437 += code < 0 ? '?' : char(code);
        }
    }
    return std::string(Trimmed(Trimmed(cp437).substr(0, DescriptionLength)));
}

void AppendFitted(std::string& out, std::string_view utf8, size_t count) {
    size_t shown = 0;
    for (size_t at = 0, length = 1; at < utf8.size() && shown < count; at += length, ++shown) {
        if (Printable(utf8[at])) {
            length = 1;
            out += utf8[at];
            continue;
        }
        char32_t ch = NextChar(utf8, at, length);
        // A control character from a statement would act on the terminal.
        if (ch == NotUtf8 || ch < 0x20 || (ch >= 0x7F && ch < 0xA0))
            out += '?';
        else
            out.append(utf8.substr(at, length));
    }
    out.append(count - shown, ' ');
}

std::string MoneyText(int64_t cents) {
    std::string text;
    AppendMoney(text, cents);
    return text;
}

void AppendMoney(std::string& out, int64_t cents, size_t width) {
    // Written from the right: cents, point, then the whole units in groups of three.
    char text[32];
    char* at = text + sizeof text;
    uint64_t magnitude = cents < 0 ? 0 - uint64_t(cents) : uint64_t(cents);
    *--at = char('0' + magnitude % 10);
    *--at = char('0' + magnitude / 10 % 10);
    *--at = '.';
    uint64_t whole = magnitude / 100;
    for (int digits = 0; digits == 0 || whole > 0; ++digits, whole /= 10) {
        if (digits > 0 && digits % 3 == 0) *--at = ',';
        *--at = char('0' + whole % 10);
    }
    if (cents < 0) *--at = '-';
    size_t length = size_t(text + sizeof text - at);
    if (length < width) out.append(width - length, ' ');
    out.append(at, length);
}
