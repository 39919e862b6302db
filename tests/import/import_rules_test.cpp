// Reading the rules file: every key of [csv] and [[match]], and each way a file is not valid
// named by its line and key.
#include "import/statement.h"
#include "import/statement_files.h"

#include <gtest/gtest.h>

#include <optional>

namespace {
// Writes text to a fresh TempDir and reads it back by its bare name, so every message begins
// "rules.toml:" with no path before it. The bare name resolves only while the temporary directory
// is the working one, so dir has to live until the read is done.
ImportRules ReadText(const std::string& text) {
    TempDir dir;
    WriteText(dir, "rules.toml", text);
    return ReadImportRules("rules.toml");
}

// Gives the message of the StatementFailure, or nothing when the text is read. The tests compare
// the result with a string, and an empty optional equals no string, so a text accepted by mistake
// fails the comparison too. An exception of another type passes through and fails the test.
std::optional<std::string> Failure(const std::string& text) {
    try {
        ReadText(text);
    } catch (const StatementFailure& failure) {
        return failure.Message;
    }
    return std::nullopt;
}

const std::string SignedCsv = "[csv]\n"
                              "skip = 1\n"
                              "date = 1\n"
                              "date-format = \"%m/%d/%Y\"\n"
                              "description = 3\n"
                              "amount = 4\n";
} // namespace

// Gives every value a form that differs from its default or its stored form, then reads the
// smallest rules to see the defaults, so a key that was ignored cannot pass unnoticed.
TEST(ImportRules, EveryKeyRead) {
    ImportRules rules = ReadText("# the bank's export\n"
                                 "[csv]\n"
                                 "skip = 2\n"
                                 "separator = \";\"\n"
                                 "date = 1\n"
                                 "date-format = \"%d.%m.%Y\"\n"
                                 "description = 3\n"
                                 "debit = 4\n"
                                 "credit = 5\n"
                                 "check = 2\n"
                                 "decimal-mark = \",\"\n"
                                 "[[match]]\n"
                                 "pattern = \"shell|exxon\"\n"
                                 "code = \"gas\"\n"
                                 "[[match]]\n"
                                 "pattern = \"^super\"\n"
                                 "code = \"FOOD\"\n");
    // Has to stop the test here, because the next line dereferences the optional.
    ASSERT_TRUE(rules.Csv);
    const CsvRules& csv = *rules.Csv;
    EXPECT_EQ(csv.Skip, 2);
    EXPECT_EQ(csv.Separator, ';');
    EXPECT_EQ(csv.Date, 1);
    EXPECT_EQ(csv.DateFormat, "%d.%m.%Y");
    EXPECT_EQ(csv.Description, 3);
    // Columns count from 1, which leaves 0 free to mean that the key was not given. Here debit and
    // credit stand in place of amount.
    EXPECT_EQ(csv.Amount, 0);
    EXPECT_EQ(csv.Debit, 4);
    EXPECT_EQ(csv.Credit, 5);
    EXPECT_EQ(csv.Check, 2);
    EXPECT_EQ(csv.DecimalMark, ',');
    ASSERT_EQ(rules.Match.size(), 2u);
    EXPECT_EQ(rules.Match[0].Pattern, "shell|exxon");
    EXPECT_EQ(rules.Match[0].Code, "GAS"); // as qmx takes a typed code
    EXPECT_EQ(rules.Match[1].Code, "FOOD");
    // Without case, anywhere in the payee, and anchors hold.
    EXPECT_TRUE(RuleFits(rules.Match[0], "POS 1234 Shell Oil"));
    EXPECT_FALSE(RuleFits(rules.Match[0], "Chevron"));
    EXPECT_TRUE(RuleFits(rules.Match[1], "SuperMart"));
    // The search ignores case and would find "Super" after "The ", so only the ^ of the pattern
    // keeps this payee out.
    EXPECT_FALSE(RuleFits(rules.Match[1], "The Super Store"));

    // The optional keys left out; [[match]] alone serves an OFX statement.
    ImportRules plain = ReadText(SignedCsv);
    ASSERT_TRUE(plain.Csv);
    EXPECT_EQ(plain.Csv->Separator, ',');
    EXPECT_EQ(plain.Csv->DecimalMark, '.');
    // Unlike separator and decimal-mark, check has no column to fall back on: 0 says that the file
    // has none.
    EXPECT_EQ(plain.Csv->Check, 0);
    EXPECT_EQ(plain.Csv->Amount, 4);
    EXPECT_TRUE(plain.Match.empty());
    ImportRules matchOnly = ReadText("[[match]]\npattern = \"rent\"\ncode = \"HOME\"\n");
    // A missing table leaves the optional empty instead of filling it with defaults, so the caller
    // can tell that there is nothing to read a CSV by.
    EXPECT_FALSE(matchOnly.Csv);
    EXPECT_EQ(matchOnly.Match.size(), 1u);
}

// Each message is compared whole. A missing key is reported at the line of its table header, as
// there is no line of its own to name, while a wrong value or an unknown key is reported at the
// line where it stands.
TEST(ImportRules, WhatIsNotValidNamesItsLineAndKey) {
    const std::string match = "[[match]]\npattern = \"shell\"\ncode = \"GAS\"\n";
    struct Case {
        std::string Text;
        std::string Message;
    } cases[] = {
        {"[csv]\ndate = 1\ndescription = 3\namount = 4\n",
         "rules.toml:1: [csv] has no key 'date-format'"},
        {"\n" + SignedCsv.substr(0, SignedCsv.find("description")) + "amount = 4\n",
         "rules.toml:2: [csv] has no key 'description'"},
        {"[csv]\ndate = 1\ndate-format = \"%m/%d/%Y\"\ndescription = 3\n",
         "rules.toml:1: [csv] has no key 'amount' (or 'debit' and 'credit')"},
        {SignedCsv + "credit = 5\ndebit = 6\n",
         "rules.toml:6: key 'amount' cannot stand beside 'debit' and 'credit'"},
        {"[csv]\ndate = 1\ndate-format = \"%m/%d/%Y\"\ndescription = 3\ndebit = 4\n",
         "rules.toml:5: key 'debit' needs key 'credit' beside it"},
        {"[csv]\nskip = 1\ndate = \"1\"\n",
         "rules.toml:3: key 'date' must be a column number, 1 or more"},
        {"[csv]\ndescription = 0\n",
         "rules.toml:2: key 'description' must be a column number, 1 or more"},
        {"[csv]\ncheck = 2.0\n", "rules.toml:2: key 'check' must be a column number, 1 or more"},
        {"[csv]\nskip = -1\n", "rules.toml:2: key 'skip' must be a number of lines, 0 or more"},
        {"[csv]\nseparator = \";;\"\n", "rules.toml:2: key 'separator' must be one character"},
        {"[csv]\nseparator = '\"'\n",
         "rules.toml:2: key 'separator' cannot be a quote or a line end"},
        {"[csv]\ndecimal-mark = \"'\"\n",
         "rules.toml:2: key 'decimal-mark' must be \".\" or \",\""},
        {"[csv]\ndate-format = 12\n",
         "rules.toml:2: key 'date-format' must be a date format for strptime, such as "
         "\"%m/%d/%Y\""},
        {SignedCsv + "delimiter = \";\"\n", "rules.toml:7: key 'delimiter' is not known in [csv]"},
        {match + "[matches]\n",
         "rules.toml:4: key 'matches' is not known; a rules file holds [csv] and [[match]]"},
        {"csv = 1\n", "rules.toml:1: key 'csv' must be a table, [csv]"},
        {"[match]\npattern = \"shell\"\n", "rules.toml:1: key 'match' must be tables, [[match]]"},
        {match + "[[match]]\npattern = \"exxon\"\n",
         "rules.toml:4: [[match]] has neither key 'code' nor key 'description'"},
        {match + "[[match]]\ncode = \"GAS\"\n", "rules.toml:4: [[match]] has no key 'pattern'"},
        {"[[match]]\npattern = \"shell\"\ncode = \"PETROL\"\n",
         "rules.toml:3: key 'code' must be an expense code of 1 to 5 letters or digits"},
        {"[[match]]\npattern = \"shell\"\ncode = \"GAS\"\nflags = \"i\"\n",
         "rules.toml:4: key 'flags' is not known in [[match]]"},
        {"[[match]]\npattern = 7\ncode = \"GAS\"\n",
         "rules.toml:2: key 'pattern' must be a regular expression, a text"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Failure(c.Text), c.Message) << c.Text;

    // The texts after these come from toml++ and the regular expression library.
    struct Prefix {
        std::string Text;
        std::string Start;
    } prefixes[] = {
        {match + "\n[csv]\nskip = \n", "rules.toml:6: "},
        {match + "code = \"GAS\"\n", "rules.toml:4: "}, // a key given twice
        {"[[match]]\ncode = \"GAS\"\npattern = \"shell(\"\n",
         "rules.toml:3: key 'pattern' is not a regular expression RE2 reads: "},
    };
    for (const Prefix& p : prefixes) {
        std::optional<std::string> message = Failure(p.Text);
        // The lines below dereference the message, so a text that was read has to end the test
        // here.
        ASSERT_TRUE(message) << p.Text;
        // substr from 0 cuts at the end of a message that is too short instead of throwing, so
        // such a message fails the comparison and is printed.
        EXPECT_EQ(message->substr(0, p.Start.size()), p.Start) << *message;
        // Longer than the prefix, so the library's own explanation does follow it.
        EXPECT_GT(message->size(), p.Start.size()) << *message;
    }

    TempDir dir;
    try {
        ReadImportRules("missing.toml");
        // Reached only when the read throws nothing; without it a missing file read as empty rules
        // would pass.
        ADD_FAILURE() << "a missing file was read";
    } catch (const StatementFailure& failure) {
        // No line number here, since no line was read. The words after the last colon are the
        // system's own for the error.
        EXPECT_EQ(failure.Message, "missing.toml: cannot be read: No such file or directory");
    }
}

// Covers the keys that settle the sign of an amount, the balance column, and rules that rewrite
// the payee, along with the conflicts between these keys.
TEST(ImportRules, TheSignKeysTheBalanceAndADescriptionAreRead) {
    ImportRules rules = ReadText(SignedCsv + "direction = 2\n"
                                             "out = [\"Af\", \" dr \"]\n"
                                             "negate = true\n"
                                             "balance = 5\n"
                                             "[[match]]\n"
                                             "pattern = \"ONLINE TRANSFER TO SAV\"\n"
                                             "description = \"  Transfer to savings  \"\n"
                                             "[[match]]\n"
                                             "pattern = \"caf\xC3\xA9\"\n"
                                             "code = \"FOOD\"\n"
                                             "description = \"Caf\xC3\xA9 M\xC3\xBCller\"\n");
    ASSERT_TRUE(rules.Csv);
    EXPECT_EQ(rules.Csv->Direction, 2);
    // The texts are trimmed and put in upper case as they are read: "Af" becomes "AF" and " dr "
    // becomes "DR".
    EXPECT_EQ(rules.Csv->Out, (std::vector<std::string>{"AF", "DR"}));
    EXPECT_TRUE(rules.Csv->Negate);
    EXPECT_EQ(rules.Csv->Balance, 5);
    ASSERT_EQ(rules.Match.size(), 2u);
    EXPECT_EQ(rules.Match[0].Description, "Transfer to savings");
    // A rule may give a description alone, and its code is then empty. Only a rule with neither
    // key is refused.
    EXPECT_EQ(rules.Match[0].Code, "");
    EXPECT_EQ(rules.Match[0].Where, "rules.toml:11");
    // The file is UTF-8 and the stored text has one byte a character: C3 A9 becomes 82 and C3 BC
    // becomes 81.
    EXPECT_EQ(rules.Match[1].Description, "Caf\x82 M\x81ller"); // code page 437
    // The payee is matched as UTF-8, and ignoring case reaches beyond ASCII: C3 89 is the capital
    // of the C3 A9 in the pattern.
    EXPECT_TRUE(RuleFits(rules.Match[1], "CAF\xC3\x89 DU COIN"));
    EXPECT_FALSE(ReadText(SignedCsv).Csv->Negate);

    struct Case {
        std::string Text;
        std::string Message;
    } cases[] = {
        {SignedCsv + "direction = 2\n", "rules.toml:7: key 'direction' needs key 'out' beside it"},
        {SignedCsv + "out = [\"DR\"]\n", "rules.toml:7: key 'out' needs key 'direction' beside it"},
        {SignedCsv + "direction = 2\nout = []\n",
         "rules.toml:8: key 'out' must be a list of texts, such as [\"DR\", \"Debit\"]"},
        {SignedCsv + "direction = 2\nout = [\"DR\", 1]\n",
         "rules.toml:8: key 'out' must be a list of texts, such as [\"DR\", \"Debit\"]"},
        {"[csv]\ndate = 1\ndate-format = \"%m/%d/%Y\"\ndescription = 3\ndebit = 4\ncredit = "
         "5\ndirection = 6\nout = [\"DR\"]\n",
         "rules.toml:7: key 'direction' reads the direction of key 'amount'"},
        {SignedCsv + "negate = 1\n", "rules.toml:7: key 'negate' must be true or false"},
        {SignedCsv + "balance = 0\n",
         "rules.toml:7: key 'balance' must be a column number, 1 or more"},
        {"[[match]]\npattern = \"x\"\ndescription = \"  \"\n",
         "rules.toml:3: key 'description' must be a description of 1 to 35 characters"},
        {"[[match]]\npattern = \"x\"\ndescription = \"" + std::string(36, 'd') + "\"\n",
         "rules.toml:3: key 'description' must be a description of 1 to 35 characters"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Failure(c.Text), c.Message) << c.Text;
    // 35 characters fit, each of them two bytes.
    std::string wide;
    // Makes 70 bytes of UTF-8 that become 35 bytes once converted, so a limit that counted the
    // bytes of the file would refuse this text.
    for (int i = 0; i < 35; ++i)
        wide += "\xC3\xA9";
    EXPECT_EQ(ReadText("[[match]]\npattern = \"x\"\ndescription = \"" + wide + "\"\n")
                  .Match[0]
                  .Description,
              std::string(35, '\x82'));
}

// The patterns come from the user and the payees from the bank: every pattern takes time in
// step with the payee, whatever it is, and a pattern RE2 does not take names its line.
TEST(ImportRules, PatternsTakeTimeInStepWithThePayee) {
    // The long run of one letter is what makes a backtracking matcher try the splits of (a|b)* or
    // (a*)* over and over, and the words after it let other patterns match only near the end.
    const std::string longPayee = "pay " + std::string(30000, 'a') + " grocery ab";
    const struct {
        // Goes through two levels of escapes: the four backslashes of the C++ source are two in
        // the file, and TOML turns these into the one that RE2 sees, as in \w+.
        const char* Pattern;
        // The search may start anywhere, so "(a|b)*c" fits through the c of "grocery", while
        // "^(a|aa)+$" fails at the p of "pay".
        bool Fits;
    } cases[] = {
        {"pay.*", true},    {"\\\\w+", true}, {".*grocery.*", true}, {"(a|b)*c", true},
        {"(a|b)*z", false}, {"(a*)*b", true}, {"^(a|aa)+$", false},  {"\\\\bgrocery\\\\b", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pattern);
        ImportRules rules =
            ReadText(std::string("[[match]]\npattern = \"") + c.Pattern + "\"\ncode = \"X\"\n");
        // No clock is read: a matcher whose time grew out of step with the payee would show as a
        // test that does not end.
        EXPECT_EQ(RuleFits(rules.Match[0], longPayee), c.Fits);
    }
    EXPECT_TRUE(RuleFits(ReadText("[[match]]\npattern = \"(a*)*b\"\ncode = \"X\"\n").Match[0],
                         std::string(138, 'a') + "b"));
    // PCRE's possessive form is not RE2's.
    EXPECT_EQ(Failure("[[match]]\ncode = \"X\"\npattern = \".*+x\"\n"),
              "rules.toml:3: key 'pattern' is not a regular expression RE2 reads: bad repetition "
              "operator: *+");
    // Nesting as deep as a file can write is compiled or refused, never a crash.
    std::string deep = std::string(20000, '(') + "a" + std::string(20000, ')');
    // Both outcomes are accepted here. What the test asks is that the process survives 20,000
    // nested groups.
    std::optional<std::string> message =
        Failure("[[match]]\ncode = \"X\"\npattern = \"" + deep + "\"\n");
    // A refusal still has to name the line and key. Without a message the pattern was compiled and
    // there is nothing more to check.
    if (message) {
        EXPECT_TRUE(message->starts_with("rules.toml:3: key 'pattern' ")) << *message;
    }
}
