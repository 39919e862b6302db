// The entry sort when one of its file operations fails: the run-time error ends the
// program, and the entry file on disk is the old register or the new one, whole.
#include "register/register_files.h"
#include "support/file_fault.h"
#include "support/scripted_run.h"

#include "platform/files.h"
#include "records/records.h"
#include "register/entry_file.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace {
std::vector<EntryRec> Unsorted() {
    std::vector<EntryRec> entries;
    for (const char* item : {"104", "*103", "102", "101"}) {
        EntryRec e = MakeEntry({.Item = item, .Cents = 100});
        e.Date.Set(std::string("03-") + item[2] + "-26");
        entries.push_back(e);
    }
    return entries;
}

// The operations the table of system calls has no name filter for: the block read of
// the open entry file from its start, the close of the new file, and the open of the
// entry file once the new one has taken its name.
OsCallTable Real;
int NewFd = -1;
bool Renamed = false;

ssize_t FailFirstBlockRead(int fd, void* buf, size_t n, off_t at) {
    if (fd == EntryFile.Fd && at == 0) {
        errno = EIO;
        return -1;
    }
    return Real.PRead(fd, buf, n, at);
}

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

int OpenNoting(const char* path, int flags, int mode) {
    if (Renamed && EndsWith(path, "qmxENTRY.DTA")) {
        errno = EMFILE;
        return -1;
    }
    int fd = Real.Open(path, flags, mode);
    if (EndsWith(path, "qmxENTRY.DTA.new")) NewFd = fd;
    return fd;
}

int FailCloseOfNew(int fd) {
    int result = Real.Close(fd);
    if (fd != NewFd) return result;
    errno = EIO;
    return -1;
}

// The calls the fault functions pass on to, and nothing noted yet.
void StartNoting() {
    Real = OsCalls;
    NewFd = -1;
    Renamed = false;
}

int RenameNoting(const char* from, const char* to) {
    int result = Real.Rename(from, to);
    Renamed = result == 0 && EndsWith(from, "qmxENTRY.DTA.new");
    return result;
}

enum class Step { Read, Backup, Create, Write, Sync, Close, Rename };

struct Fault {
    const char* Name;
    Step At;
    int ExitCode;
};

class EntrySortFault : public ::testing::TestWithParam<Fault> {};

TEST_P(EntrySortFault, LeavesTheOldRegisterByteForByte) {
    const Fault& c = GetParam();
    TempDir dir;
    WriteRegister(dir, Unsorted());
    Bytes before = dir.Read("qmxENTRY.DTA");
    StartNoting();
    std::unique_ptr<FileFault> fault;
    switch (c.At) {
    case Step::Read: OsCalls.PRead = FailFirstBlockRead; break;
    case Step::Backup:
        fault = std::make_unique<FileFault>(FileFault::Write, "qmxENTRY.DTA~.new", ENOSPC, 100);
        break;
    case Step::Create:
        fault = std::make_unique<FileFault>(FileFault::Open, "qmxENTRY.DTA.new", EACCES);
        break;
    case Step::Write:
        fault = std::make_unique<FileFault>(FileFault::Write, "qmxENTRY.DTA.new", ENOSPC, 100);
        break;
    case Step::Sync:
        fault = std::make_unique<FileFault>(FileFault::Sync, "qmxENTRY.DTA.new", EIO);
        break;
    case Step::Close:
        OsCalls.Open = OpenNoting;
        OsCalls.Close = FailCloseOfNew;
        break;
    case Step::Rename:
        fault = std::make_unique<FileFault>(FileFault::Rename, "qmxENTRY.DTA.new", EXDEV);
        break;
    }
    RunOutcome run = RunScript("{Up}{F9}y");
    fault.reset();
    OsCalls = Real;
    ASSERT_TRUE(run.Ended);
    EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Message;
    EXPECT_EQ(dir.Read("qmxENTRY.DTA"), before);
    EXPECT_FALSE(dir.Exists("qmxENTRY.DTA.new"));
    EXPECT_FALSE(dir.Exists("qmxENTRY.DTA~.new"));
}

INSTANTIATE_TEST_SUITE_P(
    EntrySort, EntrySortFault,
    ::testing::Values(Fault{"Read", Step::Read, 162}, Fault{"Backup", Step::Backup, 101},
                      Fault{"Create", Step::Create, 5}, Fault{"WriteCutShort", Step::Write, 101},
                      Fault{"Sync", Step::Sync, 162}, Fault{"Close", Step::Close, 162},
                      Fault{"Rename", Step::Rename, 5}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.Name); });

TEST(EntrySortFault, AFailureOnceTheNewFileHasTheNameLeavesTheNewRegisterWhole) {
    TempDir dir;
    std::vector<EntryRec> entries = Unsorted();
    WriteRegister(dir, entries);
    StartNoting();
    OsCalls.Open = OpenNoting;
    OsCalls.Rename = RenameNoting;
    RunOutcome run = RunScript("{Up}{F9}y");
    OsCalls = Real;
    ASSERT_TRUE(run.Ended);
    EXPECT_EQ(run.ExitCode, 4) << run.Message;
    EXPECT_EQ(dir.Read("qmxENTRY.DTA"), EntryFileOf({entries[3], entries[2], entries[0]}));
}
} // namespace
