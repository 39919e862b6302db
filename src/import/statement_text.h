// The text of a statement file, and its amounts read exactly as whole cents.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The largest statement or rules file read: no bank sends more, and libofx's time grows with
// the square of what it parses.
constexpr uint64_t MostStatementBytes = uint64_t(64) << 20;

// The bytes of the file. Throws StatementFailure naming it when it cannot be read, is not a
// regular file (a FIFO would wait for a writer for ever) or is larger than MostStatementBytes.
std::string ReadStatementText(const std::string& path);

// An amount read from text: its cents, or why the text is none.
struct CentsReading {
    int64_t Cents = 0;
    std::string Problem; // empty when read: "is not a number", ...
};

// Reads "[+|-]digits[MARK digits]", blanks around it allowed. A third decimal and more are
// rounded to the nearest cent, halves away from zero, when roundToCents, else refused.
CentsReading ReadCents(std::string_view text, char decimalMark, bool roundToCents);
