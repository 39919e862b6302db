// Record files over the system-call table, with DOS error numbers for every failure.
//
// Sections: failing; opening and the record primitives; whole files written beside
// and renamed, and what a write that died left; directory locks; the existence test.
#include "records/record_file.h"

#include "platform/files.h"
#include "records/run_error.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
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

[[noreturn]] void Fail(const std::string& operation, const std::string& name, int fallback) {
    int code = DosErrorFor(errno, fallback);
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
    if (dirFd < 0) Fail("flush", path, 101);
    // A file system that cannot sync a directory (EINVAL) has nothing more to do for it.
    if (OsCalls.FSync(dirFd) != 0 && errno != EINVAL) {
        int error = errno;
        OsCalls.Close(dirFd);
        errno = error;
        Fail("flush", path, 101);
    }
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
constexpr int MaxLinks = 40; // as the system follows them before it gives up (ELOOP)

// The file a rewrite of path lands on: a symbolic link is followed to its target, so that
// the new file is written beside the target and the link stays.
std::string LinkTarget(const std::string& name, std::string path) {
    for (int hop = 0; hop < MaxLinks; ++hop) {
        char link[4096];
        ssize_t n = OsCalls.ReadLink(path.c_str(), link, sizeof link);
        if (n < 0 && (errno == EINVAL || errno == ENOENT)) return path; // not a link, or nothing
        if (n < 0) Fail("open", name, 3);
        if (size_t(n) == sizeof link) {
            errno = ENAMETOOLONG;
            Fail("open", name, 3);
        }
        std::string to(link, size_t(n));
        std::string dir = DirectoryOf(path);
        path = to.front() == '/' ? to : (dir == "/" ? "" : dir) + "/" + to;
    }
    errno = ELOOP;
    Fail("open", name, 3);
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
            if (OsCalls.Unlink(path.c_str()) != 0 && errno != ENOENT) Fail("create", name, 5);
        } else if (errno != ENOENT) {
            Fail("create", name, 5);
        }
        fd = OsCalls.Open(path.c_str(), flags, mode);
    }
    if (fd < 0) FailOpen("create", name, path, 5);
    return fd;
}

struct Part {
    const void* Bytes;
    size_t Size;
};

// Writes parts one after another as a new file beside the file name reaches, synced. A
// rewrite lands on a link's target and gives the new file the old one's mode, and its
// owner and group where the system lets us; a new file gets the usual mode.
// The new file takes the mode, owner and group of the file it replaces, or of likeFile (a
// copy of that file) when one is named.
void WriteBeside(const std::string& name, std::initializer_list<Part> parts, bool rewrite,
                 const std::string& likeFile = "") {
    std::string target = HostPath(name);
    struct stat old;
    bool replacing = false;
    if (rewrite) {
        target = LinkTarget(name, target);
        replacing = OsCalls.Stat(target.c_str(), &old) == 0;
        if (!replacing && errno != ENOENT) Fail("open", name, 2);
        // Renamed onto a directory the new file could only fail, and only once written.
        if (replacing && !S_ISREG(old.st_mode)) FailNotRegular(name, old);
    } else if (!likeFile.empty()) {
        if (OsCalls.Stat(HostPath(likeFile).c_str(), &old) != 0) Fail("open", likeFile, 2);
        replacing = true;
    }
    std::string fresh = target + ".new";
    // Until it has the old mode the new file is readable by its owner alone.
    int fd = CreateNew(name, fresh, replacing ? 0600 : 0644);
    FilesInFlight.push_back({name, fresh, target});
    auto fail = [&](const char* operation, int fallback) {
        int error = errno;
        OsCalls.Close(fd);
        errno = error;
        Fail(operation, name, fallback);
    };
    if (replacing) {
        // Only the superuser may give a file away: the new file is then the user's own.
        if (OsCalls.FChown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM) fail("chown", 5);
        if (OsCalls.FChmod(fd, old.st_mode & 07777) != 0) fail("chmod", 5);
    }
    off_t at = 0;
    for (const Part& part : parts) {
        if (!WriteAll(fd, part.Bytes, part.Size, at)) fail("write", 101);
        at += off_t(part.Size);
    }
    if (OsCalls.FSync(fd) != 0 && errno != EINVAL) fail("flush", 101);
    if (OsCalls.Close(fd) != 0 && errno != EINTR) Fail("close", name, 101);
}

void CommitBeside(const std::string& name, bool replace) {
    auto file = std::find_if(FilesInFlight.begin(), FilesInFlight.end(),
                             [&](const NewFile& f) { return f.Name == name; });
    if (file == FilesInFlight.end()) {
        errno = ENOENT;
        Fail("rename", name, 2);
    }
    NewFile renamed = *file;
    int done = replace ? OsCalls.Rename(renamed.Fresh.c_str(), renamed.Target.c_str())
                       : OsCalls.RenameNoReplace(renamed.Fresh.c_str(), renamed.Target.c_str());
    if (done != 0) Fail("rename", name, 5);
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
    RequireOpen(f, "read");
    struct stat st;
    if (OsCalls.FStat(f.Fd, &st) != 0) Fail("read", f.Name, 100);
    std::vector<char> tail(size_t(st.st_size % f.RecSize));
    off_t at = st.st_size - off_t(tail.size());
    for (size_t got = 0; got < tail.size();) {
        ssize_t n = OsCalls.PRead(f.Fd, tail.data() + got, tail.size() - got, at + off_t(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = 0;
            Fail("read", f.Name, 100);
        }
        got += size_t(n);
    }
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
    RecordFile file;
    OpenRecordFile(file, from, 1, Access::ReadOnly);
    std::vector<uint8_t> bytes(size_t(RecordCount(file)));
    if (!bytes.empty()) ReadRecords(file, 0, int32_t(bytes.size()), bytes.data());
    CloseRecordFile(file);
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
        Fail("rename", from, 5);
}

void RemoveLeftoverFiles(const std::string& dataDir) {
    std::vector<std::string> leftovers;
    for (const char* file : QmxFileNames)
        leftovers.push_back(FileInDirectory(dataDir, file) + ".new");
    leftovers.push_back("qmxUSERS.DTA.new"); // the settings live in the current directory
    for (const std::string& name : leftovers) {
        std::string removed;
        for (const std::string& path : HostPathsMatching(name)) {
            struct stat st;
            if (OsCalls.LStat(path.c_str(), &st) != 0) {
                if (errno == ENOENT) continue;
                Fail("erase", name, 5);
            }
            if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) continue;
            if (OsCalls.Unlink(path.c_str()) != 0 && errno != ENOENT) Fail("erase", name, 5);
            removed = path;
        }
        if (!removed.empty()) SyncDirectory(removed);
    }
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

namespace {
enum class Found { Nothing, File, Directory };

// What stands under name: nothing, a regular file that can be read, or a directory.
Found Look(const std::string& name) {
    std::string path = HostPath(name);
    struct stat st;
    if (OsCalls.Stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return Found::Nothing;
        Fail("open", name, 2);
    }
    if (S_ISDIR(st.st_mode)) return Found::Directory;
    if (!S_ISREG(st.st_mode)) FailNotRegular(name, st);
    int fd = OsCalls.Open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
    if (fd < 0) Fail("open", name, 2);
    OsCalls.Close(fd);
    return Found::File;
}
} // namespace

bool FileExists(const std::string& name) {
    return Look(name) == Found::File;
}

bool DataFileExists(const std::string& name) {
    Found found = Look(name);
    if (found == Found::Directory) {
        errno = EISDIR;
        Fail("open", name + " (a directory)", 5);
    }
    return found == Found::File;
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
