// Reading an export's amount: the signs, parentheses and currency around the number taken off
// from both ends, then the number's groups checked and read exactly by ReadCents.
#include "import/export_amount.h"

#include <array>
#include <string>

namespace {
constexpr const char* NotANumber = "is not a number";

// Blanks between the parts, and besides the ASCII ones the no-break, narrow no-break and thin
// spaces that exports put between groups.
constexpr std::array<std::string_view, 5> Blanks = {" ", "\t", "\xC2\xA0", "\xE2\x80\xAF",
                                                    "\xE2\x80\x89"};
// What may group the whole units, where it is not the decimal mark.
constexpr std::array<std::string_view, 8> GroupMarks = {
    ",", ".", "'", " ", "\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x89", "\xE2\x80\x99"};
// Currencies that are written as a short word rather than a symbol or a code.
constexpr std::array<std::string_view, 12> CurrencyWords = {
    "kr.", "kr", "Kr.", "Kr", "Fr.", "Fr", "Rs.", "Rs", "z\xC5\x82", "K\xC4\x8D", "Ft", "lei"};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsCapital(char c) {
    return c >= 'A' && c <= 'Z';
}

bool IsLetter(char c) {
    return IsCapital(c) || (c >= 'a' && c <= 'z') || uint8_t(c) >= 0x80;
}

std::string_view TrimmedBlanks(std::string_view text) {
    for (bool trimmed = true; trimmed && !text.empty();) {
        trimmed = false;
        for (std::string_view blank : Blanks) {
            if (text.starts_with(blank)) text.remove_prefix(blank.size()), trimmed = true;
            if (text.ends_with(blank)) text.remove_suffix(blank.size()), trimmed = true;
        }
    }
    return text;
}

// The code point of a UTF-8 sequence of bytes; 0 for one that is not a whole character.
char32_t CodePoint(std::string_view bytes) {
    uint8_t lead = uint8_t(bytes[0]);
    if (bytes.size() == 1) return lead < 0x80 ? lead : 0;
    char32_t ch = lead & (0x7F >> bytes.size());
    for (size_t i = 1; i < bytes.size(); ++i) {
        if ((uint8_t(bytes[i]) & 0xC0) != 0x80) return 0;
        ch = ch << 6 | (uint8_t(bytes[i]) & 0x3F);
    }
    return ch;
}

// The length of the UTF-8 sequence that lead begins; 0 for a byte that begins none.
size_t SequenceLength(uint8_t lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead < 0xE0) return 2;
    if (lead >= 0xE0 && lead < 0xF0) return 3;
    return lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
}

// "$", "¢" to "¥", the block of currency symbols ("€", "₹", ...) and the baht sign.
bool IsCurrencySymbol(char32_t ch) {
    return ch == '$' || (ch >= 0xA2 && ch <= 0xA5) || (ch >= 0x20A0 && ch <= 0x20CF) ||
           ch == 0x0E3F;
}

// The bytes of the currency symbol text begins with: 0 when none.
size_t SymbolAtFront(std::string_view text) {
    size_t length = text.empty() ? 0 : SequenceLength(uint8_t(text[0]));
    if (length == 0 || length > text.size()) return 0;
    return IsCurrencySymbol(CodePoint(text.substr(0, length))) ? length : 0;
}

size_t SymbolAtBack(std::string_view text) {
    for (size_t length = 1; length <= 4 && length <= text.size(); ++length) {
        std::string_view last = text.substr(text.size() - length);
        if (SequenceLength(uint8_t(last[0])) == length)
            return IsCurrencySymbol(CodePoint(last)) ? length : 0;
    }
    return 0;
}

// The bytes of the currency text begins with: up to three capitals before a symbol ("US$"),
// a code of three capitals, or a currency word, neither followed by a letter.
size_t CurrencyAtFront(std::string_view text) {
    size_t capitals = 0;
    while (capitals < text.size() && capitals < 4 && IsCapital(text[capitals]))
        ++capitals;
    if (capitals <= 3)
        if (size_t symbol = SymbolAtFront(text.substr(capitals))) return capitals + symbol;
    auto wordEnds = [&](size_t length) { return length == text.size() || !IsLetter(text[length]); };
    if (capitals == 3 && wordEnds(3)) return 3;
    for (std::string_view word : CurrencyWords)
        if (text.starts_with(word) && wordEnds(word.size())) return word.size();
    return 0;
}

// The same at the end of text, each not preceded by a letter.
size_t CurrencyAtBack(std::string_view text) {
    if (size_t symbol = SymbolAtBack(text)) {
        size_t capitals = 0;
        while (capitals < 3 && capitals + symbol < text.size() &&
               IsCapital(text[text.size() - symbol - capitals - 1]))
            ++capitals;
        return symbol + capitals;
    }
    auto wordBegins = [&](size_t length) {
        return length == text.size() || !IsLetter(text[text.size() - length - 1]);
    };
    size_t n = text.size();
    if (n >= 3 && IsCapital(text[n - 1]) && IsCapital(text[n - 2]) && IsCapital(text[n - 3]) &&
        wordBegins(3))
        return 3;
    for (std::string_view word : CurrencyWords)
        if (text.ends_with(word) && wordBegins(word.size())) return word.size();
    return 0;
}

// A sign of one byte, or the minus sign U+2212: its length, and whether it is minus.
size_t SignAtFront(std::string_view text, bool& minus) {
    minus = text.starts_with("-") || text.starts_with("\xE2\x88\x92");
    if (text.starts_with("\xE2\x88\x92")) return 3;
    return text.starts_with("-") || text.starts_with("+") ? 1 : 0;
}

size_t SignAtBack(std::string_view text, bool& minus) {
    minus = text.ends_with("-") || text.ends_with("\xE2\x88\x92");
    if (text.ends_with("\xE2\x88\x92")) return 3;
    return text.ends_with("-") || text.ends_with("+") ? 1 : 0;
}

// The number's digits, with "." for its decimal mark and no groups; false when it is none.
bool PlainNumber(std::string_view text, char decimalMark, std::string& plain) {
    size_t at = 0;
    auto digits = [&] {
        size_t first = at;
        while (at < text.size() && IsDigit(text[at]))
            plain += text[at++];
        return at - first;
    };
    size_t lead = digits();
    std::string_view group;
    while (at < text.size() && text[at] != decimalMark) {
        std::string_view mark;
        for (std::string_view m : GroupMarks)
            if (m[0] != decimalMark && text.substr(at).starts_with(m)) mark = m;
        if (mark.empty() || (!group.empty() && mark != group)) return false;
        // The first group holds one to three digits, each after it three.
        if (group.empty() && (lead == 0 || lead > 3)) return false;
        group = mark;
        at += mark.size();
        if (digits() != 3) return false;
    }
    if (at < text.size()) {
        plain += '.';
        ++at;
        digits();
    }
    return at == text.size();
}
// What surrounds the number: at most one sign or pair of parentheses, and one currency.
struct Surround {
    bool Signed = false, Negative = false, Currency = false, Open = false, Closed = false;

    // Takes a sign, the currency or a parenthesis off the front (or the back) of rest, with
    // the blanks after it; false when none is there.
    bool Take(std::string_view& rest, bool front) {
        bool minus = false;
        size_t n = 0;
        if (front ? !Open && !Signed && rest.front() == '('
                  : Open && !Closed && rest.back() == ')') {
            (front ? Open : Closed) = true;
            n = 1;
        } else if (!Open && !Signed &&
                   (n = front ? SignAtFront(rest, minus) : SignAtBack(rest, minus))) {
            Signed = true;
            Negative = minus;
        } else if (!Currency && (n = front ? CurrencyAtFront(rest) : CurrencyAtBack(rest))) {
            Currency = true;
        }
        if (n == 0) return false;
        rest = TrimmedBlanks(front ? rest.substr(n) : rest.substr(0, rest.size() - n));
        return true;
    }
};
} // namespace

CentsReading ReadExportCents(std::string_view text, char decimalMark) {
    // Most exports write a plain number, which ReadCents reads as it stands.
    if (CentsReading plain = ReadCents(text, decimalMark, false); plain.Problem.empty())
        return plain;
    std::string_view rest = TrimmedBlanks(text);
    Surround around;
    while (!rest.empty() && around.Take(rest, true)) {
    }
    while (!rest.empty() && around.Take(rest, false)) {
    }
    std::string plain;
    if (around.Open != around.Closed || rest.empty() || !PlainNumber(rest, decimalMark, plain))
        return {0, NotANumber};
    CentsReading amount = ReadCents(plain, '.', false);
    if (around.Open || around.Negative) amount.Cents = -amount.Cents;
    return amount;
}
