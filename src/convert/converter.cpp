// qmxconv: the legacy entry and account records rebuilt in the formats qmx reads.
//
// The legacy files are only read; they stay in place. New files are written with
// their bytes past each string's length zeroed, beside the old ones, and renamed over
// them once whole and on the disk.
#include "convert/converter.h"

#include "platform/plain_console.h"
#include "records/record_file.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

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

// The converted register, held whole until it replaces the target in one rename.
std::vector<EntryRec> ConvertEntries(int counterCol, int counterRow) {
    RecordFile legacy;
    OpenRecordFile(legacy, LegacyEntryFile, sizeof(LegacyEntryRec), Access::ReadOnly);
    // A partial record at the end of the legacy file is not an entry.
    int32_t count = RecordCount(legacy);
    std::vector<LegacyEntryRec> olds(static_cast<size_t>(count));
    if (count > 0) ReadRecords(legacy, 0, count, olds.data());
    CloseRecordFile(legacy);
    std::vector<EntryRec> entries;
    entries.reserve(olds.size());
    for (int32_t n = 0; n < count; ++n) {
        ShowCounter(counterCol, counterRow, n + 1);
        entries.push_back(ConvertEntry(olds[size_t(n)]));
    }
    return entries;
}

AccountRec ConvertAccountRecord() {
    RecordFile legacy;
    OpenRecordFile(legacy, LegacyAccountFile, sizeof(LegacyAccountRec), Access::ReadOnly);
    LegacyAccountRec old;
    ReadRecord(legacy, 0, &old);
    CloseRecordFile(legacy);
    return ConvertAccount(old);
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
    // A running qmx on this directory would go on writing into the files replaced here.
    DirectoryLock lock;
    if (!LockDirectory(lock, "")) {
        ConsoleEndLine();
        ConsoleWrite("qmxconv: a qmx is running on this directory; finish it first "
                     "(nothing was changed).");
        return 1;
    }
    // Both targets are written whole beside the old ones before either is renamed over
    // its old file, entries first: a failure or a kill while converting leaves the old
    // pair as it was.
    std::vector<EntryRec> entries = ConvertEntries(ConsoleX(), ConsoleY());
    AccountRec account = ConvertAccountRecord();
    WriteNewContents(EntryFileName, entries.data(), entries.size() * sizeof(EntryRec));
    WriteNewContents(AccountFileName, &account, sizeof account);
    CommitNewContents(EntryFileName);
    CommitNewContents(AccountFileName);
    RenameIfPresent(LegacySettingsFile, SettingsFileName);
    RenameIfPresent(LegacyExpenseFile, ExpenseFileName);
    UnlockDirectory(lock);
    return 0;
}
