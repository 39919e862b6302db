// What a failing disk, a crash or a strange file costs the user's records: nothing.
#include "register/register_files.h"
#include "support/file_fault.h"
#include "support/scripted_run.h"

#include "settings/settings.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Every file of the directory with its bytes.
std::map<std::string, Bytes> Snapshot(const TempDir& dir) {
    std::map<std::string, Bytes> files;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        if (e.is_regular_file()) files[e.path().filename()] = dir.Read(e.path().filename());
    return files;
}

std::vector<std::string> Names(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

const char* const DataFiles[] = {"qmxUSERS.DTA", "qmxEXPEN.DTA", "qmxACCTS.DTA", "qmxENTRY.DTA"};
} // namespace

struct DataCrashCase {
    const char* Name;
    FileFault::Call Call;
    const char* File;
    int Error;
    int KeepBytes;
    int Code;
};

class CrashBetweenWrites : public ::testing::TestWithParam<DataCrashCase> {};

// A new deposit moves the entry file and the book balance. Whichever write fails, the
// next start finds the register and the balance in step.
TEST_P(CrashBetweenWrites, NextStartCompletesTheChange) {
    const DataCrashCase& c = GetParam();
    TempDir dir;
    WriteRegister(dir, {MakeEntry({.Item = "100", .Cents = 500})}, 101, 10000);
    size_t before = dir.Read("qmxENTRY.DTA").size();
    {
        FileFault fault(c.Call, c.File, c.Error, c.KeepBytes);
        RunOutcome run = RunScript("d{Tab}{Tab}4000{F10}");
        ASSERT_TRUE(run.Ended);
        EXPECT_EQ(run.ExitCode, c.Code) << run.Message;
    }
    // A write cut short is taken back before the error is reported.
    size_t after = dir.Read("qmxENTRY.DTA").size();
    EXPECT_TRUE(after == before || after == before + sizeof(EntryRec)) << after;
    EXPECT_TRUE(dir.Exists("qmxINTENT.DTA"));

    RunOutcome again = RunScript("");
    ASSERT_FALSE(again.Ended) << again.Message;
    std::vector<EntryRec> entries = ReadEntries(dir);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].Item.Text(), "Deposit ");
    EXPECT_EQ(RealValue(entries[1].Amount), 4000);
    EXPECT_EQ(RealValue(ReadAccount(dir).Balance), 10000 - 500 + 4000);
    EXPECT_EQ(BalanceShown(), "    135.00");
    EXPECT_FALSE(dir.Exists("qmxINTENT.DTA"));
}

INSTANTIATE_TEST_SUITE_P(
    DataSafety, CrashBetweenWrites,
    ::testing::Values(DataCrashCase{"AccountWrite", FileFault::Write, "qmxACCTS.DTA", EIO, 0, 162},
                      DataCrashCase{"AccountSync", FileFault::Sync, "qmxACCTS.DTA", EIO, 0, 162},
                      DataCrashCase{"EntryWrite", FileFault::Write, "qmxENTRY.DTA", EIO, 0, 162},
                      DataCrashCase{"EntryCutShort", FileFault::Write, "qmxENTRY.DTA", ENOSPC, 67,
                                    101}),
    [](const ::testing::TestParamInfo<DataCrashCase>& info) {
        return std::string(info.param.Name);
    });

TEST(DataSafety, AChangeWhoseIntentCannotBeWrittenTouchesNoDataFile) {
    TempDir dir;
    WriteRegister(dir, {MakeEntry({.Item = "100", .Cents = 500})}, 101, 10000);
    std::map<std::string, Bytes> before = Snapshot(dir);
    {
        FileFault fault(FileFault::Write, "qmxINTENT.DTA.new", ENOSPC);
        RunOutcome run = RunScript("d{Tab}{Tab}4000{F10}");
        ASSERT_TRUE(run.Ended);
        EXPECT_EQ(run.ExitCode, 101) << run.Message;
    }
    EXPECT_EQ(Snapshot(dir), before);
}

TEST(DataSafety, AnIntentFileThatIsNotWholeIsDroppedUnused) {
    TempDir dir;
    WriteRegister(dir, {MakeEntry({.Item = "100", .Cents = 500})}, 101, 10000);
    std::map<std::string, Bytes> before = Snapshot(dir);
    dir.Write("qmxINTENT.DTA", Bytes(147, 0x41));
    RunOutcome run = RunScript("");
    ASSERT_FALSE(run.Ended) << run.Message;
    EXPECT_EQ(Snapshot(dir), before);
}

class ExistenceError : public ::testing::TestWithParam<const char*> {};

// Only "no such file" means missing: an unreadable file is never offered for creation.
TEST_P(ExistenceError, EndsTheRunAndTouchesNothing) {
    TempDir dir;
    WriteRegister(dir, {MakeEntry({.Item = "100", .Cents = 500})});
    std::map<std::string, Bytes> before = Snapshot(dir);
    {
        FileFault fault(FileFault::Stat, GetParam(), EIO);
        RunOutcome run = RunScript("yyyyyyy");
        ASSERT_TRUE(run.Ended);
        EXPECT_EQ(run.ExitCode, 162) << run.Message;
        EXPECT_NE(run.Message.find(GetParam()), std::string::npos) << run.Message;
    }
    EXPECT_EQ(Snapshot(dir), before);
}

INSTANTIATE_TEST_SUITE_P(DataSafety, ExistenceError, ::testing::ValuesIn(DataFiles),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(3, 5);
                         });

class FirstStartFailure : public ::testing::TestWithParam<const char*> {};

// A file created at the first start appears whole or not at all, and a failure leaves
// no new file behind: the next start asks again.
TEST_P(FirstStartFailure, LeavesNoFileOrPartOfOne) {
    TempDir dir;
    {
        FileFault fault(FileFault::Write, std::string(GetParam()) + ".new", ENOSPC);
        RunOutcome run = RunScript("y yyy");
        ASSERT_TRUE(run.Ended);
        EXPECT_EQ(run.ExitCode, 101) << run.Message;
    }
    EXPECT_FALSE(dir.Exists(GetParam()));
    for (const std::string& name : Names(dir))
        EXPECT_EQ(name.find(".new"), std::string::npos) << name;
}

INSTANTIATE_TEST_SUITE_P(DataSafety, FirstStartFailure,
                         ::testing::Values("qmxUSERS.DTA", "qmxEXPEN.DTA", "qmxACCTS.DTA"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(3, 5);
                         });

TEST(DataSafety, AFailedSettingsSaveRemovesItsNewFile) {
    TempDir dir;
    Settings = DefaultSettings();
    dir.Write("qmxUSERS.DTA", BytesOf(Settings));
    Settings.SoundOn = 0;
    {
        FileFault fault(FileFault::Sync, "qmxUSERS.DTA.new", EIO);
        RunOutcome run = RunScript("", [] { SaveSettings(); });
        EXPECT_EQ(run.ExitCode, 162) << run.Message;
    }
    EXPECT_EQ(Names(dir), std::vector<std::string>{"qmxUSERS.DTA"});
    EXPECT_EQ(dir.Read("qmxUSERS.DTA"), BytesOf(DefaultSettings()));
}

class NotARegularFile : public ::testing::TestWithParam<const char*> {};

// A FIFO in place of a data file would block the start before anything is drawn.
TEST_P(NotARegularFile, EndsTheRunNamingIt) {
    TempDir dir;
    WriteRegister(dir, {MakeEntry({.Item = "100", .Cents = 500})});
    std::filesystem::remove(dir.Path() + "/" + GetParam());
    ASSERT_EQ(mkfifo((dir.Path() + "/" + GetParam()).c_str(), 0644), 0);
    RunOutcome run = RunScript("yyyy");
    ASSERT_TRUE(run.Ended);
    EXPECT_EQ(run.ExitCode, 5);
    EXPECT_NE(run.Message.find(std::string(GetParam()) + " (not a regular file)"),
              std::string::npos)
        << run.Message;
}

INSTANTIATE_TEST_SUITE_P(DataSafety, NotARegularFile, ::testing::ValuesIn(DataFiles),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(3, 5);
                         });

// Two deposits and two checks of 1E38: every balance on the way is beyond what a Real6
// holds, shown as asterisks, and walking on never ends the program.
TEST(DataSafety, HugeAmountsAreWalkedOverWithoutOverflow) {
    TempDir dir;
    WriteRegister(dir, {MakeEntry({.Item = "Deposit ", .Cents = 1e38}),
                        MakeEntry({.Item = "Deposit ", .Cents = 1e38}),
                        MakeEntry({.Item = "1", .Cents = 1e38}),
                        MakeEntry({.Item = "2", .Cents = 1e38})});
    RunOutcome run = RunScript("{Up}{Up}{Up}{Up}");
    ASSERT_FALSE(run.Ended) << run.Message;
    EXPECT_EQ(RunningShown(), "**********");
    run = RunScript("{Up}{Up}{Up}{Up}{Down}{Down}{Down}{Down}");
    ASSERT_FALSE(run.Ended) << run.Message;
    EXPECT_EQ(BalanceShown(), "      0.00");
}

struct DataPathCase {
    const char* Name;
    const char* DataPath;
    const char* Shown; // what the message shows of the path
};

class MissingDataDirectory : public ::testing::TestWithParam<DataPathCase> {};

// Creating a file in a directory that is not there is "path not found", and the
// path's control bytes reach the message escaped, never the terminal.
TEST_P(MissingDataDirectory, IsPathNotFound) {
    const DataPathCase& c = GetParam();
    TempDir dir;
    ASSERT_EQ(symlink("/nonexistent-qmx-directory", "gone"), 0);
    UserSettings settings = DefaultSettings();
    settings.DataPath.Set(c.DataPath);
    dir.Write("qmxUSERS.DTA", BytesOf(settings));
    RunOutcome run = RunScript("y");
    ASSERT_TRUE(run.Ended);
    EXPECT_EQ(run.ExitCode, 3) << run.Message;
    EXPECT_NE(run.Message.find(c.Shown), std::string::npos) << run.Message;
    EXPECT_EQ(run.Message.find('\x1B'), std::string::npos) << run.Message;
}

INSTANTIATE_TEST_SUITE_P(
    DataSafety, MissingDataDirectory,
    ::testing::Values(DataPathCase{"Missing", "nodir\\", "nodir\\qmxEXPEN.DTA"},
                      DataPathCase{"DanglingLink", "gone\\", "gone\\qmxEXPEN.DTA"},
                      DataPathCase{"ControlBytes", "\x1B[2Jx\\", "\\x1B[2Jx\\qmxEXPEN.DTA"}),
    [](const ::testing::TestParamInfo<DataPathCase>& info) {
        return std::string(info.param.Name);
    });

// A second qmx is refused before it creates anything in the directory the first holds.
TEST(DataSafety, AHeldDirectoryIsRefusedBeforeAnyFileIsCreated) {
    TempDir dir;
    dir.Write("qmxUSERS.DTA", BytesOf(DefaultSettings()));
    int held = open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    RunOutcome run = RunScript("yyyy");
    close(held);
    ASSERT_TRUE(run.Ended);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Message.find("in use by " +
                               std::string("qmx_tests (process " + std::to_string(getpid()) + ")")),
              std::string::npos)
        << run.Message;
    EXPECT_EQ(Names(dir), std::vector<std::string>{"qmxUSERS.DTA"});
}
