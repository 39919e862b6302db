// The intent file: writing the three kinds of change and settling the one a crash left.
//
// Each kind opens with its magic and ends with a hash of the bytes before it; the
// entry and conversion kinds are records of a fixed size, the import's carries its import
// record after a fixed head. The file appears under its name only when whole and synced, so one
// that is not whole was never in place, and no data file was touched for it.
#include "records/change_intent.h"

#include "platform/files.h"
#include "records/qmx_files.h"
#include "records/record_file.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {
constexpr uint8_t ChangeMagic[4] = {'Q', 'M', 'X', 'I'};
constexpr uint8_t ConversionMagic[4] = {'Q', 'M', 'X', 'C'};
constexpr uint8_t ImportMagic[4] = {'Q', 'M', 'X', 'M'};

struct ChangeIntent {
    uint8_t Magic[4];
    Int16LE Entry; // the record number the entry goes to
    EntryRec NewEntry;
    AccountRec NewAccount;
    // The state the change was made for.
    uint8_t EntryFileBytes[4]; // little-endian
    AccountRec OldAccount;
};
static_assert(sizeof(ChangeIntent) == 4 + 2 + 79 + 58 + 4 + 58);

// qmxconv renames the new entry file first: once the entry file is the converted one, the
// account record follows; until then the old pair stands.
struct ConversionIntent {
    uint8_t Magic[4];
    LStr<12> EntryFile; // the names in the directory of the intent
    LStr<12> AccountFile;
    uint8_t EntryFileBytes[4]; // the converted entry file: its length, little-endian,
    uint8_t EntryFileHash[8];  // and its Hash64
    AccountRec NewAccount;
};
static_assert(sizeof(ConversionIntent) == 4 + 13 + 13 + 4 + 8 + 58);

// qmximport renames its new entry file first, as qmxconv does; the account record and the
// import record, RecordBytes long after this head, follow the entry file once it is in place.
struct ImportIntentHead {
    uint8_t Magic[4];
    uint8_t EntryFileBytes[4]; // the imported entry file: its length, little-endian,
    uint8_t EntryFileHash[8];  // and its Hash64
    AccountRec NewAccount;
    uint8_t RecordBytes[4];
};
static_assert(sizeof(ImportIntentHead) == 4 + 4 + 8 + 58 + 4);

template <typename Intent> struct Checked {
    Intent Body;
    uint8_t Check[4]; // FNV-1a of the body
};

template <typename Uint> void PutLE(uint8_t* at, Uint value) {
    for (size_t i = 0; i < sizeof value; ++i)
        at[i] = uint8_t(value >> (8 * i));
}

template <typename Uint> Uint GetLE(const uint8_t* at) {
    Uint value = 0;
    for (size_t i = 0; i < sizeof value; ++i)
        value |= Uint(at[i]) << (8 * i);
    return value;
}

uint32_t Hash32(const void* bytes, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ p[i]) * 16777619u;
    return hash;
}

// Eight bytes a step, each step mixed in whole: it tells megabyte entry files apart.
uint64_t Hash64(const void* bytes, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    uint64_t hash = 14695981039346656037u ^ size;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
        hash = std::rotl((hash ^ word) * 0x9E3779B97F4A7C15u, 29);
    }
    for (; i < size; ++i)
        hash = (hash ^ p[i]) * 1099511628211u;
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDu;
    return hash ^ hash >> 33;
}

// The import's intent carries the import record, which grows with every statement.
uint32_t ImportCheck(const void* bytes, size_t size) {
    return uint32_t(Hash64(bytes, size));
}

template <typename Intent> void WriteIntent(const std::string& dir, const Intent& intent) {
    Checked<Intent> file;
    file.Body = intent;
    PutLE(file.Check, Hash32(&intent, sizeof intent));
    ReplaceFileContents(IntentFileName(dir), &file, sizeof file);
}

// Reads the intent as an Intent when the file holds one whole.
template <typename Intent> bool ReadWholeIntent(const std::vector<uint8_t>& bytes, Intent& intent) {
    Checked<Intent> file;
    if (bytes.size() != sizeof file) return false;
    std::memcpy(&file, bytes.data(), sizeof file);
    intent = file.Body;
    return GetLE<uint32_t>(file.Check) == Hash32(&intent, sizeof intent);
}

int32_t FileBytes(const std::string& name) {
    RecordFile file;
    OpenRecordFile(file, name, 1, Access::ReadOnly);
    int32_t size = RecordCount(file);
    CloseRecordFile(file);
    return size;
}

// Record 0 of the account file; false when it holds no whole record.
bool ReadAccountRecord(const std::string& name, AccountRec& account) {
    RecordFile file;
    OpenRecordFile(file, name, sizeof account, Access::ReadOnly);
    bool held = RecordCount(file) > 0;
    if (held) ReadRecord(file, 0, &account);
    CloseRecordFile(file);
    return held;
}

// Reads an import intent when the bytes hold one whole.
bool WholeImport(const std::vector<uint8_t>& bytes, ImportIntentHead& head, ImportChange& change) {
    if (bytes.size() < sizeof head + 4) return false;
    std::memcpy(&head, bytes.data(), sizeof head);
    if (std::memcmp(head.Magic, ImportMagic, 4) != 0) return false;
    size_t record = GetLE<uint32_t>(head.RecordBytes);
    if (bytes.size() - sizeof head - 4 != record) return false;
    size_t checked = sizeof head + record;
    if (GetLE<uint32_t>(bytes.data() + checked) != ImportCheck(bytes.data(), checked)) return false;
    change.Account = head.NewAccount;
    change.ImportRecord.assign(reinterpret_cast<const char*>(bytes.data()) + sizeof head, record);
    return true;
}

void WriteAndSync(const std::string& name, int recSize, int n, const void* record) {
    RecordFile file;
    OpenRecordFile(file, name, recSize);
    WriteRecord(file, n, record);
    SyncRecordFile(file);
    CloseRecordFile(file);
}

bool SameAccount(const AccountRec& a, const AccountRec& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The entry file's length and the account record are those the change was made for, or
// those it leaves: then writing both records again finishes it, or changes nothing.
void CompleteChange(const std::string& dir, const ChangeIntent& intent) {
    std::string entries = FileInDirectory(dir, QmxEntryFile);
    std::string account = FileInDirectory(dir, QmxAccountFile);
    AccountRec now;
    if (!FileExists(entries) || !FileExists(account) || !ReadAccountRecord(account, now)) return;
    int64_t before = GetLE<uint32_t>(intent.EntryFileBytes);
    int n = intent.Entry.Get();
    if (n < 0 || int64_t(n) * int64_t(sizeof(EntryRec)) > before) return;
    int64_t after = std::max(before, int64_t(n + 1) * int64_t(sizeof(EntryRec)));
    int64_t length = FileBytes(entries);
    if (length != before && length != after) return;
    if (!SameAccount(now, intent.OldAccount) && !SameAccount(now, intent.NewAccount)) return;
    WriteAndSync(entries, sizeof(EntryRec), n, &intent.NewEntry);
    WriteAndSync(account, sizeof(AccountRec), 0, &intent.NewAccount);
}

// The account record follows an entry file that is the converted one already; one that is
// not was never replaced, and the old pair stands.
void CompleteConversion(const std::string& dir, const ConversionIntent& intent) {
    std::string entries = FileInDirectory(dir, intent.EntryFile.Text());
    if (!FileExists(entries)) return;
    std::vector<uint8_t> bytes = ReadFileContents(entries);
    if (bytes.size() != GetLE<uint32_t>(intent.EntryFileBytes) ||
        Hash64(bytes.data(), bytes.size()) != GetLE<uint64_t>(intent.EntryFileHash))
        return;
    ReplaceFileContents(FileInDirectory(dir, intent.AccountFile.Text()), &intent.NewAccount,
                        sizeof intent.NewAccount);
}

// The import record follows an entry file that is the imported one already; one that is not
// was never replaced, and the old files stand.
void CompleteImportIfInPlace(const std::string& dir, const ImportIntentHead& head,
                             const ImportChange& change) {
    std::string entries = FileInDirectory(dir, QmxEntryFile);
    if (!FileExists(entries) || !FileExists(FileInDirectory(dir, QmxAccountFile))) return;
    std::vector<uint8_t> bytes = ReadFileContents(entries);
    if (bytes.size() != GetLE<uint32_t>(head.EntryFileBytes) ||
        Hash64(bytes.data(), bytes.size()) != GetLE<uint64_t>(head.EntryFileHash))
        return;
    CompleteImport(dir, change);
}
} // namespace

std::string IntentFileName(const std::string& dir) {
    return FileInDirectory(dir, QmxIntentFile);
}

void WriteChangeIntent(const std::string& dir, int n, const EntryRec& entry,
                       const AccountRec& account) {
    ChangeIntent intent;
    std::memcpy(intent.Magic, ChangeMagic, 4);
    intent.Entry.Set(n);
    intent.NewEntry = entry;
    intent.NewAccount = account;
    PutLE(intent.EntryFileBytes, uint32_t(FileBytes(FileInDirectory(dir, QmxEntryFile))));
    RecordFile file;
    OpenRecordFile(file, FileInDirectory(dir, QmxAccountFile), sizeof(AccountRec),
                   Access::ReadOnly);
    ReadRecord(file, 0, &intent.OldAccount);
    CloseRecordFile(file);
    WriteIntent(dir, intent);
}

void WriteConversionIntent(const std::string& dir, const Conversion& conversion) {
    ConversionIntent intent{};
    std::memcpy(intent.Magic, ConversionMagic, 4);
    intent.EntryFile.Set(conversion.EntryFile);
    intent.AccountFile.Set(conversion.AccountFile);
    size_t bytes = conversion.Entries.size() * sizeof(EntryRec);
    PutLE(intent.EntryFileBytes, uint32_t(bytes));
    PutLE(intent.EntryFileHash, Hash64(conversion.Entries.data(), bytes));
    intent.NewAccount = conversion.Account;
    WriteIntent(dir, intent);
}

std::string ImportRecordFileName(const std::string& dir) {
    return FileInDirectory(dir, QmxImportFile);
}

void WriteImportIntent(const std::string& dir, const ImportChange& change) {
    ImportIntentHead head{};
    std::memcpy(head.Magic, ImportMagic, 4);
    PutLE(head.EntryFileBytes, uint32_t(change.EntryFile.size()));
    PutLE(head.EntryFileHash, Hash64(change.EntryFile.data(), change.EntryFile.size()));
    head.NewAccount = change.Account;
    PutLE(head.RecordBytes, uint32_t(change.ImportRecord.size()));
    std::vector<uint8_t> bytes(sizeof head + change.ImportRecord.size() + 4);
    std::memcpy(bytes.data(), &head, sizeof head);
    std::memcpy(bytes.data() + sizeof head, change.ImportRecord.data(), change.ImportRecord.size());
    size_t checked = bytes.size() - 4;
    PutLE(bytes.data() + checked, ImportCheck(bytes.data(), checked));
    ReplaceFileContents(IntentFileName(dir), bytes.data(), bytes.size());
}

void CompleteImport(const std::string& dir, const ImportChange& change) {
    WriteAndSync(FileInDirectory(dir, QmxAccountFile), sizeof(AccountRec), 0, &change.Account);
    ReplaceFileContents(ImportRecordFileName(dir), change.ImportRecord.data(),
                        change.ImportRecord.size());
}

void SettlePendingIntent(const std::string& dir) {
    std::string name = IntentFileName(dir);
    // A directory in its place would end the first change stored, with what was typed.
    if (!DataFileExists(name)) return;
    RecordFile file;
    OpenRecordFile(file, name, 1, Access::ReadOnly);
    int32_t size = RecordCount(file);
    // A file of another size, or without the import's magic, is no intent, and is not read.
    uint8_t magic[4] = {};
    if (size >= int32_t(sizeof(ImportIntentHead) + 4)) ReadRecords(file, 0, 4, magic);
    std::vector<uint8_t> bytes;
    if (size == sizeof(Checked<ChangeIntent>) || size == sizeof(Checked<ConversionIntent>) ||
        std::memcmp(magic, ImportMagic, 4) == 0) {
        bytes.resize(size_t(size));
        ReadRecords(file, 0, size, bytes.data());
    }
    CloseRecordFile(file);
    ChangeIntent change;
    ConversionIntent conversion;
    ImportIntentHead importHead;
    ImportChange import;
    if (ReadWholeIntent(bytes, change) && std::memcmp(change.Magic, ChangeMagic, 4) == 0)
        CompleteChange(dir, change);
    else if (ReadWholeIntent(bytes, conversion) &&
             std::memcmp(conversion.Magic, ConversionMagic, 4) == 0)
        CompleteConversion(dir, conversion);
    else if (WholeImport(bytes, importHead, import))
        CompleteImportIfInPlace(dir, importHead, import);
    RemoveFile(name);
}
