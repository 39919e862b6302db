// The setup screen through whole runs: its lines, movement, key filters, colours, Esc,
// and F10 moving the session to another data directory.
#include "register/register_files.h"
#include "support/file_fault.h"
#include "support/lock_holder.h"
#include "support/scripted_run.h"

#include "screen/prompt.h"
#include "screen/windows.h"
#include "settings/settings.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>

namespace {
// The setup window's interior starts at screen row 2, column 2.
std::string SetupLine(int line) {
    // Drives the whole program into the setup screen with scripted keys, then reads the screen,
    // the settings file and the data files. When the keys run out while the program waits,
    // RunScript returns with Ended false, and the screen and globals stay for the checks. F10
    // checks the new data directory, saves the settings, writes the old account and then opens the
    // new directory's files; Esc loads the settings file again. Helpers write a directory's files
    // before a run and read records back after it. Amounts are whole cents, so 2500 shows as
    // 25.00.
    return ScreenText(line + 1, 2, 51);
}

// Fills a line up to the window's 51 columns for comparison with SetupLine. The text must fit in
// width: the difference is unsigned and would wrap round to a huge count.
std::string Padded(const std::string& text, size_t width = 51) {
    return text + std::string(width - text.size(), ' ');
}

// Copies the file's bytes straight over the struct, which works because the file is the struct's
// memory image: one record of exactly sizeof s bytes.
UserSettings StoredSettings(const TempDir& dir) {
    UserSettings s;
    Bytes bytes = dir.Read("qmxUSERS.DTA");
    EXPECT_EQ(bytes.size(), sizeof s);
    std::memcpy(&s, bytes.data(), sizeof s);
    return s;
}

// Classes count from 1 as on the screen, the array from 0, so colourClass must be 1 to 6.
void SetColour(UserSettings& s, int colourClass, int fg, int bg) {
    s.WindowColors[colourClass - 1].Foreground.Set(fg);
    s.WindowColors[colourClass - 1].Background.Set(bg);
}

std::pair<int, int> ColourOf(const UserSettings& s, int colourClass) {
    return {s.WindowColors[colourClass - 1].Foreground.Get(),
            s.WindowColors[colourClass - 1].Background.Get()};
}

// A second data directory below the test directory, holding its own account.
void WriteDataDir(const TempDir& dir, const std::string& sub, const std::string& accountName,
                  const std::vector<EntryRec>& entries, bool withEntryFile = true) {
    std::filesystem::create_directory(dir.Path() + "/" + sub);
    ExpenseDef def{};
    def.Family.Set("HOME");
    def.IdCode.Set("RENT");
    def.Definition.Set("Rent and lease");
    dir.Write(sub + "/qmxEXPEN.DTA", BytesOf(def));
    AccountRec account{};
    account.AccountName.Set(accountName);
    // Summing the entries' effects keeps the stored balance in step with them: a deposit of 100000
    // and a check of 2500 give 97500.
    double balance = 0;
    for (const EntryRec& e : entries)
        balance += EntryEffect(e);
    account.Balance = ToReal6(balance);
    account.NextCheck = ToReal6(502);
    dir.Write(sub + "/qmxACCTS.DTA", BytesOf(account));
    // Leaving the entry file out makes the program ask whether to create it when it comes to this
    // directory.
    if (withEntryFile) dir.Write(sub + "/qmxENTRY.DTA", EntryFileOf(entries));
}

const std::string PathPrompt = "Type in Drive letter and path if needed.";
const std::string ColourPrompt =
    "SPACE Bar changes background color,  - + keys change the text color";
} // namespace

TEST(SetupScreen, OpensWithEveryLineAndTheLabelsInTheirClassColours) {
    TempDir dir;
    WriteDataDir(dir, "books", "Savings", {});
    UserSettings s = DefaultSettings();
    s.DataPath.Set("books/");
    s.HelpPath.Set("help/");
    s.PrinterNumber = 3;
    s.SoundOn = 0;
    s.CalcDecimals.Set(4);
    // Six different pairs, 9 on 1 up to 14 on 6, so a label drawn in another class's colours is
    // noticed.
    for (int c = 1; c <= 6; ++c)
        SetColour(s, c, 8 + c, c);
    dir.Write("qmxUSERS.DTA", BytesOf(s));
    RunOutcome run = RunScript("{F7}");
    ASSERT_FALSE(run.Ended);
    EXPECT_EQ(ScreenText(1, 1, 1), "\xDA");
    EXPECT_EQ(ScreenText(1, 53, 1), "\xBF");
    EXPECT_EQ(ScreenText(20, 1, 1), "\xC0");
    EXPECT_EQ(ScreenAttr(1, 1), 7);
    // The data path is the field being edited, so its 30 places are filled up with underscores: 6
    // characters and 24 of them. The help path shows its text alone.
    const std::string expected[] = {
        "  Set these according to your likes and type of",
        "  computer system, options and printer you have.",
        "  F10 to keep changes escape key to ignore them.",
        "",
        "Data Drive & Path :books/" + std::string(24, '_'),
        "Help Drive & Path :help/",
        "   Printer Number :3",
        "            Sound :No",
        "Calculator decimal:4",
        std::string(19, ' ') + "-  Window Colors  -",
        std::string(19, ' ') + "Main Entry  Section",
        std::string(19, ' ') + "Expense Definitions",
        std::string(19, ' ') + "    Calculator     ",
        std::string(19, ' ') + "   Help Windows    ",
        std::string(19, ' ') + " Warning Windows   ",
        std::string(19, ' ') + "    Edit lines     ",
    };
    for (int line = 1; line <= 16; ++line)
        EXPECT_EQ(SetupLine(line), Padded(expected[line - 1])) << "line " << line;
    EXPECT_EQ(ScreenAttr(2, 3), 15);
    EXPECT_EQ(ScreenAttr(11, 21), 15);
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(ScreenAttr(11 + c, 21), MakeAttr(8 + c, c)) << "class " << c;
    EXPECT_EQ(ScreenText(25, 21, 40), PathPrompt);
    EXPECT_EQ(ScreenAttr(25, 1), 15);
    EXPECT_EQ(CursorRow, 6);
    EXPECT_EQ(CursorCol, 21);
}

struct SetupMoveCase {
    const char* Name;
    const char* Keys; // after F7
    int Row, Col;     // where the cursor waits
    const char* Prompt;
};

class SetupMove : public ::testing::TestWithParam<SetupMoveCase> {};

TEST_P(SetupMove, LandsOnTheFieldItNames) {
    const SetupMoveCase& c = GetParam();
    TempDir dir;
    WriteRegister(dir, {});
    RunOutcome run = RunScript(std::string("{F7}") + c.Keys);
    ASSERT_FALSE(run.Ended);
    EXPECT_EQ(CursorRow, c.Row);
    EXPECT_EQ(CursorCol, c.Col);
    // Prompts start in different columns depending on their length, and a case may give just the
    // beginning of one, so the text is looked for anywhere in the row.
    EXPECT_EQ(ScreenRow(25).find(c.Prompt) != std::string::npos, true) << ScreenRow(25);
}

// Value fields park the cursor at column 21 (sound behind its word); a colour row
// behind its label, at column 40 of row 11 + class.
const char* const PathP = "Type in Drive letter and path if needed.";
const char* const ColourP = "SPACE Bar changes background color";
// The eleven fields form a ring: five values in rows 6 to 10 and six colour rows from 12 to 17.
// Eleven times Down therefore comes back to the data directory, and Tab moves on to row 7. Tab
// goes no further than the first colour row, so eight Tabs end where five do. Sound's word Yes
// takes columns 21 to 23, leaving the cursor in 24.
INSTANTIATE_TEST_SUITE_P(
    SetupScreen, SetupMove,
    ::testing::Values(
        SetupMoveCase{"StartsOnTheDataDirectory", "", 6, 21, PathP},
        SetupMoveCase{"TabGoesToTheHelpDirectory", "{Tab}", 7, 21, PathP},
        SetupMoveCase{"TabAdvancesThroughTheValueFields", "{Tab}{Tab}", 8, 21,
                      "Choose a number key 1, 2, or 3"},
        SetupMoveCase{"DownReachesTheSoundSwitch", "{Down}{Down}{Down}", 9, 24,
                      "Press SPACE Bar to change."},
        SetupMoveCase{"ReturnReachesTheFirstColourRow", "{Enter}{Enter}{Enter}{Enter}{Enter}", 12,
                      40, ColourP},
        SetupMoveCase{"TabDoesNothingOnAColourRow", "{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}", 12,
                      40, ColourP},
        SetupMoveCase{"UpFromTheFirstColourRowReachesDecimals",
                      "{Down}{Down}{Down}{Down}{Down}{Up}", 10, 21,
                      "Choose a number key between 0 and 5"},
        SetupMoveCase{"UpFromTheDataDirectoryReachesTheLastColourRow", "{Up}", 17, 40, ColourP},
        SetupMoveCase{"UpWalksBackThroughTheColourRows", "{Up}{Up}{Up}", 15, 40, ColourP},
        SetupMoveCase{"ReturnOnTheLastColourRowGoesToTheDataDirectory", "{Up}{Enter}", 6, 21,
                      PathP},
        SetupMoveCase{"DownWalksTheWholeListRound",
                      "{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Tab}", 7,
                      21, PathP},
        SetupMoveCase{"UpFromTheHelpDirectory", "{Tab}{Up}", 6, 21, PathP}),
    [](const ::testing::TestParamInfo<SetupMoveCase>& info) {
        return std::string(info.param.Name);
    });

struct SetupFilterCase {
    const char* Name;
    const char* Keys; // after F7; they end with F10, which saves
    int Printer, Sound, Decimals;
};

class SetupFilter : public ::testing::TestWithParam<SetupFilterCase> {};

TEST_P(SetupFilter, KeepsOnlyTheKeysItsFieldTakes) {
    const SetupFilterCase& c = GetParam();
    TempDir dir;
    WriteRegister(dir, {});
    RunOutcome run = RunScript(std::string("{F7}") + c.Keys);
    ASSERT_FALSE(run.Ended);
    UserSettings s = StoredSettings(dir);
    EXPECT_EQ(s.PrinterNumber, c.Printer);
    EXPECT_EQ(s.SoundOn, c.Sound);
    EXPECT_EQ(s.CalcDecimals.Get(), c.Decimals);
    EXPECT_EQ(Settings.SoundOn, c.Sound); // in force at once
}

// The start values are 1, 1 and 2, so a refused key shows as an unchanged number. A digit that is
// taken replaces the one before and the cursor stays in the field: 23 ends as 3 and 50 as 0. Sound
// flips on a letter, a space and F1 alike, so two spaces put it back.
INSTANTIATE_TEST_SUITE_P(
    SetupScreen, SetupFilter,
    ::testing::Values(
        SetupFilterCase{"PrinterRefusesFour", "{Tab}{Tab}4{F10}", 1, 1, 2},
        SetupFilterCase{"PrinterTakesTheLastOfOneToThree", "{Tab}{Tab}23{F10}", 3, 1, 2},
        SetupFilterCase{"PrinterIgnoresLettersZeroAndF1", "{Tab}{Tab}2x0{F1}{F10}", 2, 1, 2},
        SetupFilterCase{"SoundToggledByALetter", "{Tab}{Tab}{Tab}x{F10}", 1, 0, 2},
        SetupFilterCase{"SoundToggledTwiceBySpace", "{Tab}{Tab}{Tab}  {F10}", 1, 1, 2},
        SetupFilterCase{"SoundToggledByF1", "{Tab}{Tab}{Tab}{F1}{F10}", 1, 0, 2},
        SetupFilterCase{"SoundLeftByTabUntouched", "{Tab}{Tab}{Tab}{Tab}{F10}", 1, 1, 2},
        SetupFilterCase{"DecimalsRefuseSix", "{Tab}{Tab}{Tab}{Tab}6{F10}", 1, 1, 2},
        SetupFilterCase{"DecimalsTakeFiveThenZero", "{Tab}{Tab}{Tab}{Tab}50{F10}", 1, 1, 0},
        SetupFilterCase{"DecimalsIgnoreF1AndMinus", "{Tab}{Tab}{Tab}{Tab}5-{F1}{F10}", 1, 1, 5}),
    [](const ::testing::TestParamInfo<SetupFilterCase>& info) {
        return std::string(info.param.Name);
    });

TEST(SetupScreen, ValuesShowAsSoonAsTheyChange) {
    TempDir dir;
    WriteRegister(dir, {});
    // The help path gets its separator on leaving; the printer shows 2 at once and
    // ignores the 4.
    RunOutcome run = RunScript("{F7}{Tab}/srv{Tab}24");
    ASSERT_FALSE(run.Ended);
    // The run stops in the printer field without F10, so these are the values on the screen before
    // they are saved.
    EXPECT_EQ(SetupLine(6), Padded("Help Drive & Path :/srv/"));
    EXPECT_EQ(SetupLine(7), Padded("   Printer Number :2"));
}

struct SetupPathCase {
    const char* Name;
    const char* Typed;
    const char* Stored;
};

class SetupPath : public ::testing::TestWithParam<SetupPathCase> {};

TEST_P(SetupPath, IsStoredAsTypedWithAFinalSeparator) {
    const SetupPathCase& c = GetParam();
    TempDir dir;
    WriteRegister(dir, {});
    // The help path, so that F10 keeps the session on this directory.
    RunOutcome run = RunScript(std::string("{F7}{Tab}") + c.Typed + "{F10}");
    ASSERT_FALSE(run.Ended);
    EXPECT_EQ(StoredSettings(dir).HelpPath.Text(), c.Stored);
}

// A slash or backslash at the end counts as a separator; a missing one is added as a slash, even
// after a DOS path. The field holds 30 characters: 29 and the separator just fit, while 30 leave
// no room and are stored as typed. An empty path gets none, since a lone slash would name the root
// directory.
INSTANTIATE_TEST_SUITE_P(
    SetupScreen, SetupPath,
    ::testing::Values(SetupPathCase{"LinuxPath", "/home/ann/checks", "/home/ann/checks/"},
                      SetupPathCase{"CaseKept", "/Home/Ann/Checks", "/Home/Ann/Checks/"},
                      SetupPathCase{"DosPath", "A:\\DATA", "A:\\DATA/"},
                      SetupPathCase{"SlashKept", "books/", "books/"},
                      SetupPathCase{"BackslashKept", "books\\", "books\\"},
                      SetupPathCase{"EmptyStaysEmpty", "", ""},
                      SetupPathCase{"TwentyNineGetTheSeparator", "/srv/accounts/household/books",
                                    "/srv/accounts/household/books/"},
                      SetupPathCase{"ThirtyStayAsTyped", "/srv/accounts/household/books2",
                                    "/srv/accounts/household/books2"}),
    [](const ::testing::TestParamInfo<SetupPathCase>& info) {
        return std::string(info.param.Name);
    });

TEST(SetupScreen, ColoursWrapAroundAndAreStoredAtOnce) {
    TempDir dir;
    WriteRegister(dir, {});
    UserSettings s = DefaultSettings();
    SetColour(s, 1, 15, 7);
    SetColour(s, 2, 0, 3);
    dir.Write("qmxUSERS.DTA", BytesOf(s));
    // Class 1: "+" past 15 and Space past 7; class 2: "-" below 0; back up to class 1,
    // which shows what was stored for it.
    RunOutcome run = RunScript("{F7}{Down}{Down}{Down}{Down}{Down}+ {Down}-{Up}");
    ASSERT_FALSE(run.Ended);
    // The text colour runs from 0 to 15 and the background from 0 to 7: 15 + 1 gives 0, 7 + 1
    // gives 0, and 0 - 1 gives 15.
    EXPECT_EQ(ColourOf(Settings, 1), std::make_pair(0, 0));
    EXPECT_EQ(ColourOf(Settings, 2), std::make_pair(15, 3));
    EXPECT_EQ(ScreenAttr(12, 21), MakeAttr(0, 0));
    EXPECT_EQ(ScreenAttr(13, 21), MakeAttr(15, 3));
    EXPECT_EQ(ScreenText(12, 21, 19), "Main Entry  Section");
    // Only the setup window shows them: the register beneath is as it was.
    EXPECT_EQ(ScreenAttr(1, 60), MakeAttr(15, 7));
}

TEST(SetupScreen, EscReadsTheFileAgainAndChangesNothing) {
    TempDir dir;
    WriteRegister(dir, {MakeEntry({.Item = "100", .Cents = 1000})});
    UserSettings s = DefaultSettings();
    SetColour(s, 1, 14, 1);
    dir.Write("qmxUSERS.DTA", BytesOf(s));
    Bytes before = dir.Read("qmxUSERS.DTA");
    RunOutcome run = RunScript("{F7}elsewhere{Tab}{Tab}3{Down}{Down}{Down}++ {Esc}");
    ASSERT_FALSE(run.Ended);
    EXPECT_EQ(dir.Read("qmxUSERS.DTA"), before);
    EXPECT_EQ(BytesOf(Settings), before);
    EXPECT_FALSE(dir.Exists("elsewhere"));
    EXPECT_EQ(OpenWindowCount(), 1);
    // The register as it was beneath: its frame in class 1, the entry on line 1.
    EXPECT_EQ(ScreenText(1, 36, 10), " Varnholt ");
    EXPECT_EQ(ScreenAttr(1, 1), MakeAttr(14, 1));
    EXPECT_EQ(ScreenText(2, 3, 3), "100");
    EXPECT_EQ(ScreenText(25, 21, 40), "Check  Deposit  Service  Machine  Assign");
}

TEST(SetupScreen, EscWithoutASettingsFileAsksToCreateItAgain) {
    TempDir dir;
    WriteRegister(dir, {});
    // The bare name is looked up in the current directory, which has to be the test directory.
    std::filesystem::remove("qmxUSERS.DTA");
    // Declined at start-up, then the title page's key.
    RunOutcome run = RunScript("n {F7}{Tab}{Tab}3{Esc}");
    ASSERT_FALSE(run.Ended);
    // Esc loads the settings anew, and with no file the load asks its creation question over the
    // setup window, which is still open beneath it.
    EXPECT_EQ(ScreenText(15, 21, 31), " USERS DATA file does not exist");
    EXPECT_EQ(SetupLine(1), Padded("  Set these according to your likes and type of"));
    EXPECT_FALSE(dir.Exists("qmxUSERS.DTA"));
}

TEST(SetupScreen, EscWithoutASettingsFileCreatesOneWithTheDefaults) {
    TempDir dir;
    WriteRegister(dir, {});
    std::filesystem::remove("qmxUSERS.DTA");
    RunOutcome run = RunScript("n {F7}{Tab}{Tab}3{Esc}y");
    ASSERT_FALSE(run.Ended);
    // The 3 typed for the printer is dropped: the file is made from the defaults, not from the
    // screen.
    EXPECT_EQ(dir.Read("qmxUSERS.DTA"), BytesOf(DefaultSettings()));
    EXPECT_EQ(Settings.PrinterNumber, 1);
    EXPECT_EQ(OpenWindowCount(), 1);
}

namespace {
// The accounts of the two directories of the switching tests: the first in the test
// directory itself, the second in "second" below it, reached by its absolute path.
struct TwoAccounts {
    TempDir Dir;
    std::string SecondPath;
    std::vector<EntryRec> Second = {
        MakeEntry({.Item = "Deposit ", .Description = "Salary", .Cents = 100000}),
        MakeEntry({.Item = "501", .Description = "Rent", .Cents = 2500, .Code = "RENT"})};

    TwoAccounts() {
        WriteRegister(Dir, {MakeEntry({.Item = "100", .Cents = 1000})}, 101);
        WriteDataDir(Dir, "second", "Savings", Second);
        SecondPath = Dir.Path() + "/second";
    }
};
} // namespace

TEST(SetupScreen, F10MovesTheSessionToTheOtherAccountInTheNewColours) {
    TwoAccounts a;
    // At most 29 characters leave room for the separator in the 30-character field; a longer
    // temporary path would not be stored as SecondPath with a slash.
    ASSERT_LT(a.SecondPath.size(), 30u);
    Bytes secondAccount = a.Dir.Read("second/qmxACCTS.DTA");
    // A deposit in the first account, then the second directory with class 1 at
    // 14 on 1 and class 4 at 15 on 2; then up twice in the second register.
    std::string keys = "d{Tab}{Tab}2000{F10}{F7}" + a.SecondPath +
                       "{Down}{Down}{Down}{Down}{Down}" +
                       "+++++++ {Down}{Down}{Down}++++++++  {F10}{Up}{Up}";
    // Five Downs lead from the data path to class 1. From the default 7 on 0, seven + make 14 and
    // one Space makes 1; three Downs further, class 4 gets eight + for 15 and two Spaces for 2.
    RunOutcome run = RunScript(keys);
    ASSERT_FALSE(run.Ended);

    UserSettings s = StoredSettings(a.Dir);
    EXPECT_EQ(s.DataPath.Text(), a.SecondPath + "/");
    EXPECT_EQ(ColourOf(s, 1), std::make_pair(14, 1));
    EXPECT_EQ(ColourOf(s, 4), std::make_pair(15, 2));

    // The first account went back into its own file; the second's is untouched.
    AccountRec first = ReadAccount(a.Dir);
    EXPECT_EQ(first.AccountName.Text(), "Checking");
    // The check of 10.00 and the new deposit of 20.00 leave 10.00 in the first account.
    EXPECT_EQ(RealValue(first.Balance), -1000 + 2000);
    EXPECT_EQ(ReadEntries(a.Dir).size(), 2u);
    EXPECT_EQ(a.Dir.Read("second/qmxACCTS.DTA"), secondAccount);

    // The panel: the second account, its path, the category of its first entry, and
    // the balance after that entry beside the book balance.
    EXPECT_EQ(ScreenText(18, 42, 38), "               Savings                ");
    EXPECT_NE(ScreenRow(19).find(a.SecondPath + "/"), std::string::npos);
    // Two Ups go from the new-entry line past the check to the deposit. After it the account stood
    // at 1,000.00, while the book balance counts both entries.
    EXPECT_EQ(RunningShown(), "  1,000.00");
    EXPECT_EQ(BalanceShown(), "    975.00");
    // Its entries: the deposit scrolled in on line 1, the check below it.
    EXPECT_EQ(ScreenText(2, 3, 8), "Deposit ");
    EXPECT_EQ(ScreenText(2, 23, 6), "Salary");
    EXPECT_EQ(ScreenText(3, 3, 3), "501");
    EXPECT_EQ(ScreenText(3, 60, 10), "     25.00");
    // A blank third line shows that no entry of the first account is left in the new register.
    EXPECT_EQ(ScreenText(4, 2, 78), std::string(78, ' '));
    // The new colours: the register in class 1, the panel in class 4, its values reversed.
    EXPECT_EQ(ScreenAttr(1, 1), MakeAttr(14, 1));
    EXPECT_EQ(ScreenAttr(2, 3), MakeAttr(14, 1));
    EXPECT_EQ(ScreenAttr(17, 1), MakeAttr(15, 2));
    EXPECT_EQ(ScreenAttr(22, 42), MakeAttr(2, 15));
    EXPECT_EQ(OpenWindowCount(), 1);
    EXPECT_EQ(ScreenText(25, 30, 22), "Function key or arrows");
}

TEST(SetupScreen, AnEntryAddedAfterF10GoesToTheNewDirectoryAndEndsBothPrompts) {
    TwoAccounts a;
    Bytes firstEntries = a.Dir.Read("qmxENTRY.DTA");
    Bytes firstAccount = a.Dir.Read("qmxACCTS.DTA");
    // F7 from the new-entry line; after F10 a deposit on the new register's line.
    RunOutcome run = RunScript("{F7}" + a.SecondPath + "{F10}d{Tab}{Tab}500{F10}");
    ASSERT_FALSE(run.Ended);
    // The main loop runs on the new entry: the first directory's prompt ended too.
    EXPECT_EQ(ScreenText(25, 30, 22), "Function key or arrows");
    // Below the new register's two entries.
    EXPECT_EQ(ScreenText(4, 3, 8), "Deposit ");
    EXPECT_EQ(ScreenText(4, 60, 10), "      5.00");
    std::vector<EntryRec> second = ReadEntries(a.Dir);
    EXPECT_EQ(a.Dir.Read("qmxENTRY.DTA"), firstEntries);
    EXPECT_EQ(a.Dir.Read("qmxACCTS.DTA"), firstAccount);
    Bytes bytes = a.Dir.Read("second/qmxENTRY.DTA");
    ASSERT_EQ(bytes.size(), 3 * sizeof(EntryRec));
    EntryRec added;
    std::memcpy(&added, bytes.data() + 2 * sizeof(EntryRec), sizeof added);
    EXPECT_EQ(added.Item.Text(), "Deposit ");
    EXPECT_EQ(RealValue(added.Amount), 500);
    AccountRec account;
    std::memcpy(&account, a.Dir.Read("second/qmxACCTS.DTA").data(), sizeof account);
    EXPECT_EQ(account.AccountName.Text(), "Savings");
    EXPECT_EQ(RealValue(account.Balance), 97500 + 500);
}

// A folder named in the locale's encoding (Bücher) is chosen by its name typed in code page 437.
TEST(SetupScreen, ADataPathReachesTheSystemInTheLocalesEncoding) {
    TempDir dir;
    WriteRegister(dir, {});
    WriteDataDir(dir,
                 "B\xC3\xBC"
                 "cher",
                 "Books", {});
    ASSERT_FALSE(RunScript("{F7}B\x81"
                           "cher{F10}")
                     .Ended);
    EXPECT_EQ(StoredSettings(dir).DataPath.Text(), "B\x81"
                                                   "cher/");
    EXPECT_EQ(ScreenText(24, 1, 80).find("There is no directory"), std::string::npos);
    // The new account is shown, and its path as it was typed.
    EXPECT_NE(ScreenRow(18).find("Books"), std::string::npos) << ScreenRow(18);
    EXPECT_NE(ScreenRow(19).find("B\x81"
                                 "cher/"),
              std::string::npos)
        << ScreenRow(19);
}

TEST(SetupScreen, F10InTheNewRegisterEndsTheProgramAndSavesItsAccountThere) {
    TwoAccounts a;
    Bytes firstAccount = a.Dir.Read("qmxACCTS.DTA");
    // The first F10 leaves the setup screen and moves the session; the second is pressed in the
    // register and ends the program.
    RunOutcome run = RunScript("{F7}" + a.SecondPath + "{F10}{F10}");
    ASSERT_TRUE(run.Ended);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(a.Dir.Read("qmxACCTS.DTA"), firstAccount);
    AccountRec account;
    std::memcpy(&account, a.Dir.Read("second/qmxACCTS.DTA").data(), sizeof account);
    EXPECT_EQ(account.AccountName.Text(), "Savings");
    EXPECT_EQ(RealValue(account.Balance), 97500);
    EXPECT_EQ(ScreenRow(1), std::string(80, ' '));
}

TEST(SetupScreen, DecliningTheNewEntryFileEndsTheProgramAsAtStartUp) {
    TempDir dir;
    WriteRegister(dir, {MakeEntry({.Item = "100", .Cents = 1000})}, 101);
    WriteDataDir(dir, "empty", "Savings", {}, false);
    Bytes firstEntries = dir.Read("qmxENTRY.DTA");
    RunOutcome run = RunScript("{F7}empty{F10}xn");
    ASSERT_TRUE(run.Ended);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_FALSE(dir.Exists("empty/qmxENTRY.DTA"));
    EXPECT_EQ(StoredSettings(dir).DataPath.Text(), "empty/");
    EXPECT_EQ(dir.Read("qmxENTRY.DTA"), firstEntries);
    EXPECT_EQ(RealValue(ReadAccount(dir).Balance), -1000);
    for (int row = 1; row <= 25; ++row)
        EXPECT_EQ(ScreenRow(row), std::string(80, ' ')) << "row " << row;
    EXPECT_TRUE(CursorVisible);
}

TEST(SetupScreen, TheOldAccountIsWrittenBeforeTheNewDirectoryIsRead) {
    TempDir dir;
    WriteDataDir(dir, "first", "Checking", {MakeEntry({.Item = "100", .Cents = 1000})});
    WriteDataDir(dir, "second", "Savings", {MakeEntry({.Item = "200", .Cents = 2000})});
    UserSettings s = DefaultSettings();
    s.DataPath.Set("first/");
    dir.Write("qmxUSERS.DTA", BytesOf(s));
    Bytes second = dir.Read("second/qmxACCTS.DTA");
    // The first account's file cannot be written: F10 ends there, with the settings
    // already saved and the second directory's files as they were.
    FileFault full(FileFault::Write, "first/qmxACCTS.DTA", ENOSPC);
    RunOutcome run = RunScript("{F7}{Ctrl-Y}second{F10}");
    ASSERT_TRUE(run.Ended);
    EXPECT_EQ(run.ExitCode, 101);
    EXPECT_EQ(StoredSettings(dir).DataPath.Text(), "second/");
    EXPECT_EQ(dir.Read("second/qmxACCTS.DTA"), second);
}

namespace {
// Trims the centred prompt line, so a message can be compared whole without working out its
// column. A blank row gives an empty string; without that test substr would be called with npos
// and throw.
std::string Prompt() {
    std::string row = ScreenRow(25);
    size_t first = row.find_first_not_of(' '), last = row.find_last_not_of(' ');
    return first == std::string::npos ? "" : row.substr(first, last - first + 1);
}

struct RefusedMoveCase {
    const char* Name;
    const char* Typed;
    const char* Message;
};

class SetupRefusedMove : public ::testing::TestWithParam<RefusedMoveCase> {};
} // namespace

// F10 checks the new directory before it writes anything: the settings, the account and
// the lock of this directory stay as they were, and the screen waits with what was typed.
TEST_P(SetupRefusedMove, SaysWhyOnThePromptLineAndWritesNothing) {
    const RefusedMoveCase& c = GetParam();
    TwoAccounts a;
    a.Dir.Write("plain", {'x'});
    // Holds the lock on second for the whole test, as another running copy would. It has to be
    // taken before the run starts, or the case HeldByAnotherQmx would prove nothing.
    LockHolder otherQmx(a.Dir.Path() + "/second");
    ASSERT_TRUE(otherQmx.Holds());
    const char* const files[] = {"qmxUSERS.DTA", "qmxACCTS.DTA", "qmxENTRY.DTA",
                                 "second/qmxACCTS.DTA", "second/qmxENTRY.DTA"};
    std::vector<Bytes> before;
    for (const char* f : files)
        before.push_back(a.Dir.Read(f));
    RunOutcome run = RunScript(std::string("{F7}") + c.Typed + "{F10}");
    ASSERT_FALSE(run.Ended) << run.Message;
    EXPECT_EQ(Prompt(), c.Message);
    // rfind limited to position 0 tests for a prefix. The path already has its separator, and the
    // rest of the line is left out of the comparison because the field may be padded.
    EXPECT_EQ(SetupLine(5).rfind("Data Drive & Path :" + std::string(c.Typed) + "/", 0), 0u)
        << SetupLine(5);
    for (size_t i = 0; i < std::size(files); ++i)
        EXPECT_EQ(a.Dir.Read(files[i]), before[i]) << files[i];
    EXPECT_EQ(SetupLine(1), Padded("  Set these according to your likes and type of"));
    // The program's lock outlasts the return of RunScript, so this sees whether the refused move
    // gave up the directory in use.
    EXPECT_TRUE(LockedForOthers(a.Dir.Path()));
}

INSTANTIATE_TEST_SUITE_P(
    SetupScreen, SetupRefusedMove,
    ::testing::Values(RefusedMoveCase{"Missing", "missing/books",
                                      "There is no directory missing/books/. Press a key"},
                      RefusedMoveCase{"AFile", "plain", "plain/ is not a directory. Press a key"},
                      RefusedMoveCase{"HeldByAnotherQmx", "second",
                                      "second/ is in use by qmx. Press a key"}),
    [](const ::testing::TestParamInfo<RefusedMoveCase>& info) {
        return std::string(info.param.Name);
    });

// The system's refusal to look at it is no answer about the directory: the run ends with
// its error, still before anything is written.
TEST(SetupScreen, ADirectoryThatCannotBeOpenedEndsTheRunWithNothingWritten) {
    TwoAccounts a;
    std::filesystem::create_directory(a.Dir.Path() + "/locked");
    Bytes settings = a.Dir.Read("qmxUSERS.DTA");
    // The directory itself is ordinary; the injected EACCES makes opening it fail. That comes out
    // as runtime error 5, unlike a missing directory, which is answered on the prompt line.
    FileFault unreadable(FileFault::Open, "locked", EACCES);
    RunOutcome run = RunScript("{F7}locked{F10}");
    ASSERT_TRUE(run.Ended);
    EXPECT_EQ(run.Message, "Runtime error 5 at open locked/.");
    EXPECT_EQ(a.Dir.Read("qmxUSERS.DTA"), settings);
}

TEST(SetupScreen, AfterARefusalTheFieldTakesAnotherPath) {
    TwoAccounts a;
    // The space is the key the refusal message waits for and does not go into the field; Ctrl-Y
    // then clears missing/ before second is typed.
    RunOutcome run = RunScript("{F7}missing{F10} {Ctrl-Y}second{F10}");
    ASSERT_FALSE(run.Ended) << run.Message;
    EXPECT_EQ(StoredSettings(a.Dir).DataPath.Text(), "second/");
    EXPECT_EQ(ScreenText(18, 42, 38), "               Savings                ");
}

// Typed is the relative path entered in the data path field. OldDirectoryFree is false when it
// names the directory already in use, whose lock must stay.
struct MoveLockCase {
    const char* Name;
    const char* Typed;
    bool OldDirectoryFree;
};

class SetupMoveLock : public ::testing::TestWithParam<MoveLockCase> {};

// After the move the new directory is held and the old one free; the one held already,
// however it is spelled, keeps the lock it has (a second lock of it would be refused).
TEST_P(SetupMoveLock, HoldsTheNewDirectory) {
    const MoveLockCase& c = GetParam();
    TwoAccounts a;
    RunOutcome run = RunScript(std::string("{F7}") + c.Typed + "{F10}");
    ASSERT_FALSE(run.Ended) << run.Message;
    EXPECT_EQ(StoredSettings(a.Dir).DataPath.Text(), std::string(c.Typed) + "/");
    // For a single dot both checks look at the same directory under two spellings; for second,
    // this one sees the new lock and the next sees that the old one is gone.
    EXPECT_TRUE(LockedForOthers(a.Dir.Path() + "/" + c.Typed));
    EXPECT_EQ(LockedForOthers(a.Dir.Path()), !c.OldDirectoryFree);
}

INSTANTIATE_TEST_SUITE_P(SetupScreen, SetupMoveLock,
                         ::testing::Values(MoveLockCase{"SameDirectorySpelledOtherwise", ".",
                                                        false},
                                           MoveLockCase{"AnotherDirectory", "second", true}),
                         [](const ::testing::TestParamInfo<MoveLockCase>& info) {
                             return std::string(info.param.Name);
                         });

struct ThirtyCase {
    const char* Name;
    bool Typed; // on the setup screen; otherwise in the settings file at start-up
};

class SetupThirty : public ::testing::TestWithParam<ThirtyCase> {};

// A full-width path has no room for its separator, yet still names a directory.
TEST_P(SetupThirty, PathMakesItsFilesInsideTheDirectory) {
    const std::string path(30, 'd');
    TempDir dir;
    WriteRegister(dir, {MakeEntry({.Item = "100", .Cents = 1000})}, 101);
    std::filesystem::create_directory(dir.Path() + "/" + path);
    std::string keys = "{F7}" + path + "{F10}yyy";
    if (!GetParam().Typed) {
        UserSettings s = DefaultSettings();
        s.DataPath.Set(path);
        dir.Write("qmxUSERS.DTA", BytesOf(s));
        keys = "yyy";
    }
    RunOutcome run = RunScript(keys);
    ASSERT_FALSE(run.Ended) << run.Message;
    for (const char* name : {"qmxEXPEN.DTA", "qmxACCTS.DTA", "qmxENTRY.DTA"}) {
        EXPECT_TRUE(dir.Exists(path + "/" + name)) << name;
        EXPECT_FALSE(dir.Exists(path + name)) << name;
    }
    EXPECT_EQ(StoredSettings(dir).DataPath.Text(), path);
}

INSTANTIATE_TEST_SUITE_P(SetupScreen, SetupThirty,
                         ::testing::Values(ThirtyCase{"TypedOnTheSetupScreen", true},
                                           ThirtyCase{"StoredInTheSettings", false}),
                         [](const ::testing::TestParamInfo<ThirtyCase>& info) {
                             return std::string(info.param.Name);
                         });
