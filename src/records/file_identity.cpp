// File and directory identity over the system-call table.
#include "records/file_identity.h"

#include "platform/files.h"
#include "records/run_error.h"

#include <cerrno>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>

namespace {
// Reads errno, so it must run before another system call can overwrite it.
[[noreturn]] void Fail(const std::string& dosName) {
    RunError(DosErrorFor(errno, 2), "open " + (dosName.empty() ? "." : dosName));
}

// False when nothing is there; dosName names the path in the error of any other refusal.
bool StatOf(const std::string& hostPath, struct stat& st, const std::string& dosName) {
    if (OsCalls.Stat(hostPath.c_str(), &st) == 0) return true;
    if (errno == ENOENT || errno == ENOTDIR) return false;
    Fail(dosName);
}

// Inode numbers are unique only within one device, so both fields have to match.
bool SameNode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// "a/b" gives "a", "/b" gives "/" and a bare "b" gives ".", so the result can always be passed to
// stat.
std::string ParentOf(const std::string& hostPath) {
    size_t slash = hostPath.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : hostPath.substr(0, slash);
}

std::string LastPartOf(const std::string& hostPath) {
    size_t slash = hostPath.rfind('/');
    return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

std::string DirectoryPath(const std::string& dosDir) {
    return HostPath(dosDir.empty() ? "." : dosDir);
}
} // namespace

DirectoryState DirectoryStateOf(const std::string& dosDir) {
    std::string path = DirectoryPath(dosDir);
    struct stat st;
    if (!StatOf(path, st, dosDir)) return DirectoryState::Missing;
    if (!S_ISDIR(st.st_mode)) return DirectoryState::NotADirectory;
    // Its lock needs it open: one that can be searched but not read cannot be locked.
    int fd = OsCalls.Open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) {
        // The directory can vanish or be replaced between the stat and this open, so both errors
        // still count as Missing.
        if (errno == ENOENT || errno == ENOTDIR) return DirectoryState::Missing;
        Fail(dosDir);
    }
    OsCalls.Close(fd);
    return DirectoryState::Usable;
}

bool LockHolds(const DirectoryLock& lock, const std::string& dosDir) {
    // LockDirectory also succeeds without setting Fd, for a missing directory or a file system
    // without locks; such a lock holds nothing here.
    if (lock.Fd < 0) return false;
    struct stat held, named;
    if (OsCalls.FStat(lock.Fd, &held) != 0) Fail(dosDir);
    return StatOf(DirectoryPath(dosDir), named, dosDir) && SameNode(held, named);
}

bool SameFile(const std::string& name, const std::string& ownName) {
    std::string path = HostPath(name);
    std::string own = HostPath(ownName);
    struct stat a, b;
    // Once ownName exists the node alone decides: a link under another name matches, and a name
    // that reaches nothing does not.
    if (StatOf(own, b, ownName)) return StatOf(path, a, name) && SameNode(a, b);
    // With no node to compare, host paths "a/NEW.DTA" and "./a/new.dta" match through their shared
    // parent; a missing parent gives false.
    return ::strcasecmp(LastPartOf(path).c_str(), LastPartOf(own).c_str()) == 0 &&
           StatOf(ParentOf(path), a, name) && StatOf(ParentOf(own), b, ownName) && SameNode(a, b);
}
