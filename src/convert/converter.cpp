// qmxconv: the legacy entry and account records rebuilt in the formats qmx reads.
//
// The legacy files are only read; they stay in place. New files are created with
// their bytes past each string's length zeroed, and reach the disk before the
// program reports success.
#include "convert/converter.h"

#include "platform/plain_console.h"
#include "records/record_file.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace {
// Length byte and that many characters; a damaged length is cut to the capacity.
template <int To, int From> void CopyText(LStr<To>& to, const LStr<From>& from) {
    to.Set(std::string_view(reinterpret_cast<const char*>(from.Chars), size_t(from.Length())));
}

void ShowCounter(int col, int row, int counter) {
    char text[16];
    std::snprintf(text, sizeof text, "%4d", counter);
    ConsoleGotoXY(col, row);
    ConsoleWrite(text);
}

void ConvertEntryFile(int counterCol, int counterRow) {
    RecordFile legacy, target;
    OpenRecordFile(legacy, LegacyEntryFile, sizeof(LegacyEntryRec), Access::ReadOnly);
    CreateRecordFile(target, EntryFileName, sizeof(EntryRec));
    // A partial record at the end of the legacy file is not an entry.
    int32_t count = RecordCount(legacy);
    for (int32_t n = 0; n < count; ++n) {
        ShowCounter(counterCol, counterRow, n + 1);
        LegacyEntryRec old;
        ReadRecord(legacy, n, &old);
        EntryRec entry = ConvertEntry(old);
        WriteRecord(target, n, &entry);
    }
    SyncRecordFile(target);
    CloseRecordFile(legacy);
    CloseRecordFile(target);
}

void ConvertAccountFile() {
    RecordFile legacy, target;
    OpenRecordFile(legacy, LegacyAccountFile, sizeof(LegacyAccountRec), Access::ReadOnly);
    // Read before the target is created, so that an empty or unreadable legacy file
    // does not also cost an existing account file its record.
    LegacyAccountRec old;
    ReadRecord(legacy, 0, &old);
    AccountRec account = ConvertAccount(old);
    CreateRecordFile(target, AccountFileName, sizeof(AccountRec));
    WriteRecord(target, 0, &account);
    SyncRecordFile(target);
    CloseRecordFile(legacy);
    CloseRecordFile(target);
}

void RenameIfPresent(const char* from, const char* to) {
    if (FileExists(from)) RenameFile(from, to);
}
} // namespace

EntryRec ConvertEntry(const LegacyEntryRec& old) {
    EntryRec e;
    std::memset(&e, 0, sizeof e);
    std::memcpy(e.Reserved, old.Reserved, sizeof e.Reserved);
    CopyText(e.Item, old.Item);
    CopyText(e.Date, old.Date);
    CopyText(e.Description, old.Description);
    e.Amount = DecimalToReal6(old.Amount);
    CopyText(e.Code, old.Code);
    e.Cleared = old.Cleared;
    return e;
}

AccountRec ConvertAccount(const LegacyAccountRec& old) {
    AccountRec a;
    std::memset(&a, 0, sizeof a);
    CopyText(a.AccountName, old.AccountName);
    a.NextCheck = DecimalToReal6(old.NextCheck);
    a.Balance = DecimalToReal6(old.Balance);
    static_assert(sizeof a - offsetof(AccountRec, AccountSpare) == sizeof old.Tail);
    std::memcpy(reinterpret_cast<uint8_t*>(&a) + offsetof(AccountRec, AccountSpare), old.Tail,
                sizeof old.Tail);
    return a;
}

int RunQmxConv() {
    ConsoleClear();
    ConsoleGotoXY(18, 11);
    ConsoleWrite("RVD to qmx file conversion program ver 1.0");
    ConsoleGotoXY(18, 13);
    ConsoleWrite("Converting record number :");
    ConvertEntryFile(ConsoleX(), ConsoleY());
    ConvertAccountFile();
    RenameIfPresent(LegacySettingsFile, SettingsFileName);
    RenameIfPresent(LegacyExpenseFile, ExpenseFileName);
    return 0;
}
