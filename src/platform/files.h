// File system calls behind one table, so that a test can make any of them fail.
//
// The record-file layer makes every system call through OsCalls; a test replaces an
// entry (for example write returning ENOSPC) to see the program's failure path.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

struct OsCallTable {
    int (*Open)(const char* path, int flags, int mode);
    ssize_t (*PRead)(int fd, void* buf, size_t n, off_t at);
    ssize_t (*PWrite)(int fd, const void* buf, size_t n, off_t at);
    int (*FTruncate)(int fd, off_t length);
    int (*FDataSync)(int fd);
    int (*FStat)(int fd, struct stat* st);
    int (*Close)(int fd);
    int (*Rename)(const char* from, const char* to);
    // rename that fails with EEXIST instead of replacing an existing target
    int (*RenameNoReplace)(const char* from, const char* to);
    int (*FSync)(int fd);
    int (*Flock)(int fd, int operation);
    int (*Stat)(const char* path, struct stat* st);
    int (*Unlink)(const char* path);
    // what stands at path itself, a link not followed
    int (*LStat)(const char* path, struct stat* st);
    ssize_t (*ReadLink)(const char* path, char* buf, size_t size);
    int (*FChmod)(int fd, mode_t mode);
    int (*FChown)(int fd, uid_t owner, gid_t group);
};
extern OsCallTable OsCalls;

// Maps a DOS file name to a host path: "\" separates directories, and each part is
// matched without regard to letter case against what is on disk. A part that does not
// exist yet keeps the spelling the program gave it. A name that starts with "~/" or
// "~\\" is in the home directory.
std::string HostPath(const std::string& dosName);
// Every host path the last part of a DOS name matches without regard to case, in the
// directory HostPath maps its other parts to: "qmxentry.dta" and "QMXENTRY.DTA" may
// stand side by side.
std::vector<std::string> HostPathsMatching(const std::string& dosName);
// The same for every name that starts with the last part of dosName ("qmxentry.dta.~"), links
// and directories included.
std::vector<std::string> HostPathsStartingWith(const std::string& dosName);

// The name of a file in a stored directory path. The path always names a directory,
// so a separator goes between them whatever the path's last character; an empty path
// is the current directory. The result is cut to the 80 characters a name may have.
std::string FileInDirectory(const std::string& dir, const std::string& name);
