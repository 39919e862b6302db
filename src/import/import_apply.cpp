// The import's files written in their order, under an intent.
#include "import/import_apply.h"

#include "import/import_ids.h"
#include "platform/files.h"
#include "records/change_intent.h"
#include "records/qmx_files.h"
#include "records/record_file.h"

namespace {
// The bytes past the whole records of the entry file, which qmx never reads.
std::vector<uint8_t> PartialRecord(const std::string& name, size_t& records) {
    RecordFile file;
    OpenRecordFile(file, name, sizeof(EntryRec), Access::ReadOnly);
    records = size_t(RecordCount(file));
    std::vector<uint8_t> tail = ReadPartialRecord(file);
    CloseRecordFile(file);
    return tail;
}
} // namespace

void ApplyImport(const std::string& dir, const ImportPlan& plan) {
    std::string entries = FileInDirectory(dir, QmxEntryFile);
    ImportChange change{{reinterpret_cast<const uint8_t*>(plan.Entries.data()),
                         plan.Entries.size() * sizeof(EntryRec)},
                        plan.Account,
                        ImportRecordText(plan.Record)};
    // A partial record stays as it does in qmx: until the next new entry takes its place.
    size_t records = 0;
    std::vector<uint8_t> tail = PartialRecord(entries, records);
    std::vector<uint8_t> withTail;
    if (plan.Entries.size() == records && !tail.empty()) {
        withTail.assign(change.EntryFile.begin(), change.EntryFile.end());
        withTail.insert(withTail.end(), tail.begin(), tail.end());
        change.EntryFile = withTail;
    }

    WriteNewContents(entries, change.EntryFile.data(), change.EntryFile.size());
    WriteImportIntent(dir, change);
    CommitNewContents(entries);
    CompleteImport(dir, change);
    RemoveFile(IntentFileName(dir));
}
