// The entry file's state and its record primitives.
#include "register/entry_file.h"

#include "platform/files.h"
#include "records/qmx_files.h"
#include "screen/prompt.h"

RecordFile EntryFile;
int16_t EntryCount = 0;
int16_t CurrentEntry = -1;
EntryRec EntryBuffer;

std::string EntryFileName() {
    return FileInDirectory(Settings.DataPath.Text(), QmxEntryFile);
}

std::string EntryBackupFileName() {
    return FileInDirectory(Settings.DataPath.Text(), QmxEntryBackupFile);
}

void ReadEntry(int n) {
    ReadRecord(EntryFile, n, &EntryBuffer);
}

void WriteEntry(int n) {
    WriteRecord(EntryFile, n, &EntryBuffer);
    SyncRecordFile(EntryFile);
}

void CloseEntryFile() {
    CloseRecordFile(EntryFile);
}

void ReplaceEntryFile(const std::vector<EntryRec>& entries) {
    ReplaceRecords(EntryFile, entries.data(), int32_t(entries.size()));
    // The lock of the data directory, not of this file, keeps other programs out.
    CloseRecordFile(EntryFile);
    OpenRecordFile(EntryFile, EntryFile.Name, sizeof(EntryRec));
}
