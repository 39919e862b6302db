// The category editor through whole runs: its window, paging and scrolling, the row editor,
// inserting and deleting, help, and F6 inside its own fields.
#include "categories/expense_editor_files.h"

#include "categories/expense_file.h"
#include "screen/desk.h"

#include <gtest/gtest.h>

namespace {
// Builds both repeated keys and runs of frame characters; a count of zero gives an empty string.
std::string Rep(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// The list shows slots first..last of defs on rows 1.. and nothing below them.
void ExpectList(const std::vector<ExpenseDef>& defs, int first, int last) {
    for (int r = 1; r <= 15; ++r) {
        int slot = first + r - 1;
        // Slots count from 1 but the vector from 0, hence slot - 1. With first 16 and last 20, row
        // 5 shows slot 20 and row 6 is blank. The test for first > 0 covers the empty table: first
        // 0 and last 0 would otherwise index below the vector on row 1.
        std::string expected =
            first > 0 && slot <= last ? RowText(defs[size_t(slot - 1)]) : std::string(40, ' ');
        EXPECT_EQ(ListRow(r), expected) << "row " << r;
    }
}

// The editor waits on slot index, shown on row of the list, and CurrentExpense holds it.
void ExpectCursorOn(int index, int row) {
    EXPECT_EQ(ExpenseCursor, index);
    EXPECT_EQ(CursorListRow(), row);
    EXPECT_EQ(CursorCol, 20);
    // In an empty table the cursor stands on slot 1 while the count is 0, so there is no record to
    // compare.
    if (index <= ExpenseCount) {
        EXPECT_TRUE(SameRecord(CurrentExpense, ExpenseTable[index]));
    }
}
} // namespace

TEST(ExpenseEditor, OpensItsFramedWindowOnTheFirstDefinitions) {
    TempDir dir;
    std::vector<ExpenseDef> defs = Numbered(20);
    WriteEditorFiles(dir, defs);
    RunOutcome run = RunScript("{F6}");
    ASSERT_FALSE(run.Ended);
    // The interior is 40 wide and the title 19, leaving 21 frame characters: 10 go to the left and
    // 11 to the right. With the two corners the window covers columns 19 to 60.
    EXPECT_EQ(ScreenText(3, 19, 42),
              "\xD5" + Rep("\xCD", 10) + "Expense Definitions" + Rep("\xCD", 11) + "\xB8");
    EXPECT_EQ(ScreenText(19, 19, 42), "\xD4" + Rep("\xCD", 40) + "\xBE");
    for (int row = 4; row <= 18; ++row) {
        EXPECT_EQ(ScreenText(row, 19, 1), "\xB3") << row;
        EXPECT_EQ(ScreenText(row, 60, 1), "\xB3") << row;
        EXPECT_EQ(ScreenAttr(row, 20), ListAttr) << row;
        EXPECT_EQ(ScreenAttr(row, 59), ListAttr) << row;
    }
    EXPECT_EQ(ScreenAttr(3, 19), ListAttr);
    ExpectList(defs, 1, 15);
    ExpectCursorOn(1, 1);
    EXPECT_EQ(HelpContext, CategoriesHelp);
}

struct EditorPagingCase {
    const char* Name;
    int Count;
    // A std::string, unlike the keys in the other case tables, because some cases join it from
    // Rep; a pointer into that temporary would dangle.
    std::string Keys; // after F6 opened the editor
    // For a table that is not empty, Cursor equals First + Row - 1, as in 11 + 10 - 1 = 20.
    int Cursor, Row;  // where the editor waits
    int First, Last;  // the slots the list shows from row 1 (First 0: none)
};

class ExpensePaging : public ::testing::TestWithParam<EditorPagingCase> {};

// A page is 15 slots and the cursor keeps its row where it can. Nine Downs reach slot 10 on row
// 10; PgDn aims at 25, stops at the last slot, 20, and stays on row 10, so the list starts at 11.
// PgUp then goes to slot 5, where row 10 would need a list starting before slot 1, so the list
// starts at 1 and the cursor moves to row 5.
TEST_P(ExpensePaging, MovesTheCursorAndTheList) {
    const EditorPagingCase& c = GetParam();
    TempDir dir;
    std::vector<ExpenseDef> defs = Numbered(c.Count);
    WriteEditorFiles(dir, defs);
    ASSERT_FALSE(RunScript("{F6}" + c.Keys).Ended);
    ExpectList(defs, c.First, c.Last);
    ExpectCursorOn(c.Cursor, c.Row);
}

// In the full table, 16 PgDns go from slot 1 to 241 and the 17th stops at 250, still on row 1;
// each Up from there scrolls the list by one, ending at 248.
INSTANTIATE_TEST_SUITE_P(
    ExpenseEditor, ExpensePaging,
    ::testing::Values(
        EditorPagingCase{"PgDnKeepsTheRow", 20, Rep("{Down}", 9) + "{PgDn}", 20, 10, 11, 20},
        EditorPagingCase{"PgUpBackShowsTheTop", 20, Rep("{Down}", 9) + "{PgDn}{PgUp}", 5, 5, 1, 15},
        EditorPagingCase{"PgUpNearTheTop", 20, "{PgDn}{Down}{Down}{PgUp}", 3, 3, 1, 15},
        EditorPagingCase{"PgDnOnToAShortPage", 20, "{Down}{Down}{PgDn}", 18, 3, 16, 20},
        EditorPagingCase{"DownOnRow15Scrolls", 20, Rep("{Down}", 15), 16, 15, 2, 16},
        EditorPagingCase{"UpOnRow1Scrolls", 20, "{PgDn}{Up}", 15, 1, 15, 20},
        EditorPagingCase{"DownAndPgDnStopAtTheLast", 3, "{Down}{Down}{Down}{PgDn}", 3, 3, 1, 3},
        EditorPagingCase{"UpAndPgUpStopAtTheFirst", 3, "{Down}{Up}{Up}{PgUp}", 1, 1, 1, 3},
        EditorPagingCase{"EmptyTableIgnoresMovesRightAndDel", 0,
                         "{Up}{Down}{PgUp}{PgDn}{Right}{Del}", 1, 1, 0, 0},
        EditorPagingCase{"FullTableToItsEndAndBack", 250, Rep("{PgDn}", 17) + "{Up}{Up}", 248, 1,
                         248, 250},
        EditorPagingCase{"ReopensAroundTheSameDefinition", 20,
                         Rep("{Down}", 9) + "{PgDn}{Esc}{F6}{Up}", 19, 1, 19, 20}),
    [](const ::testing::TestParamInfo<EditorPagingCase>& info) {
        return std::string(info.param.Name);
    });

TEST(ExpenseEditor, InsertOpensABlankSlotAtTheCursorAndEscInItKeepsIt) {
    TempDir dir;
    std::vector<ExpenseDef> defs = Numbered(6);
    WriteEditorFiles(dir, defs);
    ASSERT_FALSE(RunScript("{F6}{Down}{Down}{Down}{Ins}xy{Esc}").Ended);
    std::vector<ExpenseDef> expected = defs;
    // Esc drops the typed xy but not the slot, which must be all zero bytes again because the
    // tables are compared byte for byte. Three Downs from slot 1 make it slot 4, and the old
    // fourth definition moves to 5.
    expected.insert(expected.begin() + 3, ExpenseDef{});
    EXPECT_EQ(ExpenseFileOf(TableNow()), ExpenseFileOf(expected));
    ExpectList(expected, 1, 7);
    ExpectCursorOn(4, 4);
    // The row and the prompt line are back in their own colours; nothing is saved yet.
    EXPECT_EQ(ScreenAttr(7, 20), ListAttr);
    EXPECT_EQ(ScreenAttr(7, 59), ListAttr);
    EXPECT_EQ(ScreenRow(25), std::string(80, ' '));
    EXPECT_EQ(ScreenAttr(25, 1), 15);
    EXPECT_EQ(dir.Read("qmxEXPEN.DTA"), ExpenseFileOf(defs));
}

// Code and family are typed in lower case and stored in upper case, while the definition keeps its
// case. The insert goes in at the cursor, so the existing definition moves to slot 2. F10 saves
// and returns to the register, so the run is still waiting.
TEST(ExpenseEditor, AnInsertedDefinitionReachesTheFileOnF10) {
    TempDir dir;
    WriteEditorFiles(dir, {Def("", "", " Undefined ")});
    ASSERT_FALSE(RunScript("{F6}{Ins}food{Enter}home{Enter}Groceries{Enter}{F10}").Ended);
    EXPECT_EQ(dir.Read("qmxEXPEN.DTA"),
              ExpenseFileOf({Def("FOOD", "HOME", "Groceries"), Def("", "", " Undefined ")}));
    EXPECT_EQ(ExpenseCount, 2);
    EXPECT_EQ(HelpContext, MainKeysHelp);
}

struct RowEditCase {
    const char* Name;
    const char* Keys; // on the second definition, C2 F2 "Second"
    // This and the next two are the fields expected in the file afterwards, whether the edit was
    // kept or dropped.
    const char* Code;
    const char* Family;
    const char* Text;
};

class ExpenseRowEdit : public ::testing::TestWithParam<RowEditCase> {};

TEST_P(ExpenseRowEdit, WalksTheFieldsAndKeepsOrDropsTheEdit) {
    const RowEditCase& c = GetParam();
    TempDir dir;
    std::vector<ExpenseDef> defs = Numbered(3);
    defs[1] = Def("C2", "F2", "Second");
    WriteEditorFiles(dir, defs);
    // The added F10 is pressed in the list and saves the file. Cases whose own keys end in F10 use
    // that one to finish the row edit first.
    ASSERT_FALSE(RunScript(std::string("{F6}{Down}") + c.Keys + "{F10}").Ended);
    defs[1] = Def(c.Code, c.Family, c.Text);
    EXPECT_EQ(dir.Read("qmxEXPEN.DTA"), ExpenseFileOf(defs));
}

// Typing replaces characters in place, so ef over Second gives efcond, while Up enters a field at
// its end, so q makes F2Q. A full field passes the cursor on: abcde fills the code, zz lands in
// the family, the letters a to y fill the definition after Ctrl-Y clears it, and the final z wraps
// round to the code and turns ABCDE into ZBCDE.
INSTANTIATE_TEST_SUITE_P(
    ExpenseEditor, ExpenseRowEdit,
    ::testing::Values(
        RowEditCase{"ReturnMovesOnAndEndsInTheDefinition", "{Right}ab{Enter}cd{Enter}ef{Enter}",
                    "AB", "CD", "efcond"},
        RowEditCase{"TabAndDownMoveOnAndWrapAround",
                    "{Right}{Tab}x{Down}{Tab}y{Enter}{Enter}{Enter}", "Y2", "X2", "Second"},
        RowEditCase{"UpInTheCodeGoesToTheEndOfTheDefinition", "{Right}{Up}!{F10}", "C2", "F2",
                    "Second!"},
        RowEditCase{"UpGoesBackAField", "{Right}{Tab}{Tab}{Up}q{F10}", "C2", "F2Q", "Second"},
        RowEditCase{"F10InTheFamilyKeeps", "{Right}{Tab}{Ctrl-Y}home{F10}", "C2", "HOME", "Second"},
        RowEditCase{"EscDropsTheEdit", "{Right}NEW{Tab}FAM{Esc}", "C2", "F2", "Second"},
        RowEditCase{"FieldsHoldFiveAndTwentyFive",
                    "{Right}abcdezz{Enter}{Ctrl-Y}abcdefghijklmnopqrstuvwxyz{F10}", "ZBCDE", "ZZ",
                    "abcdefghijklmnopqrstuvwxy"}),
    [](const ::testing::TestParamInfo<RowEditCase>& info) { return std::string(info.param.Name); });

struct FieldPromptCase {
    const char* Keys;
    const char* Prompt;
    // The field being edited is filled out with underscores to its width, so C2 in five characters
    // shows as C2___; the other two fields keep their blanks.
    const char* Row; // the row while the field is edited
};

class ExpenseFieldPrompt : public ::testing::TestWithParam<FieldPromptCase> {};

TEST_P(ExpenseFieldPrompt, ShowsTheFieldsPromptOnTheRowInEditColours) {
    const FieldPromptCase& c = GetParam();
    TempDir dir;
    std::vector<ExpenseDef> defs = Numbered(3);
    defs[1] = Def("C2", "F2", "Second");
    WriteEditorFiles(dir, defs);
    ASSERT_FALSE(RunScript(std::string("{F6}{Down}") + c.Keys).Ended);
    std::string prompt = c.Prompt;
    // An odd space left over goes to the right: a prompt of 27 characters gets 26 blanks before it
    // and 27 after.
    size_t left = (80 - prompt.size()) / 2;
    EXPECT_EQ(ScreenRow(25),
              std::string(left, ' ') + prompt + std::string(80 - left - prompt.size(), ' '));
    EXPECT_EQ(ScreenAttr(25, 1), EditAttr);
    // One Down puts the edited definition on list row 2, which is screen row 5. The whole row
    // takes the edit colours, while the row above keeps the list's.
    EXPECT_EQ(ListRow(2), std::string(c.Row) + std::string(40 - std::string(c.Row).size(), ' '));
    for (int col = 20; col <= 59; ++col)
        EXPECT_EQ(ScreenAttr(5, col), EditAttr) << col;
    EXPECT_EQ(ScreenAttr(4, 20), ListAttr);
}

INSTANTIATE_TEST_SUITE_P(
    ExpenseEditor, ExpenseFieldPrompt,
    ::testing::Values(FieldPromptCase{"{Right}", "Enter an ID code that is unique from all others",
                                      "C2___  F2     Second"},
                      FieldPromptCase{"{Right}{Tab}", "Family name that this ID is a member",
                                      "C2     F2___  Second"},
                      FieldPromptCase{"{Right}{Tab}{Tab}", "Definition for this ID code",
                                      "C2     F2     Second___________________"}));

TEST(ExpenseEditor, F6InItsOwnFieldOpensNoSecondEditor) {
    TempDir dir;
    std::vector<ExpenseDef> defs = Numbered(3);
    WriteEditorFiles(dir, defs);
    // A second editor would take Z and the Enters as its own keys and leave on F10.
    ASSERT_FALSE(RunScript("{F6}{Right}{F6}Z{Enter}{Enter}").Ended);
    EXPECT_EQ(HelpContext, CategoriesHelp);
    // Counted from 0, so 26 blanks come before the prompt. Being in the definition shows that both
    // Enters moved through the first editor's fields.
    EXPECT_EQ(ScreenRow(25).find("Definition for this ID code"), 26u);
    // The unfinished edit is already visible in CurrentExpense: Z replaced the C of C1.
    EXPECT_EQ(CurrentExpense.IdCode.Text(), "Z1");
}

TEST(ExpenseEditor, F6InItsOwnFieldLeavesTheEditToFinish) {
    TempDir dir;
    std::vector<ExpenseDef> defs = Numbered(3);
    WriteEditorFiles(dir, defs);
    ASSERT_FALSE(RunScript("{F6}{Right}{F6}Z{Enter}{Enter}{Enter}{F10}").Ended);
    // The third Enter finishes the row and F10 saves, so the code of the first definition is the
    // single change expected in the file.
    defs[0].IdCode.Set("Z1");
    EXPECT_EQ(dir.Read("qmxEXPEN.DTA"), ExpenseFileOf(defs));
}

namespace {
// A help file whose page p is filled with the digit p.
void WriteHelpFile(const TempDir& dir) {
    Bytes file;
    for (int page = 0; page < 4; ++page) {
        // Page p begins at byte p * 2048, and its digit on the screen tells which page was shown.
        Bytes one(2048, uint8_t('0' + page));
        file.insert(file.end(), one.begin(), one.end());
    }
    dir.Write("QMXHELP.DTA", file);
}

class ExpenseHelp : public ::testing::TestWithParam<const char*> {};
} // namespace

// The keys press F1 in the list, in the code field and in the definition field of a newly inserted
// row; all three must show the same page.
TEST_P(ExpenseHelp, F1ShowsPageOneInTheListAndInItsFields) {
    TempDir dir;
    WriteEditorFiles(dir, Numbered(2));
    WriteHelpFile(dir);
    ASSERT_FALSE(RunScript(GetParam()).Ended);
    EXPECT_EQ(ScreenRow(1), std::string(80, '1'));
}

INSTANTIATE_TEST_SUITE_P(ExpenseEditor, ExpenseHelp,
                         ::testing::Values("{F6}{F1}", "{F6}{Right}{F1}",
                                           "{F6}{Ins}{Tab}{Tab}{F1}"));

// The help context is shared by editor and register, so one left at the editor's value would bring
// up page 1 here.
TEST(ExpenseEditor, LeavingSetsTheRegistersHelpPage) {
    TempDir dir;
    WriteEditorFiles(dir, Numbered(2));
    WriteHelpFile(dir);
    // After the editor, F1 in the description field of a new check shows page 3.
    ASSERT_FALSE(RunScript("{F6}{Esc}c{Enter}{F1}").Ended);
    EXPECT_EQ(ScreenRow(1), std::string(80, '3'));
}

TEST(ExpenseEditor, DeleteAsksInAWindowOverTheRowShowingIt) {
    TempDir dir;
    std::vector<ExpenseDef> defs = Numbered(3);
    WriteEditorFiles(dir, defs);
    ASSERT_FALSE(RunScript("{F6}{Down}{Del}").Ended);
    // The window opens one row above the definition, so its frame covers list row 1 and its first
    // inner row falls exactly on the definition's own row, 5.
    EXPECT_EQ(ScreenText(4, 19, 42),
              "\xDA" + Rep("\xC4", 17) + "DELETE" + Rep("\xC4", 17) + "\xBF");
    EXPECT_EQ(ScreenText(5, 20, 40), RowText(defs[1]));
    EXPECT_EQ(ScreenText(6, 20, 40), "          Sure Y/N ?" + std::string(20, ' '));
    EXPECT_EQ(ScreenText(7, 19, 42), "\xC0" + Rep("\xC4", 40) + "\xD9");
    EXPECT_EQ(ScreenAttr(5, 20), QuestionAttr);
    EXPECT_EQ(CursorRow, 6);
    // The question is 20 characters long from column 20, so the cursor rests on its question mark.
    EXPECT_EQ(CursorCol, 39);
}

TEST(ExpenseEditor, NAndEscKeepTheDefinitionYDeletesIt) {
    TempDir dir;
    std::vector<ExpenseDef> defs = Numbered(3);
    WriteEditorFiles(dir, defs);
    // Three questions are asked: n and Esc each close one without deleting, and in the third x is
    // passed over and the capital Y deletes.
    ASSERT_FALSE(RunScript("{F6}{Down}{Del}n{Del}{Esc}{Del}xY").Ended);
    std::vector<ExpenseDef> left = {defs[0], defs[2]};
    EXPECT_EQ(ExpenseFileOf(TableNow()), ExpenseFileOf(left));
    ExpectList(left, 1, 2);
    // The cursor keeps its slot and row, and so now stands on what was the third definition.
    ExpectCursorOn(2, 2);
    EXPECT_EQ(dir.Read("qmxEXPEN.DTA"), ExpenseFileOf(defs)); // not before F10
}

// After the delete, 13 Downs go from row 2 to row 15 without scrolling, so the old slot 16 can be
// on the bottom row just because the delete drew it there.
TEST(ExpenseEditor, DeletingRefillsTheBottomRowFromBelowTheWindow) {
    TempDir dir;
    std::vector<ExpenseDef> defs = Numbered(20);
    WriteEditorFiles(dir, defs);
    ASSERT_FALSE(RunScript("{F6}{Down}{Del}y" + Rep("{Down}", 13)).Ended);
    defs.erase(defs.begin() + 1);
    ExpectList(defs, 1, 15);
    ExpectCursorOn(15, 15);
}

// With the last slot gone, the cursor would stand past the end of the table, so it steps back one
// slot and one row.
TEST(ExpenseEditor, DeletingTheLastMovesOntoTheNewLast) {
    TempDir dir;
    std::vector<ExpenseDef> defs = Numbered(3);
    WriteEditorFiles(dir, defs);
    ASSERT_FALSE(RunScript("{F6}{Down}{Down}{Del}y").Ended);
    ExpectList(defs, 1, 2);
    ExpectCursorOn(2, 2);
    EXPECT_EQ(ExpenseCount, 2);
}

TEST(ExpenseEditor, DeletingTheLastOnRowOneShowsTheNewLastThere) {
    TempDir dir;
    std::vector<ExpenseDef> defs = Numbered(20);
    WriteEditorFiles(dir, defs);
    // Down to 20 on row 15, up to 6 on row 1, then PgDn: 20 alone on row 1.
    ASSERT_FALSE(RunScript("{F6}" + Rep("{Down}", 19) + Rep("{Up}", 14) + "{PgDn}{Del}y").Ended);
    // There is no row above row 1 to step back to, so the list itself starts one slot earlier, at
    // 19. The vector still holds all 20 definitions, and the last argument keeps the deleted one
    // out of what is expected.
    ExpectList(defs, 19, 19);
    ExpectCursorOn(19, 1);
}

// After the first delete the count is 0 and the cursor stays on slot 1. The second Del must ask
// nothing and Right must open no row, or they would take the keys meant for the insert. The second
// Enter leaves the family empty.
TEST(ExpenseEditor, AnEmptiedTableRefusesDelAndRightAndTakesAnInsert) {
    TempDir dir;
    WriteEditorFiles(dir, Numbered(1));
    ASSERT_FALSE(RunScript("{F6}{Del}y{Del}{Right}{Ins}abc{Enter}{Enter}x{Enter}{F10}").Ended);
    EXPECT_EQ(dir.Read("qmxEXPEN.DTA"), ExpenseFileOf({Def("ABC", "", "x")}));
}
