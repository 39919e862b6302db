// Adding, editing and deleting entries.
#include "register/entry_edit.h"

#include "register/account.h"
#include "register/entry_commit.h"
#include "register/entry_file.h"
#include "register/entry_form.h"
#include "register/key_state.h"
#include "register/register_screen.h"
#include "register/session.h"
#include "screen/date_field.h"
#include "screen/number_text.h"
#include "screen/prompt.h"
#include "screen/video.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {
std::string NewItemText(int key) {
    switch (key) {
    case 'D': return DepositWord;
    case 'S': return ServiceWord;
    case 'M': return MachineWord;
    case 'A': return AssignWord;
    default: return NextCheckText();
    }
}

// The register's record numbers are 16-bit: a full register takes no new entry.
bool RegisterFull() {
    if (EntryCount < MaxEntries) return false;
    RefuseOnPrompt("The register is full (" + std::to_string(MaxEntries) +
                   " entries): F9 sorts out deleted ones. Press a key");
    return true;
}

// Writes the entry buffer as record n, with the account record when the change moved it.
void StoreEntry(int n, const AccountRec& before) {
    if (std::memcmp(&before, &Account, sizeof Account) != 0)
        WriteEntryAndAccount(n);
    else
        WriteEntry(n);
}

// The entry the last Del marked, as it was before and after, in the session it was made in:
// the mark pushes the last byte of Item off its end, which only this note can give back.
struct MarkNote {
    int Session = -1;
    int Entry = -1;
    EntryRec Before, After;
};
MarkNote LastMark;

// The mark moves all 8 bytes of Item, those past its length too, so that taking it off
// gives back the kind byte an emptied Item keeps (and what lay behind the text).
void ToggleDeletedMark(EntryRec& e) {
    uint8_t* c = e.Item.Chars;
    constexpr int N = decltype(e.Item)::Capacity;
    int length = e.Item.Length();
    if (EntryKind(e) != DeletedMark) {
        EntryRec before = e;
        std::memmove(c + 1, c, N - 1);
        c[0] = DeletedMark;
        e.Item.Len = uint8_t(std::min(length + 1, N));
        LastMark = {SessionCount, CurrentEntry, before, e};
    } else if (LastMark.Session == SessionCount && LastMark.Entry == CurrentEntry &&
               std::memcmp(&e, &LastMark.After, sizeof e) == 0) {
        e = LastMark.Before;
    } else {
        std::memmove(c, c + 1, N - 1);
        e.Item.Len = uint8_t(std::max(length - 1, 0));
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

    UseColourClass(EditColours);
    std::memset(&EntryBuffer, 0, sizeof EntryBuffer);
    EntryBuffer.Item.Set(item);
    EntryBuffer.Date = Today;
    EntryBuffer.Amount = ToReal6(0);
    if (EntryKind(EntryBuffer) == 'A') EntryBuffer.Cleared = ClearedMark;
    ShowEntryLine();
    EntryForm(EntryBuffer, completed);
    UseColourClass(RegisterColours);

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
    UseColourClass(EditColours);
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
    UseColourClass(RegisterColours);
    int y = CursorY();
    MoveCursor(1, y);
    ClearToLineEnd();
    ShowEntryLine();
    ShowEntryCategory();
}
