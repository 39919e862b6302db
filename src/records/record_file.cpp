// Record files over the system-call table, with DOS error numbers for every failure.
#include "records/record_file.h"

#include "platform/files.h"
#include "records/run_error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
[[noreturn]] void Fail(const std::string& operation, const std::string& name, int fallback) {
    RunError(DosErrorFor(errno, fallback), operation + " " + name);
}

// DOS tells a missing directory (path not found) from a missing file.
[[noreturn]] void FailOpen(const std::string& operation, const std::string& name,
                           const std::string& path, int fallback) {
    if (errno == ENOENT) {
        size_t slash = path.rfind('/');
        struct stat st;
        bool dirMissing = slash != std::string::npos && slash > 0 &&
                          ::stat(path.substr(0, slash).c_str(), &st) != 0;
        if (dirMissing) errno = ENOTDIR;
    }
    Fail(operation, name, fallback);
}

void RequireOpen(const RecordFile& f, const char* operation) {
    if (f.Fd < 0) {
        errno = EBADF;
        Fail(operation, f.Name.empty() ? "(unnamed)" : f.Name, 103);
    }
}

void WriteAll(int fd, const void* bytes, size_t size, off_t at, const std::string& name) {
    const char* p = static_cast<const char*>(bytes);
    while (size > 0) {
        ssize_t n = OsCalls.PWrite(fd, p, size, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            Fail("write", name, 101);
        }
        p += n;
        size -= size_t(n);
        at += n;
    }
}
} // namespace

void OpenRecordFile(RecordFile& f, const std::string& name, int recSize, Access access) {
    f.Name = name;
    f.RecSize = recSize;
    int flags = (access == Access::ReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC;
    std::string path = HostPath(name);
    f.Fd = OsCalls.Open(path.c_str(), flags, 0);
    if (f.Fd < 0) FailOpen("open", name, path, 2);
    struct stat st;
    if (OsCalls.FStat(f.Fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        Fail("open", name, 5);
    }
}

void CreateRecordFile(RecordFile& f, const std::string& name, int recSize) {
    f.Name = name;
    f.RecSize = recSize;
    std::string path = HostPath(name);
    f.Fd = OsCalls.Open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (f.Fd < 0) FailOpen("create", name, path, 5);
}

int32_t RecordCount(const RecordFile& f) {
    RequireOpen(f, "size");
    struct stat st;
    if (OsCalls.FStat(f.Fd, &st) != 0) Fail("size", f.Name, 100);
    int64_t count = int64_t(st.st_size) / f.RecSize;
    return count > INT32_MAX ? INT32_MAX : int32_t(count);
}

void ReadRecord(const RecordFile& f, int32_t n, void* record) {
    RequireOpen(f, "read");
    char* p = static_cast<char*>(record);
    size_t want = size_t(f.RecSize);
    off_t at = off_t(n) * f.RecSize;
    if (n < 0) {
        errno = 0;
        Fail("read", f.Name, 100);
    }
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

void WriteRecord(const RecordFile& f, int32_t n, const void* record) {
    RequireOpen(f, "write");
    WriteAll(f.Fd, record, size_t(f.RecSize), off_t(n) * f.RecSize, f.Name);
}

void TruncateRecords(const RecordFile& f, int32_t count) {
    RequireOpen(f, "truncate");
    if (OsCalls.FTruncate(f.Fd, off_t(count) * f.RecSize) != 0) Fail("truncate", f.Name, 101);
}

void SyncRecordFile(const RecordFile& f) {
    RequireOpen(f, "flush");
    // A file system that cannot sync this file (EINVAL) has nothing more to do for it.
    if (OsCalls.FDataSync(f.Fd) != 0 && errno != EINVAL) Fail("flush", f.Name, 101);
}

void CloseRecordFile(RecordFile& f) {
    RequireOpen(f, "close");
    int fd = f.Fd;
    f.Fd = -1;
    if (OsCalls.Close(fd) != 0 && errno != EINTR) Fail("close", f.Name, 101);
}

bool LockRecordFile(const RecordFile& f) {
    RequireOpen(f, "lock");
    if (OsCalls.Flock(f.Fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EWOULDBLOCK) return false;
    // A file system without locks cannot be shared safely either, but refusing every
    // start on it would leave the register unreachable.
    return errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP;
}

void ReplaceFileContents(const std::string& name, const void* bytes, size_t size) {
    std::string target = HostPath(name);
    std::string fresh = target + ".new";
    int fd = OsCalls.Open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) FailOpen("create", name, fresh, 5);
    WriteAll(fd, bytes, size, 0, name);
    if (OsCalls.FSync(fd) != 0 && errno != EINVAL) Fail("flush", name, 101);
    if (OsCalls.Close(fd) != 0 && errno != EINTR) Fail("close", name, 101);
    if (OsCalls.Rename(fresh.c_str(), target.c_str()) != 0) Fail("rename", name, 5);
    // The new name itself reaches the disk with its directory.
    size_t slash = target.rfind('/');
    std::string dir = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    int dirFd = OsCalls.Open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dirFd >= 0) {
        OsCalls.FSync(dirFd);
        OsCalls.Close(dirFd);
    }
}

void RenameFile(const std::string& from, const std::string& to) {
    if (OsCalls.RenameNoReplace(HostPath(from).c_str(), HostPath(to).c_str()) != 0)
        Fail("rename", from, 5);
}

bool FileExists(const std::string& name) {
    int fd = OsCalls.Open(HostPath(name).c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) return false;
    struct stat st;
    bool regular = OsCalls.FStat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    OsCalls.Close(fd);
    return regular;
}
