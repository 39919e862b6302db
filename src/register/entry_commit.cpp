// The intent file that makes an entry change and its account change one.
#include "register/entry_commit.h"

#include "platform/files.h"
#include "records/record_file.h"
#include "register/account.h"
#include "register/entry_file.h"
#include "screen/prompt.h"

#include <cstring>

namespace {
struct ChangeIntent {
    uint8_t Magic[4];
    Int16LE Entry; // the record number the entry goes to
    EntryRec NewEntry;
    AccountRec NewAccount;
    uint8_t Check[4]; // FNV-1a of the bytes before it
};
static_assert(sizeof(ChangeIntent) == 4 + 2 + 79 + 58 + 4);

constexpr uint8_t IntentMagic[4] = {'Q', 'M', 'X', 'I'};

std::string IntentFileName() {
    return FileInDirectory(Settings.DataPath.Text(), "qmxINTENT.DTA");
}

uint32_t CheckOf(const ChangeIntent& intent) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&intent);
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < offsetof(ChangeIntent, Check); ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

void SetCheck(ChangeIntent& intent) {
    uint32_t check = CheckOf(intent);
    for (int i = 0; i < 4; ++i)
        intent.Check[i] = uint8_t(check >> (8 * i));
}

bool Whole(const ChangeIntent& intent) {
    ChangeIntent copy = intent;
    SetCheck(copy);
    return std::memcmp(intent.Magic, IntentMagic, 4) == 0 &&
           std::memcmp(intent.Check, copy.Check, 4) == 0;
}

// Writes record n of an existing file and makes it reach the disk.
void WriteAndSync(const std::string& name, int recSize, int n, const void* record) {
    RecordFile file;
    OpenRecordFile(file, name, recSize);
    WriteRecord(file, n, record);
    SyncRecordFile(file);
    CloseRecordFile(file);
}
} // namespace

void WriteEntryAndAccount(int n) {
    ChangeIntent intent;
    std::memcpy(intent.Magic, IntentMagic, 4);
    intent.Entry.Set(n);
    intent.NewEntry = EntryBuffer;
    intent.NewAccount = Account;
    SetCheck(intent);
    std::string name = IntentFileName();
    ReplaceFileContents(name, &intent, sizeof intent);
    WriteEntry(n);
    SaveAccount();
    RemoveFile(name);
}

void CompletePendingChange() {
    std::string name = IntentFileName();
    if (!FileExists(name)) return;
    ChangeIntent intent{};
    RecordFile file;
    OpenRecordFile(file, name, sizeof intent, Access::ReadOnly);
    bool readable = RecordCount(file) == 1;
    if (readable) ReadRecord(file, 0, &intent);
    CloseRecordFile(file);
    // The intent file is written whole before any data file is touched: one that is not
    // whole means neither data file was changed.
    std::string entries = EntryFileName();
    std::string account = DataAccountFileName();
    if (readable && Whole(intent) && FileExists(entries) && FileExists(account)) {
        RecordFile register_;
        OpenRecordFile(register_, entries, sizeof(EntryRec), Access::ReadOnly);
        int32_t count = RecordCount(register_);
        CloseRecordFile(register_);
        int n = intent.Entry.Get();
        if (n >= 0 && n <= count && n < MaxEntries) {
            WriteAndSync(entries, sizeof(EntryRec), n, &intent.NewEntry);
            WriteAndSync(account, sizeof(AccountRec), 0, &intent.NewAccount);
        }
    }
    RemoveFile(name);
}
