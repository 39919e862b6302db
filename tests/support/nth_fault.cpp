// Counting and failing file operations through the system-call table.
#include "support/nth_fault.h"

#include <cerrno>
#include <unistd.h>

namespace {
// Numbers the calls made through the system-call table and makes the one numbered FailAt return -1
// with errno set. Each wrapper asks Fails first and goes on to Real when told no; only Close makes
// the real call even when it is to fail. The constructor resets the file-wide state and the
// destructor puts the old table back, so one NthFault may be live at a time.
OsCallTable Real;
long Counter;
long FailAt;
int Error;
std::string FailedCall;

// True when this call is the one to fail; errno is then set.
bool Fails(const char* call) {
    // Counting starts at 1, so a FailAt of 0 never matches. With FailAt 3, calls 1 and 2 go
    // through, 3 fails and 4 goes through again, so a retry can succeed.
    if (++Counter != FailAt) return false;
    FailedCall = call;
    errno = Error;
    return true;
}

int Open(const char* path, int flags, int mode) {
    return Fails("open") ? -1 : Real.Open(path, flags, mode);
}
ssize_t PRead(int fd, void* buf, size_t n, off_t at) {
    return Fails("pread") ? -1 : Real.PRead(fd, buf, n, at);
}
ssize_t PWrite(int fd, const void* buf, size_t n, off_t at) {
    return Fails("pwrite") ? -1 : Real.PWrite(fd, buf, n, at);
}
int FTruncate(int fd, off_t length) {
    return Fails("ftruncate") ? -1 : Real.FTruncate(fd, length);
}
int FDataSync(int fd) {
    return Fails("fdatasync") ? -1 : Real.FDataSync(fd);
}
int FStat(int fd, struct stat* st) {
    return Fails("fstat") ? -1 : Real.FStat(fd, st);
}
// A close that fails has still let go of the descriptor, as on Linux.
int Close(int fd) {
    if (!Fails("close")) return Real.Close(fd);
    Real.Close(fd);
    // Set again because the real close may have changed errno since Fails set it.
    errno = Error;
    return -1;
}
int Rename(const char* from, const char* to) {
    return Fails("rename") ? -1 : Real.Rename(from, to);
}
int RenameNoReplace(const char* from, const char* to) {
    // Reported under the same name as Rename, so Failed() does not tell the two apart.
    return Fails("rename") ? -1 : Real.RenameNoReplace(from, to);
}
int FSync(int fd) {
    return Fails("fsync") ? -1 : Real.FSync(fd);
}
int Flock(int fd, int operation) {
    return Fails("flock") ? -1 : Real.Flock(fd, operation);
}
int Stat(const char* path, struct stat* st) {
    return Fails("stat") ? -1 : Real.Stat(path, st);
}
int Unlink(const char* path) {
    return Fails("unlink") ? -1 : Real.Unlink(path);
}
int LStat(const char* path, struct stat* st) {
    return Fails("lstat") ? -1 : Real.LStat(path, st);
}
ssize_t ReadLink(const char* path, char* buf, size_t size) {
    return Fails("readlink") ? -1 : Real.ReadLink(path, buf, size);
}
int FChmod(int fd, mode_t mode) {
    return Fails("fchmod") ? -1 : Real.FChmod(fd, mode);
}
int FChown(int fd, uid_t owner, gid_t group) {
    return Fails("fchown") ? -1 : Real.FChown(fd, owner, group);
}
} // namespace

NthFault::NthFault(long failAt, int error) : saved_(OsCalls) {
    Real = OsCalls;
    Counter = 0;
    FailAt = failAt;
    Error = error;
    FailedCall.clear();
    // Filled by position, so the order must follow the members of OsCallTable; swapping two of the
    // same signature, such as Stat and LStat, would still compile.
    OsCalls = {Open,   PRead,  PWrite,          FTruncate, FDataSync, FStat,
               Close,  Rename, RenameNoReplace, FSync,     Flock,     Stat,
               Unlink, LStat,  ReadLink,        FChmod,    FChown};
}

NthFault::~NthFault() {
    OsCalls = saved_;
}

long NthFault::Count() const {
    return Counter;
}

std::string NthFault::Failed() const {
    return FailedCall;
}
