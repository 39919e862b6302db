// Adding, editing and deleting entries.
#include "register/entry_edit.h"

#include "register/account.h"
#include "register/entry_commit.h"
#include "register/entry_file.h"
#include "register/entry_form.h"
#include "register/key_state.h"
#include "register/register_screen.h"
#include "screen/number_text.h"
#include "screen/prompt.h"
#include "screen/video.h"

#include <cstring>

namespace {
std::string NewItemText(int key) {
    switch (key) {
    case 'D': return "Deposit ";
    case 'S': return "Service ";
    case 'M': return "Machine ";
    case 'A': return "Assign  ";
    default: return NextCheckText();
    }
}

// The register's record numbers are 16-bit: a full register takes no new entry.
bool RegisterFull() {
    if (EntryCount < MaxEntries) return false;
    ShowPrompt("The register is full (32767 entries): F9 sorts out deleted ones. Press a key", 5);
    AlertTone();
    GetKey();
    while (KeyWaiting())
        GetKey();
    return true;
}

// Writes the entry buffer as record n, with the account record when the change moved it.
void StoreEntry(int n, const AccountRec& before) {
    if (std::memcmp(&before, &Account, sizeof Account) != 0)
        WriteEntryAndAccount(n);
    else
        WriteEntry(n);
}

void ToggleDeletedMark(EntryRec& e) {
    std::string item = e.Item.Text();
    if (EntryKind(e) != DeletedMark) {
        e.Item.Set(("*" + item).substr(0, 8));
    } else if (!item.empty()) {
        // Only the characters of the text move; the bytes behind it stay as they were.
        e.Item.Set(item.substr(1));
    }
}
} // namespace

void NewEntry(int& key) {
    if (RegisterFull()) {
        key = 0;
        return;
    }
    std::string item = NewItemText(key);
    bool completed = true;
    EntryRec above = EntryBuffer;

    UseColourClass(6);
    std::memset(&EntryBuffer, 0, sizeof EntryBuffer);
    EntryBuffer.Item.Set(item);
    EntryBuffer.Date = Today;
    EntryBuffer.Amount = ToReal6(0);
    if (EntryKind(EntryBuffer) == 'A') EntryBuffer.Cleared = ClearedMark;
    ShowEntryLine();
    EntryForm(EntryBuffer, completed);
    UseColourClass(1);

    int y = CursorY();
    if (!completed) {
        key = 0;
        MoveCursor(2, y);
        EntryBuffer = above;
        ClearToLineEnd();
        return;
    }
    Today = EntryBuffer.Date;
    AccountRec before = Account;
    TextReal number = TextToReal(EntryBuffer.Item.Text());
    if (number.ErrorPos == 0) Account.NextCheck = ToReal6(number.Value + 1);
    AddToReal(Account.Balance, EntryEffect(EntryBuffer));
    StoreEntry(CurrentEntry, before);
    ++EntryCount;
    KeyState = StepDown;
    StepAndShowBalances();
    ShowEntryCategory();
    MoveCursor(1, y);
    ClearToLineEnd();
    ShowEntryLine();
}

void EditEntry() {
    double old = -EntryEffect(EntryBuffer);
    bool completed = true;
    UseColourClass(6);
    if (KeyState == ToggleDelete)
        ToggleDeletedMark(EntryBuffer);
    else
        EntryForm(EntryBuffer, completed);
    KeyState = 0;
    if (completed) {
        AccountRec before = Account;
        AddToReal(RunningBalance, old);
        AddToReal(Account.Balance, old);
        AddToReal(RunningBalance, EntryEffect(EntryBuffer));
        AddToReal(Account.Balance, EntryEffect(EntryBuffer));
        StoreEntry(CurrentEntry, before);
        StepAndShowBalances();
    } else {
        ReadEntry(CurrentEntry);
    }
    UseColourClass(1);
    int y = CursorY();
    MoveCursor(1, y);
    ClearToLineEnd();
    ShowEntryLine();
    ShowEntryCategory();
}
