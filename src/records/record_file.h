// Files of fixed-length records, read and written a record at a time.
//
// Every failure ends the program with the run-time error of its DOS number; callers
// never see an error code. Names are DOS names, mapped to host paths case-insensitively.
#pragma once

#include <cstdint>
#include <string>

struct RecordFile {
    int Fd = -1;
    int RecSize = 0;
    std::string Name; // the DOS name, for error reports
};

enum class Access { ReadOnly, ReadWrite };

// Opens an existing file (error 2 when it is missing).
void OpenRecordFile(RecordFile& f, const std::string& name, int recSize,
                    Access access = Access::ReadWrite);
// Creates the file, or truncates an existing one, for reading and writing.
void CreateRecordFile(RecordFile& f, const std::string& name, int recSize);
// The number of whole records; a partial record at the end does not count.
int32_t RecordCount(const RecordFile& f);
// Reads record n; a record not wholly in the file is error 100.
void ReadRecord(const RecordFile& f, int32_t n, void* record);
void WriteRecord(const RecordFile& f, int32_t n, const void* record);
// Cuts the file after its first count records.
void TruncateRecords(const RecordFile& f, int32_t count);
// Makes what was written reach the disk.
void SyncRecordFile(const RecordFile& f);
void CloseRecordFile(RecordFile& f);
// Takes an exclusive advisory lock on the open file without waiting; false when
// another process holds it. The lock goes with the file when it is closed.
bool LockRecordFile(const RecordFile& f);

// Writes bytes as the whole new content of name: a new file beside it, flushed to
// disk and renamed over the old one, so a failure at any moment leaves one or the other.
void ReplaceFileContents(const std::string& name, const void* bytes, size_t size);

// Renames a file; a target name that exists already is error 5, as on DOS.
void RenameFile(const std::string& from, const std::string& to);

// True when name is a file that can be opened for reading; never reports an error.
bool FileExists(const std::string& name);
