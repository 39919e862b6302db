// The entry file qmxENTRY.DTA: the register's records, opened once for the whole run.
//
// Invariant: while CurrentEntry < EntryCount the entry buffer holds that record as
// last read or written; on the new-entry line (CurrentEntry == EntryCount) it holds
// the record just above, or nothing meaningful when the file is empty.
#pragma once

#include "records/record_file.h"
#include "records/records.h"

#include <cstdint>
#include <string>
#include <vector>

extern RecordFile EntryFile;
extern int16_t EntryCount;   // whole records in the file
extern int16_t CurrentEntry; // the entry under the cursor; -1 in an empty file
extern EntryRec EntryBuffer;

std::string EntryFileName();
// The register as the last sort found it, kept beside the entry file.
std::string EntryBackupFileName();
void ReadEntry(int n);
// Writes the entry buffer as record n and makes it reach the disk.
void WriteEntry(int n);
void CloseEntryFile();
// Makes entries the records of the entry file: written beside it, synced and renamed over it, so a
// failure or a crash at any moment leaves the old register or the new one, never a
// mixture. A partial record at the old file's end follows them, until a new entry
// overwrites it. The open entry file is then the new one.
void ReplaceEntryFile(const std::vector<EntryRec>& entries);
