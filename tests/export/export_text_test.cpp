// The text rules of the export: amounts, dates, code page 437, and what journals and CSV
// readers would misread.
#include "export/export_text.h"
#include "platform/cp437.h"

#include <gtest/gtest.h>

TEST(ExportText, CentsAsDecimalsWithTwoPlaces) {
    // A half is decided by the stored value of cents / 100, not by its decimal spelling. 12.5
    // gives 0.125, an exact tie, and goes away from zero to 0.13; 1.5 falls just below its half
    // and 2.5 just above, hence 0.01 and 0.03. 1e20 cents exceed a 64-bit integer, so a conversion
    // through one would fail here.
    const struct {
        double Cents;
        const char* Text;
    } cases[] = {
        {0, "0.00"},
        {5, "0.05"},
        {-5, "-0.05"},
        {123456, "1234.56"},
        {-100000, "-1000.00"},
        {-0.4, "0.00"}, // no "-0.00"
        {12.6, "0.13"},
        {1e20, "1000000000000000000.00"},
        // Halves as qmx shows them: away from zero on the exact value of cents / 100.
        {12.5, "0.13"},
        {-12.5, "-0.13"},
        {0.5, "0.01"},
        {1.5, "0.01"}, // 0.015 is 0.01499... in binary
        {2.5, "0.03"},
        {100001.5, "1000.01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CentsText(c.Cents), c.Text) << c.Cents;
}

TEST(ExportText, TheDayBeforeCrossesMonthsYearsAndLeapDays) {
    // 2000 is a leap year although it ends a century, since 400 divides it, and 1989 is none. The
    // day before 1970-01-01 needs a day count that may go below zero.
    const struct {
        CalendarDate Date;
        const char* Before;
    } cases[] = {
        {{1988, 3, 15}, "1988-03-14"}, {{2000, 3, 1}, "2000-02-29"}, {{1989, 3, 1}, "1989-02-28"},
        {{1970, 1, 1}, "1969-12-31"},  {{1988, 5, 1}, "1988-04-30"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsoDate(DayBefore(c.Date)), c.Before) << c.Before;
}

TEST(ExportText, CodePage437BytesBecomeTheirGlyphs) {
    EXPECT_EQ(Cp437ToUtf8("Caf\x82 \x81"), "Café ü");
    // Control bytes are the PC's glyphs, so no line end or escape reaches the output.
    EXPECT_EQ(Cp437ToUtf8("a\r\n\tb\x1b"), "a♪◙○b←");
    // The explicit length is needed because the text begins with a zero byte, where a plain C
    // string would end.
    EXPECT_EQ(Cp437ToUtf8(std::string("\0x\x7f\xff", 4)), " x⌂\u00A0");
    EXPECT_EQ(Cp437ToUtf8("\xc9\xcd\xbb"), "╔═╗");
}

TEST(ExportText, JournalTextsCannotEndAFieldOrStartAComment) {
    // Only an account part gives up its colon, which separates account levels, and its double
    // blanks, which would end the name. A code stands in parentheses in the journal, so its own
    // become brackets.
    const struct {
        const char* Utf8;
        const char* Account;
        const char* Payee;
        const char* Code;
    } cases[] = {
        {"Food: drink", "Food. drink", "Food: drink", "Food: drink"},
        {"rent; paid", "rent, paid", "rent, paid", "rent; paid"},
        {"  two  spaces  ", "two spaces", "two  spaces", "two  spaces"},
        {"\u00A0\u00A0nbsp\u00A0\u00A0x", "nbsp x", "nbsp  x", "nbsp  x"},
        {"(12)", "(12)", "(12)", "[12]"},
        {"", "(none)", "", ""},
        {"   ", "(none)", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AccountPart(c.Utf8, "(none)"), c.Account) << c.Utf8;
        EXPECT_EQ(PayeeText(c.Utf8), c.Payee) << c.Utf8;
        EXPECT_EQ(CodeText(c.Utf8), c.Code) << c.Utf8;
    }
}

TEST(ExportText, CsvFieldsAreQuotedWhenAReaderWouldSplitOrTrimThem) {
    // Quotes inside a field are doubled and the field is then quoted. A no-break space at the edge
    // counts as a blank, while a semicolon needs no quoting.
    const struct {
        const char* Utf8;
        const char* Field;
    } cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {" lead", "\" lead\""},
        {"trail ", "\"trail \""},
        {"\u00A0nbsp", "\"\u00A0nbsp\""},
        {"semi;colon", "semi;colon"},
        {"line\r\nend", "\"line\r\nend\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CsvField(c.Utf8), c.Field) << c.Utf8;
}
