// Walking the register: scrolling, the balance step, jumps, the entry line, the new-entry
// prompt.
#include "register/register_screen.h"

#include "categories/expense_file.h"
#include "records/record_file.h"
#include "register/account.h"
#include "register/entry_edit.h"
#include "register/entry_file.h"
#include "register/function_screens.h"
#include "register/key_state.h"
#include "register/main_screen.h"
#include "register/register_find.h"
#include "screen/desk.h"
#include "screen/not_available.h"
#include "screen/number_text.h"
#include "screen/prompt.h"
#include "screen/video.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <vector>

// Walks the register window one entry at a time and keeps the running balance in step.
// RegisterStep moves CurrentEntry and the cursor row together and reads the entry into
// EntryBuffer, from which the line, the balances and the category are shown. Past the last entry
// it runs the new-entry prompt instead. KeyState carries the direction to the balance step, so it
// must agree with the direction argument.
Real6 RunningBalance;

namespace {
// Records read at a time while a long jump steps the balance.
constexpr int JumpBlock = 2048;

std::string HeldMessage;

std::string ScreenAmount(const Real6& cents) {
    // Cents become units here, 123456 giving 1234.56. Cut to 10 characters, a text written at
    // column 70 ends at 79, short of the frame in column 80.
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
    // Comparing the stored bytes needs no conversion; a difference costs at most one remake of the
    // text.
    if (shown.Text.empty() || std::memcmp(&shown.Cents, &Account.Balance, sizeof(Real6)) != 0)
        shown = {Account.Balance, ScreenAmount(Account.Balance)};
    return shown.Text;
}

void ShowBalances() {
    ShowRunningBalance();
    WriteText(BalanceRow, BookBalanceColumn, PanelAttr, AccountBalanceShown());
}

void ShowLine(const EntryRec& e) {
    int y = CursorY();
    MoveCursor(ItemColumn, y);
    PutText(e.Item.Text());
    MoveCursor(DateColumn, y);
    PutText(e.Date.Text());
    MoveCursor(DescriptionColumn, y);
    PutText(e.Description.Text());
    MoveCursor(AmountColumn, y);
    PutText(FormatAmount(ScreenMoneyMask, RealValue(e.Amount) / 100));
    MoveCursor(CodeColumn, y);
    PutText(e.Code.Text());
    MoveCursor(ClearedColumn, y);
    PutText(std::string(1, char(e.Cleared)));
    MoveCursor(1, y);
}

// The window drawn afresh with entry CurrentEntry on line y: the entries above it up to
// the top line and those below it, then the blank new-entry line and blank lines.
void DrawWindow(int y) {
    int top = CurrentEntry - (y - 1);
    int first = std::max(top, 0), end = std::min(top + RegisterLines, int(EntryCount));
    EntryRec lines[RegisterLines];
    if (end > first) ReadRecords(EntryFile, first, end - first, lines);
    ClearTextWindow();
    for (int k = first; k < end; ++k) {
        MoveCursor(1, k - top + 1);
        ShowLine(lines[k - first]);
    }
    MoveCursor(1, y);
}

// The running balance a run of steps leaves. While the balance and the amounts are small
// whole numbers (SmallWhole) each step's sum is exact, and integers add it fastest; past
// that, each sum is rounded as a stored balance is (AddAsStored), as the steps round it.
struct SteppedBalance {
    bool Whole;
    int64_t Cents; // while Whole
    double Value;  // once not

    explicit SteppedBalance(const Real6& start) : Whole(false), Cents(0), Value(RealValue(start)) {
        Whole = std::fabs(Value) < double(ExactWholeLimit) && double(int64_t(Value)) == Value;
        if (Whole) Cents = int64_t(Value);
    }
    void Step(const EntryRec& e, int sign) {
        int64_t amount = 0;
        if (Whole && Cents < ExactWholeLimit && Cents > -ExactWholeLimit &&
            SmallWhole(e.Amount, amount)) {
            Cents += sign * amount;
            return;
        }
        if (Whole) Value = double(Cents);
        Whole = false;
        Value = AddAsStored(Value, sign * RealValue(e.Amount));
    }
    Real6 Stored() const { return ToReal6(Whole ? double(Cents) : Value); }
};

// RunningBalance moved from CurrentEntry to target as the steps between them move it:
// down adds the effect of each entry arrived at, up takes off the effect of each entry
// left, nearest first. An entry that moves nothing leaves a balance as it is.
void StepBalanceTo(int target) {
    int from = CurrentEntry;
    if (target == from) return;
    bool down = target > from;
    int low = down ? from + 1 : target + 1, high = down ? target : from;
    static std::vector<EntryRec> block(JumpBlock);
    SteppedBalance balance(RunningBalance);
    for (int done = 0, count = high - low + 1; done < count;) {
        int n = std::min(JumpBlock, count - done);
        ReadRecords(EntryFile, down ? low + done : high - done - n + 1, n, block.data());
        for (int i = 0; i < n; ++i) {
            const EntryRec& e = block[size_t(down ? i : n - 1 - i)];
            if (int sign = EffectSign(e)) balance.Step(e, down ? sign : -sign);
        }
        done += n;
    }
    RunningBalance = balance.Stored();
}

// A jump from one entry to another; the window is drawn again only when the steps
// would have scrolled it.
void JumpBetweenEntries(int target) {
    int y = CursorY() + (target - CurrentEntry);
    bool scrolls = y < 1 || y > RegisterLines;
    y = std::clamp(y, 1, RegisterLines);
    KeyState = target > CurrentEntry ? StepDown : StepUp;
    StepBalanceTo(target);
    CurrentEntry = int16_t(target);
    ReadEntry(CurrentEntry);
    if (scrolls)
        DrawWindow(y);
    else
        MoveCursor(1, y);
    ShowBalances();
    ShowEntryCategory();
}

// Up from the new-entry line onto the last entry, which is already on screen and in the
// entry buffer; the running balance already belongs to it.
void LeaveNewEntryLine() {
    --CurrentEntry;
    MoveCursor(1, CursorY() - 1);
    KeyState = StepUp;
    ShowEntryCategory();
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
    case KeyPgUp:
    case KeyHome:
    case KeyCtrlHome:
        if (CurrentEntry == 0) {
            AlertTone();
        } else if (scan == KeyUp) {
            LeaveNewEntryLine();
        } else {
            // A windowful up counts this line: Up leaves it, and the rest are steps.
            RegisterJump(scan == KeyPgUp ? std::max(0, CurrentEntry - RegisterLines) : 0);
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
        if (!ShowHeldPromptMessage()) ShowPrompt("Check  Deposit  Service  Machine  Assign", RegisterColours);
        int key = GetKey();
        if (key == 0 && KeyWaiting()) {
            NewEntryFunctionKey(GetKey());
            key = 0;
        }
        if (FindKey(key)) key = 0;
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
    FillBox(CategoryRow, PanelLeft, 1, PanelWidth, PanelAttr, ' ');
    MoveCursor(2, y);
    NewEntryPrompt();
}

void RegisterJump(int target) {
    if (target == CurrentEntry) return;
    if (CurrentEntry == EntryCount) {
        LeaveNewEntryLine();
        if (target == CurrentEntry) return;
    }
    if (target < EntryCount) {
        JumpBetweenEntries(target);
        return;
    }
    if (CurrentEntry < EntryCount - 1) JumpBetweenEntries(EntryCount - 1);
    KeyState = StepDown;
    RegisterStep(+1);
}

void ShowRegisterEnd() {
    DrawWindow(std::min(int(EntryCount), RegisterLines - 1));
}

void ShowEntryLine() {
    ShowLine(EntryBuffer);
}

void StepAndShowBalances() {
    if (KeyState == StepUp) AddToReal(RunningBalance, -EntryEffect(EntryBuffer));
    if (KeyState == StepDown) AddToReal(RunningBalance, EntryEffect(EntryBuffer));
    ShowBalances();
}

void ShowRunningBalance() {
    WriteText(BalanceRow, RunningBalanceColumn, PanelAttr, ScreenAmount(RunningBalance));
}

void ShowEntryCategory() {
    FillBox(CategoryRow, PanelLeft, 1, PanelWidth, PanelAttr, ' ');
    if (FindExpense(EntryBuffer.Code) == 0) {
        FillBox(CategoryRow, PanelLeft, 1, PanelWidth, PanelAttr, '?');
        return;
    }
    WriteText(CategoryRow, IdCodeColumn, PanelAttr, CurrentExpense.IdCode.Text());
    WriteText(CategoryRow, FamilyColumn, PanelAttr, CurrentExpense.Family.Text());
    WriteText(CategoryRow, DefinitionColumn, PanelAttr, CurrentExpense.Definition.Text());
}

void HoldPromptMessage(const std::string& text) {
    HeldMessage = text;
}

bool ShowHeldPromptMessage() {
    if (HeldMessage.empty()) return false;
    ShowPrompt(HeldMessage, PanelColours);
    HeldMessage.clear();
    return true;
}
