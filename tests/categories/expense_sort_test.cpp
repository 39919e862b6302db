// The Shell sort of the expense definitions: its three orders, byte comparison and equal keys.
#include "categories/expense_file.h"
#include "categories/expense_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
// A definition named by its code, so that an order reads as a list of codes.
struct Item {
    const char* Code;
    // Empty by default, so a case that sorts by code can list codes alone.
    const char* Family = "";
    const char* Text = "";
};

// Puts items[0] in slot 1, since the table counts from 1. Each slot used is replaced whole,
// starting from a zeroed record. Slot 0 and the slots past the last item keep what an earlier test
// left there.
void Fill(const std::vector<Item>& items) {
    ExpenseCount = int(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        ExpenseDef d{};
        d.IdCode.Set(items[i].Code);
        d.Family.Set(items[i].Family);
        d.Definition.Set(items[i].Text);
        ExpenseTable[i + 1] = d;
    }
}

// Reads slots from through to, both included. It can look past ExpenseCount, which the tests use
// to see that later slots were left alone.
std::vector<std::string> Codes(int from, int to) {
    std::vector<std::string> codes;
    for (int i = from; i <= to; ++i)
        codes.push_back(ExpenseTable[i].IdCode.Text());
    return codes;
}

// Items go into the table in the order listed. Expected holds codes only, so a case that sorts by
// another field gives its records distinct codes to tell them apart.
struct SortCase {
    const char* Name;
    ExpenseOrder Order;
    std::vector<Item> Items;
    std::vector<std::string> Expected; // codes in table order afterwards
};

class SortOrder : public ::testing::TestWithParam<SortCase> {};
} // namespace

TEST_P(SortOrder, PutsTheTableInItsOrder) {
    const SortCase& c = GetParam();
    Fill(c.Items);
    // The number of slots to sort is an argument of its own. Here it is the whole list.
    SortExpenses(c.Order, ExpenseCount);
    EXPECT_EQ(Codes(1, ExpenseCount), c.Expected);
}

// Equal keys are exchanged whenever they are compared, so small runs of them reverse.
INSTANTIATE_TEST_SUITE_P(
    ExpenseSort, SortOrder,
    ::testing::Values(
        SortCase{"CodePrefixFirst",
                 ExpenseOrder::ByIdCode,
                 {{"B"}, {"A1"}, {""}, {"A"}, {"AB"}},
                 {"", "A", "A1", "AB", "B"}},
        SortCase{"CodeLowerCaseAfterUpper",
                 ExpenseOrder::ByIdCode,
                 {{"b"}, {"Z"}, {"a"}, {"B"}},
                 {"B", "Z", "a", "b"}},
        SortCase{"CodeBytesAbove127Last",
                 ExpenseOrder::ByIdCode,
                 {{"\x82"}, {"z"}, {"A"}},
                 {"A", "z", "\x82"}},
        SortCase{
            "CodeBlanksCount", ExpenseOrder::ByIdCode, {{"A "}, {"A"}, {" A"}}, {" A", "A", "A "}},
        SortCase{"FamilyThenDefinition",
                 ExpenseOrder::ByFamily,
                 {{"1", "HOME", "Rent"},
                  {"2", "CAR", "Gas"},
                  {"3", "HOME", "Phone"},
                  {"4", "CAR", "Repairs"},
                  {"5", "Car", "Aaa"},
                  {"6", "", "Zzz"}},
                 {"6", "2", "4", "5", "3", "1"}},
        SortCase{"DefinitionOnly",
                 ExpenseOrder::ByDefinition,
                 {{"1", "Z", "rent"}, {"2", "A", "Rent"}, {"3", "M", "Gas"}, {"4", "B", "Rental"}},
                 {"3", "2", "4", "1"}},
        SortCase{"EqualPairIsReversed",
                 ExpenseOrder::ByFamily,
                 {{"first", "HOME", "Rent"}, {"secnd", "HOME", "Rent"}},
                 {"secnd", "first"}},
        SortCase{"EqualThreeAreReversed",
                 ExpenseOrder::ByDefinition,
                 {{"a", "", "same"}, {"b", "", "same"}, {"c", "", "same"}},
                 {"c", "b", "a"}},
        SortCase{"OneStays", ExpenseOrder::ByIdCode, {{"Q"}}, {"Q"}}),
    [](const ::testing::TestParamInfo<SortCase>& info) { return std::string(info.param.Name); });

// Gap 2 then gap 1 over four equal keys: a b c d, then c d a b, then b a d c.
TEST(ExpenseSort, EqualKeysEndInTheOrderThePassesLeave) {
    // The codes are all equal and the families tell the records apart. The gap 1 pass reverses the
    // row it is given, so c d a b ends as b a d c, not as the full reversal d c b a.
    Fill({{"X", "a"}, {"X", "b"}, {"X", "c"}, {"X", "d"}});
    SortExpenses(ExpenseOrder::ByIdCode, 4);
    std::string families;
    for (int i = 1; i <= 4; ++i)
        families += ExpenseTable[i].Family.Text();
    EXPECT_EQ(families, "badc");
}

TEST(ExpenseSort, TouchesOnlyTheFirstNSlots) {
    Fill({{"D"}, {"C"}, {"B"}, {"A"}});
    // Four records are in the list but only three are to be sorted. The A in slot 4 would move to
    // the front if the sort went by ExpenseCount.
    SortExpenses(ExpenseOrder::ByIdCode, 3);
    EXPECT_EQ(Codes(1, 4), (std::vector<std::string>{"B", "C", "D", "A"}));
    // A count of zero is allowed and changes nothing.
    SortExpenses(ExpenseOrder::ByIdCode, 0);
    EXPECT_EQ(Codes(1, 4), (std::vector<std::string>{"B", "C", "D", "A"}));
}

TEST(ExpenseSort, SortsTheFullTableKeepingEveryRecordWhole) {
    ExpenseCount = ExpenseSlots;
    for (int i = 1; i <= ExpenseSlots; ++i) {
        ExpenseDef d{};
        // Slot numbers up to 250 fit in one byte, so each record carries its own mark at both
        // ends.
        d.Reserved = uint8_t(i);
        // The codes run from 999 in slot 1 down to 750 in slot 250. All have three digits, so byte
        // order and number order agree.
        d.IdCode.Set(std::to_string(1000 - i)); // descending
        d.Definition.Set("text " + std::to_string(i));
        d.ReservedTail[3] = uint8_t(i);
        ExpenseTable[i] = d;
    }
    ExpenseDef beyond{};
    // This code is lower than all the others. If the sort ever reached below slot 1, the record
    // would be drawn into the list and slot 0 would change.
    beyond.IdCode.Set("000");
    ExpenseTable[0] = beyond;
    SortExpenses(ExpenseOrder::ByIdCode, ExpenseCount);
    for (int i = 1; i <= ExpenseSlots; ++i) {
        // The record that was in slot 251 - i, every byte of it.
        int from = ExpenseSlots + 1 - i;
        EXPECT_EQ(ExpenseTable[i].IdCode.Text(), std::to_string(1000 - from)) << i;
        EXPECT_EQ(ExpenseTable[i].Reserved, uint8_t(from)) << i;
        EXPECT_EQ(ExpenseTable[i].ReservedTail[3], uint8_t(from)) << i;
        EXPECT_EQ(ExpenseTable[i].Definition.Text(), "text " + std::to_string(from)) << i;
    }
    EXPECT_EQ(ExpenseTable[0].IdCode.Text(), "000");
}
