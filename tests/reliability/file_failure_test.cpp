// Every file operation of the main scenarios failed in turn: each failure ends the run
// with the run-time error of its OS error, and after the next start every data file is
// as it was before the scenario or as after it, never torn, cut short or mixed.
#include "register/register_files.h"
#include "support/nth_fault.h"
#include "support/scripted_run.h"

#include "records/run_error.h"
#include "settings/settings.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {
using Files = std::map<std::string, Bytes>;

Files Snapshot(const TempDir& dir) {
    Files files;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        if (e.is_regular_file()) files[e.path().filename()] = dir.Read(e.path().filename());
    return files;
}

struct Scenario {
    const char* Name;
    std::function<void(const TempDir&)> Prepare;
    std::string Keys;
    // The keys of a start that finishes what a failed run left, when the scenario's
    // folder may still lack a file (a first start); empty for a plain start.
    std::string RecoveryKeys;
    // F8 sets the balance on purpose: the book balance then owes nothing to the entries.
    bool SetsBalance = false;
};

const int Errors[] = {ENOSPC, EIO, EACCES, EROFS, EMFILE};

void TwoEntries(const TempDir& dir) {
    WriteRegister(dir, {MakeEntry("100", 500), MakeEntry("Deposit ", 20000)}, 101, 10000);
}

const Scenario Scenarios[] = {
    // Whatever questions a half-made folder still asks are answered Y; the title page and
    // the new-entry prompt take the spare letters.
    {"FirstStart", [](const TempDir&) {}, "y yyy{F10}", "yyyyy{F10}"},
    {"AddCheck", TwoEntries, "c{Tab}{Tab}1234{F10}{F10}", ""},
    {"EditAmount", TwoEntries, "{Up}{Right}{Tab}{Tab}9{F10}{F10}", ""},
    {"ToggleDeleted", TwoEntries, "{Up}{Del}{F10}", ""},
    {"AccountsWindow", TwoEntries, "{Up}{F8}Savings{Tab}1{F10}{F10}", "", true},
};

// The book balance equals the opening balance plus the effects of the entries, whatever
// the entries are: the pair moved together or not at all.
double ExpectedBalance(const Files& files, double opening) {
    double balance = opening;
    const Bytes& bytes = files.at("qmxENTRY.DTA");
    for (size_t at = 0; at + sizeof(EntryRec) <= bytes.size(); at += sizeof(EntryRec)) {
        EntryRec e;
        std::memcpy(&e, bytes.data() + at, sizeof e);
        balance += EntryEffect(e);
    }
    return balance;
}

double BalanceOf(const Files& files) {
    AccountRec a;
    std::memcpy(&a, files.at("qmxACCTS.DTA").data(), sizeof a);
    return RealValue(a.Balance);
}
} // namespace

class EveryFileOperation : public ::testing::TestWithParam<Scenario> {};

TEST_P(EveryFileOperation, FailsCleanly) {
    const Scenario& s = GetParam();
    Files before, after;
    long operations = 0;
    {
        TempDir dir;
        s.Prepare(dir);
        before = Snapshot(dir);
        NthFault counting(0, 0);
        RunOutcome run = RunScript(s.Keys);
        ASSERT_TRUE(run.Ended) << s.Name;
        ASSERT_EQ(run.ExitCode, 0) << run.Message;
        operations = counting.Count();
        after = Snapshot(dir);
    }
    ASSERT_NE(before, after) << "the scenario changes nothing";
    ASSERT_GT(operations, 0);
    int failed = 0;
    for (long n = 1; n <= operations; ++n) {
        int error = Errors[n % 5];
        TempDir dir;
        s.Prepare(dir);
        RunOutcome run;
        std::string call;
        {
            NthFault fault(n, error);
            run = RunScript(s.Keys);
            call = fault.Failed();
        }
        SCOPED_TRACE("operation " + std::to_string(n) + " (" + call + ") failing with " +
                     std::strerror(error));
        ASSERT_TRUE(run.Ended);
        if (run.ExitCode != 0) {
            ++failed;
            // A failed existence test or open of a missing directory may speak of the path.
            int code = DosErrorFor(error, 0);
            EXPECT_TRUE(run.ExitCode == code || run.ExitCode == 2 || run.ExitCode == 3)
                << run.ExitCode << ": " << run.Message;
            EXPECT_EQ(
                run.Message.rfind("Runtime error " + std::to_string(run.ExitCode) + " at ", 0), 0u)
                << run.Message;
        }
        // The next start, without failures, completes or drops what was left half done.
        RunOutcome recovery = RunScript(s.RecoveryKeys.empty() ? "{F10}" : s.RecoveryKeys);
        ASSERT_TRUE(recovery.Ended);
        ASSERT_EQ(recovery.ExitCode, 0) << recovery.Message;
        Files now = Snapshot(dir);
        for (const auto& [name, bytes] : now) {
            bool known = (before.count(name) && before.at(name) == bytes) ||
                         (after.count(name) && after.at(name) == bytes);
            EXPECT_TRUE(known) << name << " is neither as before nor as after (" << bytes.size()
                               << " bytes)";
        }
        EXPECT_EQ(now.size(), after.size()) << "files left behind or missing";
        if (!s.SetsBalance && now.count("qmxENTRY.DTA") && before.count("qmxACCTS.DTA")) {
            EXPECT_EQ(BalanceOf(now) - ExpectedBalance(now, 0),
                      BalanceOf(before) - ExpectedBalance(before, 0));
        }
    }
    RecordProperty("operations", int(operations));
    RecordProperty("failedRuns", failed);
    EXPECT_GT(failed, 0);
}

INSTANTIATE_TEST_SUITE_P(Reliability, EveryFileOperation, ::testing::ValuesIn(Scenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                             return std::string(info.param.Name);
                         });
