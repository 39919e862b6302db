// qmxconv runs in a legacy directory: the records it writes, the renamings, the screen, the
// failures.
#include "convert/converter.h"
#include "convert/legacy_files.h"
#include "platform/files.h"
#include "platform/plain_console.h"
#include "platform/scripted_host.h"
#include "support/file_fault.h"
#include "support/scripted_run.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Outcome of one in-process run. Message stays empty unless the run ended through ProgramExit, so
// a test prints it to explain an unexpected Code.
struct RunResult {
    int Code;
    std::string Message;
    std::string Output; // the bytes sent to the terminal
};

// Runs the converter on the current directory, so a TempDir must be alive first. ConsoleCapture
// points into the local result only during the run; both a normal return and a ProgramExit pass
// the reset below.
RunResult Convert() {
    RunResult r{};
    ConsoleCapture = &r.Output;
    try {
        r.Code = RunQmxConv();
    } catch (const ProgramExit& e) {
        r.Code = e.Code;
        r.Message = e.Message;
    }
    ConsoleCapture = nullptr;
    return r;
}

// Takes an explicit length, so zero bytes are kept and compared like any others.
std::string Text(const uint8_t* bytes, size_t n) {
    return std::string(bytes, bytes + n);
}

// The division drops a trailing partial record without notice, so a test that cares about the
// exact file length has to check it separately. Record must be trivially copyable, since its bytes
// are filled by memcpy.
template <typename Record> std::vector<Record> ReadRecords(const std::string& name) {
    std::vector<uint8_t> bytes = ReadBytes(name);
    std::vector<Record> records(bytes.size() / sizeof(Record));
    std::memcpy(records.data(), bytes.data(), records.size() * sizeof(Record));
    return records;
}

// Gives the six raw bytes, not hex digits. Comparing them demands the same encoding, not merely an
// equal value.
std::string Hex(const Real6& r) {
    return Text(r.Bytes, 6);
}

// The converter only renames the settings and expense files, so their content is plain filler that
// must come through unchanged.
const std::vector<uint8_t> SettingsBytes(100, 0x31);
const std::vector<uint8_t> ExpenseBytes(43 * 3, 0x42);

// A valid account for tests that look at something else: without rvdaccts.dta the run ends with
// error 2.
void WriteLegacyAccount() {
    LegacyAccountRec a = LegacyAccount("Joint checking", 1001, 123456);
    WriteBytes("rvdaccts.dta", &a, sizeof a);
}

// The 250 entries of a legacy register, every field varied and every cleared byte used.
std::vector<LegacyEntryRec> LegacyRegister() {
    std::vector<LegacyEntryRec> entries;
    const uint8_t cleared[] = {251, 32, 0};
    for (int i = 0; i < 250; ++i) {
        // Entries 3, 10, 17 and so on are negative: entry 3 gets -(3 * 1001) = -3003 cents. Entry
        // 0 gets 0, and entry 1 gets 12347.
        long long cents = (i % 7 == 3) ? -(i * 1001LL) : i * 12347LL % 9000000;
        // "Deposit " with its trailing blank is eight characters, which fills the item field
        // completely; the other items are four-digit numbers.
        std::string item = i % 5 == 0 ? "Deposit " : std::to_string(1000 + i);
        // The day runs from 10 to 27, so it has two digits for every i and the date keeps its
        // eight characters.
        LegacyEntryRec e = LegacyEntry(item, "03-" + std::to_string(10 + i % 18) + "-91",
                                       "Payee number " + std::to_string(i), cents,
                                       i % 4 ? "FOOD" : "", cleared[i % 3]);
        // The sum wraps at 256, as in entry 249, byte 11: 249 + 187 = 436 is stored as 180.
        // Neighbouring bytes differ, so a shifted or blanked copy would show.
        for (int k = 0; k < 12; ++k)
            e.Reserved[k] = uint8_t(i + k * 17);
        entries.push_back(e);
    }
    // Damaged lengths beyond the capacity are cut to it.
    entries[7].Item.Len = 12;
    entries[7].Description.Len = 200;
    entries[7].Code.Len = 9;
    return entries;
}

// Runs a directory with all four legacy files: two are converted into new files beside the old
// ones, two are renamed.
TEST(Qmxconv, ConvertsEveryEntryAndTheAccount) {
    TempDir dir;
    std::vector<LegacyEntryRec> legacy = LegacyRegister();
    WriteRecords("rvdentry.dta", legacy);
    LegacyAccountRec account = LegacyAccount("Joint checking", 1001, -123456);
    // Eight different nonzero values, so a lost or reordered tail byte is noticed in the new
    // record.
    const uint8_t tail[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::memcpy(account.Tail, tail, 8);
    WriteBytes("rvdaccts.dta", &account, sizeof account);
    WriteBytes("rvdusers.dta", SettingsBytes.data(), SettingsBytes.size());
    WriteBytes("rvdexpen.dta", ExpenseBytes.data(), ExpenseBytes.size());
    // Taken before the run, to prove afterwards that converting only read this file.
    std::vector<uint8_t> legacyEntryBytes = ReadBytes("rvdentry.dta");

    RunResult r = Convert();
    ASSERT_EQ(r.Code, 0) << r.Message;

    // 250 records of 79 bytes make 19750. Being an ASSERT, it also keeps the indexing of legacy
    // and entries below within bounds.
    ASSERT_EQ(ReadBytes("qmxentry.dta").size(), 19750u);
    std::vector<EntryRec> entries = ReadRecords<EntryRec>("qmxentry.dta");
    for (size_t i = 0; i < entries.size(); ++i) {
        const LegacyEntryRec& old = legacy[i];
        const EntryRec& e = entries[i];
        SCOPED_TRACE("entry " + std::to_string(i));
        EXPECT_EQ(Text(e.Reserved, 12), Text(old.Reserved, 12));
        EXPECT_EQ(e.Item.Text(), old.Item.Text());
        EXPECT_EQ(e.Date.Text(), old.Date.Text());
        EXPECT_EQ(e.Description.Text(), old.Description.Text());
        EXPECT_EQ(e.Code.Text(), old.Code.Text());
        EXPECT_EQ(e.Cleared, old.Cleared);
    }
    // Amounts keep their unit: the legacy file counted cents too.
    EXPECT_EQ(Hex(entries[1].Amount), Hex(ToReal6(12347)));
    EXPECT_EQ(Hex(entries[3].Amount), Hex(ToReal6(-3003)));
    EXPECT_EQ(Hex(entries[0].Amount), Hex(Real6{}));
    // 249 * 12347 = 3074403, which lies below the modulus, so the amount is that product itself.
    EXPECT_EQ(RealValue(entries[249].Amount), 249 * 12347LL % 9000000);
    // The damaged lengths 12, 200 and 9 come out as the field capacities 8, 35 and 5.
    EXPECT_EQ(entries[7].Item.Len, 8);
    EXPECT_EQ(entries[7].Description.Len, 35);
    EXPECT_EQ(entries[7].Code.Len, 5);
    EXPECT_EQ(entries[7].Description.Text(), Text(legacy[7].Description.Chars, 35));

    std::vector<uint8_t> accountBytes = ReadBytes("qmxaccts.dta");
    // Must stop the test on a mismatch, because the memcpy below reads 58 bytes.
    ASSERT_EQ(accountBytes.size(), 58u);
    AccountRec a;
    std::memcpy(&a, accountBytes.data(), 58);
    EXPECT_EQ(a.AccountName.Text(), "Joint checking");
    EXPECT_EQ(Hex(a.NextCheck), Hex(ToReal6(1001)));
    EXPECT_EQ(Hex(a.Balance), Hex(ToReal6(-123456)));
    // The legacy tail lands in the last eight bytes of the new record, offsets 50 to 57.
    EXPECT_EQ(Text(accountBytes.data() + 50, 8), Text(tail, 8));
    // The third and fourth tail bytes, 3 and 4, read low byte first.
    EXPECT_EQ(a.ReconcileStart.Get(), 0x0403);

    // The legacy data files stay as they were; the other two carry new names only.
    EXPECT_EQ(ReadBytes("rvdentry.dta"), legacyEntryBytes);
    EXPECT_EQ(ReadBytes("qmxusers.dta"), SettingsBytes);
    EXPECT_EQ(ReadBytes("qmxexpen.dta"), ExpenseBytes);
    // The list is exact: a leftover .new file, a backup or a legacy settings name would fail the
    // test.
    EXPECT_EQ(DirectoryNames(),
              (std::vector<std::string>{"qmxaccts.dta", "qmxentry.dta", "qmxexpen.dta",
                                        "qmxusers.dta", "rvdaccts.dta", "rvdentry.dta"}));
}

TEST(Qmxconv, ShowsItsLinesAndCountsInOnePlace) {
    TempDir dir;
    WriteRecords("rvdentry.dta", LegacyRegister());
    WriteLegacyAccount();

    RunResult r = Convert();
    ASSERT_EQ(r.Code, 0) << r.Message;
    EXPECT_EQ(ConsoleText(11, 18, 42), "RVD to qmx file conversion program ver 1.0");
    // The label fills columns 18 to 43 and the four-column number 44 to 47, so 250 appears after
    // one blank; 33 blanks complete the 80 columns.
    EXPECT_EQ(ConsoleText(13, 1, 80),
              std::string(17, ' ') + "Converting record number : 250" + std::string(33, ' '));
    for (int row : {1, 10, 12, 14, 25})
        EXPECT_EQ(ConsoleText(row, 1, 80), std::string(80, ' '));

    // Each record moves the cursor back to column 44 of row 13 and writes its number
    // in four columns; the terminal is cleared first and never switched to another screen.
    std::string counting;
    // Rebuilds the whole counting sequence, so a skipped, repeated or misplaced number breaks the
    // match below.
    char step[32];
    for (int n = 1; n <= 250; ++n) {
        std::snprintf(step, sizeof step, "\x1b[13;44H%4d", n);
        counting += step;
    }
    // rfind with position 0 can only match at the start, which makes this a starts-with check.
    EXPECT_EQ(r.Output.rfind("\x1b[H\x1b[2J", 0), 0u);
    // The label and all 250 steps are searched as one string, so no other output may come between
    // them.
    EXPECT_NE(r.Output.find("Converting record number :" + counting), std::string::npos);
    // Without its final letter the sequence matches both entering and leaving the alternate
    // screen.
    EXPECT_EQ(r.Output.find("\x1b[?1049"), std::string::npos);
}

TEST(Qmxconv, EmptyEntryFileStillConvertsTheAccount) {
    TempDir dir;
    WriteBytes("rvdentry.dta", "", 0);
    WriteLegacyAccount();

    RunResult r = Convert();
    ASSERT_EQ(r.Code, 0) << r.Message;
    EXPECT_EQ(ReadBytes("qmxentry.dta").size(), 0u);
    EXPECT_EQ(ReadBytes("qmxaccts.dta").size(), 58u);
    // With no records no number is written, not even 0, so the four columns stay blank.
    EXPECT_EQ(ConsoleText(13, 44, 4), "    ");
    EXPECT_EQ(r.Output.find("\x1b[13;44H"), std::string::npos);
}

TEST(Qmxconv, PartialLastRecordIsNotAnEntry) {
    TempDir dir;
    std::vector<LegacyEntryRec> legacy = LegacyRegister();
    // Two whole 89-byte records and 40 bytes of a third, 218 in all; only the two may be converted
    // and counted.
    std::vector<uint8_t> bytes(reinterpret_cast<uint8_t*>(legacy.data()),
                               reinterpret_cast<uint8_t*>(legacy.data()) + 2 * 89 + 40);
    WriteBytes("rvdentry.dta", bytes.data(), bytes.size());
    WriteLegacyAccount();

    RunResult r = Convert();
    ASSERT_EQ(r.Code, 0) << r.Message;
    EXPECT_EQ(ReadBytes("qmxentry.dta").size(), 2u * 79);
    EXPECT_EQ(ConsoleText(13, 44, 4), "   2");
}

// Legacy names in any letter case are found; a target that exists under another case
// is the target, replaced under its own spelling (and kept so as its backup) rather than doubled.
TEST(Qmxconv, MatchesNamesWithoutRegardToCase) {
    TempDir dir;
    WriteRecords("RVDENTRY.DTA", LegacyRegister());
    LegacyAccountRec account = LegacyAccount("Savings", 7, 5000);
    WriteBytes("RvdAccts.Dta", &account, sizeof account);
    WriteBytes("RVDUSERS.DTA", SettingsBytes.data(), SettingsBytes.size());
    // These five bytes are not a valid entry file; the old content is moved to the backup without
    // having to make sense.
    WriteBytes("QMXENTRY.DTA", "stale", 5);

    RunResult r = Convert();
    ASSERT_EQ(r.Code, 0) << r.Message;
    // Upper case sorts before lower case. The account had no existing target, so it gets the
    // lower-case name, while the entry file keeps its upper-case one.
    EXPECT_EQ(DirectoryNames(),
              (std::vector<std::string>{"QMXENTRY.DTA", "QMXENTRY.DTA.~1~", "RVDENTRY.DTA",
                                        "RvdAccts.Dta", "qmxaccts.dta", "qmxusers.dta"}));
    EXPECT_EQ(ReadBytes("QMXENTRY.DTA").size(), 19750u);
    EXPECT_EQ(ReadBytes("qmxusers.dta"), SettingsBytes);
}

// Stands in for pwrite and fails each call as a full disk does, which the run reports as error
// 101.
ssize_t DiskFullWrite(int, const void*, size_t, off_t) {
    errno = ENOSPC;
    return -1;
}

// Prepare is a plain function pointer, so its lambdas cannot capture; the data they use has to be
// static or at namespace scope.
struct FailureCase {
    const char* Name;
    void (*Prepare)();
    int Code;
    const char* Where; // part of the message that names the failing operation
};

// Every file failure ends the run with its error number; what existed untouched stays so.
TEST(Qmxconv, FileFailuresEndWithTheRunTimeError) {
    static const std::vector<uint8_t> OwnAccount(58, 0x5A);
    const FailureCase cases[] = {
        {"no entry file", [] { WriteLegacyAccount(); }, 2, "rvdentry.dta"},
        {"no account file", [] { WriteRecords("rvdentry.dta", LegacyRegister()); }, 2,
         "rvdaccts.dta"},
        {"empty account file",
         [] {
             // The entry file is good here, so the run fails on the account; the user's own
             // qmxaccts.dta must survive that.
             WriteRecords("rvdentry.dta", LegacyRegister());
             WriteBytes("rvdaccts.dta", "", 0);
             WriteBytes("qmxaccts.dta", OwnAccount.data(), OwnAccount.size());
         },
         100, "rvdaccts.dta"},
        {"settings renamed onto an existing name",
         [] {
             WriteRecords("rvdentry.dta", LegacyRegister());
             WriteLegacyAccount();
             WriteBytes("rvdusers.dta", SettingsBytes.data(), SettingsBytes.size());
             // Differs from the target name in case only, and still counts as taken.
             WriteBytes("QMXUSERS.DTA", "mine", 4);
         },
         5, "rvdusers.dta"},
        {"expenses renamed onto an existing name",
         [] {
             WriteRecords("rvdentry.dta", LegacyRegister());
             WriteLegacyAccount();
             WriteBytes("rvdexpen.dta", ExpenseBytes.data(), ExpenseBytes.size());
             WriteBytes("qmxexpen.dta", "mine", 4);
         },
         5, "rvdexpen.dta"},
        {"full disk",
         [] {
             WriteRecords("rvdentry.dta", LegacyRegister());
             WriteLegacyAccount();
             // Stays in force after Prepare returns, until the loop restores the real calls.
             OsCalls.PWrite = DiskFullWrite;
         },
         101, "qmxentry.dta"},
    };
    const OsCallTable realCalls = OsCalls;
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        c.Prepare();
        // The snapshot follows Prepare and covers only the names present then; files the run adds
        // are not compared.
        std::vector<std::string> before = DirectoryNames();
        std::vector<std::vector<uint8_t>> contents;
        for (const std::string& name : before)
            contents.push_back(ReadBytes(name));

        RunResult r = Convert();
        // Restored straight after the run, so neither the checks nor the next case work with a
        // failing call.
        OsCalls = realCalls;
        EXPECT_EQ(r.Code, c.Code);
        EXPECT_EQ(r.Message.rfind("Runtime error " + std::to_string(c.Code) + " at ", 0), 0u)
            << r.Message;
        EXPECT_NE(r.Message.find(c.Where), std::string::npos) << r.Message;
        // The files there before are unchanged, the legacy ones and the user's own.
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(ReadBytes(before[i]), contents[i]) << before[i];
    }
}

// The converted pair replaces an existing one only when both new files are whole: a
// failure while writing either leaves the old pair and no new file behind.
TEST(Qmxconv, AFailedWriteLeavesTheOldPairAsItWas) {
    struct Case {
        const char* Name;
        FileFault::Call Call;
        const char* File;
    };
    // In the account cases the entry file's .new is already complete, so they show that it is
    // removed as well.
    const Case cases[] = {
        {"entries written", FileFault::Write, "qmxentry.dta.new"},
        {"entries synced", FileFault::Sync, "qmxentry.dta.new"},
        {"account written", FileFault::Write, "qmxaccts.dta.new"},
        {"account synced", FileFault::Sync, "qmxaccts.dta.new"},
    };
    static const std::vector<uint8_t> OldEntries(79 * 2, 0x45), OldAccount(58, 0x41);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        WriteRecords("rvdentry.dta", LegacyRegister());
        WriteLegacyAccount();
        WriteBytes("qmxentry.dta", OldEntries.data(), OldEntries.size());
        WriteBytes("qmxaccts.dta", OldAccount.data(), OldAccount.size());
        std::vector<std::string> names = DirectoryNames();
        RunResult r;
        {
            // The inner block ends the fault before the directory is examined. EIO surfaces as
            // error 162.
            FileFault fault(c.Call, c.File, EIO);
            r = Convert();
        }
        EXPECT_EQ(r.Code, 162) << r.Message;
        // Equal names mean that neither a .new file nor a backup was left behind.
        EXPECT_EQ(DirectoryNames(), names);
        EXPECT_EQ(ReadBytes("qmxentry.dta"), OldEntries);
        EXPECT_EQ(ReadBytes("qmxaccts.dta"), OldAccount);
    }
}

// A FIFO would block the open before anything is shown, deaf to Ctrl-C.
TEST(Qmxconv, AFifoInPlaceOfALegacyFileEndsWithError5) {
    TempDir dir;
    ASSERT_EQ(mkfifo("rvdentry.dta", 0644), 0);
    WriteLegacyAccount();
    RunResult r = Convert();
    EXPECT_EQ(r.Code, 5);
    EXPECT_NE(r.Message.find("rvdentry.dta (not a regular file)"), std::string::npos) << r.Message;
}

TEST(Qmxconv, RefusesADirectoryThatARunningQmxHolds) {
    TempDir dir;
    WriteRecords("rvdentry.dta", LegacyRegister());
    WriteLegacyAccount();
    std::vector<std::string> names = DirectoryNames();
    int held = open(".", O_RDONLY | O_DIRECTORY);
    // flock belongs to the open file description, so this lock conflicts with the converter's own
    // open of the directory even though both are in one process.
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    RunResult r = Convert();
    close(held);
    EXPECT_EQ(r.Code, 1);
    // The holder named is the test program itself, with its own process number, because it took
    // the lock above.
    EXPECT_NE(r.Output.find("qmxconv: " +
                            std::string("qmx_tests (process " + std::to_string(getpid()) + ")") +
                            " is running on this directory"),
              std::string::npos)
        << r.Output;
    EXPECT_EQ(DirectoryNames(), names);
}
} // namespace
