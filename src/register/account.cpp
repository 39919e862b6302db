// Loading, creating and saving the account record, and the accounts window.
#include "register/account.h"

#include "platform/files.h"
#include "records/qmx_files.h"
#include "records/record_file.h"
#include "register/entry_form.h"
#include "register/key_state.h"
#include "register/main_screen.h"
#include "register/register_screen.h"
#include "screen/desk.h"
#include "screen/field_editor.h"
#include "screen/number_text.h"
#include "screen/prompt.h"
#include "screen/video.h"
#include "screen/windows.h"

#include <cctype>
#include <cstring>

// Keeps the one account record in memory, moves it between there and its file, and lets the user
// edit it in a window. LoadAccount must run first, because it sets the file name that each later
// save writes to. The window edits copies and, on F10, puts them into the shared Account and
// RunningBalance, saves the record if it changed and redraws the name and balances.
AccountRec Account;

namespace {
// The row of the Account Statistics box that names the account.
constexpr int AccountNameRow = 18;

// The file the record came from, so that it goes back to the same directory.
std::string AccountFileName;
} // namespace

std::string DataAccountFileName() {
    return FileInDirectory(Settings.DataPath.Text(), QmxAccountFile);
}

void LoadAccount() {
    // Set before the file is looked for, so that a newly created file and later saves use the same
    // name.
    AccountFileName = DataAccountFileName();
    if (DataFileExists(AccountFileName)) {
        RecordFile file;
        OpenRecordFile(file, AccountFileName, sizeof(AccountRec), Access::ReadOnly);
        ReadRecord(file, 0, &Account);
        CloseRecordFile(file);
        return;
    }
    OpenClassWindow(14, 20, 5, 40, WarningColours, 2);
    SetWindowTitle("\xB5 What Now? \xC6");
    PutText(" No Accounts in this drive/directory.");
    MoveCursor(1, 2);
    PutText("    Start a new file here ?\b");
    int key;
    do {
        key = GetKey();
        // A key still waiting is taken as the second half of a two-part key. F1 opens the help;
        // either way key becomes 0, so the question stays open.
        if (KeyWaiting()) {
            if (GetKey() == KeyF1) ShowHelp(TitlePage);
            key = 0;
        }
        key = std::toupper(key);
    } while (key != 'Y' && key != 'N');
    PutText(std::string(1, char(key)));
    // Leaves before anything is written, so declining creates no file.
    if (key == 'N') HostExit(0);

    // The whole record goes to disk, reserved bytes included, so all of it is cleared before the
    // name is set.
    std::memset(&Account, 0, sizeof Account);
    Account.AccountName.Set("Checking");
    CreateFileContents(AccountFileName, &Account, sizeof Account);
    CloseWindow();
}

void SaveAccount() {
    RecordFile file;
    OpenRecordFile(file, AccountFileName, sizeof(AccountRec));
    WriteRecord(file, 0, &Account);
    SyncRecordFile(file);
    CloseRecordFile(file);
}

// The byte comparison is exact because AccountRec has no padding. The caller must copy Account
// into before ahead of its first change.
void SaveAccountWhenChanged(const AccountRec& before) {
    if (std::memcmp(&before, &Account, sizeof Account) != 0) SaveAccount();
}

std::string NextCheckText() {
    // Cut to the 8 characters that an Item can hold.
    return RealToText(RealValue(Account.NextCheck), 0, 0).substr(0, 8);
}

void ShowAccountName() {
    FillBox(AccountNameRow, PanelLeft, 1, PanelWidth, PanelAttr, ' ');
    WriteCentred(AccountNameRow, PanelLeft, PanelLeft + PanelWidth - 1, PanelAttr,
                 Account.AccountName.Text());
}

void AccountsWindow() {
    // The fields edit these copies, so Esc can close the window with nothing to undo.
    LStr<37> name = Account.AccountName;
    Real6 balance = RunningBalance;
    // The text as first shown, kept to tell an edited number from an untouched one. The field
    // holds only 8 characters, so writing back an unedited longer number would lose digits.
    const std::string nextCheckBefore = NextCheckText();
    LStr<8> nextCheck{};
    nextCheck.Set(nextCheckBefore);
    OpenClassWindow(10, 41, 7, 40, EditColours, 2);
    SetWindowTitle("\xB5 Account \xC6");
    WriteAtPadded(2, 2, 10, name.Text());
    WriteAtPadded(11, 4, 10, "Balance " + FormatAmount(ScreenMoneyMask, RealValue(balance) / 100));
    WriteAtPadded(8, 5, 10, "Next check " + nextCheck.Text());
    constexpr int Fields = 3;
    int field = 1;
    int key = 0;
    do {
        switch (field) {
        case 1:
            ShowPrompt("Account name, number, etc..", EditColours);
            EditField(name, 2, 2, 37, FieldExits, false, key);
            break;
        case 2:
            ShowPrompt("Account balance at this transaction (left balance box.)", EditColours);
            MoveCursor(1, 4);
            AmountField(balance, 19, key);
            break;
        default:
            ShowPrompt("Number of the next check (the first of a new checkbook)", EditColours);
            EditField(nextCheck, 19, 5, 8, FieldExits, false, key, true);
            break;
        }
        // Fields are numbered from 1 and wrap round. Up from 1 gives (1 + 1) % 3 + 1 = 3; any
        // other key that leaves field 3 gives 3 % 3 + 1 = 1.
        field = key == EditKey::Up ? (field + Fields - 2) % Fields + 1 : field % Fields + 1;
    } while (key != EditKey::F10 && key != EditKey::Esc);
    if (key == EditKey::F10) {
        AccountRec before = Account;
        // The user sets the balance at the current entry, while Account.Balance is the one after
        // the last entry, so the book balance moves by the same amount instead of being
        // overwritten. With 50000 cents running and 52000 typed, difference is -2000 and the book
        // balance rises by 2000. This must be worked out before RunningBalance takes the new
        // value.
        double difference = RealValue(RunningBalance) - RealValue(balance);
        AddToReal(Account.Balance, -difference);
        Account.AccountName = name;
        RunningBalance = balance;
        // A number only walked through stays exactly as it was, whatever it held.
        if (nextCheck.Text() != nextCheckBefore) {
            TextReal number = TextToReal(nextCheck.Text());
            // An emptied field means 0 and is tested ahead of the parse result. Text that does not
            // parse as a number leaves the old next check in place.
            if (nextCheck.Len == 0)
                Account.NextCheck = ToReal6(0);
            else if (number.ErrorPos == 0)
                Account.NextCheck = ToReal6(number.Value);
        }
        // Only the account record is compared and saved; F10 without a change to it writes
        // nothing.
        SaveAccountWhenChanged(before);
        ShowAccountName();
        KeyState = 0;
        StepAndShowBalances();
    }
    CloseWindow();
}
