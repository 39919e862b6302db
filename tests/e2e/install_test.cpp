// Installing qmx: the installed tree, the installed qmx finding its help pages from any
// directory, the Debian package dpkg-buildpackage makes and the manual pages.
//
// The install is of a build of its own, configured with a prefix inside this build tree,
// because qmx looks for the installed help file where its configured prefix puts it: the
// test then depends on nothing installed on the machine.
#include "e2e/tmux_harness.h"
#include "export/program_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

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

// The end of a long output, which holds what made a build fail.
std::string Tail(const std::string& text) {
    return text.substr(text.size() - std::min<size_t>(text.size(), 4000));
}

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

TEST(Install, TheDebianPackageHoldsTheFilesNamesItsLibrariesAndPassesLintian) {
    // dpkg-buildpackage writes beside the tree it builds and leaves its work inside it, so
    // it builds a copy of the files git would commit, in a directory of the test's own.
    TempDir work;
    std::string tree = work.Path + "/qmx";
    ProgramResult files = RunProgram({"git", "-C", QMX_SOURCE_DIR, "ls-files", "-z", "--cached",
                                      "--others", "--exclude-standard"});
    ASSERT_EQ(files.ExitCode, 0) << files.Err;
    std::istringstream names(files.Out);
    for (std::string name; std::getline(names, name, '\0');) {
        std::filesystem::path from = std::filesystem::path(QMX_SOURCE_DIR) / name;
        if (!std::filesystem::exists(from)) continue; // deleted, not yet committed
        std::filesystem::path to = tree + "/" + name;
        std::filesystem::create_directories(to.parent_path());
        std::filesystem::copy(from, to);
    }
    ProgramResult build = RunProgram({"dpkg-buildpackage", "-us", "-uc", "-b", "-j2"}, tree);
    ASSERT_EQ(build.ExitCode, 0) << Tail(build.Out) << build.Err;
    std::string deb;
    for (const auto& entry : std::filesystem::directory_iterator(work.Path)) {
        std::string name = entry.path().filename();
        if (name.starts_with("qmx_") && name.ends_with(".deb")) deb = entry.path();
    }
    ASSERT_NE(deb, "") << "no package in " << work.Path;

    ProgramResult info = RunProgram({"dpkg-deb", "--info", deb});
    ASSERT_EQ(info.ExitCode, 0) << info.Err;
    EXPECT_NE(info.Out.find(" Package: qmx\n"), std::string::npos) << info.Out;
    // debian/changelog and the CMake project must name the same version.
    EXPECT_NE(info.Out.find(" Version: " + std::string(QMX_VERSION) + "-"), std::string::npos)
        << info.Out;
    size_t depends = info.Out.find(" Depends: ");
    ASSERT_NE(depends, std::string::npos) << info.Out;
    std::string dependsLine = info.Out.substr(depends, info.Out.find('\n', depends) - depends);
    for (const char* library : {"libncursesw6", "libcups2", "libofx7", "libcsv3",
                                "libtomlplusplus3", "libc6", "libstdc++6"})
        EXPECT_NE(dependsLine.find(library), std::string::npos) << library << " in" << dependsLine;

    ProgramResult contents = RunProgram({"dpkg-deb", "--contents", deb});
    ASSERT_EQ(contents.ExitCode, 0) << contents.Err;
    for (const char* file :
         {"bin/qmx", "bin/qmxconv", "bin/qmxexport", "bin/qmximport", "share/qmx/QMXHELP.DTA",
          "share/qmx/qmx.csv.rules", "share/man/man1/qmx.1.gz", "share/man/man1/qmxconv.1.gz",
          "share/man/man1/qmxexport.1.gz", "share/man/man1/qmximport.1.gz",
          "share/doc/qmx/README.md.gz", "share/doc/qmx/copyright",
          "share/doc/qmx/changelog.Debian.gz"})
        EXPECT_NE(contents.Out.find(" ./usr/" + std::string(file) + "\n"), std::string::npos)
            << file << " in\n"
            << contents.Out;

    // The packaged qmx is the version the package is named for.
    std::string root = work.Path + "/root";
    ASSERT_NO_FATAL_FAILURE(RunOk({"dpkg-deb", "--extract", deb, root}));
    ProgramResult version = RunProgram({root + "/usr/bin/qmx", "--version"});
    EXPECT_EQ(version.ExitCode, 0) << version.Err;
    EXPECT_EQ(version.Out, "qmx " + std::string(QMX_VERSION) + "\n");

    // No error, no warning, and the hardening flags reached the programs: lintian checks
    // PIE, relro, bindnow and fortify, the import of __stack_chk_fail shows the protector.
    // lintian leaves temporary files behind, so it puts them in the test's directory.
    ProgramResult lintian = RunProgram(
        {"env", "TMPDIR=" + work.Path, "lintian", "-I", "--fail-on", "error,warning", deb});
    EXPECT_EQ(lintian.ExitCode, 0) << lintian.Out << lintian.Err;
    std::istringstream hints(lintian.Out);
    for (std::string hint; std::getline(hints, hint);) {
        EXPECT_FALSE(hint.starts_with("E: ") || hint.starts_with("W: ")) << hint;
        EXPECT_EQ(hint.find("hardening-no-"), std::string::npos) << hint;
    }
    for (const char* program : {"qmx", "qmxconv", "qmxexport", "qmximport"}) {
        ProgramResult symbols =
            RunProgram({"readelf", "-W", "--dyn-syms", root + "/usr/bin/" + program});
        EXPECT_NE(symbols.Out.find(" __stack_chk_fail"), std::string::npos) << program;
    }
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
    // qmxexport's names the rules file for its table where this build installs it.
    ProgramResult qmxexport =
        RunProgram({"env", "MANWIDTH=200", "man", "-l", std::string(QMX_MAN_DIR) + "/qmxexport.1"});
    EXPECT_NE(qmxexport.Out.find(std::string(QMX_INSTALL_PREFIX) + "/share/qmx/qmx.csv.rules"),
              std::string::npos)
        << qmxexport.Out;
    EXPECT_EQ(qmxexport.Out.find("PREFIX"), std::string::npos) << qmxexport.Out;
    // qmx's points to qmximport's and lists the exit statuses the README lists.
    EXPECT_NE(qmx.Out.find("qmximport(1)"), std::string::npos) << qmx.Out;
    for (const char* status : {"129", "143", "152", "162", "203"})
        EXPECT_NE(qmx.Out.find(status), std::string::npos) << status;
}
