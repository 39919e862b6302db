// Start-up and shut-down of the whole program, through the creation questions.
#include "support/lock_holder.h"
#include "support/scripted_run.h"

#include "platform/files.h"
#include "records/records.h"
#include "register/entry_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>

// Runs the whole program on typed keys in a fresh temporary directory, then judges it by exit
// code, files left behind and screen. A run that has not ended is waiting for its next key, which
// is how the question and lock tests stop at a chosen prompt. Creation questions come in a fixed
// order, settings, expense, accounts, entries, so each script must answer the earlier ones first.
// Later tests start from ready-made files to check the closing steps, and use a second lock holder
// to check a directory already in use.
TEST(Startup, FirstStartAnswersYesToEveryQuestionThenF10) {
    TempDir dir;
    RunOutcome run = RunScript("y yyy{F10}");
    ASSERT_TRUE(run.Ended) << "waiting for a key";
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(dir.Read("qmxENTRY.DTA"), Bytes{});
    Bytes expense(43, 0);
    expense[13] = 11;
    std::string undefined = " Undefined ";
    std::copy(undefined.begin(), undefined.end(), expense.begin() + 14);
    EXPECT_EQ(dir.Read("qmxEXPEN.DTA"), expense);
    Bytes account(58, 0);
    account[0] = 8;
    std::string checking = "Checking";
    std::copy(checking.begin(), checking.end(), account.begin() + 1);
    EXPECT_EQ(dir.Read("qmxACCTS.DTA"), account);
    EXPECT_EQ(dir.Read("qmxUSERS.DTA").size(), 100u);
    EXPECT_EQ(ScreenRow(1), std::string(80, ' ')); // the screen is cleared at the end
    EXPECT_TRUE(CursorVisible);
}

struct QuestionStep {
    const char* Keys; // the answers given before the question (a space passes the title page)
    int Row, Col;
    const char* Text;
};

class StartupQuestion : public ::testing::TestWithParam<QuestionStep> {};

TEST_P(StartupQuestion, ShowsInItsWindow) {
    const QuestionStep& s = GetParam();
    TempDir dir;
    RunOutcome run = RunScript(s.Keys);
    ASSERT_FALSE(run.Ended);
    // Compares just as many cells as the text has, so the rest of the window row is not checked.
    EXPECT_EQ(ScreenText(s.Row, s.Col, int(strlen(s.Text))), s.Text);
}

INSTANTIATE_TEST_SUITE_P(
    Startup, StartupQuestion,
    ::testing::Values(QuestionStep{"", 15, 21, " USERS DATA file does not exist"},
                      QuestionStep{"y ", 15, 26, " Expense file does not exist."},
                      QuestionStep{"y y", 15, 21, " No Accounts in this drive/directory."},
                      QuestionStep{"y yy", 15, 26, " No data in this drive/directory."}),
    [](const ::testing::TestParamInfo<QuestionStep>& info) {
        // The keys hold spaces, which a test name may not, so the index serves; it also counts the
        // questions already answered, 0 to 3.
        return "AfterAnswers" + std::to_string(info.index);
    });

TEST(Startup, DecliningTheEntryFileEndsCleanlyWithoutCreatingIt) {
    TempDir dir;
    // At the fourth question the x comes first, a key that is neither answer, and the n after it
    // declines.
    RunOutcome run = RunScript("y yyxn");
    ASSERT_TRUE(run.Ended);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_FALSE(dir.Exists("qmxENTRY.DTA"));
    EXPECT_EQ(ScreenRow(15), std::string(80, ' '));
    EXPECT_TRUE(CursorVisible);
}

class StartupDecline : public ::testing::TestWithParam<const char*> {};

// The script stops right at the n, so a program that went on to the next question would be left
// waiting and fail the first assertion.
TEST_P(StartupDecline, ExpenseOrAccountFileEndsAtOnce) {
    TempDir dir;
    RunOutcome run = RunScript(GetParam());
    ASSERT_TRUE(run.Ended);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_FALSE(dir.Exists("qmxENTRY.DTA"));
}

INSTANTIATE_TEST_SUITE_P(Startup, StartupDecline, ::testing::Values("y n", "y yn"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Tied to the order of the values above: any further value would also
                             // be named Account, and the names in a suite must be unique.
                             return info.index == 0 ? std::string("Expense")
                                                    : std::string("Account");
                         });

TEST(Startup, F10AtTheNewEntryPromptSavesTheAccountAndShowsWait) {
    TempDir dir;
    WriteStandardFiles(dir, 12345, 1001);
    // An entry file that exists, though empty, means F10 reaches the new-entry prompt instead of a
    // creation question.
    dir.Write("qmxENTRY.DTA", {});
    RunOutcome run = RunScript("{F10}");
    ASSERT_TRUE(run.Ended);
    EXPECT_EQ(run.ExitCode, 0);
    AccountRec account;
    Bytes bytes = dir.Read("qmxACCTS.DTA");
    // Must stop the test on a short file, since the copy below reads a whole record from the
    // buffer.
    ASSERT_EQ(bytes.size(), sizeof account);
    std::memcpy(&account, bytes.data(), sizeof account);
    EXPECT_EQ(RealValue(account.Balance), 12345);
    EXPECT_EQ(RealValue(account.NextCheck), 1001);
}

// The closing steps in order: "W A I T", the entry file closed, then the account saved.
// With the account file refusing to open for writing, the run ends on that save.
TEST(Startup, F10ClosesTheEntryFileBeforeSavingTheAccount) {
    TempDir dir;
    WriteStandardFiles(dir, 12345, 1001);
    dir.Write("qmxENTRY.DTA", {});
    // Static, so that the lambda can use it without a capture.
    static auto realOpen = OsCalls.Open;
    OsCalls.Open = [](const char* path, int flags, int mode) {
        std::string name = path;
        // Refuses just the read-write open; the access mode is masked out of the other flags, and
        // a read-only open of the same file still goes through to the real call.
        if (name.ends_with("qmxACCTS.DTA") && (flags & O_ACCMODE) == O_RDWR) {
            errno = EACCES;
            return -1;
        }
        return realOpen(path, flags, mode);
    };
    RunOutcome run = RunScript("{F10}");
    // Put back before the first assertion, because a failing ASSERT leaves the test at once and
    // later tests would inherit the refusing open.
    OsCalls.Open = realOpen;
    ASSERT_TRUE(run.Ended);
    EXPECT_EQ(run.ExitCode, 5) << run.Message;
    EXPECT_NE(run.Message.find("qmxACCTS.DTA"), std::string::npos) << run.Message;
    // The run ended on the refused save, so the message on the prompt line and the closed entry
    // file show that both steps came earlier.
    EXPECT_NE(ScreenRow(25).find("W A I T"), std::string::npos) << ScreenRow(25);
    EXPECT_EQ(EntryFile.Fd, -1);
}

struct FirstLockCase {
    const char* Name;
    const char* Keys; // the answers given (a space passes the title page)
    // Part of the question expected somewhere on screen row 15, without its column.
    const char* WaitingAt;
};

class StartupFirstLock : public ::testing::TestWithParam<FirstLockCase> {};

// A first start holds its directory from the first question on, so that neither qmxconv
// nor a second qmx can change it while the questions wait; the session's own lock of
// the same directory keeps it.
TEST_P(StartupFirstLock, HoldsTheDirectoryFromTheFirstQuestion) {
    const FirstLockCase& c = GetParam();
    TempDir dir;
    RunOutcome run = RunScript(c.Keys);
    // The lock is probed while the program still waits at the question; a run that had ended would
    // say nothing about it.
    ASSERT_FALSE(run.Ended) << run.Message;
    EXPECT_NE(ScreenRow(15).find(c.WaitingAt), std::string::npos) << ScreenRow(15);
    EXPECT_TRUE(LockedForOthers(dir.Path()));
}

INSTANTIATE_TEST_SUITE_P(
    Startup, StartupFirstLock,
    ::testing::Values(FirstLockCase{"AtTheSettingsQuestion", "", "USERS DATA file does not exist"},
                      FirstLockCase{"AtTheExpenseQuestion", "y ", "Expense file does not exist"},
                      FirstLockCase{"DecliningTheSettings", "n ", "Expense file does not exist"}),
    [](const ::testing::TestParamInfo<FirstLockCase>& info) {
        return std::string(info.param.Name);
    });

TEST(Startup, AFirstStartInADirectoryAnotherProgramHoldsEndsBeforeAnyQuestion) {
    TempDir dir;
    LockHolder other(dir.Path(), "qmximport");
    // Without the lock really held, the run would find a free directory and stop at the settings
    // question instead.
    ASSERT_TRUE(other.Holds());
    RunOutcome run = RunScript("");
    ASSERT_TRUE(run.Ended);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Message.find("is in use by qmximport (process " +
                               std::to_string(other.Process()) + "); finish that one first"),
              std::string::npos)
        << run.Message;
    EXPECT_EQ(ScreenRow(15).find("USERS DATA"), std::string::npos);
    EXPECT_FALSE(dir.Exists("qmxUSERS.DTA"));
}
