// Loading, creating and saving the expense-definition file, and finding a code.
#include "categories/expense_file.h"

#include "records/record_file.h"
#include "screen/desk.h"
#include "screen/prompt.h"
#include "screen/video.h"
#include "screen/windows.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

ExpenseDef ExpenseTable[ExpenseSlots + 1];
int ExpenseCount = 0;
int ExpenseCursor = 1;
ExpenseDef CurrentExpense;

namespace {
bool SameCode(const LStr<5>& a, const LStr<5>& b) {
    return a.Length() == b.Length() && std::memcmp(a.Chars, b.Chars, size_t(a.Length())) == 0;
}

void OpenClass5Window(int top, int left, int height, int width, int style) {
    OpenWindow(top, left, height, width, ClassForeground(5), ClassBackground(5), ClassForeground(5),
               ClassBackground(5), style);
}
} // namespace

std::string ExpenseFileName() {
    return (Settings.DataPath.Text() + "qmxEXPEN.DTA").substr(0, 80);
}

void LoadExpenseFile() {
    std::memset(ExpenseTable, 0, sizeof ExpenseTable);
    std::string name = ExpenseFileName();
    if (FileExists(name)) {
        RecordFile file;
        OpenRecordFile(file, name, sizeof(ExpenseDef), Access::ReadOnly);
        ExpenseCount = std::min(RecordCount(file), int32_t(ExpenseSlots));
        for (int i = 0; i < ExpenseCount; ++i)
            ReadRecord(file, i, &ExpenseTable[i + 1]);
        CloseRecordFile(file);
        return;
    }
    OpenClass5Window(14, 25, 5, 33, 2);
    SetWindowTitle("\xB5 What Now? \xC6");
    PutText(" Expense file does not exist.\n");
    PutLine("");
    PutText(" Would you like to create it ?\b");
    int key;
    do {
        key = GetKey();
        if (KeyWaiting()) {
            key = GetKey();
            if (key == KeyF1) ShowHelp(2);
        }
        key = std::toupper(key);
    } while (key != 'Y' && key != 'N');
    PutText(std::string(1, char(key)));
    if (key == 'N') HostExit(0);

    ExpenseDef undefined{};
    undefined.Definition.Set(" Undefined ");
    CreateFileContents(name, &undefined, sizeof undefined);
    LoadExpenseFile();
    CloseWindow();
    ExpenseCount = 1;
}

void SaveExpenseFile() {
    OpenClass5Window(15, 25, 4, 33, 1);
    SetWindowTitle("WAIT");
    PutLine(" Writing Expense File to disk");
    PutText(" DO NOT interupt this process");
    // The whole list goes to a new file that replaces the old one, so an interruption
    // leaves either the old definitions or the new ones.
    std::string name = ExpenseFileName();
    ReplaceFileContents(name, &ExpenseTable[1], size_t(ExpenseCount) * sizeof(ExpenseDef));
    CloseWindow();
}

int FindExpense(const LStr<5>& code) {
    for (int i = 1; i <= ExpenseCount; ++i) {
        if (SameCode(ExpenseTable[i].IdCode, code)) {
            CurrentExpense = ExpenseTable[i];
            return i;
        }
    }
    return 0;
}
