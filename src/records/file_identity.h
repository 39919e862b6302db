// Whether names reach one file or one directory: judged by the device and inode they
// reach on disk, never by their spelling ("./", "", a link and a folded case can all
// name one directory).
//
// As with FileExists, only "nothing of that name" is an answer; any other refusal of the
// system (an I/O error, no access) ends the program with its run-time error, so that a
// file that exists is never taken for a missing or another one.
#pragma once

#include "records/record_file.h"

#include <string>

// What a stored directory path names on disk, as far as a session in it is concerned.
enum class DirectoryState {
    Usable,        // a directory that can be opened, and so locked
    Missing,       // nothing of that name, or a part of the path is missing
    NotADirectory, // a file or another non-directory is there
    InUse,         // another qmx holds its lock (told by the lock, not by this file)
};

// Usable, Missing or NotADirectory; an empty path is the current directory.
DirectoryState DirectoryStateOf(const std::string& dosDir);
// True when lock holds the directory dosDir names, however it is spelled.
bool LockHolds(const DirectoryLock& lock, const std::string& dosDir);
// True when writing name would write ownName's file: both reach one existing file, or,
// while ownName does not exist, name is in the same directory and equals it without
// regard to case (names are matched so when they are opened).
bool SameFile(const std::string& name, const std::string& ownName);
