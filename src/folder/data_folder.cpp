// Reading a data directory: the three data files, checked before use.
#include "folder/data_folder.h"

#include "platform/files.h"
#include "records/expense_order.h"
#include "records/qmx_files.h"
#include "records/record_file.h"
#include "records/run_error.h"

#include <cstring>
#include <sys/stat.h>

namespace {

// Reads the three files of a register into a DataFolder, throwing FolderFailure for what cannot be
// used and noting lesser flaws in Warnings. ReadDataFolder takes the directory lock, looks for an
// unfinished change and then calls ReadLockedDataFolder, which a caller with its own lock can call
// directly. HeldLock unlocks in its destructor, so the directory is released on a normal return
// and when Refuse throws. FindDefinition works afterwards, on the folder in memory alone.
struct HeldLock {
    DirectoryLock Lock;
    ~HeldLock() { UnlockDirectory(Lock); }
};

std::string Where(const std::string& dir) {
    return dir.empty() ? "the current directory" : ShownText(dir);
}

[[noreturn]] void Refuse(const std::string& message) {
    throw FolderFailure{message};
}

// Bytes is kept beside the records because their number does not show a partial one at the end,
// and the messages about damage quote the size.
template <typename Record> struct WholeFile {
    std::vector<Record> Records;
    long long Bytes = 0;
};

// Every record of the file, and its size, read in one go, with room for more.
template <typename Record> WholeFile<Record> ReadWhole(const std::string& name, size_t room = 0) {
    WholeFile<Record> whole;
    RecordFile file;
    // The size of the struct serves as the record length, so the layout of Record has to match the
    // bytes in the file.
    OpenRecordFile(file, name, sizeof(Record), Access::ReadOnly);
    whole.Bytes = FileSize(file);
    whole.Records = ReadAllRecords<Record>(file, room);
    CloseRecordFile(file);
    return whole;
}

// qmx never reads a partial record at a file's end (the next write overwrites it), so
// the export leaves it out too, but says so.
template <typename Record>
void WarnOfPartialRecord(DataFolder& folder, const std::string& name,
                         const WholeFile<Record>& whole, const char* what) {
    // With records of 100 bytes, say, a file of 250 bytes leaves a rest of 50 and gets the
    // warning.
    long long rest = whole.Bytes % (long long)sizeof(Record);
    if (rest == 0) return;
    folder.Warnings.push_back(ShownText(name) + " ends in " + std::to_string(rest) +
                              " bytes that are not a whole " + what + " (" +
                              std::to_string(sizeof(Record)) +
                              " bytes); qmx does not read them, and they are left out");
}

void RequireFile(const std::string& dir, const std::string& name) {
    if (!FileExists(name))
        Refuse(ShownText(name) + " does not exist: " + Where(dir) + " is not a qmx data directory");
}
} // namespace

std::string DefaultDataDir() {
    // A missing settings file is no failure: the empty name stands for the current directory.
    if (!FileExists(QmxSettingsFile)) return "";
    WholeFile<UserSettings> settings = ReadWhole<UserSettings>(QmxSettingsFile);
    // No records means the file is shorter than one UserSettings; with more than one, only the
    // first is used.
    if (settings.Records.empty())
        Refuse(std::string(QmxSettingsFile) + " is damaged: it holds " +
               std::to_string(settings.Bytes) + " bytes, the settings take " +
               std::to_string(sizeof(UserSettings)));
    // The path was typed into qmx's setup screen and is kept in code page 437.
    return SpelledBy(LocaleNameCoding(), settings.Records[0].DataPath.Text());
}

void LockDataFolder(const std::string& dir, DirectoryLock& lock) {
    // An empty name skips these checks, as the current directory has no path to look up.
    if (!dir.empty()) {
        struct stat st;
        if (OsCalls.Stat(HostPath(dir).c_str(), &st) != 0)
            Refuse("the data directory " + ShownText(dir) + " does not exist");
        if (!S_ISDIR(st.st_mode)) Refuse(ShownText(dir) + " is not a directory");
    }
    if (!LockDirectory(lock, dir))
        Refuse(ShownText(DirectoryLockHolder(dir)) + " is running on " + Where(dir) +
               "; try again when it has ended");
}

DataFolder ReadDataFolder(const std::string& dir) {
    // A qmx on the directory writes the entry and then the account record: read between
    // the two, they would not agree.
    HeldLock held;
    // If this throws, the destructor of held still runs on Lock.
    LockDataFolder(dir, held.Lock);
    // Looked for only under the lock; before it, a running qmx could still start or finish a
    // change between this check and the reads.
    if (FileExists(FileInDirectory(dir, QmxIntentFile)))
        Refuse(Where(dir) + " holds a change that qmx did not finish (" +
               ShownText(FileInDirectory(dir, QmxIntentFile)) +
               "); start qmx there once to complete it");
    // The result is complete before held is destroyed, so the lock covers every read.
    return ReadLockedDataFolder(dir);
}

DataFolder ReadLockedDataFolder(const std::string& dir, size_t entryRoom) {
    DataFolder folder;
    folder.Dir = dir;
    std::string entries = FileInDirectory(dir, QmxEntryFile);
    std::string account = FileInDirectory(dir, QmxAccountFile);
    std::string expenses = FileInDirectory(dir, QmxExpenseFile);
    // All three are checked before one is opened, so a wrong directory is reported as such and not
    // as a file that fails to open.
    RequireFile(dir, entries);
    RequireFile(dir, account);
    RequireFile(dir, expenses);

    WholeFile<AccountRec> accountFile = ReadWhole<AccountRec>(account);
    // One whole account record is required and only the first is used; bytes after it bring no
    // warning, unlike in the other two files.
    if (accountFile.Records.empty())
        Refuse(ShownText(account) + " is damaged: it holds " + std::to_string(accountFile.Bytes) +
               " bytes, an account record takes " + std::to_string(sizeof(AccountRec)));
    folder.Account = accountFile.Records[0];

    WholeFile<EntryRec> entryFile = ReadWhole<EntryRec>(entries, entryRoom);
    WarnOfPartialRecord(folder, entries, entryFile, "entry");
    folder.Entries = std::move(entryFile.Records);

    WholeFile<ExpenseDef> expenseFile = ReadWhole<ExpenseDef>(expenses);
    WarnOfPartialRecord(folder, expenses, expenseFile, "definition");
    // Exactly ExpenseSlots definitions pass without a warning. Cutting the list here also keeps
    // FindDefinition from matching a definition that qmx does not load.
    if (expenseFile.Records.size() > size_t(ExpenseSlots)) {
        folder.Warnings.push_back(ShownText(expenses) + " holds " +
                                  std::to_string(expenseFile.Records.size()) +
                                  " definitions; qmx reads the first " +
                                  std::to_string(ExpenseSlots) + ", and so does the export");
        expenseFile.Records.resize(size_t(ExpenseSlots));
    }
    folder.Definitions = std::move(expenseFile.Records);
    return folder;
}

// Finds the first match in family order in one pass, without sorting Definitions. The result
// points into folder.Definitions, so it is valid only while the folder lives and that vector is
// unchanged.
const ExpenseDef* FindDefinition(const DataFolder& folder, const EntryRec& entry) {
    int length = entry.Code.Length();
    const ExpenseDef* found = nullptr;
    // The lengths are compared first, so a code AB does not match ABC and memcmp stays within the
    // length both share. The bytes must be equal, so upper and lower case differ.
    for (const ExpenseDef& d : folder.Definitions)
        if (d.IdCode.Length() == length &&
            std::memcmp(d.IdCode.Chars, entry.Code.Chars, length) == 0 &&
            (!found || SortsBefore(ExpenseOrder::ByFamily, d, *found)))
            found = &d;
    return found;
}
