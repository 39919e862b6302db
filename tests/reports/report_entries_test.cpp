// The report date range: dates compare by year in full, then month and day; and the
// definitions found by code.
#include "categories/expense_file.h"
#include "reports/report_dates.h"
#include "reports/report_entries.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(ReportDateRange, ComparesYearsInFull) {
    struct {
        const char* Start;
        const char* End;
        const char* Date;
        bool In;
    } cases[] = {
        {"01-01-88", "12-31-88", "12-31-88", true},  {"01-01-88", "12-31-88", "01-01-88", true},
        {"01-01-88", "12-31-88", "01-01-89", false}, {"01-01-88", "12-31-88", "12-31-87", false},
        {"12-01-88", "01-31-89", "12-15-88", true},  {"12-01-88", "01-31-89", "01-15-89", true},
        {"12-01-99", "01-31-00", "12-31-99", true},  {"12-01-99", "01-31-00", "01-01-00", true},
        {"12-01-99", "01-31-00", "02-01-00", false}, {"01-01-69", "12-31-68", "06-15-99", true},
        {"01-01-69", "12-31-68", "06-15-00", true},  {"01-01-00", "12-31-68", "01-01-69", false},
        {"02-01-26", "01-01-26", "01-15-26", false}, // a start after the end takes nothing
    };
    for (const auto& c : cases) {
        ReportStartDate.Set(c.Start);
        ReportEndDate.Set(c.End);
        EntryRec e{};
        e.Date.Set(c.Date);
        EXPECT_EQ(InReportRange(e), c.In) << c.Date << " in " << c.Start << ".." << c.End;
    }
}

namespace {
// The date key's order as text: the year in full (a text that is not two digits as it
// stands), then "MM-DD".
std::string DateKeyText(const LStr<8>& date) {
    const uint8_t* c = date.Chars;
    std::string yy = {char(c[6]), char(c[7])};
    bool digits = yy[0] >= '0' && yy[0] <= '9' && yy[1] >= '0' && yy[1] <= '9';
    std::string year = digits ? (yy < "69" ? "20" : "19") + yy : yy;
    return year + std::string(reinterpret_cast<const char*>(c), 5);
}

LStr<8> StoredDate(const std::string& eight) {
    LStr<8> date{};
    date.Set(eight);
    return date;
}

// The code's bytes, and a length byte that may say otherwise (a damaged record).
LStr<5> Code(const std::string& text, int length = -1) {
    LStr<5> code{};
    code.Set(text);
    if (length >= 0) code.Len = uint8_t(length);
    return code;
}
} // namespace

TEST(ReportDateKey, OrdersAsTheYearInFullThenMonthAndDay) {
    // Around the century's turn, each character's edges, and damaged bytes: above "9",
    // above 127, and a short length whose bytes past it still count.
    auto with = [](std::string date, size_t at, char c) {
        date[at] = c;
        return date;
    };
    std::vector<LStr<8>> dates;
    for (const std::string& d :
         {std::string("12-31-68"),     std::string("01-01-69"),     std::string("12-31-99"),
          std::string("01-01-00"),     std::string("06-15-6:"),     std::string("06-15-59"),
          std::string("06-15-70"),     std::string("06-15-7 "),     std::string("12-31-88"),
          std::string("12-30-88"),     std::string("11-31-88"),     std::string("12-31-8A"),
          std::string("06-15-  "),     std::string("06-15-//"),     with("01-01-88", 0, '\xff'),
          with("01-01-88", 4, '\xff'), with("06-15-00", 6, '\xff'), with("06-15-60", 7, '\xff'),
          with("06-15-80", 6, '\x80'), with("06-15-88", 7, '\x80')})
        dates.push_back(StoredDate(d));
    LStr<8> shortened = StoredDate("01-01-00");
    shortened.Len = 2;
    dates.push_back(shortened);
    for (const LStr<8>& a : dates)
        for (const LStr<8>& b : dates) {
            std::string ta = DateKeyText(a), tb = DateKeyText(b);
            EXPECT_EQ(ReportDateKey(a) < ReportDateKey(b), ta < tb) << ta << " < " << tb;
            EXPECT_EQ(ReportDateKey(a) == ReportDateKey(b), ta == tb) << ta << " == " << tb;
        }
}

TEST(ExpenseCodeIndex, FindsWhatFindExpenseFinds) {
    // A full table: duplicates, codes that differ in case, length or bytes past the
    // length, an empty code, damaged lengths, then codes enough to crowd the index.
    std::vector<LStr<5>> codes = {
        Code(""),   Code("GAS"),      Code("GAS"),      Code("gas"),
        Code("GA"), Code("GASXY"),    Code("GASXY", 9), Code(std::string("AB\0C", 4)),
        Code("AB"), Code("ZZZZZ", 0), Code("\xff\x80")};
    for (int i = 0; codes.size() < size_t(ExpenseSlots); ++i)
        codes.push_back(Code("C" + std::to_string(i * 37)));
    ExpenseCount = ExpenseSlots;
    for (int i = 0; i < ExpenseSlots; ++i) {
        ExpenseTable[i + 1] = ExpenseDef{};
        ExpenseTable[i + 1].IdCode = codes[size_t(i)];
    }
    // What entries may carry: every code of the table, the same codes with other bytes
    // past their lengths, and codes no definition has.
    std::vector<LStr<5>> lookups = codes;
    for (LStr<5> code : codes) {
        for (int i = code.Length(); i < 5; ++i)
            code.Chars[i] = uint8_t('#' + i);
        lookups.push_back(code);
    }
    for (const std::string& text :
         {std::string("GASX"), std::string("G"), std::string("XYZ"), std::string("ga"),
          std::string("C"), std::string("C9250"), std::string("AB\0D", 4), std::string("\xff"),
          std::string("\xff\x80\x80")})
        lookups.push_back(Code(text));
    lookups.push_back(Code("GASXY", 4));
    lookups.push_back(Code(std::string("AB\0C", 4), 3));

    ExpenseCodeIndex index;
    IndexExpenseCodes(index);
    for (const LStr<5>& code : lookups)
        EXPECT_EQ(IndexedExpense(index, code), FindExpense(code))
            << "code \"" << code.Text() << "\" length " << int(code.Len);

    // Fewer definitions: the slots past ExpenseCount are not looked at.
    ExpenseCount = 3;
    IndexExpenseCodes(index);
    for (const LStr<5>& code : lookups)
        EXPECT_EQ(IndexedExpense(index, code), FindExpense(code))
            << "code \"" << code.Text() << "\" of 3 definitions";
}
