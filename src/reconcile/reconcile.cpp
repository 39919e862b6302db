// Reconciliation: reading the outstanding entries, listing them sorted, marking them
// cleared or not, and writing the marks.
#include "reconcile/reconcile.h"

#include "reconcile/balance_line.h"
#include "records/real6.h"
#include "records/record_file.h"
#include "records/run_error.h"
#include "register/account.h"
#include "register/entry_edit.h"
#include "register/entry_file.h"
#include "register/key_state.h"
#include "register/main_screen.h"
#include "register/outstanding_list.h"
#include "register/register_screen.h"
#include "screen/desk.h"
#include "screen/prompt.h"
#include "screen/video.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
const std::string Where = "Reconcile";
// The register window shows this many items at first; its last line stays empty.
constexpr size_t FirstScreenItems = 13;

// An outstanding item is out of the statement balance, so it moves that balance
// against its effect on the book; clearing it puts the effect back.
void TakeOut(const EntryRec& e) {
    AddToReal(RunningBalance, -EntryEffect(e));
}
void PutBack(const EntryRec& e) {
    AddToReal(RunningBalance, EntryEffect(e));
}

bool IsCleared(const EntryRec& e) {
    return e.Cleared == ClearedMark;
}

// The scan always starts at record 0; the account keeps that start for the file.
OutstandingList ReadOutstanding() {
    OutstandingList items;
    if (Account.ReconcileStart.Get() != 0) {
        Account.ReconcileStart.Set(0);
        SaveAccount();
    }
    // Each item taken out rounds the balance to a Real6, as storing it would; the sum is
    // kept as a double and stored once.
    double statement = RealValue(RunningBalance);
    bool takenOut = false;
    size_t room = 0;
    HoldItems(items, size_t(EntryCount), Where);
    ScanEntryFile(0, EntryCount, [&](int32_t record, const EntryRec& e) {
        if (IsCleared(e) || EntryKind(e) == DeletedMark) return;
        AppendItem(items, room, record, e, Where);
        statement = AddAsStored(statement, -EntryEffect(e));
        takenOut = true;
    });
    if (takenOut) RunningBalance = ToReal6(statement);
    return items;
}

void ShowFirstItems(const OutstandingList& items) {
    ClearTextWindow();
    size_t shown = std::min(items.size(), FirstScreenItems);
    for (size_t k = 0; k < shown; ++k) {
        EntryBuffer = items[k].Entry;
        ShowEntryLine();
        PutLine("");
    }
    ShowRunningBalance();
    MoveCursor(1, 1);
}

// Right: the item counts as cleared and its entry goes through the entry form, which
// writes it at once; it stays written, and cleared, whichever way the list is left.
void EditItem(OutstandingItem& item) {
    if (!IsCleared(EntryBuffer)) {
        EntryBuffer.Cleared = ClearedMark;
        PutBack(EntryBuffer);
        ShowRunningBalance();
    }
    CurrentEntry = item.RecordNumber.Get();
    EditEntry();
    if (!IsCleared(EntryBuffer)) {
        // The form was left with Esc (the record came back from the file) or set the
        // mark off: the item is still the one the user marked.
        EntryBuffer.Cleared = ClearedMark;
        WriteEntry(CurrentEntry);
        ShowEntryLine();
    }
    item.Entry = EntryBuffer;
}

// The marking loop; true when it was left with F10. The statement's balance beside the left
// box follows every mark.
bool MarkItems(OutstandingList& items, StatementBalanceLine& statement) {
    size_t current = 0;
    const size_t last = items.size() - 1;
    for (;;) {
        ShowPrompt("Return key if item is on your statement, SPACE bar if not", RegisterColours);
        ShowBalanceLine(statement);
        OutstandingItem& item = items[current];
        EntryBuffer = item.Entry;
        ShowEntryLine();
        ShowEntryCategory();
        int key = GetKey();
        // Only a 0 starts an extended key: a typed-ahead key after an ordinary one is
        // the next key, not a scan code.
        if (key == 0 && KeyWaiting()) {
            KeyState = uint8_t(GetKey());
            switch (KeyState) {
            case KeyF1: ShowHelp(ReconcileHelp); break;
            case KeyF3: Calculator(); break;
            case KeyF5: ShowCalendar(); break;
            case KeyF6: ExpenseWindow(); break;
            case KeyRight: EditItem(item); break;
            case KeyUp:
                if (current == 0) {
                    AlertTone();
                    break;
                }
                --current;
                if (CursorY() > 1)
                    MoveCursor(1, CursorY() - 1);
                else
                    InsertTextLine();
                break;
            case KeyDown:
                if (current == last) {
                    AlertTone();
                    break;
                }
                PutLine("");
                ++current;
                break;
            case KeyF10: return true;
            default: break;
            }
            continue;
        }
        if (key == KeyEsc) return false;
        if (key == 'S' || key == 's') {
            TypeStatementBalance(statement);
            continue;
        }
        if (key != KeyEnter && key != ' ') {
            AlertTone();
            continue;
        }
        if (key == KeyEnter && !IsCleared(EntryBuffer)) {
            EntryBuffer.Cleared = ClearedMark;
            PutBack(EntryBuffer);
        } else if (key == ' ' && IsCleared(EntryBuffer)) {
            EntryBuffer.Cleared = ' ';
            TakeOut(EntryBuffer);
        }
        item.Entry.Cleared = EntryBuffer.Cleared;
        if (current < last) {
            ShowEntryLine();
            PutLine("");
            ++current;
        } else {
            AlertTone();
        }
        ShowRunningBalance();
    }
}

// Every item goes back to its record, changed or not, and reaches the disk before the
// register takes keys again. The marks replace the register whole, as the sort does, so
// a failure or a crash while they are written leaves every mark or none.
void WriteMarks(const OutstandingList& items) {
    ShowPrompt("Updating disk files please wait..", WarningColours);
    std::vector<EntryRec> entries = ReadAllRecords<EntryRec>(EntryFile);
    for (const OutstandingItem& item : items)
        entries[size_t(item.RecordNumber.Get())] = item.Entry;
    ReplaceEntryFile(entries);
}

// The register back on its last entry, with the entries above it.
void ShowRegisterAgain() {
    ShowRegisterEnd();
    StepAndShowBalances();
    ShowEntryCategory();
}
} // namespace

void Reconcile() {
    ClearTextWindow();
    RunningBalance = Account.Balance;
    ShowPrompt("Reading Outstanding records..", WarningColours);
    {
        OutstandingList items = ReadOutstanding();
        if (!items.empty()) {
            PutText("Sorting " + std::to_string(items.size()) + " records..");
            PresentScreen();
            SortItems(items, EntryOrder::YearItemDate, Where);
            ShowFirstItems(items);
            StatementBalanceLine statement = OpenBalanceLine();
            if (MarkItems(items, statement)) WriteMarks(items);
            CloseBalanceLine(statement);
        }
    }
    // Key state 0, so that F10 does not also end the program and the balance display
    // below makes no step.
    KeyState = 0;
    CurrentEntry = int16_t(EntryCount - 1);
    ReadEntry(CurrentEntry);
    RunningBalance = Account.Balance;
    ShowRegisterAgain();
}
