// The register's date rules: stored texts read as days, and one table of year texts
// against every order and reading that uses the year window.
#include "records/stored_date.h"

#include "records/records.h"
#include "register/entry_order.h"
#include "reports/report_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(StoredDate, TextsBecomeDaysWithFullYears) {
    const struct {
        const char* Text;
        bool Valid;
        const char* Iso;
    } cases[] = {
        {"12-31-88", true, "1988-12-31"},
        {"01-01-00", true, "2000-01-01"},
        {"06-30-68", true, "2068-06-30"},
        {"06-30-69", true, "1969-06-30"},
        {"02-29-00", true, "2000-02-29"},
        {"02-29-88", true, "1988-02-29"},
        {"02-29-89", false, ""},
        {"04-31-88", false, ""},
        {"13-01-88", false, ""},
        {"00-10-88", false, ""},
        {"12-00-88", false, ""},
        {"12/31/88", false, ""},
        {"1-1-88", false, ""},
        {"  -  -  ", false, ""},
        {"12-31-8", false, ""},
        {"12-31-888", false, ""},
    };
    for (const auto& c : cases) {
        CalendarDate date;
        ASSERT_EQ(StoredDay(c.Text, date), c.Valid) << c.Text;
        if (c.Valid) {
            EXPECT_EQ(IsoDate(date), c.Iso) << c.Text;
        }
    }
}

namespace {
// The year texts in the order the register's dates compare them, with the full year each
// reads as (0 when it is no year): a blank-led text and an empty one come before every
// year, a one-digit text after every year.
struct YearCase {
    const char* Text;
    int FullYear;
};
constexpr YearCase YearsInOrder[] = {{"", 0},      {" 5", 0},    {"69", 1969}, {"99", 1999},
                                     {"00", 2000}, {"68", 2068}, {"5", 0}};

EntryRec Dated(const char* yy) {
    EntryRec e{};
    e.Item.Set("100");
    e.Date.Set(std::string("06-15-") + yy);
    return e;
}
} // namespace

TEST(StoredDate, YearTextsReadAndOrderAlikeForEveryUser) {
    for (const YearCase& c : YearsInOrder) {
        CalendarDate day;
        bool read = StoredDay(std::string("06-15-") + c.Text, day);
        EXPECT_EQ(read, c.FullYear != 0) << '"' << c.Text << '"';
        if (read) {
            EXPECT_EQ(day.Year, c.FullYear) << '"' << c.Text << '"';
        }
    }
    const size_t n = std::size(YearsInOrder);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) {
            const char *a = YearsInOrder[i].Text, *b = YearsInOrder[j].Text;
            bool before = i < j;
            std::string pair = std::string("\"") + a + "\" before \"" + b + "\"";
            EXPECT_EQ(SortYear(a).View() < SortYear(b).View(), before) << pair;
            EntryRec ea = Dated(a), eb = Dated(b);
            EXPECT_EQ(ReportDateKey(ea.Date) < ReportDateKey(eb.Date), before) << pair;
            EXPECT_EQ(InOrder(ea, eb, EntryOrder::YearDateItem), before) << pair;
            EXPECT_EQ(InOrder(ea, eb, EntryOrder::YearItemDate), before) << pair;
        }
}
