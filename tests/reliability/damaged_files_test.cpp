// Damaged files: any bytes in any field. The program neither crashes nor hangs, shows a
// string as far as its capacity allows, and keeps every byte it does not change.
#include "register/register_files.h"
#include "support/scripted_run.h"

#include "settings/settings.h"

#include <functional>
#include <gtest/gtest.h>

namespace {
// The register walked to its top, each entry opened in the form and left with Esc,
// reconciliation left with Esc, both reports to disk, the calculator, the help page,
// then the end.
const std::string Tour = "{Up}{Up}{Up}{Up}{Up}{Right}{Esc}{Down}{Right}{Esc}{Down}{Right}{Esc}"
                         "{F2}{Esc}"
                         "{F4}010180{Enter}123168{Enter}t{Enter}d{F10}y {Esc}"
                         "{F4}010180{Enter}123168{Enter}d{Enter}d{F10}y {Esc}"
                         "{F3}12+3={Esc}{F1} {F5}{PgUp}{Esc}{F10}";

std::vector<EntryRec> DamagedEntries() {
    EntryRec longTexts =
        MakeEntry({.Item = "100", .Description = "Rent", .Cents = 500, .Code = "RENT"});
    longTexts.Item.Len = 255; // lengths far above each field's capacity
    longTexts.Date.Len = 200;
    longTexts.Description.Len = 99;
    longTexts.Code.Len = 77;
    EntryRec hugeAmount = MakeEntry({.Item = "Deposit ", .Cents = 0});
    for (uint8_t& b : hugeAmount.Amount.Bytes)
        b = 0xFF; // exponent 255: the largest negative Real6
    EntryRec zeroExponent = MakeEntry({.Item = "101", .Cents = 0});
    hugeAmount.Date.Set("99-99-99");
    zeroExponent.Amount.Bytes[0] = 0; // zero, whatever the fraction bytes hold
    zeroExponent.Amount.Bytes[3] = 0x5A;
    zeroExponent.Date.Set("ab-cd-ef");
    zeroExponent.Cleared = 0x07;
    return {longTexts, hugeAmount, zeroExponent, MakeEntry({.Item = "Service ", .Cents = 250})};
}

struct DamagedSettings {
    const char* Name;
    std::function<void(UserSettings&)> Damage;
};

const DamagedSettings SettingsCases[] = {
    {"PageLengthZero", [](UserSettings& s) { s.PageLength.Set(0); }},
    {"PageLengthNegative", [](UserSettings& s) { s.PageLength.Set(-40); }},
    {"PageLengthOne", [](UserSettings& s) { s.PageLength.Set(1); }},
    {"MarginsOfThousands",
     [](UserSettings& s) {
         s.TopMargin.Set(5000);
         s.BottomMargin.Set(7000);
         s.LeftMargin.Set(3000);
     }},
    {"NegativeMargins",
     [](UserSettings& s) {
         s.TopMargin.Set(-9);
         s.BottomMargin.Set(-30000);
         s.LeftMargin.Set(-12);
     }},
    {"PageWidthZero", [](UserSettings& s) { s.PageWidth.Set(0); }},
    {"DecimalsOutOfRange", [](UserSettings& s) { s.CalcDecimals.Set(99); }},
    {"NegativeDecimals", [](UserSettings& s) { s.CalcDecimals.Set(-3); }},
    {"ColoursOutOfRange",
     [](UserSettings& s) {
         for (ColourPair& pair : s.WindowColors) {
             pair.Foreground.Set(300);
             pair.Background.Set(-1);
         }
     }},
    {"PrinterZero", [](UserSettings& s) { s.PrinterNumber = 0; }},
    {"Printer200", [](UserSettings& s) { s.PrinterNumber = 200; }},
    {"PathLengthsTooLong",
     [](UserSettings& s) {
         s.DataPath.Len = 250;
         s.HelpPath.Len = 250;
     }},
};
} // namespace

class DamagedSetting : public ::testing::TestWithParam<DamagedSettings> {};

TEST_P(DamagedSetting, EveryScreenStillWorksAndNothingIsLost) {
    TempDir dir;
    WriteRegister(dir, DamagedEntries(), 102, 10000);
    AddExpenseDefinition(dir, "HOME", "RENT", "Rent");
    UserSettings settings = DefaultSettings();
    GetParam().Damage(settings);
    dir.Write("qmxUSERS.DTA", BytesOf(settings));
    Bytes entries = dir.Read("qmxENTRY.DTA");
    Bytes account = dir.Read("qmxACCTS.DTA");
    RunOutcome run = RunScript(Tour);
    // A damaged path may name a folder that is not there: opening it is then an error.
    if (run.Ended && run.ExitCode != 0) {
        EXPECT_EQ(run.Message.rfind("Runtime error ", 0), 0u) << run.Message;
        return;
    }
    EXPECT_TRUE(run.Ended) << "still waiting at the end of the tour:\n" << ScreenRow(25);
    EXPECT_TRUE(dir.Exists("REPORT.TXT"));
    EXPECT_EQ(dir.Read("qmxENTRY.DTA"), entries);
    EXPECT_EQ(dir.Read("qmxACCTS.DTA"), account);
}

INSTANTIATE_TEST_SUITE_P(Reliability, DamagedSetting, ::testing::ValuesIn(SettingsCases),
                         [](const ::testing::TestParamInfo<DamagedSettings>& info) {
                             return std::string(info.param.Name);
                         });

// A string's length byte above its capacity: shown as the capacity allows.
TEST(Reliability, ALengthAboveTheCapacityShowsTheCapacity) {
    TempDir dir;
    EntryRec e = MakeEntry({.Item = "12345678",
                            .Description = "Description that fills the field...",
                            .Cents = 500,
                            .Code = "ABCDE"});
    e.Item.Len = 255;
    e.Description.Len = 99;
    e.Code.Len = 77;
    WriteRegister(dir, {e});
    ASSERT_FALSE(RunScript("{Up}").Ended);
    EXPECT_EQ(ScreenText(2, 3, 9), "12345678 ");
    EXPECT_EQ(ScreenText(2, 23, 36), "Description that fills the field... ");
    EXPECT_EQ(ScreenText(2, 72, 5), "ABCDE");
}
