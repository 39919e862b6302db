// Installing qmx: the installed tree, the installed qmx finding its help pages from any
// directory, the Debian source and binary packages built from a clone, and the manual pages.
//
// The install is of a build of its own, configured with a prefix inside this build tree,
// because qmx looks for the installed help file where its configured prefix puts it: the
// test then depends on nothing installed on the machine.
#include "e2e/tmux_harness.h"
#include "export/program_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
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

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A field of dpkg-deb --info's control data, "" when it has none.
std::string ControlField(const std::string& info, const std::string& name) {
    size_t at = info.find("\n " + name + ": ");
    if (at == std::string::npos) return "";
    at += name.size() + 4;
    return info.substr(at, info.find('\n', at) - at);
}

// A clone of the source with the working tree's files laid over it (what is not yet
// committed is built too) and the files deleted from it gone.
void CloneWorkingTree(const std::string& tree) {
    ASSERT_NO_FATAL_FAILURE(RunOk({"git", "clone", "--quiet", QMX_SOURCE_DIR, tree}));
    ProgramResult files = RunProgram({"git", "-C", QMX_SOURCE_DIR, "ls-files", "-z", "--cached",
                                      "--others", "--exclude-standard"});
    ASSERT_EQ(files.ExitCode, 0) << files.Err;
    std::istringstream names(files.Out);
    for (std::string name; std::getline(names, name, '\0');) {
        std::filesystem::path from = std::filesystem::path(QMX_SOURCE_DIR) / name;
        std::filesystem::path to = tree + "/" + name;
        if (!std::filesystem::exists(std::filesystem::symlink_status(from))) {
            std::filesystem::remove(to);
            continue;
        }
        std::filesystem::create_directories(to.parent_path());
        std::filesystem::copy(from, to,
                              std::filesystem::copy_options::overwrite_existing |
                                  std::filesystem::copy_options::copy_symlinks);
    }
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

TEST(Install, TheDebianPackagesBuildFromACloneAndPassLintianAndTheAutopkgtest) {
    // Two clones: in one dpkg-buildpackage makes the source package alone, in the other
    // ./dev package builds the source and binary packages, lints them (failing on any hint not
    // overridden) and runs the autopkgtest on this machine. Both write their packages beside the
    // tree they build.
    TempDir work;
    std::string sourceOnly = work.Path + "/source/qmx";
    std::string full = work.Path + "/full/qmx";
    ASSERT_NO_FATAL_FAILURE(CloneWorkingTree(sourceOnly));
    ASSERT_NO_FATAL_FAILURE(CloneWorkingTree(full));
    std::string statusBefore = RunProgram({"git", "-C", sourceOnly, "status", "--porcelain"}).Out;
    ProgramResult source = RunProgram(
        {"env", "-u", "DEB_BUILD_OPTIONS", "dpkg-buildpackage", "-S", "-us", "-uc"}, sourceOnly);
    ASSERT_EQ(source.ExitCode, 0) << Tail(source.Out) << source.Err;
    EXPECT_EQ(RunProgram({"git", "-C", sourceOnly, "status", "--porcelain"}).Out, statusBefore);

    // The build runs the unit tests, whatever DEB_BUILD_OPTIONS the test was started with.
    ProgramResult package =
        RunProgram({"env", "DEB_BUILD_OPTIONS=parallel=2", full + "/dev", "package"}, full);
    ASSERT_EQ(package.ExitCode, 0) << Tail(package.Out) << Tail(package.Err);
    const std::string allPassed = "100% tests passed, 0 tests failed out of ";
    size_t passed = package.Out.find(allPassed);
    ASSERT_NE(passed, std::string::npos) << Tail(package.Out);
    EXPECT_GT(std::stoi(package.Out.substr(passed + allPassed.size())), 100)
        << package.Out.substr(passed, 60);
    EXPECT_NE(package.Out.find("installed-programs   PASS"), std::string::npos)
        << Tail(package.Out);

    // A native source package of the project's version: the tarball, no orig and no revision.
    std::string version = QMX_VERSION;
    std::string arch = RunProgram({"dpkg", "--print-architecture"}).Out;
    arch.erase(arch.find_last_not_of('\n') + 1);
    std::string built = full + "/build-package";
    std::string deb = built + "/qmx_" + version + "_" + arch + ".deb";
    std::string fullChanges = built + "/qmx_" + version + "_" + arch + ".changes";
    std::string sourceChanges = work.Path + "/source/qmx_" + version + "_source.changes";
    for (const std::string& dir : {work.Path + "/source", built}) {
        std::string dsc = ReadText(dir + "/qmx_" + version + ".dsc");
        EXPECT_TRUE(dsc.starts_with("Format: 3.0 (native)\n")) << dsc;
        EXPECT_NE(dsc.find("\nVersion: " + version + "\n"), std::string::npos) << dsc;
        ProgramResult tarball = RunProgram({"tar", "-tJf", dir + "/qmx_" + version + ".tar.xz"});
        ASSERT_EQ(tarball.ExitCode, 0) << tarball.Err;
        EXPECT_NE(tarball.Out.find("\nqmx/COPYING\n"), std::string::npos);
        EXPECT_NE(tarball.Out.find("\nqmx/debian/tests/control\n"), std::string::npos);
        EXPECT_EQ(tarball.Out.find("/.git/"), std::string::npos);
    }
    for (const std::string& file : {deb, fullChanges, sourceChanges})
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;

    ProgramResult info = RunProgram({"dpkg-deb", "--info", deb});
    ASSERT_EQ(info.ExitCode, 0) << info.Err;
    EXPECT_NE(info.Out.find(" Package: qmx\n"), std::string::npos) << info.Out;
    EXPECT_NE(info.Out.find(" Version: " + version + "\n"), std::string::npos) << info.Out;
    std::string depends = ControlField(info.Out, "Depends");
    for (const char* library :
         {"libncursesw6", "libcups2", "libcsv3", "libtomlplusplus3", "libc6", "libstdc++6"})
        EXPECT_NE(depends.find(library), std::string::npos) << library << " in " << depends;
    // qmximport opens libofx only for an OFX statement: the package that holds the soname
    // it opens is recommended, not depended on.
    EXPECT_EQ(depends.find("libofx"), std::string::npos) << depends;
    std::string recommends = ControlField(info.Out, "Recommends");
    ProgramResult library = RunProgram({"dpkg", "--listfiles", recommends});
    EXPECT_NE(library.Out.find(std::string("/") + QMX_LIBOFX_SONAME + "\n"), std::string::npos)
        << recommends << " holds:\n"
        << library.Out << library.Err;
    EXPECT_NE(ControlField(info.Out, "Suggests").find("cups"), std::string::npos) << info.Out;

    ProgramResult contents = RunProgram({"dpkg-deb", "--contents", deb});
    ASSERT_EQ(contents.ExitCode, 0) << contents.Err;
    for (const char* file :
         {"bin/qmx", "bin/qmxconv", "bin/qmxexport", "bin/qmximport", "share/qmx/QMXHELP.DTA",
          "share/qmx/qmx.csv.rules", "share/man/man1/qmx.1.gz", "share/man/man1/qmxconv.1.gz",
          "share/man/man1/qmxexport.1.gz", "share/man/man1/qmximport.1.gz",
          "share/doc/qmx/README.md.gz", "share/doc/qmx/copyright", "share/doc/qmx/changelog.gz"})
        EXPECT_NE(contents.Out.find(" ./usr/" + std::string(file) + "\n"), std::string::npos)
            << file << " in\n"
            << contents.Out;

    // The packaged qmx is the version the package is named for.
    std::string root = work.Path + "/root";
    ASSERT_NO_FATAL_FAILURE(RunOk({"dpkg-deb", "--extract", deb, root}));
    ProgramResult said = RunProgram({root + "/usr/bin/qmx", "--version"});
    EXPECT_EQ(said.ExitCode, 0) << said.Err;
    EXPECT_EQ(said.Out, "qmx " + version + "\n");

    // Every hint lintian has, pedantic and informational ones too, is mended or overridden
    // with its reason; the hardening flags reached the programs (lintian checks PIE, relro,
    // bindnow and fortify, the import of __stack_chk_fail shows the protector). lintian
    // leaves temporary files behind, so it puts them in the test's directory.
    ProgramResult lintian = RunProgram({"env", "TMPDIR=" + work.Path, "lintian", "-I", "--pedantic",
                                        "--fail-on", "error,warning", fullChanges, sourceChanges});
    EXPECT_EQ(lintian.ExitCode, 0) << lintian.Out << lintian.Err;
    std::istringstream hints(lintian.Out);
    for (std::string hint; std::getline(hints, hint);)
        EXPECT_TRUE(hint.starts_with("N: ")) << hint;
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
