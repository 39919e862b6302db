// The disk file of a report: written beside its name and put in place only when whole.
//
// Invariant: until FinishReportFile has renamed it, the report exists only under a
// name of its own beside the chosen one, so an aborted or failed report never leaves a
// cut-short file under the chosen name, nor removes the file the user agreed to
// overwrite.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

struct ReportFile {
    int Fd = -1;
    std::string Name;     // the name as the user typed it, for error reports
    std::string Target;   // its host path
    std::string Fresh;    // the host path of the file being written
    bool Replace = false; // the user agreed to overwrite what is under Name
    std::string Pending;  // written but not yet handed to the system
    off_t Size = 0;       // bytes handed to the system so far
};

// True when name reaches one of qmx's own files (the data files, the settings, the
// intent file, or the NAME.new of one being written) in the current directory or in
// dataDir, however it is spelled: a report there would put text where records are read,
// or be removed as a leftover at the next start.
bool IsQmxFile(const std::string& name, const std::string& dataDir);
// What a report's name reaches, looked at without opening it: a FIFO or a device is never
// waited on, and a file that cannot be read may still be replaced.
enum class ReportTarget { Nothing, File, Directory, NotAFile, Unreachable };
ReportTarget LookAtReportName(const std::string& name);

// Creates the new file beside name. False, with nothing created, when the system
// refuses (no such directory, no access, name of a directory): the report then does
// not run. replace: the user agreed to overwrite an existing file.
bool OpenReportFile(ReportFile& f, const std::string& name, bool replace);
// Appends text; a failed write ends the program with its run-time error.
void WriteReportFile(ReportFile& f, std::string_view text);
// Makes the file reach the disk and puts it under its name.
void FinishReportFile(ReportFile& f);
// Closes and removes the new file, leaving whatever was under the name as it was.
void DiscardReportFile(ReportFile& f);
