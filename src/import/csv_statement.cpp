// Reading a CSV statement by its rules: libcsv splits the records (RFC 4180 quoting), each
// record becomes a statement line, and a record that does not fit names its line.
//
// libcsv tells no positions, so the file is handed to it one physical line at a time: a record
// begins on the first line that is not blank after the line where the one before it ended.
#include "import/export_amount.h"
#include "import/import_text.h"
#include "import/posted_days.h"
#include "import/statement.h"
#include "import/statement_text.h"
#include "records/records.h"
#include "records/run_error.h"
#include "screen/aligned_text.h"

#include <csv.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace {
struct Record {
    int Line = 0;      // where it begins
    size_t First = 0;  // its first field in Gathered::Ends
    size_t Fields = 0; // how many it has
};

// What libcsv's callbacks gather; the records are read after it has returned, so that no
// exception passes through it. The fields are kept one after another in one buffer.
struct Gathered {
    std::string Chars;
    std::vector<size_t> Ends; // where each field ends in Chars
    std::vector<Record> Records;
    size_t RecordFirst = 0; // the first field of the record being read
    int RecordLine = 0;

    std::string_view Field(const Record& record, int column) const {
        size_t n = record.First + size_t(column) - 1;
        size_t begin = n == 0 ? 0 : Ends[n - 1];
        return std::string_view(Chars).substr(begin, Ends[n] - begin);
    }

    // Drops the records taken, keeping the fields of one still being read.
    void Taken() {
        Records.clear();
        size_t begin = RecordFirst == 0 ? 0 : Ends[RecordFirst - 1];
        Chars.erase(0, begin);
        Ends.erase(Ends.begin(), Ends.begin() + ptrdiff_t(RecordFirst));
        for (size_t& end : Ends)
            end -= begin;
        RecordFirst = 0;
    }
};

void OnField(void* data, size_t size, void* gathered) {
    auto* g = static_cast<Gathered*>(gathered);
    if (size) g->Chars.append(static_cast<const char*>(data), size);
    g->Ends.push_back(g->Chars.size());
}

void OnRecordEnd(int, void* gathered) {
    auto* g = static_cast<Gathered*>(gathered);
    g->Records.push_back({g->RecordLine, g->RecordFirst, g->Ends.size() - g->RecordFirst});
    g->RecordFirst = g->Ends.size();
}

struct ParserFree {
    void operator()(csv_parser* parser) const {
        csv_free(parser);
        delete parser;
    }
};

class CsvReader {
  public:
    CsvReader(const std::string& path, const CsvRules& rules) : path_(path), rules_(rules) {
        columns_ = std::max({rules.Date, rules.Description, rules.Amount, rules.Debit, rules.Credit,
                             rules.Check, rules.Direction, rules.Balance});
    }

    Statement Read() {
        std::string text = ReadStatementText(path_);
        if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3); // a UTF-8 byte order mark
        std::unique_ptr<csv_parser, ParserFree> parser(new csv_parser);
        // Strict: a quote inside an unquoted field, or text after a closing quote, is an
        // error, and so is a quoted field still open at the end of the file.
        if (csv_init(parser.get(), CSV_STRICT | CSV_STRICT_FINI) != 0) throw std::bad_alloc();
        csv_set_delim(parser.get(), static_cast<unsigned char>(rules_.Separator));
        // A record takes a line at least, and no more lines are taken than a register holds:
        // room for them all, so that none is moved.
        statement_.Lines.reserve(
            std::min(size_t(std::count(text.begin(), text.end(), '\n')) + 1, size_t(MaxEntries)));
        Gathered gathered;
        bool betweenRecords = true;
        int lineNumber = 0;
        for (size_t at = 0; at < text.size(); ++lineNumber) {
            size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
            std::string_view line = std::string_view(text).substr(at, end - at);
            at = end;
            if (lineNumber < rules_.Skip) continue;
            if (betweenRecords && !IsBlank(line)) {
                gathered.RecordLine = lineNumber + 1;
                betweenRecords = false;
            }
            if (csv_parse(parser.get(), line.data(), line.size(), OnField, OnRecordEnd,
                          &gathered) != line.size())
                Refuse(lineNumber + 1, ParseProblem(parser.get()));
            if (!gathered.Records.empty()) betweenRecords = true;
            TakeRecords(gathered);
        }
        if (csv_fini(parser.get(), OnField, OnRecordEnd, &gathered) != 0)
            Refuse(gathered.RecordLine, "a quoted field is not closed before the end of the file");
        TakeRecords(gathered);
        NumberAlikeLines();
        statement_.Closing = ClosingBalance();
        return std::move(statement_);
    }

  private:
    [[noreturn]] void Refuse(int line, const std::string& what) const {
        throw StatementFailure{ShownText(path_) + ": line " + std::to_string(line) + ": " + what};
    }

    static std::string ParseProblem(csv_parser* parser) {
        if (csv_error(parser) == CSV_EPARSE)
            return "a quote out of place (a field is quoted whole, and a quote inside it is "
                   "written twice)";
        return csv_strerror(csv_error(parser));
    }

    // A line of blanks alone, which libcsv passes over as it does an empty one.
    bool IsBlank(std::string_view line) const {
        return std::all_of(line.begin(), line.end(), [&](char c) {
            return c != rules_.Separator && (c == ' ' || c == '\t' || c == '\r' || c == '\n');
        });
    }

    void TakeRecords(Gathered& gathered) {
        for (const Record& record : gathered.Records) {
            // Counted as they come, so that a statement no register could take is refused
            // before it is read whole.
            if (statement_.Lines.size() == size_t(MaxEntries))
                Refuse(record.Line, "the statement holds more than the 32,767 lines a register "
                                    "could take");
            statement_.Lines.push_back(Line(gathered, record));
        }
        gathered.Taken();
    }

    StatementLine Line(const Gathered& gathered, const Record& record) {
        int n = record.Line;
        if (int(record.Fields) < columns_)
            Refuse(n, "has " + std::to_string(record.Fields) + " columns; the rules read column " +
                          std::to_string(columns_));
        auto field = [&](int column) { return gathered.Field(record, column); };
        StatementLine line;
        line.Where = "line " + std::to_string(n);
        line.Posted = Day(n, std::string(Trimmed(field(rules_.Date), " \t")));
        line.Cents = Amount(n, field);
        line.Payee = std::string(field(rules_.Description));
        if (rules_.Check) {
            std::string check(Trimmed(field(rules_.Check), " \t"));
            // A reference that is no number is no check number; the line is taken without it.
            if (std::all_of(check.begin(), check.end(),
                            [](char c) { return c >= '0' && c <= '9'; }))
                line.CheckNumber = check;
            else
                line.NotCheckNumber = check;
        }
        if (rules_.Balance) {
            std::string_view balance = field(rules_.Balance);
            if (!Trimmed(balance, " \t").empty())
                balances_.push_back({statement_.Lines.size(), Cents(n, "the balance", balance)});
        }
        // Only an amount of 0 needs its column's word for its direction.
        bool out = line.Cents < 0 || (line.Cents == 0 && out_ != rules_.Negate);
        line.Kind = !line.CheckNumber.empty() ? BankKind::Check
                    : out                     ? BankKind::Debit
                                              : BankKind::Credit;
        // The date, amount and description; NumberAlikeLines adds how often they came before.
        std::string& id = line.Id;
        id.reserve(40 + line.Payee.size());
        id += IsoDate(line.Posted);
        id += '|';
        id += std::to_string(line.Cents);
        id += '|';
        id += line.Payee;
        return line;
    }

    // Ends each line's id with the number of lines alike in date, amount and description
    // before it, so that two such lines are two transactions.
    void NumberAlikeLines() {
        std::vector<int> before(statement_.Lines.size());
        {
            std::unordered_map<std::string_view, int> seen(statement_.Lines.size());
            for (size_t i = 0; i < before.size(); ++i)
                before[i] = seen[statement_.Lines[i].Id]++;
        }
        for (size_t i = 0; i < before.size(); ++i) {
            statement_.Lines[i].Id += '|';
            statement_.Lines[i].Id += std::to_string(before[i]);
        }
    }

    PostedDay Day(int n, const std::string& text) {
        // A statement has a few dates for many lines: each is parsed once.
        if (auto known = days_.find(text); known != days_.end()) return known->second;
        std::tm tm{};
        const char* end = strptime(text.c_str(), rules_.DateFormat.c_str(), &tm);
        if (end != text.c_str() + text.size())
            Refuse(n, "the date \"" + ShownText(text) + "\" does not fit the date-format \"" +
                          ShownText(rules_.DateFormat) + "\"");
        PostedDay day{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
        if (!IsCalendarDay(day))
            Refuse(n, "the date \"" + ShownText(text) + "\" is no day of the calendar");
        days_.emplace(text, day);
        return day;
    }

    // The line's signed amount: a signed column, signed by the direction column when there is
    // one, or a debit or a credit, whose signs are only the bank's decoration.
    template <typename Field> int64_t Amount(int n, const Field& field) {
        int64_t cents = 0;
        out_ = false;
        if (rules_.Amount) {
            cents = Cents(n, "the amount", field(rules_.Amount));
            if (rules_.Direction) {
                std::string direction(Trimmed(field(rules_.Direction), " \t"));
                for (char& c : direction)
                    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
                out_ =
                    std::find(rules_.Out.begin(), rules_.Out.end(), direction) != rules_.Out.end();
                cents = out_ ? -std::abs(cents) : std::abs(cents);
            }
        } else {
            int64_t debit = std::abs(Cents(n, "the debit", field(rules_.Debit), true));
            int64_t credit = std::abs(Cents(n, "the credit", field(rules_.Credit), true));
            if (debit && credit) Refuse(n, "has both a debit and a credit");
            if (!debit && !credit) Refuse(n, "has neither a debit nor a credit");
            out_ = debit != 0;
            cents = credit - debit;
        }
        return rules_.Negate ? -cents : cents;
    }

    // An amount as exports write it; an empty debit or credit is none.
    int64_t Cents(int n, const char* what, std::string_view text, bool emptyIsNone = false) const {
        std::string_view number = Trimmed(text, " \t");
        if (emptyIsNone && number.empty()) return 0;
        CentsReading amount = ReadExportCents(number, rules_.DecimalMark);
        if (!amount.Problem.empty())
            Refuse(n, what + (" \"" + ShownText(number) + "\" ") + amount.Problem);
        return amount.Cents;
    }

    // The balance after the latest line, as of its day: of the latest posted day, the last
    // line when the statement runs from the oldest line to the newest, else the first. A
    // statement of one day runs as its balances say (each the one before it and its amount)
    // or else in file order.
    std::optional<StatementBalance> ClosingBalance() const {
        if (balances_.empty()) return std::nullopt;
        const std::vector<StatementLine>& lines = statement_.Lines;
        int64_t first = DayNumber(lines[balances_.front().Line].Posted);
        int64_t last = DayNumber(lines[balances_.back().Line].Posted);
        bool newestFirst = first > last;
        if (first == last && balances_.size() > 1) {
            const LineBalance& a = balances_[0];
            const LineBalance& b = balances_[1];
            newestFirst = a.Cents - b.Cents == lines[a.Line].Cents &&
                          b.Cents - a.Cents != lines[b.Line].Cents;
        }
        const LineBalance* latest = nullptr;
        int64_t latestDay = 0;
        for (const LineBalance& balance : balances_) {
            int64_t day = DayNumber(lines[balance.Line].Posted);
            if (!latest || day > latestDay || (day == latestDay && !newestFirst)) {
                latest = &balance;
                latestDay = day;
            }
        }
        int64_t cents = rules_.Negate ? -latest->Cents : latest->Cents;
        return StatementBalance{cents, lines[latest->Line].Posted};
    }

    std::string path_;
    const CsvRules& rules_;
    int columns_ = 0; // the highest column the rules read
    Statement statement_;
    std::unordered_map<std::string, PostedDay> days_; // the dates parsed, by their text
    struct LineBalance {
        size_t Line; // in statement_.Lines
        int64_t Cents;
    };
    std::vector<LineBalance> balances_; // of the lines with a balance, in file order
    bool out_ = false;                  // the line being read is money out
};
} // namespace

Statement ReadCsvStatement(const std::string& path, const CsvRules& rules) {
    return CsvReader(path, rules).Read();
}
