// Record files over the system-call table, with DOS error numbers for every failure.
//
// Sections: failing; opening and the record primitives; whole files written beside
// and renamed; directory locks; the existence test.
#include "records/record_file.h"

#include "platform/files.h"
#include "records/run_error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// New files written beside their names and not yet renamed onto them: a failure
// removes them, so that nothing half-made is left behind.
std::vector<std::string> FilesInFlight;

[[noreturn]] void Fail(const std::string& operation, const std::string& name, int fallback) {
    int code = DosErrorFor(errno, fallback);
    for (const std::string& path : FilesInFlight)
        OsCalls.Unlink(path.c_str());
    FilesInFlight.clear();
    RunError(code, operation + " " + name);
}

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// DOS tells a missing directory (path not found) from a missing file; a directory
// reached through a dangling link is missing too.
[[noreturn]] void FailOpen(const std::string& operation, const std::string& name,
                           const std::string& path, int fallback) {
    if (errno == EISDIR) Fail(operation, name + " (a directory)", 5);
    if (errno == ENOENT) {
        struct stat st;
        if (OsCalls.Stat(DirectoryOf(path).c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            errno = ENOTDIR;
        else
            errno = ENOENT;
    }
    Fail(operation, name, fallback);
}

// Only a regular file holds records; waiting on a FIFO or a device would hang the
// program before anything is drawn.
[[noreturn]] void FailNotRegular(const std::string& name, const struct stat& st) {
    bool directory = S_ISDIR(st.st_mode);
    errno = directory ? EISDIR : EINVAL;
    Fail("open", name + (directory ? " (a directory)" : " (not a regular file)"), 5);
}

void RequireOpen(const RecordFile& f, const char* operation) {
    if (f.Fd < 0) {
        errno = EBADF;
        Fail(operation, f.Name.empty() ? "(unnamed)" : f.Name, 103);
    }
}

// Writes all bytes at offset at; false with errno set when the system refuses.
bool WriteAll(int fd, const void* bytes, size_t size, off_t at) {
    const char* p = static_cast<const char*>(bytes);
    while (size > 0) {
        ssize_t n = OsCalls.PWrite(fd, p, size, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        p += n;
        size -= size_t(n);
        at += n;
    }
    return true;
}

bool Sync(int fd) {
    // A file system that cannot sync this file (EINVAL) has nothing more to do for it.
    return OsCalls.FDataSync(fd) == 0 || errno == EINVAL;
}

} // namespace

void SyncDirectory(const std::string& path) {
    int dirFd = OsCalls.Open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dirFd < 0) return;
    OsCalls.FSync(dirFd);
    OsCalls.Close(dirFd);
}

void OpenRecordFile(RecordFile& f, const std::string& name, int recSize, Access access) {
    f.Name = name;
    f.RecSize = recSize;
    int flags = (access == Access::ReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NONBLOCK;
    std::string path = HostPath(name);
    int fd = OsCalls.Open(path.c_str(), flags, 0);
    if (fd < 0) FailOpen("open", name, path, 2);
    struct stat st;
    if (OsCalls.FStat(fd, &st) != 0) Fail("open", name, 2);
    if (!S_ISREG(st.st_mode)) {
        OsCalls.Close(fd);
        FailNotRegular(name, st);
    }
    f.Fd = fd;
}

int32_t RecordCount(const RecordFile& f) {
    RequireOpen(f, "size");
    struct stat st;
    if (OsCalls.FStat(f.Fd, &st) != 0) Fail("size", f.Name, 100);
    int64_t count = int64_t(st.st_size) / f.RecSize;
    return count > INT32_MAX ? INT32_MAX : int32_t(count);
}

void ReadRecord(const RecordFile& f, int32_t n, void* record) {
    ReadRecords(f, n, 1, record);
}

void WriteRecord(const RecordFile& f, int32_t n, const void* record) {
    RequireOpen(f, "write");
    struct stat st;
    if (OsCalls.FStat(f.Fd, &st) != 0) Fail("write", f.Name, 101);
    if (WriteAll(f.Fd, record, size_t(f.RecSize), off_t(n) * f.RecSize)) return;
    // A record cut short by a full disk would be read back as a torn entry.
    int error = errno;
    OsCalls.FTruncate(f.Fd, st.st_size);
    errno = error;
    Fail("write", f.Name, 101);
}

void TruncateRecords(const RecordFile& f, int32_t count) {
    RequireOpen(f, "truncate");
    if (OsCalls.FTruncate(f.Fd, off_t(count) * f.RecSize) != 0) Fail("truncate", f.Name, 101);
}

void SyncRecordFile(const RecordFile& f) {
    RequireOpen(f, "flush");
    if (!Sync(f.Fd)) Fail("flush", f.Name, 101);
}

void CloseRecordFile(RecordFile& f) {
    RequireOpen(f, "close");
    int fd = f.Fd;
    f.Fd = -1;
    if (OsCalls.Close(fd) != 0 && errno != EINTR) Fail("close", f.Name, 101);
}

namespace {
std::string NewPath(const std::string& name) {
    return HostPath(name) + ".new";
}

void CommitBeside(const std::string& name, bool replace) {
    std::string target = HostPath(name);
    std::string fresh = target + ".new";
    int renamed = replace ? OsCalls.Rename(fresh.c_str(), target.c_str())
                          : OsCalls.RenameNoReplace(fresh.c_str(), target.c_str());
    if (renamed != 0) Fail("rename", name, 5);
    std::erase(FilesInFlight, fresh);
    SyncDirectory(target);
}
} // namespace

void WriteNewContents(const std::string& name, const void* bytes, size_t size) {
    std::string fresh = NewPath(name);
    int fd = OsCalls.Open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) FailOpen("create", name, fresh, 5);
    FilesInFlight.push_back(fresh);
    auto fail = [&](const char* operation, int fallback) {
        int error = errno;
        OsCalls.Close(fd);
        errno = error;
        Fail(operation, name, fallback);
    };
    if (!WriteAll(fd, bytes, size, 0)) fail("write", 101);
    if (OsCalls.FSync(fd) != 0 && errno != EINVAL) fail("flush", 101);
    if (OsCalls.Close(fd) != 0 && errno != EINTR) Fail("close", name, 101);
}

void CommitNewContents(const std::string& name) {
    CommitBeside(name, true);
}

void ReplaceFileContents(const std::string& name, const void* bytes, size_t size) {
    WriteNewContents(name, bytes, size);
    CommitBeside(name, true);
}

void CreateFileContents(const std::string& name, const void* bytes, size_t size) {
    WriteNewContents(name, bytes, size);
    CommitBeside(name, false);
}

void RenameFile(const std::string& from, const std::string& to) {
    if (OsCalls.RenameNoReplace(HostPath(from).c_str(), HostPath(to).c_str()) != 0)
        Fail("rename", from, 5);
}

void RemoveFile(const std::string& name) {
    std::string path = HostPath(name);
    if (OsCalls.Unlink(path.c_str()) != 0) {
        if (errno == ENOENT) return;
        Fail("erase", name, 5);
    }
    SyncDirectory(path);
}

bool LockDirectory(DirectoryLock& lock, const std::string& dosDir) {
    std::string path = HostPath(dosDir.empty() ? "." : dosDir);
    int fd = OsCalls.Open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return true;
        Fail("open", dosDir, 3);
    }
    if (OsCalls.Flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        OsCalls.Close(fd);
        if (error == EWOULDBLOCK) return false;
        // A file system without locks cannot be shared safely either, but refusing every
        // start on it would leave the register unreachable.
        if (error != ENOLCK && error != EINVAL && error != EOPNOTSUPP) {
            errno = error;
            Fail("lock", dosDir.empty() ? "." : dosDir, 5);
        }
        return true;
    }
    lock.Fd = fd;
    return true;
}

void UnlockDirectory(DirectoryLock& lock) {
    if (lock.Fd < 0) return;
    OsCalls.Close(lock.Fd);
    lock.Fd = -1;
}

bool FileExists(const std::string& name) {
    std::string path = HostPath(name);
    struct stat st;
    if (OsCalls.Stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return false;
        Fail("open", name, 2);
    }
    if (S_ISDIR(st.st_mode)) return false;
    if (!S_ISREG(st.st_mode)) FailNotRegular(name, st);
    int fd = OsCalls.Open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
    if (fd < 0) Fail("open", name, 2);
    OsCalls.Close(fd);
    return true;
}

void ReadRecords(const RecordFile& f, int32_t first, int32_t count, void* records) {
    RequireOpen(f, "read");
    if (first < 0 || count < 0) {
        errno = 0;
        Fail("read", f.Name, 100);
    }
    char* p = static_cast<char*>(records);
    size_t want = size_t(count) * size_t(f.RecSize);
    off_t at = off_t(first) * f.RecSize;
    while (want > 0) {
        ssize_t got = OsCalls.PRead(f.Fd, p, want, at);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got == 0) errno = 0; // past the end
            Fail("read", f.Name, 100);
        }
        p += got;
        want -= size_t(got);
        at += got;
    }
}
