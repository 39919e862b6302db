// qmxconv in a folder qmx already uses: qmx's unfinished change is settled first, the converted
// pair replaces the old one as one step whatever call fails or is killed, and the replaced files
// are kept as numbered backups.
#include "convert/converter.h"
#include "convert/legacy_files.h"
#include "platform/plain_console.h"
#include "register/register_files.h"
#include "support/file_fault.h"
#include "support/nth_fault.h"
#include "support/nth_kill.h"
#include "support/scripted_run.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
int Convert() {
    std::string output;
    ConsoleCapture = &output;
    int code;
    try {
        code = RunQmxConv();
    } catch (const ProgramExit& e) {
        code = e.Code;
    }
    ConsoleCapture = nullptr;
    return code;
}

const std::vector<LegacyEntryRec> LegacyEntries = {
    LegacyEntry("101", "03-15-89", "Rent", 50000, "", ' '),
    LegacyEntry("Deposit", "03-16-89", "Pay", 250000, "", 251),
    LegacyEntry("102", "03-17-89", "Food", 1234, "", ' ')};
const LegacyAccountRec LegacyAccountRecord = LegacyAccount("Checking", 103, 198766);

void WriteLegacyFiles() {
    WriteRecords("rvdentry.dta", LegacyEntries);
    WriteBytes("rvdaccts.dta", &LegacyAccountRecord, sizeof LegacyAccountRecord);
}

Bytes ConvertedEntries() {
    std::vector<EntryRec> entries;
    for (const LegacyEntryRec& old : LegacyEntries)
        entries.push_back(ConvertEntry(old));
    return EntryFileOf(entries);
}

Bytes ConvertedAccount() {
    return BytesOf(ConvertAccount(LegacyAccountRecord));
}

// A folder qmx uses, with the predecessor's files beside it.
void WriteFolder(const TempDir& dir) {
    WriteRegister(
        dir,
        {MakeEntry({.Item = "100", .Cents = 500}), MakeEntry({.Item = "Deposit ", .Cents = 20000})},
        101, 10000);
    WriteLegacyFiles();
}
} // namespace

TEST(QmxconvOverQmx, SettlesAnUnfinishedChangeOfQmxBeforeConverting) {
    Bytes intent, entries, account;
    {
        TempDir qmxDir;
        WriteRegister(qmxDir, {MakeEntry({.Item = "100", .Cents = 500})}, 101, 10000);
        FileFault fault(FileFault::Write, "qmxENTRY.DTA", EIO);
        RunOutcome run = RunScript("d{Tab}{Tab}4000{F10}");
        ASSERT_EQ(run.ExitCode, 162) << run.Message;
        intent = qmxDir.Read("qmxINTENT.DTA");
        entries = qmxDir.Read("qmxENTRY.DTA");
        account = qmxDir.Read("qmxACCTS.DTA");
    }
    // The same files in a folder no qmx of this process holds.
    TempDir dir;
    WriteRegister(dir, {});
    dir.Write("qmxINTENT.DTA", intent);
    dir.Write("qmxENTRY.DTA", entries);
    dir.Write("qmxACCTS.DTA", account);
    WriteLegacyFiles();

    ASSERT_EQ(Convert(), 0);
    ASSERT_FALSE(RunScript("").Ended);
    EXPECT_EQ(dir.Read("qmxENTRY.DTA"), ConvertedEntries());
    EXPECT_EQ(dir.Read("qmxACCTS.DTA"), ConvertedAccount());
    EXPECT_FALSE(dir.Exists("qmxINTENT.DTA"));
    // The change was finished on the files it was made for, before they were kept.
    Bytes kept = dir.Read("qmxENTRY.DTA.~1~");
    ASSERT_EQ(kept.size(), 2 * sizeof(EntryRec));
    EntryRec deposit;
    std::memcpy(&deposit, kept.data() + sizeof(EntryRec), sizeof deposit);
    EXPECT_EQ(RealValue(deposit.Amount), 4000);
    AccountRec keptAccount;
    std::memcpy(&keptAccount, dir.Read("qmxACCTS.DTA.~1~").data(), sizeof keptAccount);
    EXPECT_EQ(RealValue(keptAccount.Balance), 10000 - 500 + 4000);
}

// Stopped at any of its file operations, by a failure or by a kill, qmxconv leaves the old pair
// or, once the new entry file is in place, one that the next start of qmx completes.
TEST(QmxconvOverQmx, ThePairChangesAsOneWhateverCallFailsOrIsKilled) {
    for (bool kill : {false, true}) {
        for (long n = 1;; ++n) {
            SCOPED_TRACE(std::string(kill ? "killed before" : "failed at") + " call " +
                         std::to_string(n));
            ASSERT_LT(n, 1000);
            TempDir dir;
            WriteFolder(dir);
            Bytes oldEntries = dir.Read("qmxENTRY.DTA");
            Bytes oldAccount = dir.Read("qmxACCTS.DTA");
            bool stopped;
            if (kill) {
                stopped = RunKilledBeforeCall(n, [] { Convert(); });
            } else {
                NthFault fault(n, EIO);
                Convert();
                stopped = !fault.Failed().empty();
            }
            if (!stopped) { // the run made fewer calls: it is through
                EXPECT_EQ(dir.Read("qmxACCTS.DTA"), ConvertedAccount());
                break;
            }

            RunOutcome next = RunScript("");
            ASSERT_FALSE(next.Ended) << next.Message;
            Bytes entries = dir.Read("qmxENTRY.DTA");
            Bytes account = dir.Read("qmxACCTS.DTA");
            EXPECT_TRUE((entries == oldEntries && account == oldAccount) ||
                        (entries == ConvertedEntries() && account == ConvertedAccount()))
                << entries.size() << " bytes of entries";
            EXPECT_FALSE(dir.Exists("qmxINTENT.DTA"));
            for (const auto& e : std::filesystem::directory_iterator("."))
                EXPECT_FALSE(e.path().string().ends_with(".new")) << e.path();
            // A backup is whole or not there at all.
            for (const auto& [backup, old] : {std::pair{"qmxENTRY.DTA.~1~", &oldEntries},
                                              std::pair{"qmxACCTS.DTA.~1~", &oldAccount}}) {
                if (dir.Exists(backup)) {
                    EXPECT_EQ(dir.Read(backup), *old) << backup;
                }
            }
        }
    }
}

// A rename that fails ends the run with its error. A second qmxconv first finishes the pair
// the first one left, as it was or as converted, then keeps it and converts again.
TEST(QmxconvOverQmx, AFailedRenameIsSettledByTheNextQmxconv) {
    struct Case {
        const char* File;
        bool Converted; // the pair the first run leaves
    };
    for (const Case& c : {Case{"qmxENTRY.DTA.new", false}, Case{"qmxACCTS.DTA.new", true}}) {
        SCOPED_TRACE(c.File);
        TempDir dir;
        WriteFolder(dir);
        Bytes oldEntries = dir.Read("qmxENTRY.DTA");
        Bytes oldAccount = dir.Read("qmxACCTS.DTA");
        {
            FileFault fault(FileFault::Rename, c.File, EIO);
            ASSERT_EQ(Convert(), 162);
        }
        ASSERT_EQ(Convert(), 0);
        EXPECT_EQ(dir.Read("qmxENTRY.DTA.~1~"), oldEntries);
        EXPECT_EQ(dir.Read("qmxACCTS.DTA.~1~"), oldAccount);
        EXPECT_EQ(dir.Read("qmxENTRY.DTA.~2~"), c.Converted ? ConvertedEntries() : oldEntries);
        EXPECT_EQ(dir.Read("qmxACCTS.DTA.~2~"), c.Converted ? ConvertedAccount() : oldAccount);
        EXPECT_EQ(dir.Read("qmxENTRY.DTA"), ConvertedEntries());
        EXPECT_EQ(dir.Read("qmxACCTS.DTA"), ConvertedAccount());
        EXPECT_FALSE(dir.Exists("qmxINTENT.DTA"));
    }
}

// Each replaced file is kept beside it under its own spelling and the number after the highest
// taken, and the screen names the backup.
TEST(QmxconvOverQmx, KeepsTheReplacedFilesAsNumberedBackups) {
    struct Case {
        const char* Name;
        std::vector<std::string> Existing;
        std::vector<std::pair<std::string, std::string>> Kept; // file, its backup
        std::vector<std::string> Links = {};                   // to a file that does not exist
    };
    const Case cases[] = {
        {"no qmx files", {}, {}},
        {"a pair",
         {"qmxentry.dta", "qmxaccts.dta"},
         {{"qmxentry.dta", "qmxentry.dta.~1~"}, {"qmxaccts.dta", "qmxaccts.dta.~1~"}}},
        {"earlier backups, in any case",
         {"QMXENTRY.DTA", "QMXENTRY.DTA.~1~", "qmxentry.dta.~2~", "qmxACCTS.DTA"},
         {{"QMXENTRY.DTA", "QMXENTRY.DTA.~3~"}, {"qmxACCTS.DTA", "qmxACCTS.DTA.~1~"}}},
        {"an account file alone", {"qmxaccts.dta"}, {{"qmxaccts.dta", "qmxaccts.dta.~1~"}}},
        {"a gap below the highest number",
         {"qmxentry.dta", "qmxentry.dta.~1~", "qmxentry.dta.~3~", "qmxentry.dta.~9x~"},
         {{"qmxentry.dta", "qmxentry.dta.~4~"}}},
        {"links at the next numbers",
         {"qmxentry.dta"},
         {{"qmxentry.dta", "qmxentry.dta.~3~"}},
         {"qmxentry.dta.~1~", "QMXENTRY.DTA.~2~"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        WriteLegacyFiles();
        for (const std::string& name : c.Existing)
            dir.Write(name, Bytes(name.begin(), name.end()));
        for (const std::string& name : c.Links)
            std::filesystem::create_symlink("missing/" + name, name);

        ASSERT_EQ(Convert(), 0);
        int row = 15;
        for (const auto& [file, backup] : c.Kept) {
            EXPECT_EQ(dir.Read(backup), Bytes(file.begin(), file.end())) << backup;
            std::string line = "The old " + file + " is kept as " + backup;
            EXPECT_EQ(ConsoleText(row++, 18, int(line.size()) + 1), line + " ");
        }
        EXPECT_EQ(ConsoleText(row, 1, 80), std::string(80, ' '));
        for (const std::string& name : c.Existing) {
            if (name.find('~') != std::string::npos) {
                EXPECT_EQ(dir.Read(name), Bytes(name.begin(), name.end())) << name;
            }
        }
        // Nothing else is left: the legacy pair, the files there before (the replaced ones
        // under their backup names) and the converted pair.
        size_t files = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("."))
            ++files;
        EXPECT_EQ(files, 4 + c.Existing.size() + c.Links.size());
        for (const std::string& name : c.Links)
            EXPECT_EQ(std::filesystem::read_symlink(name), "missing/" + name);
    }
}

// A qmxconv killed while it copied a backup left its new file; the next qmxconv removes it.
TEST(QmxconvOverQmx, RemovesWhatAKilledBackupCopyLeft) {
    TempDir dir;
    WriteLegacyFiles();
    dir.Write("qmxentry.dta", Bytes(79, 'e'));
    dir.Write("qmxentry.dta.~1~", Bytes(79, 'o'));
    dir.Write("qmxentry.dta.~7~.new", Bytes(20, 'e'));
    ASSERT_EQ(Convert(), 0);
    EXPECT_FALSE(dir.Exists("qmxentry.dta.~7~.new"));
    EXPECT_EQ(dir.Read("qmxentry.dta.~2~"), Bytes(79, 'e'));
}

TEST(QmxconvOverQmx, ABackupIsAsPrivateAsTheFileItKeeps) {
    TempDir dir;
    WriteLegacyFiles();
    dir.Write("qmxentry.dta", Bytes(79, 'e'));
    dir.Write("qmxaccts.dta", Bytes(58, 'a'));
    ASSERT_EQ(chmod("qmxentry.dta", 0600), 0);
    ASSERT_EQ(chmod("qmxaccts.dta", 0640), 0);
    ASSERT_EQ(Convert(), 0);
    struct stat st;
    ASSERT_EQ(stat("qmxentry.dta.~1~", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat("qmxaccts.dta.~1~", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}
