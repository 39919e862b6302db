// The installed copy of the help file: shown when the help directory of the settings holds
// none, and only then; and the copy beside the program, when neither has one.
#include "app/qmx.h"
#include "platform/scripted_host.h"
#include "screen/desk.h"
#include "settings/settings.h"
#include "support/scripted_run.h"
#include "tools/help_viewer.h"

#include "built_help_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {
Bytes BuiltHelp() {
    std::ifstream in(BuiltHelpFile, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The help file with a title page that no longer adds up: qmx shows its credit instead.
Bytes EditedHelp() {
    Bytes edited = BuiltHelp();
    edited[TitlePage * HelpPageBytes + 4 * 80 + 40] ^= 1;
    return edited;
}

// Standard files whose settings name HELP\ as the help directory, and qmx started on them
// up to its title page.
std::string TitlePageWith(const TempDir& dir, const char* installed) {
    WriteStandardFiles(dir);
    UserSettings settings = DefaultSettings();
    settings.HelpPath.Set("HELP\\");
    dir.Write("qmxUSERS.DTA", BytesOf(settings));
    InstalledHelpFile = installed;
    EXPECT_FALSE(RunScript("", RunQmx).Ended);
    std::string screen;
    for (int row = 1; row <= 25; ++row)
        screen += ScreenRow(row) + "\n";
    return screen;
}
} // namespace

TEST(InstalledHelp, ShownWhenTheHelpDirectoryHasNone) {
    TempDir dir;
    std::string screen = TitlePageWith(dir, BuiltHelpFile);
    EXPECT_NE(screen.find("q   m   x"), std::string::npos) << screen;
    EXPECT_NE(screen.find("press SPACE bar to continue"), std::string::npos) << screen;
}

TEST(InstalledHelp, TheHelpDirectoryComesFirst) {
    TempDir dir;
    std::filesystem::create_directory("help");
    dir.Write("help/QMXHELP.DTA", EditedHelp());
    std::string screen = TitlePageWith(dir, BuiltHelpFile);
    EXPECT_NE(screen.find("qmx, a checkbook manager for the terminal"), std::string::npos)
        << screen;
}

TEST(InstalledHelp, WithNeitherFileTheNoticeNamesTheHelpDirectory) {
    TempDir dir;
    std::string missing = dir.Path() + "/nowhere/QMXHELP.DTA";
    std::string screen = TitlePageWith(dir, missing.c_str());
    EXPECT_NE(screen.find("Unable to find HELP\\QMXHELP.DTA press SPACE bar.."), std::string::npos)
        << screen;
}

// A qmx run where it was built finds the help file the build put beside it, after the help
// directory of the settings and the installed copy.
TEST(InstalledHelp, BesideTheProgramWhenNeitherHasOne) {
    TempDir dir;
    std::filesystem::create_directory("build");
    dir.Write("build/QMXHELP.DTA", BuiltHelp());
    ScriptProgramDirectory = dir.Path() + "/build";
    std::string missing = dir.Path() + "/nowhere/QMXHELP.DTA";
    std::string screen = TitlePageWith(dir, missing.c_str());
    EXPECT_NE(screen.find("q   m   x"), std::string::npos) << screen;
}

TEST(InstalledHelp, TheInstalledCopyComesBeforeTheOneBesideTheProgram) {
    TempDir dir;
    std::filesystem::create_directory("build");
    dir.Write("build/QMXHELP.DTA", EditedHelp());
    ScriptProgramDirectory = dir.Path() + "/build";
    std::string screen = TitlePageWith(dir, BuiltHelpFile);
    EXPECT_NE(screen.find("q   m   x"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("qmx, a checkbook manager for the terminal"), std::string::npos)
        << screen;
}
