// Reading a statement file, and its amounts without going through binary floating point.
#include "import/statement_text.h"

#include "import/import_text.h"
#include "import/statement.h"
#include "records/records.h"
#include "records/run_error.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::string ReadStatementText(const std::string& path) {
    auto failure = [&](const char* why) {
        return StatementFailure{ShownText(path) + ": cannot be read: " + why};
    };
    // A directory opens as a stream whose reads fail as if it were empty.
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) throw failure(std::strerror(EISDIR));
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw failure(errno ? std::strerror(errno) : "it cannot be opened");
    // Read in one piece where the size is known; a pipe or a growing file reads to its end.
    std::string text;
    uintmax_t size = std::filesystem::file_size(path, error);
    if (!error) {
        text.resize(size_t(size));
        in.read(text.data(), std::streamsize(size));
        text.resize(size_t(in.gcount()));
    }
    if (!in.bad() && !in.eof()) {
        in.clear();
        text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (in.bad()) throw failure("a read failed");
    return text;
}

CentsReading ReadCents(std::string_view text, char decimalMark, bool roundToCents) {
    std::string_view number = Trimmed(text, " \t");
    bool negative = false;
    size_t at = 0;
    if (at < number.size() && (number[at] == '-' || number[at] == '+'))
        negative = number[at++] == '-';
    // Stops growing past the bound, so that no run of digits overflows.
    int64_t whole = 0;
    int digits = 0;
    for (; at < number.size() && IsDigit(number[at]); ++at, ++digits)
        if (whole <= MaxExactCents) whole = whole * 10 + (number[at] - '0');
    int64_t cents = 0;
    if (at < number.size() && number[at] == decimalMark) {
        int decimals = 0;
        for (++at; at < number.size() && IsDigit(number[at]); ++at, ++decimals) {
            int digit = number[at] - '0';
            if (decimals < 2)
                cents = cents * 10 + digit;
            else if (!roundToCents)
                return {0, "has more than two decimals"};
            else if (decimals == 2 && digit >= 5)
                ++cents; // the third decimal decides
        }
        if (decimals == 1) cents *= 10;
        digits += decimals;
    }
    if (digits == 0 || at != number.size()) return {0, "is not a number"};
    if (whole > MaxExactCents / 100 + 1) return {0, "is larger than qmx holds exactly"};
    cents += whole * 100;
    if (cents > MaxExactCents) return {0, "is larger than qmx holds exactly"};
    return {negative ? -cents : cents, ""};
}
