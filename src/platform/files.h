// File system calls behind one table, so that a test can make any of them fail.
//
// The record-file layer makes every system call through OsCalls; a test replaces an
// entry (for example write returning ENOSPC) to see the program's failure path. A call a
// signal interrupts is made again here, once for every caller.
#pragma once

#include <cerrno>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// One call of the table. A call that a signal interrupted (-1 with EINTR) is made again, so
// that no caller takes the interruption for the system's answer.
template <typename Signature> struct OsCall;
template <typename R, typename... A> struct OsCall<R(A...)> {
    R (*Fn)(A...) = nullptr;
    OsCall() = default;
    template <typename F> OsCall(F fn) : Fn(fn) {}
    R operator()(A... args) const {
        for (;;) {
            R result = Fn(args...);
            if (result != R(-1) || errno != EINTR) return result;
        }
    }
};

struct OsCallTable {
    OsCall<int(const char* path, int flags, int mode)> Open;
    OsCall<ssize_t(int fd, void* buf, size_t n, off_t at)> PRead;
    OsCall<ssize_t(int fd, const void* buf, size_t n, off_t at)> PWrite;
    OsCall<int(int fd, off_t length)> FTruncate;
    OsCall<int(int fd)> FDataSync;
    OsCall<int(int fd, struct stat* st)> FStat;
    // Never made again: Linux lets go of the descriptor even when close is interrupted.
    int (*Close)(int fd);
    OsCall<int(const char* from, const char* to)> Rename;
    // rename that fails with EEXIST instead of replacing an existing target
    OsCall<int(const char* from, const char* to)> RenameNoReplace;
    OsCall<int(int fd)> FSync;
    OsCall<int(int fd, int operation)> Flock;
    OsCall<int(const char* path, struct stat* st)> Stat;
    OsCall<int(const char* path)> Unlink;
    // what stands at path itself, a link not followed
    OsCall<int(const char* path, struct stat* st)> LStat;
    OsCall<ssize_t(const char* path, char* buf, size_t size)> ReadLink;
    OsCall<int(int fd, mode_t mode)> FChmod;
    OsCall<int(int fd, uid_t owner, gid_t group)> FChown;
};
extern OsCallTable OsCalls;

// How the program's names reach the file system. qmx holds the names typed into its fields
// and kept in its settings in code page 437, and hands them over in the locale's encoding, so
// that "B\x81ro.txt" is the file "Büro.txt" under a UTF-8 locale; the other programs take their
// names from the command line, already as the system spells them. Set by the host at start.
enum class NameCoding { System, Utf8, Latin1 };
extern NameCoding FileNameCoding;

// A name the program holds as the file system spells it, by FileNameCoding: bytes of code
// page 437 from 128 on become the locale's characters (a character Latin-1 lacks keeps its
// byte); ASCII stays as it is.
std::string SystemSpelling(std::string_view name);
// The same by the coding given.
std::string SpelledBy(NameCoding coding, std::string_view name);
// The coding of names in the locale the environment sets (UTF-8, else Latin-1), for a name
// kept in code page 437 that a program of the System coding hands to the file system.
NameCoding LocaleNameCoding();

// Maps a DOS file name to a host path, spelled as SystemSpelling spells it: "\" separates
// directories, and each part is matched without regard to letter case against what is on disk. A
// part that does not exist yet keeps the spelling the program gave it. A name that starts with "~/"
// or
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
// is the current directory. Nothing is cut: the 30 characters of a path in the settings
// never make a name of more than the 80 characters qmx's names may have, and a directory
// named on a tool's command line has the system's limits only.
std::string FileInDirectory(const std::string& dir, const std::string& name);
