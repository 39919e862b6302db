// The two entry orders and the Shell sort, against the gap-halving insertion done step
// by step.
#include "register/entry_order.h"

#include "support/entry_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {
// Name becomes part of the test's name, so it must be unique in the list and made of letters,
// digits or underscores.
struct OrderCase {
    const char* Name;
    EntryOrder Order;
    EntryRec First;
    EntryRec Second; // in order after First, and never before it
};

class EntryOrderCase : public ::testing::TestWithParam<OrderCase> {};

// Asking both ways round catches an order that answers true for everything, and one that takes the
// pair for equal.
TEST_P(EntryOrderCase, PutsTheFirstBeforeTheSecond) {
    const OrderCase& c = GetParam();
    EXPECT_TRUE(InOrder(c.First, c.Second, c.Order));
    EXPECT_FALSE(InOrder(c.Second, c.First, c.Order));
}

// Year, then item, then date: within a year the entries group by item, whatever their day.
constexpr EntryOrder Statement = EntryOrder::YearItemDate;
constexpr EntryOrder ByDate = EntryOrder::YearDateItem;

// Most pairs set a later key against the expected answer, so a wrong priority shows: in
// StatementItemAsText, 1001 comes first despite its later date, since "1" sorts before "9" as
// text. In DatePivotYear, 69 is 1969 and 68 is 2068. The byte 0xFB must compare as 251; as a
// signed char it would be negative and come before "Z".
INSTANTIATE_TEST_SUITE_P(
    Orders, EntryOrderCase,
    ::testing::Values(
        OrderCase{"StatementYearFirst", Statement, MakeEntry({.Item = "999", .Date = "12-31-87"}),
                  MakeEntry({.Item = "1", .Date = "01-01-88"})},
        OrderCase{"StatementItemAsText", Statement, MakeEntry({.Item = "1001", .Date = "05-01-87"}),
                  MakeEntry({.Item = "999", .Date = "01-01-87"})},
        OrderCase{"StatementDigitsBeforeDeposit", Statement,
                  MakeEntry({.Item = "99999999", .Date = "12-01-87"}),
                  MakeEntry({.Item = "Deposit ", .Date = "01-01-87"})},
        OrderCase{"StatementDepositBeforeMachine", Statement,
                  MakeEntry({.Item = "Deposit ", .Date = "12-01-87"}),
                  MakeEntry({.Item = "Machine ", .Date = "01-01-87"})},
        OrderCase{"StatementMachineBeforeService", Statement,
                  MakeEntry({.Item = "Machine ", .Date = "12-01-87"}),
                  MakeEntry({.Item = "Service ", .Date = "01-01-87"})},
        OrderCase{"StatementDateLast", Statement,
                  MakeEntry({.Item = "Deposit ", .Date = "01-02-87"}),
                  MakeEntry({.Item = "Deposit ", .Date = "01-03-87"})},
        OrderCase{"StatementPrefixFirst", Statement, MakeEntry({.Item = "12", .Date = "01-01-87"}),
                  MakeEntry({.Item = "123", .Date = "01-01-87"})},
        OrderCase{"StatementCenturyTurn", Statement, MakeEntry({.Item = "5", .Date = "12-31-99"}),
                  MakeEntry({.Item = "1", .Date = "01-05-00"})},
        OrderCase{"StatementBytesUnsigned", Statement, MakeEntry({.Item = "Z", .Date = "01-01-87"}),
                  MakeEntry({.Item = "\xFB", .Date = "01-01-87"})},
        OrderCase{"DateYearFirst", ByDate, MakeEntry({.Item = "1", .Date = "12-31-87"}),
                  MakeEntry({.Item = "1", .Date = "01-02-88"})},
        OrderCase{"DateMonthThenDay", ByDate, MakeEntry({.Item = "1", .Date = "01-31-88"}),
                  MakeEntry({.Item = "1", .Date = "02-01-88"})},
        OrderCase{"DateCenturyTurn", ByDate, MakeEntry({.Item = "1", .Date = "12-31-99"}),
                  MakeEntry({.Item = "1", .Date = "01-05-00"})},
        OrderCase{"DatePivotYear", ByDate, MakeEntry({.Item = "1", .Date = "12-31-69"}),
                  MakeEntry({.Item = "1", .Date = "01-01-68"})},
        OrderCase{"DateItemAsText", ByDate, MakeEntry({.Item = "1002", .Date = "03-15-88"}),
                  MakeEntry({.Item = "999", .Date = "03-15-88"})},
        OrderCase{"DateCheckBeforeKinds", ByDate, MakeEntry({.Item = "999", .Date = "03-15-88"}),
                  MakeEntry({.Item = "Deposit ", .Date = "03-15-88"})},
        OrderCase{"DateOverItem", ByDate, MakeEntry({.Item = "Service ", .Date = "03-14-88"}),
                  MakeEntry({.Item = "1", .Date = "03-15-88"})}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.Name); });

// InOrder is strict: false both ways round means a tie, even for an entry against itself. The
// description is no part of either key, which lets the sort tests use it as a label.
TEST(EntryOrder, EqualEntriesAreNotInOrder) {
    EntryRec e = MakeEntry({.Item = "1001", .Date = "03-15-88"});
    EntryRec other =
        MakeEntry({.Item = "1001", .Date = "03-15-88", .Description = "another description"});
    for (EntryOrder order : {Statement, ByDate}) {
        EXPECT_FALSE(InOrder(e, e, order));
        EXPECT_FALSE(InOrder(e, other, order));
        EXPECT_FALSE(InOrder(other, e, order));
    }
}

// The procedure itself: for each gap, every item walks down its run, exchanging places
// with each item before it that is not in order before it.
std::vector<EntryRec> StepByStep(std::vector<EntryRec> items, EntryOrder order) {
    // The vector is a copy, so the caller's entries stay as they were. With no entry or one, the
    // first gap is 0 and nothing is done.
    size_t count = items.size();
    for (size_t gap = count / 2; gap > 0; gap /= 2)
        for (size_t i = gap + 1; i <= count; ++i)
            for (size_t j = i - gap; j > 0; j = j > gap ? j - gap : 0) {
                // j counts from 1, so the two places compared are gap apart. The loop steps to 0
                // when j is not above gap, because an unsigned j - gap would wrap round. With 5
                // entries, gap 2 and i = 5, j is 3, then 1, then 0. A tie does not stop the walk,
                // which is why equal entries change places.
                if (InOrder(items[j - 1], items[j + gap - 1], order)) break;
                // The walking entry is now at place j - 1, which is the upper place of the next
                // comparison once j has dropped by gap.
                std::swap(items[j - 1], items[j + gap - 1]);
            }
    return items;
}

// ShellSortOrder gives positions in the input, not entries, so the result is built by copying in
// that order. The pointers refer to the caller's vector, which must not change until the sort
// returns.
std::vector<EntryRec> Sorted(const std::vector<EntryRec>& items, EntryOrder order) {
    std::vector<const EntryRec*> pointers;
    for (const EntryRec& e : items)
        pointers.push_back(&e);
    std::vector<EntryRec> sorted;
    for (int32_t index : ShellSortOrder(pointers, order))
        sorted.push_back(items[size_t(index)]);
    return sorted;
}

// Two sorts agree on ties only if these labels match, as equal entries differ in nothing else that
// is compared. The space after each label keeps "1", "23" apart from "12", "3".
std::string Tags(const std::vector<EntryRec>& items) {
    std::string tags;
    for (const EntryRec& e : items)
        tags += e.Description.Text() + " ";
    return tags;
}

TEST(ShellSort, EqualEntriesEndWhereTheProcedureLeavesThem) {
    // Three equal entries: the single pass of gap 1 reverses them. Four: gap 2 swaps
    // each pair of its two runs, then gap 1 reverses the whole.
    std::vector<EntryRec> three = {
        MakeEntry({.Item = "7", .Date = "01-01-88", .Description = "a"}),
        MakeEntry({.Item = "7", .Date = "01-01-88", .Description = "b"}),
        MakeEntry({.Item = "7", .Date = "01-01-88", .Description = "c"})};
    // The steps from a b c are b a c, then b c a, then c b a.
    EXPECT_EQ(Tags(Sorted(three, ByDate)), "c b a ");
    std::vector<EntryRec> four = three;
    four.push_back(MakeEntry({.Item = "7", .Date = "01-01-88", .Description = "d"}));
    // Gap 2 turns a b c d into c d a b, and gap 1 reverses that.
    EXPECT_EQ(Tags(Sorted(four, Statement)), "b a d c ");
}

TEST(ShellSort, GivesTheProcedureOrderOnRegistersWithManyTies) {
    // A fixed seed, and remainders taken straight from the generator, give the same registers on
    // every run, so a failure can be repeated.
    std::mt19937 random(20260322);
    // Seven items and nine dates make at most 63 different keys, so registers of 100 and 1000
    // entries must hold ties. The short date and the empty one bring in texts that are not valid
    // days.
    const char* items[] = {"1001", "999", "Deposit ", "Machine ", "*12", "Assign  ", "1001x"};
    const char* dates[] = {"12-31-87", "01-02-88", "01-31-88", "02-01-88", "12-31-99",
                           "01-05-00", "03-15-26", "1-1-88",   ""};
    for (size_t count : {0u, 1u, 2u, 3u, 5u, 16u, 17u, 100u, 1000u}) {
        std::vector<EntryRec> register_;
        for (size_t k = 0; k < count; ++k)
            register_.push_back(MakeEntry({.Item = items[random() % std::size(items)],
                                           .Date = dates[random() % std::size(dates)],
                                           .Description = std::to_string(k)}));
        for (EntryOrder order : {Statement, ByDate}) {
            std::vector<EntryRec> sorted = Sorted(register_, order);
            EXPECT_EQ(Tags(sorted), Tags(StepByStep(register_, order)))
                << count << " entries, order " << int(order);
            // This does not rest on StepByStep: no entry may belong before its neighbour on the
            // left. Ties pass, since InOrder is false for them.
            EXPECT_TRUE(std::is_sorted(
                sorted.begin(), sorted.end(),
                [order](const EntryRec& a, const EntryRec& b) { return InOrder(a, b, order); }));
        }
    }
}

// A text as the file may hold it: a length byte, then eight places whatever that says.
LStr<8> Raw(uint8_t length, const std::string& places) {
    LStr<8> s{};
    // The length is stored as given, even 200 for eight places, to imitate a damaged or foreign
    // record.
    s.Len = length;
    // At most eight bytes are copied, and places not covered stay zero from the initialisation.
    std::copy_n(places.begin(), std::min(places.size(), size_t(8)), s.Chars);
    return s;
}

LStr<8> Text(const std::string& text) {
    LStr<8> s{};
    s.Set(text);
    return s;
}

// The s suffix keeps the zero bytes in texts such as "x\0"; a plain literal would end at the first
// one. Whatever InOrder makes of an odd pair, the sort must make the same of it, because
// StepByStep asks InOrder directly.
TEST(ShellSort, TellsTextsApartByTheirBytesAlone) {
    using namespace std::string_literals;
    // Texts that a prefix, a zero byte, a byte above 127, a length past the capacity or
    // the bytes past the length could confuse; and years of every shape.
    const LStr<8> items[] = {
        Text(""),     Text("x"),          Text("x\0"s),     Text("x\0\0"s),
        Text("12"),   Raw(2, "12ZZZZZZ"), Text("ABCDEFGH"), Raw(200, "ABCDEFGH"),
        Text("\x7F"), Text("\x80\x01"),   Text("\xFF"),     Text("Deposit ")};
    const LStr<8> dates[] = {Text("12-31-99"),      Text("01-05-00"), Text("01-01-69"),
                             Text("12-31-68"),      Text("01-01-1A"), Text("01-01-8"),
                             Text("1-1-88"),        Text(""),         Text("01-01-\0\0"s),
                             Raw(200, "01-01-88"),  Text("01-01-88"), Raw(2, "01ZZZZZZ"),
                             Text("01-01-\xFF\xFF")};
    std::mt19937 random(20260323);
    std::vector<EntryRec> register_;
    // Twelve items with thirteen dates give 156 pairs, each entered one to three times, so the
    // register has 156 to 468 entries and many exact ties.
    for (const LStr<8>& item : items)
        for (const LStr<8>& date : dates)
            for (unsigned copies = random() % 3 + 1; copies > 0; --copies) {
                // The description is the entry's number before the shuffle, which makes every
                // label unique. Item and date are put in afterwards as ready-made texts, with
                // their odd lengths and trailing bytes.
                EntryRec e = MakeEntry(
                    {.Item = "", .Date = "", .Description = std::to_string(register_.size())});
                e.Item = item;
                e.Date = date;
                register_.push_back(e);
            }
    // Copies of a pair were added side by side; shuffling spreads them over different runs of the
    // larger gaps.
    std::shuffle(register_.begin(), register_.end(), random);
    for (EntryOrder order : {Statement, ByDate})
        EXPECT_EQ(Tags(Sorted(register_, order)), Tags(StepByStep(register_, order)))
            << "order " << int(order);
}

// Registers of few keys, in long runs, on both sides of the point where putting a run in
// order item by item stops paying.
struct TieRunCase {
    // KeyAt gives the key of place k in a register of count entries. It is a plain function
    // pointer, so the lambdas in the list cannot capture and get the generator as an argument.
    const char* Name;
    int (*KeyAt)(int k, int count, std::mt19937& random);
};

class ShellSortTies : public ::testing::TestWithParam<TieRunCase> {};

TEST_P(ShellSortTies, EndAsTheProcedureLeavesThem) {
    std::mt19937 random(20260324);
    // The powers of two keep every gap but the last even, while counts such as 23, 47 and 333 mix
    // odd and even places earlier: 23 gives the gaps 11, 5, 2 and 1.
    for (int count : {2, 3, 22, 23, 24, 47, 48, 64, 100, 128, 333, 1000, 1024}) {
        std::vector<EntryRec> register_;
        for (int k = 0; k < count; ++k) {
            char item[9];
            // Items compare as text, so the zeros in front are needed to keep number order:
            // "00009" comes before "00010", but "9" would come after "10". The largest key is
            // 1024, well within five digits.
            std::snprintf(item, sizeof item, "%05d", GetParam().KeyAt(k, count, random));
            register_.push_back(
                MakeEntry({.Item = item, .Date = "03-15-26", .Description = std::to_string(k)}));
        }
        // All entries have the same date, so both orders come down to the item and must leave the
        // same arrangement.
        for (EntryOrder order : {Statement, ByDate})
            EXPECT_EQ(Tags(Sorted(register_, order)), Tags(StepByStep(register_, order)))
                << count << " entries, order " << int(order);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Registers, ShellSortTies,
    ::testing::Values(
        TieRunCase{"AllEqual", [](int, int, std::mt19937&) { return 0; }},
        TieRunCase{"EqualBlocksInOrder", [](int k, int, std::mt19937&) { return k / 5; }},
        TieRunCase{"EqualBlocksReversed",
                   [](int k, int count, std::mt19937&) { return (count - k) / 5; }},
        TieRunCase{"TwoKeysInTurn", [](int k, int, std::mt19937&) { return k % 2; }},
        TieRunCase{"ThreeKeysShuffled",
                   [](int, int, std::mt19937& random) { return int(random() % 3); }},
        TieRunCase{"FewKeysShuffled",
                   [](int, int count, std::mt19937& random) {
                       // The number of keys grows with the register: one for 2 entries, 3 for 22
                       // and 126 for 1000, about eight entries to a key. The added 1 keeps the
                       // divisor from being zero for counts below 8.
                       return int(random() % unsigned(count / 8 + 1));
                   }},
        // With a count a power of two every gap but the last is even, so the last one
        // meets the even places sorted above the odd ones: each odd item walks past half.
        TieRunCase{"EvenPlacesAboveOdd",
                   [](int k, int, std::mt19937& random) {
                       // Even places get 100 to 102 and odd ones 0 to 2, so the two groups never
                       // tie with each other, while each has many ties within it.
                       return int(random() % 3) + (k % 2 == 0 ? 100 : 0);
                   }},
        TieRunCase{"DistinctReversed", [](int k, int count, std::mt19937&) { return count - k; }}),
    [](const ::testing::TestParamInfo<TieRunCase>& info) { return std::string(info.param.Name); });
} // namespace
