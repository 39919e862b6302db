// The text of a statement file, and its amounts read exactly as whole cents.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The bytes of the file. Throws StatementFailure naming it when it cannot be read.
std::string ReadStatementText(const std::string& path);

// An amount read from text: its cents, or why the text is none.
struct CentsReading {
    int64_t Cents = 0;
    std::string Problem; // empty when read: "is not a number", ...
};

// Reads "[+|-]digits[MARK digits]", blanks around it allowed. A third decimal and more are
// rounded to the nearest cent, halves away from zero, when roundToCents, else refused.
CentsReading ReadCents(std::string_view text, char decimalMark, bool roundToCents);
