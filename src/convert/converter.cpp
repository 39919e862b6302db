// qmxconv: the legacy entry and account records rebuilt in the formats qmx reads.
//
// The legacy files are only read; they stay in place. New files are written with
// their bytes past each string's length zeroed, beside the old ones, and renamed over
// them once whole and on the disk. The two renames are one step through the intent file:
// once the new entry file is in place, the next start of qmx or qmxconv brings the account
// record that goes with it, should this run end before it does.
#include "convert/converter.h"

#include "platform/files.h"
#include "platform/plain_console.h"
#include "records/change_intent.h"
#include "records/qmx_files.h"
#include "records/record_file.h"
#include "records/run_error.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {
// The predecessor's files, matched on disk without regard to letter case.
constexpr const char* LegacyEntryFile = "rvdentry.dta";
constexpr const char* LegacyAccountFile = "rvdaccts.dta";
constexpr const char* LegacySettingsFile = "rvdusers.dta";
constexpr const char* LegacyExpenseFile = "rvdexpen.dta";

// A file of qmx's the conversion creates is spelled in lower case, as the predecessor's
// files are ("qmxentry.dta" beside "rvdentry.dta"); qmx finds it whatever the case.
std::string ConvertedName(std::string_view qmxFile) {
    std::string name(qmxFile);
    for (char& c : name)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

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
    std::vector<LegacyEntryRec> olds = ReadAllRecords<LegacyEntryRec>(legacy);
    CloseRecordFile(legacy);
    std::vector<EntryRec> entries;
    entries.reserve(olds.size());
    for (int32_t n = 0; n < int32_t(olds.size()); ++n) {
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

void RenameIfPresent(const std::string& from, const std::string& to) {
    if (FileExists(from)) RenameFile(from, to);
}

struct HeldLock {
    DirectoryLock Lock;
    ~HeldLock() { UnlockDirectory(Lock); }
};

// The highest N of the names name.~N~ in name's directory, whatever stands under them (a
// link, a directory), without regard to case; 0 when there is none.
int HighestBackupNumber(const std::string& name) {
    std::string prefix = name + ".~";
    size_t prefixPart = prefix.size() - (prefix.rfind('/') + 1);
    int highest = 0;
    for (const std::string& path : HostPathsStartingWith(prefix)) {
        std::string rest = path.substr(path.rfind('/') + 1 + prefixPart);
        int n = 0;
        auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
        // The largest int has no next number: such a name is none of ours.
        if (error == std::errc() && std::string_view(end) == "~" && n < INT_MAX)
            highest = std::max(highest, n);
    }
    return highest;
}

// Keeps an existing file's contents beside it as name.~N~, N one above the highest number
// taken as GNU tools number them (the highest is the newest), as a new file as private as the
// old one; says so on the screen's row and returns true, or false when there is no file.
bool KeepBackup(const std::string& name, int row) {
    if (!FileExists(name)) return false;
    std::string backup = name + ".~" + std::to_string(HighestBackupNumber(name) + 1) + "~";
    CopyFileContents(name, backup);
    ConsoleGotoXY(18, row);
    ConsoleWrite("The old " + name + " is kept as " + backup);
    return true;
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
    HeldLock held;
    if (!LockDirectory(held.Lock, "")) {
        ConsoleEndLine();
        ConsoleWrite("qmxconv: " + ShownText(DirectoryLockHolder("")) +
                     " is running on this directory; finish it first (nothing was changed).");
        return 1;
    }
    // What qmx or an earlier qmxconv left unfinished belongs to the files replaced here, and
    // goes into their backups.
    SettlePendingIntent("");
    RemoveLeftoverBackups("");
    Conversion conversion;
    conversion.EntryFile = HostPath(ConvertedName(QmxEntryFile));
    conversion.AccountFile = HostPath(ConvertedName(QmxAccountFile));
    conversion.Entries = ConvertEntries(ConsoleX(), ConsoleY());
    conversion.Account = ConvertAccountRecord();
    // Both targets are written whole beside the old ones, and the old ones kept, before the
    // conversion is recorded and the first is renamed: a failure or a kill until then leaves
    // the old pair as it was.
    WriteNewContents(conversion.EntryFile, conversion.Entries.data(),
                     conversion.Entries.size() * sizeof(EntryRec));
    WriteNewContents(conversion.AccountFile, &conversion.Account, sizeof conversion.Account);
    int row = 15;
    if (KeepBackup(conversion.EntryFile, row)) ++row;
    KeepBackup(conversion.AccountFile, row);
    WriteConversionIntent("", conversion);
    CommitNewContents(conversion.EntryFile);
    CommitNewContents(conversion.AccountFile);
    RemoveFile(IntentFileName(""));
    RenameIfPresent(LegacySettingsFile, ConvertedName(QmxSettingsFile));
    RenameIfPresent(LegacyExpenseFile, ConvertedName(QmxExpenseFile));
    return 0;
}
