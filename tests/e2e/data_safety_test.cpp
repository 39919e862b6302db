// Real processes on one folder: a second qmx beside a first, and qmxconv killed while it
// converts.
#include "convert/legacy_files.h"
#include "e2e/tmux_harness.h"
#include "records/records.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

// Both ask "No data in this drive/directory" in a folder without an entry file; the
// second must be refused before it creates or truncates anything of the first's.
TEST(DataSafety, ASecondQmxInTheFolderIsRefusedBeforeItTouchesAFile) {
    TempDir work;
    TmuxSession first{{QMX_BINARY}, work.Path};
    ASSERT_TRUE(first.WaitForText("USERS DATA file does not exist")) << first.Screen();
    first.SendKeys("y");
    ASSERT_TRUE(first.WaitForText("press SPACE bar")) << first.Screen();
    first.SendKeys(" ");
    ASSERT_TRUE(first.WaitForText("Expense file does not exist.")) << first.Screen();
    first.SendKeys("y");
    ASSERT_TRUE(first.WaitForText("No Accounts in this drive/directory.")) << first.Screen();
    first.SendKeys("y");
    ASSERT_TRUE(first.WaitForText("No data in this drive/directory.")) << first.Screen();

    {
        TmuxSession second{{QMX_BINARY}, work.Path};
        ASSERT_TRUE(second.WaitForText("press SPACE bar")) << second.Screen();
        second.SendKeys(" ");
        EXPECT_EQ(second.WaitForExit(), 1) << second.Screen();
        EXPECT_TRUE(second.WaitForText("in use by qmx (process")) << second.Screen();
    }
    EXPECT_FALSE(FileExistsAt(work.Path + "/qmxENTRY.DTA"));

    first.SendKeys("y");
    ASSERT_TRUE(first.WaitForText("Check  Deposit  Service  Machine  Assign")) << first.Screen();
    first.SendKeys("d{Tab}{Tab}10004{F10}");
    ASSERT_TRUE(first.WaitForText("Function key or arrows")) << first.Screen();
    first.SendKeys("{F10}");
    ASSERT_EQ(first.WaitForExit(), 0) << first.Screen();

    std::vector<unsigned char> entries = ReadFileBytes(work.Path + "/qmxENTRY.DTA");
    ASSERT_EQ(entries.size(), sizeof(EntryRec));
    EntryRec entry;
    std::memcpy(&entry, entries.data(), sizeof entry);
    EXPECT_EQ(RealValue(entry.Amount), 10004);
    std::vector<unsigned char> account = ReadFileBytes(work.Path + "/qmxACCTS.DTA");
    ASSERT_EQ(account.size(), sizeof(AccountRec));
    AccountRec a;
    std::memcpy(&a, account.data(), sizeof a);
    EXPECT_EQ(RealValue(a.Balance), 10004);
}

namespace {
// Runs qmxconv in dir with its output thrown away; returns its pid.
pid_t StartQmxconv(const std::string& dir) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    char* argv[] = {const_cast<char*>(QMXCONV_BINARY), nullptr};
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, QMXCONV_BINARY, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void WriteLegacyDirectory(const std::string& dir, const std::vector<unsigned char>& oldEntries,
                          const std::vector<unsigned char>& oldAccount) {
    std::vector<LegacyEntryRec> legacy;
    for (int i = 0; i < 20000; ++i)
        legacy.push_back(
            LegacyEntry(std::to_string(1000 + i), "03-15-89", "Rent", 100 + i, "", ' '));
    WriteRecords(dir + "/rvdentry.dta", legacy);
    WriteRecords(dir + "/rvdaccts.dta",
                 std::vector<LegacyAccountRec>{LegacyAccount("Checking", 21000, 198766)});
    WriteBytes(dir + "/qmxentry.dta", oldEntries.data(), oldEntries.size());
    WriteBytes(dir + "/qmxaccts.dta", oldAccount.data(), oldAccount.size());
}
} // namespace

// Killed at any moment, qmxconv leaves each target whole: the old pair, the new pair, or
// (killed between the two renames) the new entries beside the old account.
TEST(DataSafety, QmxconvKilledAtAnyMomentLeavesWholeFiles) {
    const std::vector<unsigned char> oldEntries(79 * 3, 0x45), oldAccount(58, 0x41);
    TempDir reference;
    WriteLegacyDirectory(reference.Path, oldEntries, oldAccount);
    pid_t pid = StartQmxconv(reference.Path);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::vector<unsigned char> newEntries = ReadFileBytes(reference.Path + "/qmxentry.dta");
    const std::vector<unsigned char> newAccount = ReadFileBytes(reference.Path + "/qmxaccts.dta");
    ASSERT_EQ(newEntries.size(), 20000u * 79);

    int killed = 0;
    for (int delayUs : {0, 2000, 5000, 10000, 20000, 30000, 45000, 70000, 100000}) {
        SCOPED_TRACE("killed after " + std::to_string(delayUs) + " us");
        TempDir work;
        WriteLegacyDirectory(work.Path, oldEntries, oldAccount);
        pid = StartQmxconv(work.Path);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        kill(pid, SIGKILL);
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        if (WIFSIGNALED(status)) ++killed;
        std::vector<unsigned char> entries = ReadFileBytes(work.Path + "/qmxentry.dta");
        std::vector<unsigned char> account = ReadFileBytes(work.Path + "/qmxaccts.dta");
        EXPECT_TRUE(entries == oldEntries || entries == newEntries) << entries.size();
        EXPECT_TRUE(account == oldAccount || account == newAccount);
        EXPECT_FALSE(entries == oldEntries && account == newAccount);
    }
    EXPECT_GT(killed, 0);
}

namespace {
// A first start answered in full in work, the register then waiting at its new-entry line.
void FirstStart(TmuxSession& qmx) {
    ASSERT_TRUE(qmx.WaitForText("USERS DATA file does not exist")) << qmx.Screen();
    qmx.SendKeys("y");
    ASSERT_TRUE(qmx.WaitForText("press SPACE bar")) << qmx.Screen();
    qmx.SendKeys(" ");
    for (const char* question : {"Expense file does not exist.", "No Accounts in this drive",
                                 "No data in this drive/directory."}) {
        ASSERT_TRUE(qmx.WaitForText(question)) << qmx.Screen();
        qmx.SendKeys("y");
    }
    ASSERT_TRUE(qmx.WaitForText("Check  Deposit  Service  Machine  Assign")) << qmx.Screen();
}
} // namespace

// Files pulled from under a running qmx: the next write that needs them ends it with a
// clear run-time error and the terminal given back; what it already wrote stays.
TEST(DataSafety, AFileReplacedByADirectoryWhileQmxRunsEndsItClearly) {
    TempDir work;
    TmuxSession qmx{{QMX_BINARY}, work.Path};
    FirstStart(qmx);
    std::filesystem::remove(work.Path + "/qmxACCTS.DTA");
    std::filesystem::create_directory(work.Path + "/qmxACCTS.DTA");
    qmx.SendKeys("{F8}{Ctrl-Y}Savings{F10}");
    EXPECT_EQ(qmx.WaitForExit(), 5) << qmx.Screen();
    EXPECT_TRUE(qmx.WaitForText("Runtime error 5 at open qmxACCTS.DTA (a directory)."))
        << qmx.Screen();
    EXPECT_EQ(qmx.TtyModesAfter(), qmx.TtyModesBefore());
}

TEST(DataSafety, ADataDirectoryRemovedWhileQmxRunsEndsItClearly) {
    TempDir work;
    TmuxSession qmx{{QMX_BINARY}, work.Path};
    FirstStart(qmx);
    qmx.SendKeys("d{Tab}{Tab}500{F10}");
    ASSERT_TRUE(qmx.WaitForText("Function key or arrows")) << qmx.Screen();
    std::filesystem::remove_all(work.Path);
    qmx.SendKeys("{Down}d{Tab}{Tab}700{F10}");
    int code = qmx.WaitForExit();
    EXPECT_TRUE(code == 2 || code == 3) << code << "\n" << qmx.Screen();
    EXPECT_TRUE(qmx.WaitForText("Runtime error ")) << qmx.Screen();
    EXPECT_EQ(qmx.TtyModesAfter(), qmx.TtyModesBefore());
}
