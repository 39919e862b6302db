// The report dialog: its fields, the ways between them, the two choices, and what it
// keeps from one opening to the next.
#include "reports/report_files.h"

#include "categories/expense_file.h"
#include "reports/report_dates.h"
#include "reports/report_settings.h"
#include "screen/desk.h"

#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

namespace {
// Where each field puts the cursor: the dialog's interior starts at screen column 28,
// row 6.
struct FieldSpot {
    int Row, Col;
    const char* Prompt;
};
const FieldSpot Fields[] = {
    {},
    {7, 41, "Report starting date  MM-DD-YY"},
    {8, 41, "Report ending date  MM-DD-YY"},
    {10, 42, "press SPACE bar to change"},
    {12, 41, "press SPACE bar to change"},
    {14, 29, "Disk file name"},
};

std::string Prompt() {
    std::string row = ScreenRow(25);
    size_t first = row.find_first_not_of(' '), last = row.find_last_not_of(' ');
    return first == std::string::npos ? "" : row.substr(first, last - first + 1);
}

// The field the dialog waits in, judged by its prompt and cursor row; 0 for none.
int FieldShown() {
    for (int f = 1; f <= 5; ++f)
        if (CursorRow == Fields[f].Row && Prompt() == Fields[f].Prompt) return f;
    return 0;
}

void WriteSimpleRegister(const TempDir& dir) {
    WriteReportData(dir, {MakeEntry({.Item = "1001", .Date = "03-01-26", .Cents = 1000})},
                    {Undefined});
}
} // namespace

struct MoveCase {
    const char* Name;
    const char* Keys; // after F4
    int Field;
};

class ReportDialogMoves : public testing::TestWithParam<MoveCase> {};

TEST_P(ReportDialogMoves, GoToTheField) {
    TempDir dir;
    WriteSimpleRegister(dir);
    RunOutcome run = RunScript(std::string("{F4}") + GetParam().Keys);
    ASSERT_FALSE(run.Ended);
    EXPECT_EQ(FieldShown(), GetParam().Field) << Prompt() << " row " << CursorRow;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ReportDialogMoves,
    testing::Values(MoveCase{"OpensOnTheStartDate", "", 1},
                    MoveCase{"TabReturnAndDownGoOn", "{Tab}{Enter}{Down}", 4},
                    MoveCase{"UpFromTheStartPassesTheFileName", "{Up}", 4},
                    MoveCase{"UpFromTheStartWithTheDisk", "{Tab}{Tab}{Tab}d{Tab}{Tab}{Up}", 5},
                    MoveCase{"DownFromTheDeviceWithTheDisk", "{Tab}{Tab}{Tab}d{Down}", 5},
                    MoveCase{"ReturnFromTheDeviceWithoutTheDisk", "{Tab}{Tab}{Tab}{Enter}", 1},
                    MoveCase{"UpFromTheFileName", "{Tab}{Tab}{Tab}d{Enter}{Up}", 4},
                    MoveCase{"LeftOnTheFirstDigitEndsTheDate", "{Tab}{Left}", 1},
                    MoveCase{"OtherKeysStayInAChoice", "{Tab}{Tab}x{PgDn}7", 3}),
    [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.Name); });

TEST(ReportDialog, DrawsItsFieldsInTheReportsWindow) {
    TempDir dir;
    WriteSimpleRegister(dir);
    ScriptDate = {2026, 12, 22};
    ASSERT_FALSE(RunScript("{F4}").Ended);
    EXPECT_EQ(ScreenText(5, 27, 27), "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xB5 Reports "
                                     "\xC6\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB");
    EXPECT_EQ(ScreenText(7, 28, 25), "    Begining 01-01-26    ");
    EXPECT_EQ(ScreenText(8, 28, 25), "    & ending 12-22-26    ");
    EXPECT_EQ(ScreenText(10, 28, 25), "    Reporting Totals     ");
    EXPECT_EQ(ScreenText(12, 28, 25), "      to the Screen      ");
    EXPECT_EQ(ScreenText(14, 28, 25), std::string(25, ' '));
    EXPECT_EQ(ScreenText(18, 28, 25), "  F10-Begin    Esc-Exit  ");
    EXPECT_EQ(ScreenAttr(7, 32), ClassAttr(4));
    // The report screen behind the dialog is cleared in the colours of class 1.
    EXPECT_EQ(ScreenRow(2), std::string(80, ' '));
    EXPECT_EQ(HelpContext, ReportHelp);
}

struct ChoiceCase {
    const char* Name;
    const char* Keys; // in the device field
    const char* Device;
    const char* FileLine;
};

class ReportDeviceChoice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ReportDeviceChoice, ShowsTheDeviceAndItsFileName) {
    TempDir dir;
    WriteSimpleRegister(dir);
    ASSERT_FALSE(RunScript(std::string("{F4}{Tab}{Tab}{Tab}") + GetParam().Keys).Ended);
    EXPECT_EQ(ScreenText(12, 41, 7), GetParam().Device);
    EXPECT_EQ(ScreenText(14, 29, 23), GetParam().FileLine);
    EXPECT_EQ(FieldShown(), 4);
}

const char* const NoFile = "                       ";
const char* const ReportFile = "REPORT.TXT             ";

INSTANTIATE_TEST_SUITE_P(
    Choices, ReportDeviceChoice,
    testing::Values(ChoiceCase{"BlankOnce", " ", "Printer", NoFile},
                    ChoiceCase{"BlankTwice", "  ", "Disk   ", ReportFile},
                    ChoiceCase{"BlankThriceComesRound", "   ", "Screen ", NoFile},
                    ChoiceCase{"PFromTheDisk", "  p", "Printer", NoFile},
                    ChoiceCase{"PFromThePrinter", " P", "Printer", NoFile},
                    ChoiceCase{"DFromTheScreen", "d", "Disk   ", ReportFile},
                    ChoiceCase{"SFromTheDisk", "ds", "Screen ", NoFile},
                    ChoiceCase{"OtherLettersChangeNothing", "dxq", "Disk   ", ReportFile},
                    // F3 opens the calculator (F3 closes it again) and reads as "s".
                    ChoiceCase{"F3ReadsAsS", "p{F3}{F3}", "Screen ", NoFile}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.Name); });

struct KindCase {
    const char* Name;
    const char* Keys; // in the kind field
    const char* Shown;
    bool Details;
};

class ReportKindChoice : public testing::TestWithParam<KindCase> {};

TEST_P(ReportKindChoice, ShowsTheKind) {
    TempDir dir;
    WriteSimpleRegister(dir);
    ASSERT_FALSE(RunScript(std::string("{F4}{Tab}{Tab}") + GetParam().Keys).Ended);
    EXPECT_EQ(ScreenText(10, 42, 7), GetParam().Shown);
    EXPECT_EQ(ReportDetails, GetParam().Details);
    EXPECT_EQ(FieldShown(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, ReportKindChoice,
    testing::Values(KindCase{"BlankToggles", " ", "Details", true},
                    KindCase{"BlankTogglesBack", "  ", "Totals ", false},
                    KindCase{"LowerD", "d", "Details", true},
                    KindCase{"UpperT", "dT", "Totals ", false},
                    KindCase{"F4ReadsAsT", "d{F4}", "Totals ", false},
                    KindCase{"OtherKeysChangeNothing", "dx{F2}", "Details", true}),
    [](const testing::TestParamInfo<KindCase>& info) { return std::string(info.param.Name); });

TEST(ReportDialog, F10RunsWhatIsShownAndTheDialogReopensOnItsField) {
    TempDir dir;
    WriteSimpleRegister(dir);
    // The disk chosen, Up to the kind field, Details, F10 there; Space at the report's
    // end brings the dialog back on the kind field.
    ASSERT_FALSE(RunScript("{F4}{Tab}{Tab}{Tab}d{Up}d{F10} ").Ended);
    EXPECT_NE(TextOf(dir.Read("REPORT.TXT")).find("Detail for 01-01-26 through 12-22-26"),
              std::string::npos);
    EXPECT_EQ(FieldShown(), 3);
    EXPECT_EQ(ScreenText(10, 32, 17), "Reporting Details");
}

TEST(ReportDialog, KeepsItsChoicesAndDatesBetweenOpenings) {
    TempDir dir;
    WriteSimpleRegister(dir);
    // New dates, Details, the disk and a file name; Esc leaves, F4 opens it again.
    ASSERT_FALSE(
        RunScript("{F4}020288{Enter}030388{Enter}d{Enter}d{Enter}{Ctrl-Y}out.lst{Esc}{F4}").Ended);
    EXPECT_EQ(ScreenText(7, 32, 17), "Begining 02-02-88");
    EXPECT_EQ(ScreenText(8, 32, 17), "& ending 03-03-88");
    EXPECT_EQ(ScreenText(10, 32, 17), "Reporting Details");
    EXPECT_EQ(ScreenText(12, 34, 14), "to the Disk   ");
    EXPECT_EQ(ScreenText(14, 29, 23), "out.lst________________"); // being edited
    EXPECT_EQ(FieldShown(), 5);
    EXPECT_EQ(ReportFileName.Text(), "out.lst");
}

TEST(ReportDialog, EscLeavesTheReportScreenAndPutsTheScreenAndHelpBack) {
    TempDir dir;
    WriteSimpleRegister(dir);
    ASSERT_FALSE(RunScript("").Ended);
    std::vector<std::string> before;
    for (int r = 1; r <= 24; ++r)
        before.push_back(ScreenRow(r));
    int help = HelpContext;
    ASSERT_FALSE(RunScript("{F4}{Esc}").Ended);
    for (int r = 1; r <= 24; ++r)
        EXPECT_EQ(ScreenRow(r), before[size_t(r - 1)]) << "row " << r;
    EXPECT_EQ(HelpContext, help);
}

TEST(ReportDialog, OpensFromAnEntryAsFromTheNewEntryLine) {
    TempDir dir;
    WriteSimpleRegister(dir);
    ASSERT_FALSE(RunScript("{Up}{F4}").Ended);
    EXPECT_EQ(FieldShown(), 1);
}

TEST(ReportDialog, TheCategoryEditorFromAFieldLeavesTheReportHelpPage) {
    // The editor leaves its own help page behind it when it closes; every field of the
    // dialog, the choices, the file name and the dates after it, keeps the report's.
    const struct {
        const char* Keys;
        int Field;
    } cases[] = {
        {"{F4}{Tab}{Tab}{F6}{Esc}", 3},
        {"{F4}{Tab}{Tab}{Tab}d{Enter}{F6}{Esc}", 5},
        {"{F4}{Tab}{Tab}{Tab}d{Enter}{F6}{Esc}{Tab}", 1},
    };
    for (const auto& c : cases) {
        TempDir dir;
        WriteSimpleRegister(dir);
        ReportField = 1; // the dialog keeps its field from one run to the next
        ASSERT_FALSE(RunScript(c.Keys).Ended) << c.Keys;
        EXPECT_EQ(HelpContext, ReportHelp) << c.Keys;
        EXPECT_EQ(FieldShown(), c.Field) << c.Keys;
    }
}

TEST(ReportDialog, SortsTheDefinitionsByFamilyForTheRestOfTheRun) {
    TempDir dir;
    WriteReportData(dir, {},
                    {{"HOME", "FOOD", "Groceries"},
                     {"AUTO", "REP", "Repairs"},
                     {"AUTO", "GAS", "Gasoline"},
                     Undefined});
    ASSERT_FALSE(RunScript("{F4}{Esc}").Ended);
    ASSERT_EQ(ExpenseCount, 4);
    std::vector<std::string> order;
    for (int i = 1; i <= ExpenseCount; ++i)
        order.push_back(ExpenseTable[i].Definition.Text());
    EXPECT_EQ(order, (std::vector<std::string>{" Undefined ", "Gasoline", "Repairs", "Groceries"}));
}

namespace {
struct OwnFileCase {
    const char* Name;
    const char* DataPath; // where the data files are
    const char* FileName; // typed for the report
    bool Refused;
    const char* Why = " is qmx's own file! Use another name.";
};

// Every file below the directory, with its bytes.
std::map<std::string, Bytes> FilesBelow(const TempDir& dir) {
    std::map<std::string, Bytes> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path()))
        if (e.is_regular_file() || e.is_symlink()) {
            std::string name = std::filesystem::relative(e.path(), dir.Path()).string();
            files[name] = dir.Read(name);
        }
    return files;
}

class ReportOwnFile : public testing::TestWithParam<OwnFileCase> {};
} // namespace

// A report under the name of one of qmx's own files would put text where records are
// read; it is judged by the file the name reaches, not by its spelling. A name that reaches
// no file the report could take (a directory, a FIFO, a device) is refused with the reason,
// and never opened or waited on.
TEST_P(ReportOwnFile, IsRefusedWithNothingWritten) {
    const OwnFileCase& c = GetParam();
    TempDir dir;
    WriteSimpleRegister(dir);
    std::string data = c.DataPath;
    if (!data.empty()) {
        std::filesystem::create_directory(dir.Path() + "/" + data);
        for (const char* f : {"qmxEXPEN.DTA", "qmxACCTS.DTA", "qmxENTRY.DTA"})
            std::filesystem::rename(dir.Path() + "/" + f, dir.Path() + "/" + data + f);
        UserSettings s = DefaultSettings();
        s.DataPath.Set(data);
        dir.Write("qmxUSERS.DTA", BytesOf(s));
    }
    std::filesystem::create_symlink(data + "qmxENTRY.DTA", dir.Path() + "/alias.txt");
    std::filesystem::create_directory(dir.Path() + "/reports");
    ASSERT_EQ(mkfifo((dir.Path() + "/pipe").c_str(), 0600), 0);
    std::map<std::string, Bytes> before = FilesBelow(dir);
    const std::string keys =
        std::string("{F4}{Tab}{Tab}{Tab}d{Enter}{Ctrl-Y}") + c.FileName + "{F10}";
    ASSERT_FALSE(RunScript(keys).Ended);
    if (!c.Refused) {
        EXPECT_EQ(Prompt(), "Press SPACE bar to continue..");
        EXPECT_NE(FilesBelow(dir), before);
        return;
    }
    EXPECT_EQ(Prompt(), std::string(c.FileName) + c.Why + " Press a key");
    EXPECT_EQ(FilesBelow(dir), before);
    // Again with a key for the message; the dialog keeps its field from one run to the next.
    ReportField = 1;
    ASSERT_FALSE(RunScript(keys + " ").Ended);
    EXPECT_EQ(FieldShown(), 5);
    EXPECT_EQ(FilesBelow(dir), before);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ReportOwnFile,
    testing::Values(
        OwnFileCase{"TheRegister", "", "qmxENTRY.DTA", true},
        OwnFileCase{"TheRegisterInLowerCase", "", "qmxentry.dta", true},
        OwnFileCase{"TheRegisterThroughDot", "", "./QMXENTRY.DTA", true},
        OwnFileCase{"ALinkToTheRegister", "", "alias.txt", true},
        OwnFileCase{"TheAccount", "", "QMXACCTS.DTA", true},
        OwnFileCase{"TheDefinitions", "", "qmxExpen.dta", true},
        OwnFileCase{"TheSettings", "", "qmxusers.dta", true},
        OwnFileCase{"TheIntentFileNotThereYet", "", "qmxintent.dta", true},
        OwnFileCase{"TheNewFileOfARegisterBeingWritten", "", "qmxENTRY.DTA.new", true},
        OwnFileCase{"TheRegisterAsTheLastSortFoundIt", "", "qmxentry.dta~", true},
        OwnFileCase{"TheRegisterInTheDataDirectory", "books/", "books/qmxentry.dta", true},
        OwnFileCase{"TheIntentFileInTheDataDirectory", "books/", "BOOKS/qmxINTENT.DTA", true},
        OwnFileCase{"TheSettingsBesideTheDataDirectory", "books/", "qmxUSERS.DTA", true},
        OwnFileCase{"AnotherNameOfTheSameStem", "", "qmxENTRY.TXT", false},
        OwnFileCase{"ADevice", "", "/dev/full", true, " is a device or a pipe! Use a file name."},
        OwnFileCase{"AFifo", "", "pipe", true, " is a device or a pipe! Use a file name."},
        OwnFileCase{"ADirectory", "", "reports", true, " is a directory! Use a file name."}),
    [](const testing::TestParamInfo<OwnFileCase>& info) { return std::string(info.param.Name); });

// Typed as code page 437, written under the locale's spelling: "B\x81ro.txt" is Büro.txt.
TEST(ReportDialog, AFileNameReachesTheSystemInTheLocalesEncoding) {
    TempDir dir;
    WriteSimpleRegister(dir);
    ASSERT_FALSE(RunScript("{F4}{Tab}{Tab}{Tab}d{Enter}{Ctrl-Y}B\x81ro.txt{F10}").Ended);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.Path() + "/B\xC3\xBC"
                                                              "ro.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/B\x81ro.txt"));
}

TEST(ReportDialog, AFileNameIsTakenAsTyped) {
    TempDir dir;
    WriteSimpleRegister(dir);
    ASSERT_FALSE(RunScript("{F4}{Tab}{Tab}{Tab}d{Enter}{Ctrl-Y}nov-Totals.txt{F10}").Ended);
    EXPECT_TRUE(dir.Exists("nov-Totals.txt"));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() + "/nov-Totals.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/NOV-TOTALS.TXT"));

    // A DOS drive names nothing on Linux: refused on the prompt line, nothing written.
    std::map<std::string, Bytes> before = FilesBelow(dir);
    ReportField = 1;
    ASSERT_FALSE(RunScript("{F4}{Tab}{Tab}{Tab}d{Enter}{Ctrl-Y}C:REP.TXT{F10}").Ended);
    EXPECT_EQ(Prompt(), "C: names a DOS drive! Use a path without it. Press a key");
    EXPECT_EQ(FilesBelow(dir), before);
}
