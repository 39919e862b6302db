// Record files over the system-call table, with DOS error numbers for every failure.
//
// Sections: failing; opening and the record primitives; whole files written beside
// and renamed, and what a write that died left; directory locks; the existence test.
#include "records/record_file.h"

#include "platform/files.h"
#include "platform/lock_holder.h"
#include "records/qmx_files.h"
#include "records/run_error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// A new file written beside the file it is to replace, not yet renamed onto it.
struct NewFile {
    std::string Name;   // the DOS name it is written for
    std::string Fresh;  // its own host path
    std::string Target; // the host path it is renamed onto
};
// A failure removes these, so that nothing half-made is left behind.
std::vector<NewFile> FilesInFlight;

// Ends the program for operation on the file name: the DOS number of the system's error, or
// dosError when the table has none (osError 0 is no system error, as a read past the end).
[[noreturn]] void Fail(const std::string& operation, const std::string& name, int osError,
                       int dosError) {
    int code = DosErrorFor(osError, dosError);
    for (const NewFile& file : FilesInFlight)
        OsCalls.Unlink(file.Fresh.c_str());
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
                           const std::string& path, int osError, int dosError) {
    if (osError == EISDIR) Fail(operation, name + " (a directory)", EISDIR, 5);
    if (osError == ENOENT) {
        struct stat st;
        if (OsCalls.Stat(DirectoryOf(path).c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            osError = ENOTDIR;
    }
    Fail(operation, name, osError, dosError);
}

// Only a regular file holds records; waiting on a FIFO or a device would hang the
// program before anything is drawn.
[[noreturn]] void FailNotRegular(const std::string& name, const struct stat& st) {
    bool directory = S_ISDIR(st.st_mode);
    Fail("open", name + (directory ? " (a directory)" : " (not a regular file)"),
         directory ? EISDIR : EINVAL, 5);
}

void RequireOpen(const RecordFile& f, const char* operation) {
    if (f.Fd < 0) Fail(operation, f.Name.empty() ? "(unnamed)" : f.Name, EBADF, 103);
}

// Writes all bytes at offset at: 0, or the system's error when it refuses.
int WriteAll(int fd, const void* bytes, size_t size, off_t at) {
    const char* p = static_cast<const char*>(bytes);
    while (size > 0) {
        ssize_t n = OsCalls.PWrite(fd, p, size, at);
        if (n == 0) return ENOSPC;
        if (n < 0) return errno;
        p += n;
        size -= size_t(n);
        at += n;
    }
    return 0;
}

// 0, or the system's error; a file system that cannot sync this file (EINVAL) has nothing
// more to do for it.
int Sync(int fd) {
    return OsCalls.FDataSync(fd) == 0 || errno == EINVAL ? 0 : errno;
}

} // namespace

void SyncDirectory(const std::string& path) {
    int dirFd = OsCalls.Open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dirFd < 0) Fail("flush", path, errno, 101);
    // A file system that cannot sync a directory (EINVAL) has nothing more to do for it.
    if (OsCalls.FSync(dirFd) != 0 && errno != EINVAL) {
        int error = errno;
        OsCalls.Close(dirFd);
        Fail("flush", path, error, 101);
    }
    OsCalls.Close(dirFd);
}

void OpenRecordFile(RecordFile& f, const std::string& name, int recSize, Access access) {
    f.Name = name;
    f.RecSize = recSize;
    int flags = (access == Access::ReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NONBLOCK;
    std::string path = HostPath(name);
    int fd = OsCalls.Open(path.c_str(), flags, 0);
    if (fd < 0) FailOpen("open", name, path, errno, 2);
    struct stat st;
    if (OsCalls.FStat(fd, &st) != 0) Fail("open", name, errno, 2);
    if (!S_ISREG(st.st_mode)) {
        OsCalls.Close(fd);
        FailNotRegular(name, st);
    }
    f.Fd = fd;
}

namespace {
int64_t SizeOf(const RecordFile& f, const char* operation) {
    RequireOpen(f, operation);
    struct stat st;
    if (OsCalls.FStat(f.Fd, &st) != 0) Fail(operation, f.Name, errno, 100);
    return int64_t(st.st_size);
}

// Reads size bytes at offset at; bytes not wholly in the file are error 100.
void ReadBytes(const RecordFile& f, off_t at, size_t size, void* bytes) {
    char* p = static_cast<char*>(bytes);
    while (size > 0) {
        ssize_t got = OsCalls.PRead(f.Fd, p, size, at);
        if (got <= 0) Fail("read", f.Name, got == 0 ? 0 : errno, 100); // 0: past the end
        p += got;
        size -= size_t(got);
        at += got;
    }
}
} // namespace

int64_t FileSize(const RecordFile& f) {
    return SizeOf(f, "size");
}

int32_t RecordCount(const RecordFile& f) {
    int64_t count = FileSize(f) / f.RecSize;
    return count > INT32_MAX ? INT32_MAX : int32_t(count);
}

void ReadRecord(const RecordFile& f, int32_t n, void* record) {
    ReadRecords(f, n, 1, record);
}

void WriteRecord(const RecordFile& f, int32_t n, const void* record) {
    RequireOpen(f, "write");
    struct stat st;
    if (OsCalls.FStat(f.Fd, &st) != 0) Fail("write", f.Name, errno, 101);
    int error = WriteAll(f.Fd, record, size_t(f.RecSize), off_t(n) * f.RecSize);
    if (error == 0) return;
    // A record cut short by a full disk would be read back as a torn entry.
    OsCalls.FTruncate(f.Fd, st.st_size);
    Fail("write", f.Name, error, 101);
}

void TruncateRecords(const RecordFile& f, int32_t count) {
    RequireOpen(f, "truncate");
    if (OsCalls.FTruncate(f.Fd, off_t(count) * f.RecSize) != 0)
        Fail("truncate", f.Name, errno, 101);
}

void SyncRecordFile(const RecordFile& f) {
    RequireOpen(f, "flush");
    if (int error = Sync(f.Fd)) Fail("flush", f.Name, error, 101);
}

void CloseRecordFile(RecordFile& f) {
    RequireOpen(f, "close");
    int fd = f.Fd;
    f.Fd = -1;
    if (OsCalls.Close(fd) != 0 && errno != EINTR) Fail("close", f.Name, errno, 101);
}

namespace {
constexpr int MaxLinks = 40; // as the system follows them before it gives up (ELOOP)

// The file a rewrite of path lands on: a symbolic link is followed to its target, so that
// the new file is written beside the target and the link stays.
std::string LinkTarget(const std::string& name, std::string path) {
    for (int hop = 0; hop < MaxLinks; ++hop) {
        char link[4096];
        ssize_t n = OsCalls.ReadLink(path.c_str(), link, sizeof link);
        if (n < 0 && (errno == EINVAL || errno == ENOENT)) return path; // not a link, or nothing
        if (n < 0) Fail("open", name, errno, 3);
        if (size_t(n) == sizeof link) Fail("open", name, ENAMETOOLONG, 3);
        std::string to(link, size_t(n));
        std::string dir = DirectoryOf(path);
        path = to.front() == '/' ? to : (dir == "/" ? "" : dir) + "/" + to;
    }
    Fail("open", name, ELOOP, 3);
}

// Creates path as a new file, never through a link and never over a file already there.
// One that is there was left by a write that died (the directory lock keeps every other
// writer out) or was planted: it holds nothing of the user's, and removing it removes a
// link itself, never the file it points to.
int CreateNew(const std::string& name, const std::string& path, int mode) {
    int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = OsCalls.Open(path.c_str(), flags, mode);
    if (fd < 0 && errno == EEXIST) {
        struct stat st;
        if (OsCalls.LStat(path.c_str(), &st) == 0) {
            if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) FailNotRegular(name + ".new", st);
            if (OsCalls.Unlink(path.c_str()) != 0 && errno != ENOENT)
                Fail("create", name, errno, 5);
        } else if (errno != ENOENT) {
            Fail("create", name, errno, 5);
        }
        fd = OsCalls.Open(path.c_str(), flags, mode);
    }
    if (fd < 0) FailOpen("create", name, path, errno, 5);
    return fd;
}

struct Part {
    const void* Bytes;
    size_t Size;
};

// Writes parts one after another as a new file beside the file name reaches, synced. A
// rewrite lands on a link's target. The new file takes the mode, and the owner and group
// where the system lets us, of the file it replaces or of likeFile (of which it is a copy)
// when one is named; any other new file gets the usual mode.
void WriteBeside(const std::string& name, std::initializer_list<Part> parts, bool rewrite,
                 const std::string& likeFile = "") {
    const std::string path = HostPath(name);
    std::string target = path;
    struct stat old;
    bool replacing = false;
    if (rewrite) {
        target = LinkTarget(name, path);
        replacing = OsCalls.Stat(target.c_str(), &old) == 0;
        if (!replacing && errno != ENOENT) Fail("open", name, errno, 2);
        // A file that does not exist yet is created under its own name, never where a
        // link standing there points.
        if (!replacing && target != path)
            Fail("open", name + " (a link to a missing file)", EEXIST, 5);
        // Renamed onto a directory the new file could only fail, and only once written.
        if (replacing && !S_ISREG(old.st_mode)) FailNotRegular(name, old);
    } else if (!likeFile.empty()) {
        if (OsCalls.Stat(HostPath(likeFile).c_str(), &old) != 0) Fail("open", likeFile, errno, 2);
        replacing = true;
    }
    std::string fresh = target + ".new";
    // Until it has the old mode the new file is readable by its owner alone.
    int fd = CreateNew(name, fresh, replacing ? 0600 : 0644);
    FilesInFlight.push_back({name, fresh, target});
    auto fail = [&](const char* operation, int osError, int dosError) {
        OsCalls.Close(fd);
        Fail(operation, name, osError, dosError);
    };
    if (replacing) {
        // Only the superuser may give a file away: the new file is then the user's own.
        if (OsCalls.FChown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM)
            fail("chown", errno, 5);
        if (OsCalls.FChmod(fd, old.st_mode & 07777) != 0) fail("chmod", errno, 5);
    }
    off_t at = 0;
    for (const Part& part : parts) {
        if (int error = WriteAll(fd, part.Bytes, part.Size, at)) fail("write", error, 101);
        at += off_t(part.Size);
    }
    if (OsCalls.FSync(fd) != 0 && errno != EINVAL) fail("flush", errno, 101);
    if (OsCalls.Close(fd) != 0 && errno != EINTR) Fail("close", name, errno, 101);
}

void CommitBeside(const std::string& name, bool replace) {
    auto file = std::find_if(FilesInFlight.begin(), FilesInFlight.end(),
                             [&](const NewFile& f) { return f.Name == name; });
    if (file == FilesInFlight.end()) Fail("rename", name, ENOENT, 2);
    NewFile renamed = *file;
    int done = replace ? OsCalls.Rename(renamed.Fresh.c_str(), renamed.Target.c_str())
                       : OsCalls.RenameNoReplace(renamed.Fresh.c_str(), renamed.Target.c_str());
    if (done != 0) Fail("rename", name, errno, 5);
    FilesInFlight.erase(file);
    SyncDirectory(renamed.Target);
}
} // namespace

void WriteNewContents(const std::string& name, const void* bytes, size_t size) {
    WriteBeside(name, {{bytes, size}}, true);
}

void CommitNewContents(const std::string& name) {
    CommitBeside(name, true);
}

void ReplaceFileContents(const std::string& name, const void* bytes, size_t size) {
    WriteBeside(name, {{bytes, size}}, true);
    CommitBeside(name, true);
}

void ReplaceRecords(const RecordFile& f, const void* records, int32_t count) {
    std::vector<uint8_t> tail = ReadPartialRecord(f);
    WriteBeside(f.Name, {{records, size_t(count) * size_t(f.RecSize)}, {tail.data(), tail.size()}},
                true);
    CommitBeside(f.Name, true);
}

void CreateFileContents(const std::string& name, const void* bytes, size_t size) {
    WriteBeside(name, {{bytes, size}}, false);
    CommitBeside(name, false);
}

namespace {
void CopyBeside(const std::string& from, const std::string& to, bool replace) {
    std::vector<uint8_t> bytes = ReadFileContents(from);
    WriteBeside(to, {{bytes.data(), bytes.size()}}, false, from);
    CommitBeside(to, replace);
}
} // namespace

void CopyFileContents(const std::string& from, const std::string& to) {
    CopyBeside(from, to, false);
}

void BackUpFile(const std::string& from, const std::string& to) {
    CopyBeside(from, to, true);
}

void RenameFile(const std::string& from, const std::string& to) {
    if (OsCalls.RenameNoReplace(HostPath(from).c_str(), HostPath(to).c_str()) != 0)
        Fail("rename", from, errno, 5);
}

namespace {
// Removes a file or a link (never what it points to) left at path by a write that died; what
// is neither is left alone. True when something was removed.
bool RemoveLeftover(const std::string& name, const std::string& path) {
    struct stat st;
    if (OsCalls.LStat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return false;
        Fail("erase", name, errno, 5);
    }
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return false;
    if (OsCalls.Unlink(path.c_str()) != 0 && errno != ENOENT) Fail("erase", name, errno, 5);
    return true;
}

// "N~.new" with N a number: what follows "NAME.~" in the new file of a numbered backup.
bool IsBackupLeftoverTail(std::string_view tail) {
    size_t digits = tail.find_first_not_of("0123456789");
    return digits > 0 && digits != std::string_view::npos &&
           ::strcasecmp(std::string(tail.substr(digits)).c_str(), "~.new") == 0;
}
} // namespace

void RemoveLeftoverFiles(const std::string& dataDir) {
    std::vector<std::string> leftovers;
    for (const char* file : QmxFileNames)
        leftovers.push_back(FileInDirectory(dataDir, file) + ".new");
    leftovers.push_back(std::string(QmxSettingsFile) + ".new"); // kept in the current directory
    for (const std::string& name : leftovers) {
        std::string removed;
        for (const std::string& path : HostPathsMatching(name))
            if (RemoveLeftover(name, path)) removed = path;
        if (!removed.empty()) SyncDirectory(removed);
    }
    RemoveLeftoverBackups(dataDir);
}

void RemoveLeftoverBackups(const std::string& dir) {
    std::string removed;
    for (const char* file : QmxFileNames) {
        std::string prefix = FileInDirectory(dir, file) + ".~";
        size_t prefixPart = std::strlen(file) + 2;
        for (const std::string& path : HostPathsStartingWith(prefix)) {
            std::string_view tail = std::string_view(path).substr(path.rfind('/') + 1 + prefixPart);
            if (IsBackupLeftoverTail(tail) && RemoveLeftover(prefix, path)) removed = path;
        }
    }
    if (!removed.empty()) SyncDirectory(removed);
}

void RemoveFile(const std::string& name) {
    std::string path = HostPath(name);
    if (OsCalls.Unlink(path.c_str()) != 0) {
        if (errno == ENOENT) return;
        Fail("erase", name, errno, 5);
    }
    SyncDirectory(path);
}

bool LockDirectory(DirectoryLock& lock, const std::string& dosDir) {
    std::string path = HostPath(dosDir.empty() ? "." : dosDir);
    int fd = OsCalls.Open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return true;
        Fail("open", dosDir, errno, 3);
    }
    if (OsCalls.Flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        OsCalls.Close(fd);
        if (error == EWOULDBLOCK) return false;
        // A file system without locks cannot be shared safely either, but refusing every
        // start on it would leave the register unreachable.
        if (error != ENOLCK && error != EINVAL && error != EOPNOTSUPP)
            Fail("lock", dosDir.empty() ? "." : dosDir, error, 5);
        return true;
    }
    lock.Fd = fd;
    return true;
}

std::string DirectoryLockHolder(const std::string& dosDir, bool process) {
    FlockHolderInfo holder = FlockHolder(HostPath(dosDir.empty() ? "." : dosDir));
    if (holder.Program.empty()) return "another qmx program";
    if (!process) return holder.Program;
    return holder.Program + " (process " + std::to_string(holder.Process) + ")";
}

void UnlockDirectory(DirectoryLock& lock) {
    if (lock.Fd < 0) return;
    OsCalls.Close(lock.Fd);
    lock.Fd = -1;
}

namespace {
enum class Found { Nothing, File, Directory, LinkToNothing };

// What stands under name: nothing, a regular file that can be read, a directory, or a
// symbolic link to nothing.
Found WhatStandsAt(const std::string& name) {
    std::string path = HostPath(name);
    struct stat st;
    if (OsCalls.Stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) Fail("open", name, errno, 2);
        bool link = OsCalls.LStat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
        return link ? Found::LinkToNothing : Found::Nothing;
    }
    if (S_ISDIR(st.st_mode)) return Found::Directory;
    if (!S_ISREG(st.st_mode)) FailNotRegular(name, st);
    int fd = OsCalls.Open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
    if (fd < 0) Fail("open", name, errno, 2);
    OsCalls.Close(fd);
    return Found::File;
}
} // namespace

bool FileExists(const std::string& name) {
    return WhatStandsAt(name) == Found::File;
}

bool DataFileExists(const std::string& name) {
    Found found = WhatStandsAt(name);
    if (found == Found::Directory) Fail("open", name + " (a directory)", EISDIR, 5);
    // The file would be created where the link points, outside the directory.
    if (found == Found::LinkToNothing)
        Fail("open", name + " (a link to a missing file)", EEXIST, 5);
    return found == Found::File;
}

void ReadRecords(const RecordFile& f, int32_t first, int32_t count, void* records) {
    RequireOpen(f, "read");
    if (first < 0 || count < 0) Fail("read", f.Name, 0, 100);
    ReadBytes(f, off_t(first) * f.RecSize, size_t(count) * size_t(f.RecSize), records);
}

std::vector<uint8_t> ReadPartialRecord(const RecordFile& f) {
    int64_t size = SizeOf(f, "read");
    std::vector<uint8_t> tail(size_t(size % f.RecSize));
    if (!tail.empty()) ReadBytes(f, off_t(size) - off_t(tail.size()), tail.size(), tail.data());
    return tail;
}

std::vector<uint8_t> ReadFileContents(const std::string& name) {
    RecordFile file;
    OpenRecordFile(file, name, 1, Access::ReadOnly);
    std::vector<uint8_t> bytes = ReadAllRecords<uint8_t>(file);
    CloseRecordFile(file);
    return bytes;
}
