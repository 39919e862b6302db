// The disk file of a report over the system-call table, with DOS error numbers.
#include "reports/report_file.h"

#include "platform/files.h"
#include "records/file_identity.h"
#include "records/qmx_files.h"
#include "records/record_file.h"
#include "records/run_error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace {
// Text is handed to the system in blocks of this size, not a line at a time.
constexpr size_t BlockSize = 64 * 1024;

// Removes the new file, then ends the program with the error of the failed operation.
[[noreturn]] void Fail(ReportFile& f, const char* operation, int fallback) {
    int error = errno;
    if (f.Fd >= 0) OsCalls.Close(f.Fd);
    f.Fd = -1;
    OsCalls.Unlink(f.Fresh.c_str());
    RunError(DosErrorFor(error, fallback), std::string(operation) + " " + f.Name);
}

void Flush(ReportFile& f) {
    const char* p = f.Pending.data();
    size_t left = f.Pending.size();
    while (left > 0) {
        ssize_t n = OsCalls.PWrite(f.Fd, p, left, f.Size);
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            Fail(f, "write", 101);
        }
        p += n;
        left -= size_t(n);
        f.Size += n;
    }
    f.Pending.clear();
}
} // namespace

bool IsQmxFile(const std::string& name, const std::string& dataDir) {
    for (const std::string& dir : {std::string(), dataDir})
        for (const char* own : QmxFileNames) {
            std::string file = FileInDirectory(dir, own);
            // A NAME.new is a half-made file of qmx's own, removed at the next start.
            if (SameFile(name, file) || SameFile(name, file + ".new")) return true;
        }
    return false;
}

ReportTarget LookAtReportName(const std::string& name) {
    struct stat st;
    if (OsCalls.Stat(HostPath(name).c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? ReportTarget::Nothing
                                                   : ReportTarget::Unreachable;
    if (S_ISDIR(st.st_mode)) return ReportTarget::Directory;
    return S_ISREG(st.st_mode) ? ReportTarget::File : ReportTarget::NotAFile;
}

bool OpenReportFile(ReportFile& f, const std::string& name, bool replace) {
    f = ReportFile{};
    f.Name = name;
    f.Replace = replace;
    f.Target = HostPath(name);
    struct stat st;
    if (OsCalls.Stat(f.Target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return false;
    // NAME.new, created afresh: a file or link there is what a report that died left, and is
    // removed, a link never followed; anything else there refuses the report.
    f.Fresh = f.Target + ".new";
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    f.Fd = OsCalls.Open(f.Fresh.c_str(), flags, 0644);
    if (f.Fd < 0 && errno == EEXIST && OsCalls.LStat(f.Fresh.c_str(), &st) == 0 &&
        (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) && OsCalls.Unlink(f.Fresh.c_str()) == 0)
        f.Fd = OsCalls.Open(f.Fresh.c_str(), flags, 0644);
    return f.Fd >= 0;
}

void WriteReportFile(ReportFile& f, std::string_view text) {
    f.Pending.append(text);
    if (f.Pending.size() >= BlockSize) Flush(f);
}

void FinishReportFile(ReportFile& f) {
    Flush(f);
    if (OsCalls.FSync(f.Fd) != 0 && errno != EINVAL) Fail(f, "flush", 101);
    int fd = f.Fd;
    f.Fd = -1;
    if (OsCalls.Close(fd) != 0 && errno != EINTR) Fail(f, "close", 101);
    // A file that appeared under the name after the question was not agreed to.
    int renamed = f.Replace ? OsCalls.Rename(f.Fresh.c_str(), f.Target.c_str())
                            : OsCalls.RenameNoReplace(f.Fresh.c_str(), f.Target.c_str());
    if (renamed != 0) Fail(f, "rename", 5);
    SyncDirectory(f.Target);
}

void DiscardReportFile(ReportFile& f) {
    if (f.Fd >= 0) OsCalls.Close(f.Fd);
    f.Fd = -1;
    OsCalls.Unlink(f.Fresh.c_str());
    f.Pending.clear();
}
