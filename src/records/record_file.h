// Files of fixed-length records, read and written a record at a time.
//
// Every failure ends the program with the run-time error of its DOS number; callers
// never see an error code. Names are DOS names, mapped to host paths case-insensitively.
#pragma once

#include "records/run_error.h"

#include <cstdint>
#include <string>
#include <vector>

struct RecordFile {
    int Fd = -1;
    int RecSize = 0;
    std::string Name; // the DOS name, for error reports
};

enum class Access { ReadOnly, ReadWrite };

// Opens an existing file (error 2 when it is missing). Anything but a regular file (a
// directory, a FIFO, a device) is refused with error 5 and never waited on.
void OpenRecordFile(RecordFile& f, const std::string& name, int recSize,
                    Access access = Access::ReadWrite);
// The number of whole records; a partial record at the end does not count.
int32_t RecordCount(const RecordFile& f);
// The size of the file in bytes, a partial record at the end included.
int64_t FileSize(const RecordFile& f);
// Reads record n; a record not wholly in the file is error 100.
void ReadRecord(const RecordFile& f, int32_t n, void* record);
// Writes record n; a write that fails part way leaves the file at its old length.
void WriteRecord(const RecordFile& f, int32_t n, const void* record);
// Cuts the file after its first count records.
void TruncateRecords(const RecordFile& f, int32_t count);
// Makes what was written reach the disk.
void SyncRecordFile(const RecordFile& f);
void CloseRecordFile(RecordFile& f);

// Writes bytes as the whole new content of name: a new file beside it, flushed to
// disk and renamed over the old one, so a failure at any moment leaves one or the other.
// A failure removes the new file before the program ends.
//
// The new file is NAME.new, created afresh: a leftover file or a planted link there is
// removed, never written through (anything else there is error 5). A rewrite follows a link at name
// to the file it points to, which takes the new content while the link stays (a link to a missing
// file is error 5: the file is never created outside its directory), and gives the new
// file the old one's mode, and its owner and group where permitted. A file with other hard links is
// replaced under name alone: the other names keep the old content.
void ReplaceFileContents(const std::string& name, const void* bytes, size_t size);
// ReplaceFileContents for the count records of the open file f; the bytes past its whole
// records (a partial record) follow the new records unchanged.
void ReplaceRecords(const RecordFile& f, const void* records, int32_t count);
// The two halves of ReplaceFileContents, for files that must all be whole before any
// of them replaces its old one: the new content written beside name and synced, then
// renamed over name. A failure before the rename removes every new file not yet renamed.
void WriteNewContents(const std::string& name, const void* bytes, size_t size);
void CommitNewContents(const std::string& name);
// Creates name holding bytes, the same way as ReplaceFileContents; the file appears under its name
// only when whole, and a file that appeared under that name meanwhile is never replaced (error 5).
void CreateFileContents(const std::string& name, const void* bytes, size_t size);
// Makes a new, renamed or removed name in the directory of a host path reach the disk; a
// directory that cannot be opened or synced is a run-time error, as a file's failed sync is,
// unless its file system cannot sync directories at all.
void SyncDirectory(const std::string& hostPath);
// Removes a file, and makes the removal reach the disk; a missing file is no error.
void RemoveFile(const std::string& name);
// Removes what writes that died left beside qmx's own files: NAME.new, in any case, of the
// data files in dataDir and of the settings file in the current directory. Files and links
// only, a link never followed; called with the data directory locked and any pending change
// completed.
void RemoveLeftoverFiles(const std::string& dataDir);
// Removes, the same way, what copies that died left beside the numbered backups qmxconv keeps
// of qmx's own files in dir: NAME.~N~.new. RemoveLeftoverFiles does this for its dataDir.
void RemoveLeftoverBackups(const std::string& dir);

// An exclusive advisory lock on a directory, held until released or the program ends;
// it outlives renames of the files inside.
struct DirectoryLock {
    int Fd = -1;
};
// Locks the directory without waiting; false when another process holds it. A
// directory that does not exist is not locked (nothing can be created in it) and
// counts as free.
bool LockDirectory(DirectoryLock& lock, const std::string& dosDir);
void UnlockDirectory(DirectoryLock& lock);
// The program holding dosDir's lock, for a message: "qmximport (process 4242)", or with
// process false "qmximport", where the system tells it; else "another qmx program".
std::string DirectoryLockHolder(const std::string& dosDir, bool process = true);

// Creates to as a copy of from, the way CreateFileContents creates a file, with from's mode,
// and its owner and group where permitted.
void CopyFileContents(const std::string& from, const std::string& to);
// The same copy, put in place of whatever file is under to: the one backup of from that
// each new backup replaces. A link at to is replaced, never followed.
void BackUpFile(const std::string& from, const std::string& to);

// Renames a file; a target name that exists already is error 5, as on DOS.
void RenameFile(const std::string& from, const std::string& to);

// True when name is a regular file that can be opened for reading; false when nothing
// of that name exists, or a directory does. Any other answer of the system (an I/O
// error, no access, a FIFO or device in its place) ends the program with its run-time
// error: an existing file is never taken for a missing one.
bool FileExists(const std::string& name);
// FileExists for a file the program keeps its data in, where a directory or a link to a missing
// file standing in its place is error 5 at once: creating the file there could only fail, or
// would put it outside the directory.
bool DataFileExists(const std::string& name);

// Reads count records from record first on into records, in as few large reads as the
// system allows; a record not wholly in the file is error 100.
void ReadRecords(const RecordFile& f, int32_t first, int32_t count, void* records);
// Every whole record of f, with room reserved for as many more; a partial record at the end
// is left out. No memory for them is run-time error 203.
template <typename Record>
std::vector<Record> ReadAllRecords(const RecordFile& f, size_t room = 0) {
    std::vector<Record> records;
    int32_t count = RecordCount(f);
    Allocating(f.Name, [&] {
        records.reserve(size_t(count) + room);
        records.resize(size_t(count));
    });
    if (count > 0) ReadRecords(f, 0, count, records.data());
    return records;
}
// The bytes of f past its whole records: a partial record, which a rewrite keeps.
std::vector<uint8_t> ReadPartialRecord(const RecordFile& f);
// The whole content of the file name, in as few large reads as the system allows.
std::vector<uint8_t> ReadFileContents(const std::string& name);
