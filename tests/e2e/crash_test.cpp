// A real qmx killed (SIGKILL) at many moments while it stores entries, edits, toggles
// Del, saves definitions, reconciles, sorts and switches directories: the next start
// reads every file, the entry file holds whole records and the book balance is the
// opening balance plus the effects of the entries stored.
#include "e2e/tmux_harness.h"
#include "records/records.h"
#include "settings/settings.h"
#include "support/entry_builder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {
std::vector<unsigned char> Bytes(const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    return {b, b + n};
}

void Write(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

constexpr double Opening = 10000;

void WriteFolder(const std::string& dir) {
    UserSettings settings = DefaultSettings();
    Write(dir + "/qmxUSERS.DTA", Bytes(&settings, sizeof settings));
    ExpenseDef undefined{};
    undefined.Definition.Set(" Undefined ");
    Write(dir + "/qmxEXPEN.DTA", Bytes(&undefined, sizeof undefined));
    std::vector<EntryRec> entries = {
        MakeEntry({.Item = "100", .Date = "05-01-26", .Description = "Before", .Cents = 500}),
        MakeEntry(
            {.Item = "Deposit ", .Date = "01-02-26", .Description = "Before", .Cents = 20000}),
        MakeEntry({.Item = "101", .Date = "12-31-99", .Description = "Before", .Cents = 900}),
        MakeEntry({.Item = "Service ", .Date = "03-01-26", .Description = "Before", .Cents = 200})};
    double balance = Opening;
    std::vector<unsigned char> file;
    for (const EntryRec& e : entries) {
        balance += EntryEffect(e);
        std::vector<unsigned char> one = Bytes(&e, sizeof e);
        file.insert(file.end(), one.begin(), one.end());
    }
    Write(dir + "/qmxENTRY.DTA", file);
    AccountRec account{};
    account.AccountName.Set("Checking");
    account.Balance = ToReal6(balance);
    account.NextCheck = ToReal6(102);
    Write(dir + "/qmxACCTS.DTA", Bytes(&account, sizeof account));
}

// Entries typed on the new-entry line; a stored entry leaves the cursor on it, so Down
// goes back to the new-entry line for the next.
std::string NewEntries(int count, int first) {
    std::string keys;
    for (int i = 0; i < count; ++i)
        keys += std::string(i ? "{Down}" : "") + (i % 3 ? "c" : "d") + "{Tab}{Tab}" +
                std::to_string(first + i) + "{F10}";
    return keys;
}

// Stores entries, edits one, toggles Del, saves a definition, reconciles, sorts, then
// switches to a second folder, stores there and comes back.
std::string Scenario() {
    return NewEntries(12, 101) + "{Up}{Up}{Del}{Up}{Right}{Tab}{Tab}5{F10}" +
           "{F6}{Ins}food{Enter}home{Enter}Groceries{Enter}{F10}" + "{F2}{Enter}{Enter}{F10}" +
           "{F9}y" + "{F7}savings{F10}yyy" + NewEntries(4, 301) + "{F7}{Ctrl-Y}{F10}" +
           NewEntries(3, 401) + "{F10}";
}

int RunScript(const std::string& dir, const std::string& keys, int killAfterUs = -1) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {QMX_SCRIPT_BINARY, dir, keys};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, QMX_SCRIPT_BINARY, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    if (killAfterUs >= 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterUs));
        kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) return -WTERMSIG(status);
    return WEXITSTATUS(status);
}

// The entry file holds whole records and the account's balance is the opening balance
// plus the entries' effects.
void ExpectInStep(const std::string& dir, double opening) {
    std::vector<unsigned char> entries = ReadFileBytes(dir + "/qmxENTRY.DTA");
    std::vector<unsigned char> account = ReadFileBytes(dir + "/qmxACCTS.DTA");
    ASSERT_EQ(account.size(), sizeof(AccountRec)) << dir;
    EXPECT_EQ(entries.size() % sizeof(EntryRec), 0u) << dir;
    double balance = opening;
    for (size_t at = 0; at + sizeof(EntryRec) <= entries.size(); at += sizeof(EntryRec)) {
        EntryRec e;
        std::memcpy(&e, entries.data() + at, sizeof e);
        balance += EntryEffect(e);
    }
    AccountRec a;
    std::memcpy(&a, account.data(), sizeof a);
    EXPECT_EQ(RealValue(a.Balance), balance) << dir;
    EXPECT_FALSE(FileExistsAt(dir + "/qmxINTENT.DTA")) << dir;
}
} // namespace

TEST(Crash, KilledAtAnyMomentTheNextStartFindsTheRegisterInStep) {
    TempDir reference;
    WriteFolder(reference.Path);
    std::filesystem::create_directory(reference.Path + "/savings");
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(RunScript(reference.Path, Scenario()), 0);
    long wholeUs = long(std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count());
    ExpectInStep(reference.Path, Opening);
    ExpectInStep(reference.Path + "/savings", 0);
    // Every step of the scenario took: 4 + 12 entries, one deleted and sorted out, 3 more.
    EXPECT_EQ(ReadFileBytes(reference.Path + "/qmxENTRY.DTA").size(), 18 * sizeof(EntryRec));
    EXPECT_EQ(ReadFileBytes(reference.Path + "/savings/qmxENTRY.DTA").size(), 4 * sizeof(EntryRec));
    EXPECT_EQ(ReadFileBytes(reference.Path + "/qmxEXPEN.DTA").size(), 2 * sizeof(ExpenseDef));

    const int moments = 150;
    int killed = 0;
    for (int k = 0; k < moments; ++k) {
        int delay = int(wholeUs * k / moments);
        SCOPED_TRACE("killed after " + std::to_string(delay) + " us of " + std::to_string(wholeUs));
        TempDir work;
        WriteFolder(work.Path);
        std::filesystem::create_directory(work.Path + "/savings");
        if (RunScript(work.Path, Scenario(), delay) == -SIGKILL) ++killed;
        // Whatever folder the settings name now, a start answers its questions and ends.
        ASSERT_EQ(RunScript(work.Path, "yyyy{F10}"), 0);
        ExpectInStep(work.Path, Opening);
        if (FileExistsAt(work.Path + "/savings/qmxACCTS.DTA") &&
            FileExistsAt(work.Path + "/savings/qmxENTRY.DTA"))
            ExpectInStep(work.Path + "/savings", 0);
    }
    RecordProperty("moments", moments);
    RecordProperty("killed", killed);
    // The runs race the clock of a busy machine: some end before their kill, but many
    // must have been cut short for the moments to mean anything.
    EXPECT_GE(killed, moments / 10);
}
