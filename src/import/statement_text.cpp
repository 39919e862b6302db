// Reading a statement file, and its amounts without going through binary floating point.
#include "import/statement_text.h"

#include "import/import_text.h"
#include "import/statement.h"
#include "platform/files.h"
#include "records/records.h"
#include "records/run_error.h"
#include "screen/aligned_text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {
// Plain comparison, so the locale plays no part and the negative char of a UTF-8 byte is simply no
// digit, where std::isdigit would be undefined.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::string ReadStatementText(const std::string& path) {
    // The system's reason is made into text as the argument, before ShownText runs and could
    // change errno.
    auto failure = [&](const std::string& why) {
        return StatementFailure{ShownText(path) + ": cannot be read: " + why};
    };
    // Opened without waiting, so that a FIFO is refused rather than waited on.
    int fd = OsCalls.Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0) throw failure(std::strerror(errno));
    // Closes the descriptor on each way out below, the throws included.
    struct Closer {
        int Fd;
        ~Closer() { OsCalls.Close(Fd); }
    } closer{fd};
    struct stat st {};
    if (OsCalls.FStat(fd, &st) != 0) throw failure(std::strerror(errno));
    // Opening a directory for reading succeeds, so it is refused here, in the system's own words.
    if (S_ISDIR(st.st_mode)) throw failure(std::strerror(EISDIR));
    if (!S_ISREG(st.st_mode)) throw failure("it is not a regular file");
    auto tooLarge = [&] {
        return StatementFailure{ShownText(path) + ": is larger than the " +
                                std::to_string(MostStatementBytes >> 20) +
                                " MiB that qmximport reads (no bank statement is)"};
    };
    if (uint64_t(st.st_size) > MostStatementBytes) throw tooLarge();
    // Read to its end, which a file still growing may move: one byte past the bound tells.
    std::string text(size_t(st.st_size) + 1, '\0');
    size_t done = 0;
    for (;;) {
        // The buffer starts one byte longer than the file, so it fills only when the file has
        // grown. Growing it first also keeps the read from asking for zero bytes, whose answer of
        // 0 would pass for the end.
        if (done == text.size()) {
            if (text.size() > MostStatementBytes) throw tooLarge();
            text.resize(std::min<size_t>(text.size() * 2, MostStatementBytes + 1));
        }
        ssize_t n = OsCalls.PRead(fd, text.data() + done, text.size() - done, off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw failure(std::strerror(errno));
        if (n == 0) break;
        done += size_t(n);
    }
    text.resize(done);
    return text;
}

// Works on the magnitude and applies the sign last: "-12.345" rounded gives whole 12 and cents 34,
// the third decimal makes 35, and the result is -1235.
CentsReading ReadCents(std::string_view text, char decimalMark, bool roundToCents) {
    std::string_view number = Trimmed(text, " \t");
    // Kept apart from whole, which is 0 in "-0.50" and could not carry the sign.
    bool negative = false;
    size_t at = 0;
    if (at < number.size() && (number[at] == '-' || number[at] == '+'))
        negative = number[at++] == '-';
    // Stops growing past the bound, so that no run of digits overflows.
    int64_t whole = 0;
    // Counts digits on both sides of the mark, so ".5" and "5." are read while "", "-" and "." are
    // refused.
    int digits = 0;
    for (; at < number.size() && IsDigit(number[at]); ++at, ++digits)
        if (whole <= MaxExactCents) whole = whole * 10 + (number[at] - '0');
    int64_t cents = 0;
    if (at < number.size() && number[at] == decimalMark) {
        int decimals = 0;
        // Rounding "0.995" leaves cents at 100; the sum with whole carries it to 1.00.
        for (++at; at < number.size() && IsDigit(number[at]); ++at, ++decimals) {
            int digit = number[at] - '0';
            if (decimals < 2)
                cents = cents * 10 + digit;
            else if (!roundToCents)
                return {0, "has more than two decimals"};
            else if (decimals == 2 && digit >= 5)
                ++cents; // the third decimal decides
        }
        // A single decimal is tenths: "12.5" has 5 here and needs 50.
        if (decimals == 1) cents *= 10;
        digits += decimals;
    }
    // Anything left over refuses the text, such as the comma of "1,234.50" when the mark is a
    // point.
    if (digits == 0 || at != number.size()) return {0, "is not a number"};
    // Tested before the multiplication, because whole can stand near ten times MaxExactCents; the
    // 1 added leaves borderline amounts to the exact test below.
    if (whole > MaxExactCents / 100 + 1) return {0, "is larger than qmx holds exactly"};
    cents += whole * 100;
    if (cents > MaxExactCents) return {0, "is larger than qmx holds exactly"};
    return {negative ? -cents : cents, ""};
}
