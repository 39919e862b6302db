// Program-wide state put back after every test, so that the whole test program runs in one
// process, in any order, as each test does in a process of its own.
//
// The program never cleans up after itself: its end lets go of everything. A scripted run
// stops wherever the keys run out, with files open, the data directory locked, windows up
// and half a report written; a test may also leave a fault table in place when it fails.
#include "categories/expense_file.h"
#include "platform/files.h"
#include "platform/plain_console.h"
#include "platform/scripted_host.h"
#include "register/account.h"
#include "register/entry_file.h"
#include "register/key_state.h"
#include "register/main_screen.h"
#include "register/register_find.h"
#include "register/register_screen.h"
#include "register/session.h"
#include "reports/report_dates.h"
#include "reports/report_entries.h"
#include "reports/report_output.h"
#include "reports/report_settings.h"
#include "screen/date_field.h"
#include "screen/desk.h"
#include "screen/prompt.h"
#include "screen/video.h"
#include "screen/windows.h"
#include "support/scripted_run.h"
#include "tools/help_viewer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace {
OsCallTable RealCalls;
std::vector<std::function<void()>> Restores;

// Takes the value var has before the first test; Restores puts it back.
template <typename T> void Keep(T& var) {
    if constexpr (std::is_array_v<T>) {
        static_assert(std::is_trivially_copyable_v<T>);
        auto saved = std::make_shared<T>();
        std::memcpy(saved.get(), &var, sizeof var);
        Restores.push_back([&var, saved] { std::memcpy(&var, saved.get(), sizeof var); });
    } else {
        Restores.push_back([&var, saved = T(var)] { var = saved; });
    }
}

void KeepStartValues() {
    RealCalls = OsCalls;
    Keep(Settings);
    Keep(Account);
    Keep(EntryFile);
    Keep(EntryCount);
    Keep(CurrentEntry);
    Keep(EntryBuffer);
    Keep(Today);
    Keep(ExpenseTable);
    Keep(ExpenseCount);
    Keep(ExpenseCursor);
    Keep(CurrentExpense);
    Keep(KeyState);
    Keep(PanelAttr);
    Keep(RunningBalance);
    Keep(LastFind);
    Keep(VideoRam);
    Keep(CursorRow);
    Keep(CursorCol);
    Keep(CursorVisible);
    Keep(TextWindow);
    Keep(TextAttr);
    Keep(HelpContext);
    Keep(InstalledHelpFile);
    Keep(ReportDevice);
    Keep(ReportField);
    Keep(ReportFileName);
    Keep(ReportDetails);
    Keep(ReportKey);
    Keep(ReportOk);
    Keep(PageNumber);
    Keep(LineCount);
    Keep(TotalDeposits);
    Keep(TotalExpenses);
    Keep(ReportKeyWaiting);
    Keep(ReportStartDate);
    Keep(ReportEndDate);
    Keep(ReportEntries);
    Keep(ReportEntriesInFile);
    Keep(ScriptTypeAhead);
    Keep(ScriptTones);
    Keep(ScriptClockMs);
    Keep(ScriptBells);
    Keep(ScriptDate);
    Keep(ScriptScreenRows);
    Keep(ScriptKeepPresented);
    Keep(ScriptPresented);
    Keep(ScriptFreeMemory);
    Keep(ScriptProgramDirectory);
    Keep(ScriptPrinterStatus);
    Keep(ScriptPrintJobs);
    Keep(ScriptRefusedJobs);
    Keep(ConsoleCapture);
    Keep(FileNameCoding);
}

// Descriptors left open on a test's files by a run that ended in an exception: the record
// files of a function that never reached its close, the converter's lock.
void CloseTestDirFiles() {
    std::error_code error;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        std::error_code unreadable;
        std::string target = std::filesystem::read_symlink(e.path(), unreadable);
        if (!unreadable && target.starts_with(TempDirPrefix))
            close(std::atoi(e.path().filename().c_str()));
    }
}

// What the program's end would let go of, in the order it could depend on: the real
// system calls back first, so that nothing below fails on an injected fault.
void EndProgram() {
    OsCalls = RealCalls;
    // A report left half-printed goes out as its end would send it, without a question.
    ScriptRefusedJobs = 0;
    ReportAbortEnd();
    while (OpenWindowCount() > 0)
        CloseWindow();
    ReleaseDataDirectory();
    if (EntryFile.Fd >= 0) close(EntryFile.Fd);
    CloseTestDirFiles();
    HostStopTone();
    ScriptDiscardKeys();
    // The converter's copy of the screen: blank, the cursor at the top left.
    std::string ignored;
    std::string* capture = ConsoleCapture;
    ConsoleCapture = &ignored;
    ConsoleClear();
    ConsoleCapture = capture;
}

void PutBackStartValues() {
    EndProgram();
    for (const auto& restore : Restores)
        restore();
}

class ProgramState : public testing::EmptyTestEventListener {
  public:
    void OnTestProgramStart(const testing::UnitTest&) override {
        startDirectory_ = std::filesystem::current_path();
        KeepStartValues();
    }
    void OnTestEnd(const testing::TestInfo&) override {
        PutBackStartValues();
        std::error_code ignored;
        std::filesystem::current_path(startDirectory_, ignored);
    }

  private:
    std::filesystem::path startDirectory_;
};

const bool Listening =
    (testing::UnitTest::GetInstance()->listeners().Append(new ProgramState), true);
} // namespace

void StartAfresh() {
    PutBackStartValues();
}
