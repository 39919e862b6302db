// Reading the rules file (TOML): how a CSV statement's columns are read, and the [[match]]
// rules that give a new entry its expense code and description, their patterns compiled by
// RE2. Whatever is not valid names its line and key.
#include "import/import_text.h"
#include "import/statement.h"
#include "import/statement_text.h"
#include "records/run_error.h"
#include "screen/aligned_text.h"

#include <re2/re2.h>
#include <toml++/toml.h>

#include <algorithm>
#include <limits>

namespace {
constexpr size_t CodeSize = 5;         // an entry's expense code, LStr[5]
constexpr size_t DescriptionSize = 35; // an entry's description, LStr[35]

// The characters of UTF-8 text: its bytes that begin one.
size_t Characters(std::string_view text) {
    // A byte that continues a UTF-8 character has the form 10xxxxxx, so masking it with 0xC0
    // leaves 0x80 and it is not counted. "é" is the bytes C3 A9: C3 masks to C0 and counts, A9
    // masks to 80 and does not, giving 1 character.
    return size_t(std::count_if(text.begin(), text.end(),
                                [](char c) { return (uint8_t(c) & 0xC0) != 0x80; }));
}

// Turns one rules file into ImportRules. Read parses the text and hands each top-level key to Csv
// or Matches, which check the values through the small readers after them (Number, Column,
// Character, Words, Text). A problem ends the reading at once through Refuse, so the caller gets
// either rules that passed these checks or a StatementFailure, not a half-filled result.
class RulesReader {
  public:
    explicit RulesReader(const std::string& path) : path_(path) {}

    ImportRules Read() {
        std::string text = ReadStatementText(path_);
        toml::table root;
        try {
            // The parser's own error becomes a StatementFailure here, so a slip in syntax is
            // reported in the same "path:line: what" form as a wrong key. TOML forbids giving a
            // key twice, so the loops over a table meet each name at most once.
            root = toml::parse(text, path_);
        } catch (const toml::parse_error& error) {
            Refuse(error.source().begin.line, std::string(error.description()));
        }
        ImportRules rules;
        // toml++ keeps a table's keys sorted, not in file order, so of several mistakes the one
        // reported need not be the first in the file. A file without one of the two keys is
        // accepted, and that part of the rules keeps its defaults.
        for (auto&& [key, node] : root) {
            if (key == "csv")
                rules.Csv = Csv(key, node);
            else if (key == "match")
                rules.Match = Matches(key, node);
            else
                Refuse(key, "is not known; a rules file holds [csv] and [[match]]");
        }
        return rules;
    }

  private:
    // Does not return, and callers rely on it: a pointer or optional tested just before a Refuse
    // is used right after it with no further check.
    [[noreturn]] void Refuse(toml::source_index line, const std::string& what) const {
        throw StatementFailure{ShownText(path_) + ":" + std::to_string(line) + ": " + what};
    }
    // Gives the line of the key itself, not that of the table it stands in.
    [[noreturn]] void Refuse(const toml::key& key, const std::string& what) const {
        Refuse(key.source().begin.line, "key '" + ShownText(key.str()) + "' " + what);
    }

    CsvRules Csv(const toml::key& key, const toml::node& node) const {
        const toml::table* table = node.as_table();
        if (!table) Refuse(key, "must be a table, [csv]");
        CsvRules csv;
        // Null means the key was not given. These pointers lead to keys held by the table, not to
        // copies made by the loop, so they can still be used after it, when a clash between two
        // keys is reported at the line of one of them.
        const toml::key* amount = nullptr;
        const toml::key* debit = nullptr;
        const toml::key* credit = nullptr;
        const toml::key* direction = nullptr;
        const toml::key* out = nullptr;
        bool hasDate = false, hasFormat = false, hasDescription = false;
        for (auto&& [name, value] : *table) {
            if (name == "skip") {
                csv.Skip = Number(name, value, 0, "a number of lines, 0 or more");
            } else if (name == "separator") {
                csv.Separator = Character(name, value);
                // Quotes and line ends already have a meaning in CSV, so a separator equal to one
                // could not be told apart from it.
                if (csv.Separator == '"' || csv.Separator == '\r' || csv.Separator == '\n')
                    Refuse(name, "cannot be a quote or a line end");
            } else if (name == "date") {
                csv.Date = Column(name, value);
                hasDate = true;
            } else if (name == "date-format") {
                const toml::value<std::string>* format = value.as_string();
                if (!format || format->get().empty())
                    Refuse(name, "must be a date format for strptime, such as \"%m/%d/%Y\"");
                csv.DateFormat = format->get();
                hasFormat = true;
            } else if (name == "description") {
                csv.Description = Column(name, value);
                hasDescription = true;
            } else if (name == "amount") {
                csv.Amount = Column(name, value);
                amount = &name;
            } else if (name == "debit") {
                csv.Debit = Column(name, value);
                debit = &name;
            } else if (name == "credit") {
                csv.Credit = Column(name, value);
                credit = &name;
            } else if (name == "check") {
                csv.Check = Column(name, value);
            } else if (name == "direction") {
                csv.Direction = Column(name, value);
                direction = &name;
            } else if (name == "out") {
                csv.Out = Words(name, value);
                out = &name;
            } else if (name == "negate") {
                if (!value.is_boolean()) Refuse(name, "must be true or false");
                // The optional is sure to hold a value once the node is known to be a boolean.
                csv.Negate = *value.value<bool>();
            } else if (name == "balance") {
                csv.Balance = Column(name, value);
            } else if (name == "decimal-mark") {
                csv.DecimalMark = Character(name, value);
                if (csv.DecimalMark != '.' && csv.DecimalMark != ',')
                    Refuse(name, "must be \".\" or \",\"");
            } else {
                Refuse(name, "is not known in [csv]");
            }
        }
        // A missing key has no line of its own, so the line of the [csv] table is named instead.
        int line = table->source().begin.line;
        if (!hasDate) Refuse(line, "[csv] has no key 'date'");
        if (!hasFormat) Refuse(line, "[csv] has no key 'date-format'");
        if (!hasDescription) Refuse(line, "[csv] has no key 'description'");
        // Combinations can be judged only when all keys have been read. What passes these tests is
        // either 'amount', with 'direction' and 'out' both given or both left out, or 'debit' with
        // 'credit' and neither of those two.
        if (amount && (debit || credit))
            Refuse(*amount, "cannot stand beside 'debit' and 'credit'");
        if (debit && !credit) Refuse(*debit, "needs key 'credit' beside it");
        if (credit && !debit) Refuse(*credit, "needs key 'debit' beside it");
        // By now 'debit' and 'credit' are both given or both absent, so testing one of them is
        // enough.
        if (!amount && !debit) Refuse(line, "[csv] has no key 'amount' (or 'debit' and 'credit')");
        if (direction && !amount) Refuse(*direction, "reads the direction of key 'amount'");
        if (direction && !out) Refuse(*direction, "needs key 'out' beside it");
        if (out && !direction) Refuse(*out, "needs key 'direction' beside it");
        return csv;
    }

    std::vector<MatchRule> Matches(const toml::key& key, const toml::node& node) const {
        const toml::array* array = node.as_array();
        // A plain [match] table is not an array and is refused. Knowing that the elements are all
        // tables is what makes dereferencing as_table() valid in the loop. The rules keep their
        // order in the file.
        if (!array || !array->is_array_of_tables()) Refuse(key, "must be tables, [[match]]");
        std::vector<MatchRule> rules;
        for (const toml::node& element : *array) {
            const toml::table& table = *element.as_table();
            MatchRule rule;
            int line = table.source().begin.line;
            // Kept with the rule because its code is checked against the expense definitions
            // later, when the plan is made, and a warning then has to name this place.
            rule.Where = ShownText(path_) + ":" + std::to_string(line);
            bool hasPattern = false;
            for (auto&& [name, value] : table) {
                if (name == "pattern") {
                    rule.Pattern = Text(name, value, "must be a regular expression");
                    std::string problem;
                    // Compiling here lets a bad pattern be refused at its own line, and lets the
                    // rule be tried on many payees without compiling it again.
                    rule.Expression = CompilePattern(rule.Pattern, problem);
                    if (!rule.Expression)
                        Refuse(name, "is not a regular expression RE2 reads: " + problem);
                    hasPattern = true;
                } else if (name == "code") {
                    rule.Code = Text(name, value, "must be an expense code");
                    // Codes are typed in upper case in qmx.
                    for (char& c : rule.Code)
                        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
                    // Tested after the change to upper case, so "food" is kept as "FOOD". The size
                    // is in bytes, which equals characters here because the range test admits
                    // ASCII alone.
                    if (rule.Code.empty() || rule.Code.size() > CodeSize ||
                        !std::all_of(rule.Code.begin(), rule.Code.end(),
                                     [](char c) { return c > ' ' && c < 0x7F; }))
                        Refuse(name, "must be an expense code of 1 to 5 letters or digits");
                } else if (name == "description") {
                    std::string text = Text(name, value, "must be an entry's description");
                    rule.Description = RegisterDescription(text);
                    // The length is taken from the trimmed text as typed, not from its register
                    // form, and in characters, not bytes: 35 times "é" is 70 bytes and still
                    // passes.
                    if (rule.Description.empty() ||
                        Characters(Trimmed(text, " \t")) > DescriptionSize)
                        Refuse(name, "must be a description of 1 to 35 characters");
                } else {
                    Refuse(name, "is not known in [[match]]");
                }
            }
            if (!hasPattern) Refuse(line, "[[match]] has no key 'pattern'");
            // An empty string means the key was not given, as an empty value has been refused
            // above. Either key alone is enough; with neither, the rule would have nothing to give
            // an entry.
            if (rule.Code.empty() && rule.Description.empty())
                Refuse(line, "[[match]] has neither key 'code' nor key 'description'");
            rules.push_back(std::move(rule));
        }
        return rules;
    }

    int Number(const toml::key& key, const toml::node& value, int64_t least,
               const char* what) const {
        // The test for an integer comes first because value<int64_t>() would also convert a float
        // such as 3.0. The limits are checked on the 64-bit number before it is narrowed:
        // 5000000000 is above 2147483647 and is refused, not wrapped.
        std::optional<int64_t> number = value.is_integer() ? value.value<int64_t>() : std::nullopt;
        if (!number || *number < least || *number > std::numeric_limits<int>::max())
            Refuse(key, std::string("must be ") + what);
        return int(*number);
    }

    int Column(const toml::key& key, const toml::node& value) const {
        return Number(key, value, 1, "a column number, 1 or more");
    }

    char Character(const toml::key& key, const toml::node& value) const {
        const toml::value<std::string>* text = value.as_string();
        // The size is in bytes: a tab is one and passes, "é" is two in UTF-8 and is refused.
        if (!text || text->get().size() != 1) Refuse(key, "must be one character");
        return text->get()[0];
    }

    // Texts, compared without regard to case: kept in upper case.
    std::vector<std::string> Words(const toml::key& key, const toml::node& value) const {
        const toml::array* array = value.as_array();
        std::vector<std::string> words;
        if (array)
            for (const toml::node& element : *array) {
                const toml::value<std::string>* text = element.as_string();
                if (!text) break;
                std::string word(Trimmed(text->get(), " \t"));
                // Only a to z are raised, so a text compared with these words has to be raised the
                // same way to match.
                for (char& c : word)
                    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
                words.push_back(word);
            }
        // An element that is not a text ends the loop early, which shows as a difference in size:
        // ["DR", 5] gives 1 word for 2 elements. The null test must stay first, as size() is asked
        // of the array last.
        if (!array || words.empty() || words.size() != array->size())
            Refuse(key, "must be a list of texts, such as [\"DR\", \"Debit\"]");
        return words;
    }

    std::string Text(const toml::key& key, const toml::node& value, const char* what) const {
        const toml::value<std::string>* text = value.as_string();
        if (!text) Refuse(key, std::string(what) + ", a text");
        return text->get();
    }

    std::string path_;
};
} // namespace

ImportRules ReadImportRules(const std::string& path) {
    return RulesReader(path).Read();
}

// Returns null for a pattern RE2 cannot read and puts its message in problem; on success problem
// is left as it was. An RE2 object cannot be copied, so copies of a rule share one through the
// pointer.
std::shared_ptr<const re2::RE2> CompilePattern(const std::string& pattern, std::string& problem) {
    RE2::Options options;
    options.set_case_sensitive(false);
    // The error goes back through problem, so RE2 need not log it as well.
    options.set_log_errors(false);
    auto expression = std::make_shared<const re2::RE2>(pattern, options);
    if (expression->ok()) return expression;
    problem = expression->error();
    return nullptr;
}

bool RuleFits(const MatchRule& rule, std::string_view payee) {
    // The pattern may match anywhere in the payee: "market" fits "SUPERMARKET 12", "^market" does
    // not. Expression must not be null; Matches ensures that by refusing a rule without a pattern
    // that compiled.
    return RE2::PartialMatch(payee, *rule.Expression);
}
