// Fault injection through the system-call table.
#include "support/file_fault.h"

#include <cerrno>
#include <set>
#include <sys/stat.h>

namespace {
// Makes one kind of file operation fail for paths with a chosen ending, by putting wrappers into
// the system-call table that either set errno and return -1 or pass the call on to Real. Calls
// that carry a path are judged by it; those with only a descriptor look it up in MatchedFds, which
// FaultOpen fills. The state is file-wide and set by the constructor, so one FileFault may be live
// at a time.
FileFault::Call FaultCall;
std::string Suffix;
int Error;
int KeepBytes;
OsCallTable Real;
std::set<int> MatchedFds;

// The size test comes first because the subtraction after it is unsigned and would wrap for a path
// shorter than Suffix.
bool Matches(const char* path) {
    std::string p = path;
    return p.size() >= Suffix.size() &&
           p.compare(p.size() - Suffix.size(), Suffix.size(), Suffix) == 0;
}

int FaultOpen(const char* path, int flags, int mode) {
    if (FaultCall == FileFault::Open && Matches(path)) {
        errno = Error;
        return -1;
    }
    int fd = Real.Open(path, flags, mode);
    if (fd >= 0 && Matches(path)) MatchedFds.insert(fd);
    return fd;
}

int FaultStat(const char* path, struct stat* st) {
    if (FaultCall == FileFault::Stat && Matches(path)) {
        errno = Error;
        return -1;
    }
    return Real.Stat(path, st);
}

ssize_t FaultPWrite(int fd, const void* buf, size_t n, off_t at) {
    if (FaultCall != FileFault::Write || !MatchedFds.count(fd)) return Real.PWrite(fd, buf, n, at);
    if (KeepBytes > 0) {
        // With KeepBytes 5, a write of 12 passes on 5 bytes; the allowance is then zero, so the
        // next matched write fails, even if this one had needed only 3.
        size_t part = std::min(n, size_t(KeepBytes));
        KeepBytes = 0;
        return Real.PWrite(fd, buf, part, at);
    }
    errno = Error;
    return -1;
}

int FaultDataSync(int fd) {
    if (FaultCall == FileFault::Sync && MatchedFds.count(fd)) {
        errno = Error;
        return -1;
    }
    return Real.FDataSync(fd);
}

int FaultFSync(int fd) {
    if (FaultCall == FileFault::Sync && MatchedFds.count(fd)) {
        errno = Error;
        return -1;
    }
    return Real.FSync(fd);
}

int FaultClose(int fd) {
    // Forgotten along with the close, since the system may give the same number to the next file
    // opened.
    MatchedFds.erase(fd);
    return Real.Close(fd);
}

int FaultRename(const char* from, const char* to) {
    if (FaultCall == FileFault::Rename && (Matches(from) || Matches(to))) {
        errno = Error;
        return -1;
    }
    return Real.Rename(from, to);
}

int FaultRenameNoReplace(const char* from, const char* to) {
    if (FaultCall == FileFault::Rename && (Matches(from) || Matches(to))) {
        errno = Error;
        return -1;
    }
    return Real.RenameNoReplace(from, to);
}
} // namespace

FileFault::FileFault(Call call, std::string nameSuffix, int error, int keepBytes)
    : saved_(OsCalls) {
    FaultCall = call;
    Suffix = std::move(nameSuffix);
    Error = error;
    KeepBytes = keepBytes;
    // Copied before the entries change, or the wrappers would call themselves.
    Real = OsCalls;
    MatchedFds.clear();
    OsCalls.Open = FaultOpen;
    OsCalls.Stat = FaultStat;
    OsCalls.PWrite = FaultPWrite;
    OsCalls.FDataSync = FaultDataSync;
    OsCalls.FSync = FaultFSync;
    OsCalls.Close = FaultClose;
    OsCalls.Rename = FaultRename;
    OsCalls.RenameNoReplace = FaultRenameNoReplace;
}

FileFault::~FileFault() {
    OsCalls = saved_;
}
