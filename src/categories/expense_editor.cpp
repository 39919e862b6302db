// The "Expense Definitions" window: the scrolling list in which definitions are inserted,
// edited, deleted and sorted.
//
// While the window waits for a key, ExpenseCursor lies within 1..ExpenseCount (1 on an empty
// table), CurrentExpense equals ExpenseTable[ExpenseCursor], and the text cursor stands in
// column 1 of the row showing it. Window row r shows slot ExpenseCursor - CursorY() + r.
#include "categories/expense_file.h"
#include "categories/expense_sort.h"
#include "screen/desk.h"
#include "screen/field_editor.h"
#include "screen/prompt.h"
#include "screen/video.h"
#include "screen/windows.h"

#include <algorithm>
#include <cctype>

namespace {
constexpr int ListRows = 15;

// True while the window is open. F6 in one of its own fields would otherwise open a second
// window over the first, whose edits would shift the table under the row being edited.
bool WindowOpen = false;
// Whether this opening changed the table, so that F10 has something to save.
bool Changed = false;

struct OpenGuard {
    OpenGuard() { WindowOpen = true; }
    ~OpenGuard() { WindowOpen = false; }
};

// Writes CurrentExpense on the cursor row, the whole row in the current colours, and leaves
// the cursor in column 1.
void ShowRow() {
    int y = CursorY();
    MoveCursor(1, y);
    ClearToLineEnd();
    PutText(CurrentExpense.IdCode.Text());
    MoveCursor(8, y);
    PutText(CurrentExpense.Family.Text());
    MoveCursor(15, y);
    PutText(CurrentExpense.Definition.Text());
    MoveCursor(1, y);
}

// Moves ExpenseCursor by a page (delta -1 or +1) or not at all (0) and redraws the list
// around it, keeping the cursor on its row where the table allows.
void ShowPage(int delta) {
    if (ExpenseCount == 0) return;
    int row = CursorY();
    ExpenseCursor = std::clamp(ExpenseCursor + ListRows * delta, 1, ExpenseCount);
    int top = ExpenseCursor - row + 1;
    if (top < 1) {
        row = ExpenseCursor;
        top = 1;
    }
    int bottom = std::min(top + ListRows - 1, ExpenseCount);
    ClearTextWindow();
    for (int i = top; i <= bottom; ++i) {
        CurrentExpense = ExpenseTable[i];
        ShowRow();
        if (i - top + 1 < ListRows) PutText("\r\n");
    }
    MoveCursor(1, row);
    CurrentExpense = ExpenseTable[ExpenseCursor];
}

void LineUp() {
    --ExpenseCursor;
    CurrentExpense = ExpenseTable[ExpenseCursor];
    int y = CursorY();
    if (y <= 1) {
        MoveCursor(1, 1);
        InsertTextLine();
        ShowRow();
    } else {
        MoveCursor(1, y - 1);
    }
}

void LineDown() {
    ++ExpenseCursor;
    CurrentExpense = ExpenseTable[ExpenseCursor];
    int y = CursorY();
    if (y >= ListRows) {
        MoveCursor(1, ListRows);
        PutText("\n");
        ShowRow();
    } else {
        MoveCursor(1, y + 1);
    }
}

// Edits CurrentExpense field by field on the cursor row; false when the edit ended with Esc.
// The fields are not checked: codes may repeat and any field may stay empty.
bool EditExpenseRow() {
    int row = CursorY();
    Changed = true;
    CurrentExpense = ExpenseTable[ExpenseCursor];
    ShowRow();
    int field = 1;
    int key = 0;
    for (;;) {
        switch (field) {
        case 1:
            ShowPrompt("Enter an ID code that is unique from all others", EditColours);
            EditField(CurrentExpense.IdCode, 1, row, 5, FieldExits, true, key);
            break;
        case 2:
            ShowPrompt("Family name that this ID is a member", EditColours);
            EditField(CurrentExpense.Family, 8, row, 5, FieldExits, true, key);
            break;
        default:
            ShowPrompt("Definition for this ID code", EditColours);
            EditField(CurrentExpense.Definition, 15, row, 25, FieldExits, false, key);
            break;
        }
        if (key == EditKey::Tab || key == EditKey::Return || key == EditKey::Down)
            field = field % 3 + 1;
        else if (key == EditKey::Up)
            field = field == 1 ? 3 : field - 1;
        if ((key == EditKey::Return && field == 1) || key == EditKey::F10 || key == EditKey::Esc)
            break;
    }
    if (key != EditKey::Esc) return true;
    ShowPrompt("", PlainColours);
    return false;
}

// Edits the current definition; an edit left with Esc leaves its slot as it was.
void EditCurrent() {
    UseColourClass(EditColours);
    if (EditExpenseRow())
        ExpenseTable[ExpenseCursor] = CurrentExpense;
    else
        CurrentExpense = ExpenseTable[ExpenseCursor];
    UseColourClass(ListColours);
    PutText("\r");
    ClearToLineEnd();
    ShowRow();
    ShowPrompt("", PlainColours);
}

// Opens a blank slot at the cursor and edits it; a full table edits the current one instead.
void InsertDefinition() {
    if (ExpenseCount < ExpenseSlots) {
        ++ExpenseCount;
        std::copy_backward(ExpenseTable + ExpenseCursor, ExpenseTable + ExpenseCount,
                           ExpenseTable + ExpenseCount + 1);
        ExpenseTable[ExpenseCursor] = ExpenseDef{};
        InsertTextLine();
    }
    EditCurrent();
}

bool ConfirmDelete(int row) {
    OpenClassWindow(row + 2, 19, 4, 42, WarningColours, 1);
    SetWindowTitle("DELETE");
    ShowRow();
    PutText("\n          Sure Y/N ?\b");
    int key;
    do {
        key = std::toupper(GetKey());
    } while (key != 'Y' && key != 'N' && key != KeyEsc);
    CloseWindow();
    return key == 'Y';
}

void DeleteDefinition() {
    if (ExpenseCount == 0) return;
    int row = CursorY();
    if (!ConfirmDelete(row)) return;
    int top = ExpenseCursor - row + 1;
    DeleteTextLine();
    std::copy(ExpenseTable + ExpenseCursor + 1, ExpenseTable + ExpenseCount + 1,
              ExpenseTable + ExpenseCursor);
    ExpenseTable[ExpenseCount] = ExpenseDef{};
    --ExpenseCount;
    Changed = true;
    // The row that scrolled up leaves the bottom row empty; the next definition belongs there.
    if (top + ListRows - 1 <= ExpenseCount) {
        CurrentExpense = ExpenseTable[top + ListRows - 1];
        MoveCursor(1, ListRows);
        ShowRow();
        MoveCursor(1, row);
    }
    if (ExpenseCursor > ExpenseCount && ExpenseCount > 0) {
        // The last definition went: the cursor moves onto the new last one, which stands on
        // the row above, or nowhere in the window when the deleted one was on row 1.
        --ExpenseCursor;
        MoveCursor(1, std::max(1, row - 1));
        ShowPage(0);
    }
    CurrentExpense = ExpenseTable[ExpenseCursor];
}
} // namespace

void ExpenseWindow() {
    if (WindowOpen) return;
    OpenGuard guard;
    HelpContext = CategoriesHelp;
    Changed = false;
    OpenClassWindow(3, 19, 17, 42, ListColours, 3);
    SetWindowTitle("Expense Definitions");
    ClearTextWindow();
    ShowPage(0);

    int scan = 0;
    for (;;) {
        int key = GetKey();
        if (key == KeyEsc) {
            scan = 0;
            break;
        }
        if (key != 0 || !KeyWaiting()) continue;
        scan = GetKey();
        if (scan == KeyF6 || scan == KeyF10) break;
        switch (scan) {
        case KeyF1: ShowHelp(CategoriesHelp); break;
        case KeyUp:
            if (ExpenseCursor > 1) LineUp();
            break;
        case KeyDown:
            if (ExpenseCursor < ExpenseCount) LineDown();
            break;
        case KeyPgUp:
            if (ExpenseCursor > 1) ShowPage(-1);
            break;
        case KeyPgDn:
            if (ExpenseCursor < ExpenseCount) ShowPage(+1);
            break;
        case KeyRight:
            if (ExpenseCount > 0) EditCurrent();
            break;
        case KeyIns: InsertDefinition(); break;
        case KeyDel: DeleteDefinition(); break;
        case KeyF3: Calculator(); break;
        case KeyF5: ShowCalendar(); break;
        case KeyF9:
            SortByDialog();
            ClearTextWindow();
            ShowPage(0);
            Changed = true;
            break;
        default: break;
        }
    }
    if (Changed && scan != 0) SaveExpenseFile();
    CloseWindow();
    HelpContext = MainKeysHelp;
}
