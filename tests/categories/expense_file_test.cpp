// The expense-definition file: loading with its creation dialog, saving, and lookups.
#include "categories/expense_file.h"
#include "platform/files.h"
#include "records/records.h"
#include "screen/prompt.h"
#include "screen/video.h"
#include "screen/windows.h"
#include "support/scripted_run.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
// SetUp gives each test a fresh screen, zeroed settings and its own directory, but leaves
// ExpenseTable and ExpenseCount alone. A test that looks at the list must load it first.
class ExpenseFile : public ::testing::Test {
  protected:
    void SetUp() override {
        InitVideo();
        InitWindows(7, 0);
        Settings = UserSettings{};
        for (ColourPair& p : Settings.WindowColors)
            p.Foreground.Set(7);
    }
    TempDir Dir;
};

ExpenseDef Def(const char* family, const char* code, const char* text) {
    ExpenseDef d{};
    d.Family.Set(family);
    d.IdCode.Set(code);
    d.Definition.Set(text);
    return d;
}

// Returns the records as they lie in memory, which is also their form on disk. A comparison with
// it covers the reserved bytes and the bytes past a text's length, not just the visible text.
Bytes FileOf(const std::vector<ExpenseDef>& defs) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(defs.data());
    return Bytes(p, p + defs.size() * sizeof(ExpenseDef));
}
} // namespace

TEST_F(ExpenseFile, MissingFileAsksInItsWindowAndDecliningEndsTheProgram) {
    // The first three keys must leave the question standing. Only the n answers it, and it ends
    // the program with code 0 instead of returning from the load.
    RunOutcome run = RunScript("x{F1}{Enter}n", [] { LoadExpenseFile(); });
    ASSERT_TRUE(run.Ended);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(ScreenText(15, 26, 31), " Expense file does not exist.  ");
    EXPECT_EQ(ScreenText(16, 26, 31), std::string(31, ' '));
    // Other keys are ignored; the answer is written over the question mark.
    EXPECT_EQ(ScreenText(17, 26, 31), " Would you like to create it N ");
    EXPECT_FALSE(Dir.Exists("qmxEXPEN.DTA"));
}

TEST_F(ExpenseFile, AKeyWaitingBehindTheFirstReplacesIt) {
    ScriptTypeAhead = true;
    // Both keys are waiting when the question is asked. The y replaces the n, so the run goes on,
    // and the newly created list holds one definition.
    RunOutcome run = RunScript("ny", [] { LoadExpenseFile(); });
    ASSERT_FALSE(run.Ended);
    EXPECT_EQ(ExpenseCount, 1);
    EXPECT_EQ(OpenWindowCount(), 0);
}

TEST_F(ExpenseFile, LoadsAnEmptyFileSilentlyAndAtMost250Records) {
    Dir.Write("qmxEXPEN.DTA", {});
    // The script has no keys, so a question here would have nothing to answer it. An empty file
    // counts as present and gives an empty list.
    ASSERT_FALSE(RunScript("", [] { LoadExpenseFile(); }).Ended);
    EXPECT_EQ(ExpenseCount, 0);
    EXPECT_EQ(OpenWindowCount(), 0);

    // 260 records of 43 bytes are ten more than the table's 250 slots. The load stops at the last
    // slot.
    Dir.Write("qmxEXPEN.DTA", Bytes(43 * 260, 0));
    RunScript("", [] { LoadExpenseFile(); });
    EXPECT_EQ(ExpenseCount, 250);
}

TEST_F(ExpenseFile, TheDataPathNamesItsDirectory) {
    std::filesystem::create_directory(Dir.Path() + "/SUB");
    // The setting is in lower case and ends in a backslash, while the directory on disk is SUB.
    // The new file must land inside it, so both the separator and the letter case have to be
    // matched.
    Settings.DataPath.Set("sub\\");
    ASSERT_FALSE(RunScript("y", [] { LoadExpenseFile(); }).Ended);
    EXPECT_TRUE(Dir.Exists("SUB/qmxEXPEN.DTA"));
}

TEST_F(ExpenseFile, SavingWritesTheListWithEveryByteKept) {
    std::vector<ExpenseDef> ten;
    for (int i = 0; i < 10; ++i) {
        ExpenseDef d = Def("F", ("C" + std::to_string(i)).c_str(), "text");
        // A different value in each record shows up any record that is swapped or rebuilt from its
        // text fields.
        d.Reserved = uint8_t(0xA0 + i);
        d.ReservedTail[2] = 0x77;
        d.Definition.Chars[20] = 0x55; // past the text's length
        ten.push_back(d);
    }
    Dir.Write("qmxEXPEN.DTA", FileOf(ten));
    RunScript("", [] { LoadExpenseFile(); });
    ASSERT_EQ(ExpenseCount, 10);
    ExpenseTable[1].Definition.Set("edited");
    // Lowering the count drops records 8 to 10. They had been taken into the table, so the save
    // must not bring them back: the file ends after 7 records.
    ExpenseCount = 7;
    RunScript("", [] { SaveExpenseFile(); });

    // Table slots count from 1 and the vector from 0, so slot 1 is ten[0]. Using the same Set call
    // on both sides makes the bytes past the new text agree too.
    ten[0].Definition.Set("edited");
    ten.resize(7);
    EXPECT_EQ(Dir.Read("qmxEXPEN.DTA"), FileOf(ten));
    EXPECT_EQ(OpenWindowCount(), 0);
    // The new contents are written under this name first, and nothing of it may remain after a
    // save.
    EXPECT_FALSE(Dir.Exists("qmxEXPEN.DTA.new"));
}

TEST_F(ExpenseFile, SavingKeepsTheSpellingOfTheFileOnDisk) {
    Dir.Write("qmxexpen.dta", BytesOf(Def("H", "FOOD", "Groceries")));
    RunScript("", [] { LoadExpenseFile(); });
    ASSERT_EQ(ExpenseCount, 1);
    RunScript("", [] { SaveExpenseFile(); });
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Dir.Path()))
        names.push_back(entry.path().filename());
    // Exactly one name may be left. A save under the program's own spelling would add a second
    // file beside the one that was loaded.
    EXPECT_EQ(names, std::vector<std::string>{"qmxexpen.dta"});
}

// Kept may be lower than the number of records loaded, which is how a case plays deletions made
// before the save.
struct TailCase {
    const char* Name;
    int Records;    // whole records in the file
    int StrayBytes; // a part record after them
    int Kept;       // the table's records at the save
};

// ExpenseFile already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class ExpenseTail : public ExpenseFile, public ::testing::WithParamInterface<TailCase> {};

// What the table did not take goes back after it as it was: the records past the 250th,
// a part record at the end.
TEST_P(ExpenseTail, BytesPastTheTableStayAfterIt) {
    const TailCase& c = GetParam();
    std::vector<ExpenseDef> defs;
    for (int i = 0; i < c.Records; ++i)
        defs.push_back(Def("F", ("C" + std::to_string(i)).c_str(), "text"));
    Bytes file = FileOf(defs);
    for (int i = 0; i < c.StrayBytes; ++i)
        file.push_back(uint8_t(0xE0 + i));
    Dir.Write("qmxEXPEN.DTA", file);
    RunScript("", [] { LoadExpenseFile(); });
    ASSERT_EQ(ExpenseCount, std::min(c.Records, ExpenseSlots));
    ExpenseTable[1].Definition.Set("edited");
    ExpenseCount = c.Kept;
    RunScript("", [] { SaveExpenseFile(); });

    defs[0].Definition.Set("edited");
    Bytes expected = FileOf(std::vector<ExpenseDef>(defs.begin(), defs.begin() + c.Kept));
    // The tail starts where loading stopped, not at Kept. With 260 records, 7 stray bytes and 249
    // kept, it starts at 250 * 43 = 10750 and is 437 bytes long, so the saved file has 249 * 43 +
    // 437 = 11144 bytes.
    size_t tableEnd = size_t(std::min(c.Records, ExpenseSlots)) * sizeof(ExpenseDef);
    expected.insert(expected.end(), file.begin() + ptrdiff_t(tableEnd), file.end());
    EXPECT_EQ(Dir.Read("qmxEXPEN.DTA"), expected);
}

INSTANTIATE_TEST_SUITE_P(ExpenseFile, ExpenseTail,
                         ::testing::Values(TailCase{"ThreeHundredStayThreeHundred", 300, 0, 250},
                                           TailCase{"APartRecordStaysAtTheEnd", 10, 5, 10},
                                           TailCase{"ADeletionMovesTheRestUp", 260, 7, 249}),
                         [](const ::testing::TestParamInfo<TailCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the Name of each case must keep to them.
                             return std::string(info.param.Name);
                         });

namespace {
// Shared by the hook and the test, because the hook is handed nothing but a file descriptor.
std::vector<std::string> ShownWhileSyncing;
// Stands in for fsync during the save: copies rows 15 to 18 as they are at that moment, then does
// the real sync and passes on its result, so the save runs its normal course.
int RecordScreenAndSync(int fd) {
    for (int row = 15; row <= 18; ++row)
        ShownWhileSyncing.push_back(ScreenText(row, 25, 33));
    return ::fsync(fd);
}
} // namespace

TEST_F(ExpenseFile, TheWaitWindowStandsWhileTheFileIsWritten) {
    Dir.Write("qmxEXPEN.DTA", Bytes(43, 0));
    RunScript("", [] { LoadExpenseFile(); });
    // The hook goes in after the load, so only the save is recorded. The real table is put back
    // before the checks, because a failed ASSERT leaves the test at once.
    OsCallTable real = OsCalls;
    OsCalls.FSync = RecordScreenAndSync;
    RunScript("", [] { SaveExpenseFile(); });
    OsCalls = real;
    // One sync gives four rows. Further syncs append more, so the checks use the first four only.
    ASSERT_GE(ShownWhileSyncing.size(), 4u);
    EXPECT_EQ(ShownWhileSyncing[0].substr(13, 6), "\xC4WAIT\xC4");
    // The recorded rows start at column 25, on the window's border. Skipping one character leaves
    // the 31 columns of text.
    EXPECT_EQ(ShownWhileSyncing[1].substr(1, 31), " Writing Expense File to disk  ");
    EXPECT_EQ(ShownWhileSyncing[2].substr(1, 31), " DO NOT interupt this process  ");
}

TEST(FindExpense, MatchesTheWholeCodeExactlyAndTheFirstOneWins) {
    // The result is a slot number counted from 1, and 0 means not found. Slots 1 and 2 are near
    // misses by case and by a trailing blank, and slot 6 lies outside the count.
    ExpenseCount = 5;
    ExpenseTable[1] = Def("A", "food", "lower");
    ExpenseTable[2] = Def("A", "FOOD ", "blank");
    ExpenseTable[3] = Def("A", "FOOD", "first");
    ExpenseTable[4] = Def("A", "FOOD", "second");
    ExpenseTable[5] = Def("A", "", "empty");
    ExpenseTable[6] = Def("A", "GAS", "beyond the count");
    LStr<5> code{};
    code.Set("FOOD");
    EXPECT_EQ(FindExpense(code), 3);
    EXPECT_EQ(CurrentExpense.Definition.Text(), "first");
    code.Set("GAS");
    EXPECT_EQ(FindExpense(code), 0);
    EXPECT_EQ(CurrentExpense.Definition.Text(), "first"); // unchanged by a miss
    code.Set("");
    // An empty code is a code like the others and finds the record whose code is empty.
    EXPECT_EQ(FindExpense(code), 5);
    // Bytes past the length do not take part.
    LStr<5> stale{};
    stale.Set("FOODX");
    // The X stays in the fifth byte while the length says four, so the code must still equal FOOD.
    stale.Len = 4;
    EXPECT_EQ(FindExpense(stale), 3);
}

// A damaged length byte reads as the capacity, on either side of the comparison.
TEST(FindExpense, ALengthAboveTheCapacityCountsAsFive) {
    ExpenseCount = 2;
    ExpenseTable[1] = Def("A", "FOOD", "four");
    ExpenseTable[2] = Def("A", "FOODS", "five");
    // The length now claims 200 characters in a field of five. Read as five, the code is still
    // FOODS and is found.
    ExpenseTable[2].IdCode.Len = 200;
    LStr<5> code{};
    code.Set("FOODS");
    EXPECT_EQ(FindExpense(code), 2);
    code.Len = 255;
    EXPECT_EQ(FindExpense(code), 2);
    code.Set("FOOD");
    EXPECT_EQ(FindExpense(code), 1);
}
