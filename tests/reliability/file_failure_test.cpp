// Every file operation of the main scenarios failed in turn: each failure ends the run
// with the run-time error of its OS error, and after the next start every data file is
// as it was before the scenario or as after it, never torn, cut short or mixed. Each one
// interrupted by a signal in turn changes nothing.
#include "convert/legacy_files.h"
#include "register/register_files.h"
#include "support/nth_fault.h"
#include "support/scripted_run.h"

#include "convert/converter.h"
#include "platform/plain_console.h"
#include "records/change_intent.h"
#include "records/run_error.h"
#include "reports/report_settings.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {
using Files = std::map<std::string, Bytes>;

// What the report dialog keeps in memory for the rest of a run: each run here stands for
// a new qmx, so it starts as a new process would.
void FreshReportSettings() {
    ReportDetails = false;
    ReportDevice = ScreenDevice;
    ReportField = 1;
    ReportFileName.Set("REPORT.TXT");
}

// Every file under the directory, by its path inside it.
Files Snapshot(const TempDir& dir) {
    Files files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path())) {
        std::string name = std::filesystem::relative(e.path(), dir.Path());
        if (e.is_regular_file()) files[name] = dir.Read(name);
    }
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
    // The program run, qmx by default; with one of its own the scenario has no next start.
    std::function<void()> Body;
};

const int Errors[] = {ENOSPC, EIO, EACCES, EROFS, EMFILE};

void TwoEntries(const TempDir& dir) {
    WriteRegister(
        dir,
        {MakeEntry({.Item = "100", .Cents = 500}), MakeEntry({.Item = "Deposit ", .Cents = 20000})},
        101, 10000);
}

// Out of date order, one entry deleted, none cleared.
void MixedEntries(const TempDir& dir) {
    std::vector<EntryRec> entries = {
        MakeEntry({.Item = "100", .Cents = 500}), MakeEntry({.Item = "*101", .Cents = 700}),
        MakeEntry({.Item = "Deposit ", .Cents = 20000}), MakeEntry({.Item = "102", .Cents = 900})};
    entries[0].Date.Set("05-01-26");
    entries[2].Date.Set("01-02-26");
    entries[3].Date.Set("12-31-99");
    WriteRegister(dir, entries, 103, 10000);
}

void OldReport(const TempDir& dir) {
    TwoEntries(dir);
    dir.Write("REPORT.TXT", Bytes(300, 'x'));
}

void SecondFolder(const TempDir& dir) {
    TwoEntries(dir);
    std::filesystem::create_directory(dir.Path() + "/savings");
}

// The predecessor's four files beside an earlier conversion's entries and account.
void LegacyFolder(const TempDir& dir) {
    TwoEntries(dir);
    std::filesystem::rename("qmxUSERS.DTA", "rvdusers.dta");
    std::filesystem::rename("qmxEXPEN.DTA", "rvdexpen.dta");
    WriteRecords(
        "rvdentry.dta",
        std::vector<LegacyEntryRec>{LegacyEntry("Deposit ", "01-02-92", "Salary", 250000, "", 32),
                                    LegacyEntry("1001", "01-05-92", "Grocery", 4550, "FOOD", 251)});
    LegacyAccountRec account = LegacyAccount("Household", 1002, 123456);
    WriteBytes("rvdaccts.dta", &account, sizeof account);
}

void Convert() {
    std::string output;
    ConsoleCapture = &output;
    int code = RunQmxConv();
    ConsoleCapture = nullptr;
    HostExit(code);
}

const Scenario Scenarios[] = {
    // Whatever questions a half-made folder still asks are answered Y; the title page and
    // the new-entry prompt take the spare letters.
    {"FirstStart", [](const TempDir&) {}, "y yyy{F10}", "yyyyy{F10}", false, {}},
    {"AddCheck", TwoEntries, "c{Tab}{Tab}1234{F10}{F10}", "", false, {}},
    {"EditAmount", TwoEntries, "{Up}{Right}{Tab}{Tab}9{F10}{F10}", "", false, {}},
    {"ToggleDeleted", TwoEntries, "{Up}{Del}{F10}", "", false, {}},
    {"AccountsWindow", TwoEntries, "{Up}{F8}Savings{Tab}1{F10}{F10}", "", true, {}},
    {"CategorySave",
     TwoEntries,
     "{F6}{Ins}food{Enter}home{Enter}Groceries{Enter}{F10}{F10}",
     "",
     false,
     {}},
    {"ReconcileMarks", MixedEntries, "{Up}{F2}{Enter}{Enter}{F10}{F10}", "", false, {}},
    {"EntrySort", MixedEntries, "{Up}{F9}y{F10}", "", false, {}},
    {"SetupOntoANewFolder", SecondFolder, "{F7}savings{F10}yyy{F10}", "yyyyy{F10}", false, {}},
    {"TotalsReportToDisk",
     TwoEntries,
     "{F4}010126{Enter}123126{Enter}t{Enter}d{F10} {Esc}{F10}",
     "",
     false,
     {}},
    {"DetailReportOverADiskFile",
     OldReport,
     "{F4}010126{Enter}123126{Enter}d{Enter}d{F10}y {Esc}{F10}",
     "",
     false,
     {}},
    {"Converter", LegacyFolder, "", "", false, Convert},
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

std::vector<std::string> Names(const Files& files) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files)
        names.push_back(name);
    return names;
}

double BalanceOf(const Files& files) {
    AccountRec a;
    std::memcpy(&a, files.at("qmxACCTS.DTA").data(), sizeof a);
    return RealValue(a.Balance);
}
// What the entries leave of the book balance: it moves only with the pair.
double Opening(const Files& files) {
    return BalanceOf(files) - ExpectedBalance(files, 0);
}

// The scenario run with its nth file operation failing with error; call is that operation.
RunOutcome RunFailingAt(const Scenario& s, long n, int error, std::string& call) {
    NthFault fault(n, error);
    FreshReportSettings();
    RunOutcome run = RunScript(s.Keys, s.Body);
    call = fault.Failed();
    return run;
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
        FreshReportSettings();
        RunOutcome run = RunScript(s.Keys, s.Body);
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
        std::string call;
        RunOutcome run = RunFailingAt(s, n, error, call);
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
        if (!s.Body) {
            RunOutcome recovery = RunScript(s.RecoveryKeys.empty() ? "{F10}" : s.RecoveryKeys);
            ASSERT_TRUE(recovery.Ended);
            ASSERT_EQ(recovery.ExitCode, 0) << recovery.Message;
        } else {
            // What the next qmxconv or qmx does first once it holds the lock.
            RunOutcome recovery = RunScript("", [] { SettlePendingIntent(""); });
            ASSERT_FALSE(recovery.Ended) << recovery.Message;
        }
        Files now = Snapshot(dir);
        for (const auto& [name, bytes] : now) {
            bool known = (before.count(name) && before.at(name) == bytes) ||
                         (after.count(name) && after.at(name) == bytes);
            EXPECT_TRUE(known) << name << " is neither as before nor as after (" << bytes.size()
                               << " bytes)";
        }
        for (const auto& [name, bytes] : now)
            EXPECT_EQ(name.find(".new"), std::string::npos) << name << " left behind";
        if (!s.Body) {
            EXPECT_TRUE(Names(now) == Names(after) || Names(now) == Names(before));
        }
        if (!s.SetsBalance && now.count("qmxENTRY.DTA") && before.count("qmxACCTS.DTA")) {
            double opening = Opening(now);
            EXPECT_TRUE(opening == Opening(before) || opening == Opening(after)) << opening;
        }
    }
    RecordProperty("operations", int(operations));
    RecordProperty("failedRuns", failed);
    EXPECT_GT(failed, 0);
}

// A signal that interrupts any one call (EINTR) changes nothing: the call is made again, and
// the run ends as it does uninterrupted, with the same files.
TEST_P(EveryFileOperation, IsMadeAgainWhenASignalInterruptsIt) {
    const Scenario& s = GetParam();
    Files after;
    long operations = 0;
    {
        TempDir dir;
        s.Prepare(dir);
        NthFault counting(0, 0);
        FreshReportSettings();
        ASSERT_EQ(RunScript(s.Keys, s.Body).ExitCode, 0);
        operations = counting.Count();
        after = Snapshot(dir);
    }
    for (long n = 1; n <= operations; ++n) {
        TempDir dir;
        s.Prepare(dir);
        std::string call;
        RunOutcome run = RunFailingAt(s, n, EINTR, call);
        SCOPED_TRACE("operation " + std::to_string(n) + " (" + call + ") interrupted");
        ASSERT_TRUE(run.Ended);
        EXPECT_EQ(run.ExitCode, 0) << run.Message;
        EXPECT_TRUE(Snapshot(dir) == after);
    }
}

INSTANTIATE_TEST_SUITE_P(Reliability, EveryFileOperation, ::testing::ValuesIn(Scenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                             return std::string(info.param.Name);
                         });
