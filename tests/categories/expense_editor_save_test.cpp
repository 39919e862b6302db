// What the category editor writes to qmxEXPEN.DTA and when, its "Sort By" window, and the
// full table of 250 definitions.
#include "categories/expense_editor_files.h"

#include "categories/expense_file.h"
#include "screen/windows.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

namespace {
// A save puts a new file in place of the old one, so the inode tells whether one happened.
ino_t ExpenseInode(const TempDir& dir) {
    // The word struct is needed because a function is also named stat.
    struct stat st {};
    // ASSERT cannot be used in a function that returns a value. If stat fails, the test is marked
    // failed and the zeroed st gives inode 0.
    EXPECT_EQ(::stat((dir.Path() + "/qmxEXPEN.DTA").c_str(), &st), 0);
    return st.st_ino;
}

struct SaveCase {
    const char* Name;
    const char* Keys;
    bool Saved;
};

class ExpenseSave : public ::testing::TestWithParam<SaveCase> {};
} // namespace

// The inode shows whether a save took place and the bytes show what it wrote. Both are needed:
// opening the row editor and leaving it with Esc changes no byte, yet it must still cause a save.
TEST_P(ExpenseSave, WritesTheTableOnlyWhenLeftWithF10AfterAChange) {
    const SaveCase& c = GetParam();
    TempDir dir;
    std::vector<ExpenseDef> defs = Numbered(4);
    WriteEditorFiles(dir, defs);
    ino_t before = ExpenseInode(dir);
    ASSERT_FALSE(RunScript(c.Keys).Ended);
    if (c.Saved) {
        EXPECT_NE(ExpenseInode(dir), before);
        // The file has to equal the table in memory, so a case needs no expected list of its own.
        EXPECT_EQ(dir.Read("qmxEXPEN.DTA"), ExpenseFileOf(TableNow()));
    } else {
        EXPECT_EQ(ExpenseInode(dir), before);
        // Here the file must still hold the definitions written at the start, even if the table in
        // memory has lost one.
        EXPECT_EQ(dir.Read("qmxEXPEN.DTA"), ExpenseFileOf(defs));
    }
}

// Whether something changed is judged afresh at each opening. After {Del}y{Esc} the table lacks a
// definition that the file still has, yet {F6}{F10} writes nothing. Once {Right}{Esc} counts as a
// change in the second opening, F10 writes the whole table, and the earlier delete reaches the
// file with it.
INSTANTIATE_TEST_SUITE_P(
    ExpenseEditor, ExpenseSave,
    ::testing::Values(
        SaveCase{"F10WithoutAChange", "{F6}{F10}", false},
        SaveCase{"MovingIsNoChange", "{F6}{Down}{PgDn}{PgUp}{Up}{F10}", false},
        SaveCase{"DeclinedDeleteIsNoChange", "{F6}{Del}n{Del}{Esc}{F10}", false},
        SaveCase{"EnteringTheRowEditorIsAChange", "{F6}{Right}{Esc}{F10}", true},
        SaveCase{"AnInsertIsAChange", "{F6}{Ins}{Esc}{F10}", true},
        SaveCase{"ASortLeftWithEscIsAChange", "{F6}{F9}{Esc}{F10}", true},
        SaveCase{"F6LeavesLikeF10", "{F6}{Del}y{F6}", true},
        SaveCase{"EscAfterADeleteDoesNotSave", "{F6}{Del}y{Esc}", false},
        SaveCase{"EscAfterAnEditDoesNotSave", "{F6}{Right}X{Enter}{Enter}{Enter}{Esc}", false},
        SaveCase{"TheNextOpeningStartsUnchanged", "{F6}{Del}y{Esc}{F6}{F10}", false},
        SaveCase{"TheNextSaveTakesEarlierChanges", "{F6}{Del}y{Esc}{F6}{Right}{Esc}{F10}", true}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.Name); });

// Deleting C1 leaves C2 in slot 1 under the cursor. X overtypes its first character to make X2,
// F10 ends the row edit, Esc leaves the editor without saving, and the last F6 shows the table
// again.
TEST(ExpenseEditor, ChangesLeftWithEscStayInTheTable) {
    TempDir dir;
    std::vector<ExpenseDef> defs = Numbered(4);
    WriteEditorFiles(dir, defs);
    ASSERT_FALSE(RunScript("{F6}{Del}y{Right}X{F10}{Esc}{F6}").Ended);
    std::vector<ExpenseDef> expected = {defs[1], defs[2], defs[3]};
    expected[0].IdCode.Set("X2");
    EXPECT_EQ(ExpenseFileOf(TableNow()), ExpenseFileOf(expected));
    EXPECT_EQ(ListRow(1), RowText(expected[0]));
    EXPECT_EQ(ListRow(3), RowText(expected[2]));
}

namespace {
// Four definitions that each order puts differently.
std::vector<ExpenseDef> SortFixture() {
    // By text the order is Gas, Phone, Rent, Water. Two definitions share family A and two share
    // B, so a sort by family also has to settle ties.
    return {Def("A1", "B", "Rent"), Def("B", "A", "Water"), Def("A", "B", "Gas"),
            Def("a", "A", "Phone")};
}

std::vector<std::string> CodesInFile(const TempDir& dir) {
    Bytes bytes = dir.Read("qmxEXPEN.DTA");
    std::vector<std::string> codes;
    // A remainder shorter than one record is not read. The copy into d avoids reading a record in
    // place at an address that may not be aligned for it.
    for (size_t at = 0; at + sizeof(ExpenseDef) <= bytes.size(); at += sizeof(ExpenseDef)) {
        ExpenseDef d;
        std::memcpy(&d, bytes.data() + at, sizeof d);
        codes.push_back(d.IdCode.Text());
    }
    return codes;
}

using Codes = std::vector<std::string>;
// Codes compare by character value: A comes before the longer A1, and capitals come before the
// small a.
const Codes ByCode = {"A", "A1", "B", "a"};
// Within each family the expected order is that of the text: Phone before Water in family A, then
// Gas before Rent in family B.
const Codes ByFamily = {"a", "B", "A", "A1"};
const Codes ByText = {"A", "a", "A1", "B"};
const Codes Unsorted = {"A1", "B", "A", "a"};

struct SortKeyCase {
    const char* Name;
    const char* Keys;
    Codes Expected;
};

class ExpenseSortKey : public ::testing::TestWithParam<SortKeyCase> {};
} // namespace

// A sort counts as a change, so the final F10 saves and the order can be read from the file.
// Leaving the window with Esc counts too, so that case also saves, in the old order. In the F10
// case the window takes the first F10 as its choice and the second leaves the editor.
TEST_P(ExpenseSortKey, ChoosesTheOrder) {
    const SortKeyCase& c = GetParam();
    TempDir dir;
    WriteEditorFiles(dir, SortFixture());
    ASSERT_FALSE(RunScript(std::string("{F6}{F9}") + c.Keys + "{F10}").Ended);
    EXPECT_EQ(CodesInFile(dir), c.Expected);
}

// Both halves of an extended key count: PgUp's scan code is "I", F10's is "D", and Down's
// ("P") chooses nothing.
INSTANTIATE_TEST_SUITE_P(
    ExpenseEditor, ExpenseSortKey,
    ::testing::Values(SortKeyCase{"One", "1", ByCode}, SortKeyCase{"LowerI", "i", ByCode},
                      SortKeyCase{"PgUp", "{PgUp}", ByCode}, SortKeyCase{"Two", "2", ByFamily},
                      SortKeyCase{"UpperF", "F", ByFamily}, SortKeyCase{"Three", "3", ByText},
                      SortKeyCase{"LowerD", "d", ByText}, SortKeyCase{"F10", "{F10}", ByText},
                      SortKeyCase{"OtherKeysWait", "x{Enter}{Down}9f", ByFamily},
                      SortKeyCase{"Esc", "{Esc}", Unsorted}),
    [](const ::testing::TestParamInfo<SortKeyCase>& info) { return std::string(info.param.Name); });

TEST(ExpenseEditor, SortByAsksInItsWindow) {
    TempDir dir;
    WriteEditorFiles(dir, SortFixture());
    ASSERT_FALSE(RunScript("{F6}{F9}").Ended);
    EXPECT_EQ(ScreenText(9, 35, 18), "\xDA\xC4\xC4\xC4\xC4Sort By\xC4\xC4\xC4\xC4\xC4\xBF");
    // The literal is split because a hex escape takes in every hex digit that follows: written in
    // one piece, the 1 would become part of \xB3.
    EXPECT_EQ(ScreenText(10, 35, 18), "\xB3"
                                      "1 - ID Code     \xB3");
    EXPECT_EQ(ScreenText(11, 35, 18), "\xB3"
                                      "2 - Family      \xB3");
    EXPECT_EQ(ScreenText(12, 35, 18), "\xB3"
                                      "3 - Definition  \xB3");
    EXPECT_EQ(ScreenText(13, 35, 18), "\xB3                \xB3");
    EXPECT_EQ(ScreenText(14, 35, 18), "\xC0" + std::string(16, '\xC4') + "\xD9");
    EXPECT_EQ(ScreenAttr(10, 36), SortAttr);
    EXPECT_EQ(ScreenAttr(9, 35), SortAttr);
}

// The cursor keeps its slot number, not its definition. It stood on B in slot 2; sorted by code
// the table is A, A1, B, a, so slot 2 now holds A1. The list is drawn with that slot on row 1,
// which leaves A out of sight above and row 4 blank.
TEST(ExpenseEditor, AfterASortTheListStartsAtTheCursorsIndex) {
    TempDir dir;
    WriteEditorFiles(dir, SortFixture());
    ASSERT_FALSE(RunScript("{F6}{Down}{F9}1").Ended);
    EXPECT_EQ(ExpenseCursor, 2);
    EXPECT_EQ(CursorListRow(), 1);
    EXPECT_EQ(CurrentExpense.IdCode.Text(), "A1");
    EXPECT_EQ(ListRow(1), RowText(Def("A1", "B", "Rent")));
    EXPECT_EQ(ListRow(2), RowText(Def("B", "A", "Water")));
    EXPECT_EQ(ListRow(3), RowText(Def("a", "A", "Phone")));
    EXPECT_EQ(ListRow(4), std::string(40, ' '));
    EXPECT_EQ(OpenWindowCount(), 2); // the register's and the editor's
}

// With no free slot, Ins opens the row editor on the definition under the cursor, so z turns C2
// into Z2 and nothing moves. The first F10 ends the row edit and the second saves.
TEST(ExpenseEditor, InsOnAFullTableEditsTheCurrentDefinition) {
    TempDir dir;
    std::vector<ExpenseDef> defs = Numbered(ExpenseSlots);
    WriteEditorFiles(dir, defs);
    ASSERT_FALSE(RunScript("{F6}{Down}{Ins}z{F10}{F10}").Ended);
    defs[1].IdCode.Set("Z2");
    EXPECT_EQ(dir.Read("qmxEXPEN.DTA"), ExpenseFileOf(defs));
    EXPECT_EQ(ExpenseCount, ExpenseSlots);
}

// The table starts one short of full. The first Ins adds a blank slot 1, which Esc keeps; the
// second finds the table full and edits that same blank, so q gives one definition with code Q and
// the count stays at 250.
TEST(ExpenseEditor, TheInsertThatFillsTheTableIsTheLast) {
    TempDir dir;
    std::vector<ExpenseDef> defs = Numbered(ExpenseSlots - 1);
    WriteEditorFiles(dir, defs);
    ASSERT_FALSE(RunScript("{F6}{Ins}{Esc}{Ins}q{F10}{F10}").Ended);
    defs.insert(defs.begin(), Def("Q", "", ""));
    EXPECT_EQ(dir.Read("qmxEXPEN.DTA"), ExpenseFileOf(defs));
    EXPECT_EQ(dir.Read("qmxEXPEN.DTA").size(), 250u * 43);
}

namespace {
struct LivePathCase {
    const char* Name;
    const char* Typed; // in the setup screen's data path, before F6
};

class ExpenseSaveFromSetup : public ::testing::TestWithParam<LivePathCase> {};

// Every file below the directory, with its bytes.
std::map<std::string, Bytes> FilesBelow(const TempDir& dir) {
    // The keys are paths relative to the directory, so other/qmxEXPEN.DTA and the file of the same
    // name at the top stay apart.
    std::map<std::string, Bytes> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path()))
        if (e.is_regular_file()) {
            std::string name = std::filesystem::relative(e.path(), dir.Path()).string();
            files[name] = dir.Read(name);
        }
    return files;
}
} // namespace

// The editor opened from the data path being typed (F6 in the field) saves where the
// table came from; the typed path is only a wish until the setup screen's F10.
TEST_P(ExpenseSaveFromSetup, GoesToTheFileTheTableCameFrom) {
    // {Right}{Esc} counts as a change but alters no byte, so F10 must replace the file with an
    // equal one. The new inode then proves that the save went to the original place, and the equal
    // maps prove that no other file was changed or created. The last Esc leaves the setup screen
    // without taking the typed path.
    TempDir dir;
    WriteEditorFiles(dir, Numbered(4));
    std::filesystem::create_directory(dir.Path() + "/other");
    dir.Write("other/qmxEXPEN.DTA", ExpenseFileOf({Def("RENT", "HOME", "Rent")}));
    std::map<std::string, Bytes> before = FilesBelow(dir);
    ino_t inode = ExpenseInode(dir);
    RunOutcome run =
        RunScript(std::string("{F7}") + GetParam().Typed + "{F6}{Right}{Esc}{F10}{Esc}");
    ASSERT_FALSE(run.Ended) << run.Message;
    EXPECT_NE(ExpenseInode(dir), inode);
    EXPECT_EQ(FilesBelow(dir), before);
}

// The first path has an expense file of its own that could be overwritten, and the second names a
// directory that does not exist. Joined directly to the file name, zz would give zzqmxEXPEN.DTA in
// the test's own directory, which the comparison of all files would find.
INSTANTIATE_TEST_SUITE_P(ExpenseEditor, ExpenseSaveFromSetup,
                         ::testing::Values(LivePathCase{"AnotherAccount", "other/"},
                                           LivePathCase{"MissingDirectory", "nosuchdir/"},
                                           LivePathCase{"NoSeparatorYet", "zz"}),
                         [](const ::testing::TestParamInfo<LivePathCase>& info) {
                             return std::string(info.param.Name);
                         });
