// Walking the register: scrolling, the balance step, the entry line, the new-entry prompt.
#include "register/register_screen.h"

#include "categories/expense_file.h"
#include "register/account.h"
#include "register/entry_edit.h"
#include "register/entry_file.h"
#include "register/function_screens.h"
#include "register/key_state.h"
#include "register/main_screen.h"
#include "screen/desk.h"
#include "screen/not_available.h"
#include "screen/number_text.h"
#include "screen/prompt.h"
#include "screen/video.h"

#include <cctype>
#include <cstring>

Real6 RunningBalance;

namespace {
std::string ScreenAmount(const Real6& cents) {
    return FormatAmount(ScreenMoneyMask, RealValue(cents) / 100).substr(0, 10);
}

// The account balance's text with the bytes it was made from: the balance stays the
// same while the register is walked, and making its text again cost a tenth of a step.
struct AmountText {
    Real6 Cents;
    std::string Text; // empty until first made
};
AmountText AccountBalanceText;

const std::string& AccountBalanceShown() {
    AmountText& shown = AccountBalanceText;
    if (shown.Text.empty() || std::memcmp(&shown.Cents, &Account.Balance, sizeof(Real6)) != 0)
        shown = {Account.Balance, ScreenAmount(Account.Balance)};
    return shown.Text;
}

// The new-entry prompt's function and cursor keys.
void NewEntryFunctionKey(int scan) {
    switch (scan) {
    case KeyF1: ShowHelp(RegisterHelp); break;
    case KeyF2: NotAvailable(); break;
    case KeyF3: Calculator(); break;
    case KeyF4: ReportScreen(); break;
    case KeyF5: ShowCalendar(); break;
    case KeyF6: ExpenseWindow(); break;
    case KeyF7:
        // Left with F10, it has rebuilt the register and run a new prompt: this one ends.
        if (SetupScreen() && KeyState != QuitRequest) KeyState = StepUp;
        break;
    case KeyF8: AccountsWindow(); break;
    case KeyF9: NotAvailable(); break;
    case KeyF10: KeyState = QuitRequest; break;
    case KeyUp:
        if (CurrentEntry > 0) {
            --CurrentEntry;
            MoveCursor(1, CursorY() - 1);
            KeyState = StepUp;
            ShowEntryCategory();
        } else {
            AlertTone();
        }
        break;
    case KeyDown: AlertTone(); break;
    default: break;
    }
}

bool IsKindKey(int key) {
    return key == KeyEnter || key == 'A' || key == 'C' || key == 'D' || key == 'M' || key == 'S';
}

void NewEntryPrompt() {
    for (;;) {
        ShowPrompt("Check  Deposit  Service  Machine  Assign", RegisterColours);
        int key = GetKey();
        if (key == 0 && KeyWaiting()) {
            NewEntryFunctionKey(GetKey());
            key = 0;
        }
        key = std::toupper(key);
        if (IsKindKey(key)) {
            NewEntry(key);
            if (IsKindKey(key)) return;
        }
        if (KeyState == StepUp || KeyState == QuitRequest) return;
    }
}
} // namespace

void RegisterStep(int direction) {
    CurrentEntry = int16_t(CurrentEntry + direction);
    int y = CursorY() + direction;
    if (y < 1) {
        y = 1;
        MoveCursor(2, 1);
        InsertTextLine();
    }
    if (y > RegisterLines) {
        PutText("\r\n");
        y = RegisterLines;
    }
    MoveCursor(1, y);
    if (CurrentEntry < EntryCount) {
        if (KeyState == StepUp) StepAndShowBalances();
        ReadEntry(CurrentEntry);
        if (y == 1 || y == RegisterLines) ShowEntryLine();
        if (KeyState == StepDown) StepAndShowBalances();
        ShowEntryCategory();
        return;
    }
    CurrentEntry = EntryCount;
    FillBox(20, 42, 1, 38, PanelAttr, ' ');
    MoveCursor(2, y);
    NewEntryPrompt();
}

void ShowEntryLine() {
    int y = CursorY();
    const EntryRec& e = EntryBuffer;
    MoveCursor(2, y);
    PutText(e.Item.Text());
    MoveCursor(12, y);
    PutText(e.Date.Text());
    MoveCursor(22, y);
    PutText(e.Description.Text());
    MoveCursor(59, y);
    PutText(FormatAmount(ScreenMoneyMask, RealValue(e.Amount) / 100));
    MoveCursor(71, y);
    PutText(e.Code.Text());
    MoveCursor(77, y);
    PutText(std::string(1, char(e.Cleared)));
    MoveCursor(1, y);
}

void StepAndShowBalances() {
    if (KeyState == StepUp) AddToReal(RunningBalance, -EntryEffect(EntryBuffer));
    if (KeyState == StepDown) AddToReal(RunningBalance, EntryEffect(EntryBuffer));
    WriteText(22, 42, PanelAttr, ScreenAmount(RunningBalance));
    WriteText(22, 70, PanelAttr, AccountBalanceShown());
}

void ShowEntryCategory() {
    FillBox(20, 42, 1, 38, PanelAttr, ' ');
    if (FindExpense(EntryBuffer.Code) == 0) {
        FillBox(20, 42, 1, 38, PanelAttr, '?');
        return;
    }
    WriteText(20, 43, PanelAttr, CurrentExpense.IdCode.Text());
    WriteText(20, 49, PanelAttr, CurrentExpense.Family.Text());
    WriteText(20, 55, PanelAttr, CurrentExpense.Definition.Text());
}
