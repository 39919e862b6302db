// Installing qmx: the installed tree, the installed qmx finding its help pages from any
// directory, the Debian package and the manual pages.
//
// The install is of a build of its own, configured with a prefix inside this build tree,
// because qmx looks for the installed help file where its configured prefix puts it: the
// test then depends on nothing installed on the machine.
#include "e2e/tmux_harness.h"
#include "export/program_run.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
const std::string CheckDir = std::string(QMX_BUILD_DIR) + "/install-check";
const std::string Prefix = CheckDir + "/prefix";

// The files an install lays down, under the prefix.
const char* const InstalledFiles[] = {
    "bin/qmx",
    "bin/qmxconv",
    "bin/qmxexport",
    "bin/qmximport",
    "share/qmx/QMXHELP.DTA",
    "share/qmx/qmx.csv.rules",
    "share/man/man1/qmx.1.gz",
    "share/man/man1/qmxconv.1.gz",
    "share/man/man1/qmxexport.1.gz",
    "share/man/man1/qmximport.1.gz",
    "share/doc/qmx/README.md",
};

void RunOk(const std::vector<std::string>& argv) {
    ProgramResult run = RunProgram(argv);
    ASSERT_EQ(run.ExitCode, 0) << argv[0] << " " << argv[1] << ":\n" << run.Out << run.Err;
}
} // namespace

TEST(Install, TheInstalledQmxShowsItsHelpTitlePageInAnEmptyDirectory) {
    std::string build = CheckDir + "/build";
    ASSERT_NO_FATAL_FAILURE(RunOk({QMX_CMAKE, "-S", QMX_SOURCE_DIR, "-B", build, "-G", "Ninja",
                                   "-DCMAKE_INSTALL_PREFIX=" + Prefix, "-DBUILD_TESTING=OFF"}));
    ASSERT_NO_FATAL_FAILURE(RunOk({QMX_CMAKE, "--build", build, "-j2", "--target", "qmx", "qmxconv",
                                   "qmxexport", "qmximport", "qmx_help_file", "qmx_man_pages"}));
    std::filesystem::remove_all(Prefix);
    ASSERT_NO_FATAL_FAILURE(RunOk({QMX_CMAKE, "--install", build}));
    for (const char* file : InstalledFiles)
        EXPECT_TRUE(std::filesystem::is_regular_file(Prefix + "/" + file)) << file;

    // A staged install (as a packager makes) lays down the same tree under DESTDIR.
    std::string staged = CheckDir + "/staged";
    std::filesystem::remove_all(staged);
    ASSERT_NO_FATAL_FAILURE(RunOk({"env", "DESTDIR=" + staged, QMX_CMAKE, "--install", build}));
    for (const char* file : InstalledFiles)
        EXPECT_TRUE(std::filesystem::is_regular_file(staged + Prefix + "/" + file)) << file;

    TempDir work;
    TmuxSession qmx({Prefix + "/bin/qmx"}, work.Path);
    ASSERT_TRUE(qmx.WaitForText("USERS DATA file does not exist")) << qmx.Screen();
    qmx.SendKeys("y");
    ASSERT_TRUE(qmx.WaitForText("A household checkbook manager for the terminal")) << qmx.Screen();
    EXPECT_TRUE(qmx.WaitForText("press SPACE bar to continue")) << qmx.Screen();
    EXPECT_EQ(qmx.Screen().find("Unable to find"), std::string::npos) << qmx.Screen();
    EXPECT_FALSE(FileExistsAt(work.Path + "/QMXHELP.DTA"));
}

TEST(Install, TheDebianPackageHoldsTheFilesAndNamesItsLibraries) {
    std::string out = CheckDir + "/package";
    std::filesystem::remove_all(out);
    ASSERT_NO_FATAL_FAILURE(RunOk({QMX_CPACK, "-G", "DEB", "--config",
                                   std::string(QMX_BUILD_DIR) + "/CPackConfig.cmake", "-B", out}));
    std::string deb;
    for (const auto& entry : std::filesystem::directory_iterator(out))
        if (entry.path().extension() == ".deb") deb = entry.path();
    ASSERT_NE(deb, "") << "no package in " << out;

    ProgramResult info = RunProgram({"dpkg-deb", "--info", deb});
    ASSERT_EQ(info.ExitCode, 0) << info.Err;
    EXPECT_NE(info.Out.find(" Package: qmx\n"), std::string::npos) << info.Out;
    for (const char* library : {"libncursesw6", "libcups2", "libc6", "libstdc++6"})
        EXPECT_NE(info.Out.find(library), std::string::npos) << library << " in\n" << info.Out;

    ProgramResult contents = RunProgram({"dpkg-deb", "--contents", deb});
    ASSERT_EQ(contents.ExitCode, 0) << contents.Err;
    for (const char* file : InstalledFiles)
        EXPECT_NE(contents.Out.find("." + std::string(QMX_INSTALL_PREFIX) + "/" + file + "\n"),
                  std::string::npos)
            << file << " in\n"
            << contents.Out;
}

TEST(Install, TheManualPagesRenderWithoutWarnings) {
    for (const char* page : {"qmx.1", "qmxconv.1", "qmxexport.1", "qmximport.1"}) {
        std::string path = std::string(QMX_MAN_DIR) + "/" + page;
        ProgramResult groff = RunProgram({"groff", "-ww", "-man", "-z", path});
        EXPECT_EQ(groff.ExitCode, 0) << page;
        EXPECT_EQ(groff.Err, "") << page;
        ProgramResult man = RunProgram({"env", "MANWIDTH=80", "LC_ALL=C.UTF-8", "man", "--warnings",
                                        "-E", "UTF-8", "-l", path});
        EXPECT_EQ(man.ExitCode, 0) << page;
        EXPECT_EQ(man.Err, "") << page;
        for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "EXIT STATUS", "SEE ALSO"})
            EXPECT_NE(man.Out.find(section), std::string::npos) << section << " in " << page;
    }
    // The page of qmx names the help file where this build installs it.
    ProgramResult qmx =
        RunProgram({"env", "MANWIDTH=200", "man", "-l", std::string(QMX_MAN_DIR) + "/qmx.1"});
    EXPECT_NE(qmx.Out.find(std::string(QMX_INSTALL_PREFIX) + "/share/qmx/QMXHELP.DTA"),
              std::string::npos)
        << qmx.Out;
}
