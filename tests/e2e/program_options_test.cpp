// --help, --version and wrong options of every program: answered on the standard streams
// without a terminal and without touching the directory they run in.
#include "e2e/tmux_harness.h"
#include "export/program_run.h"

#include <gtest/gtest.h>

namespace {
const char* const Programs[] = {QMX_BINARY, QMXCONV_BINARY, QMXEXPORT_BINARY, QMXIMPORT_BINARY};

std::string BaseName(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// Without TERM: a program that reached for the terminal would fail instead of answering.
ProgramResult RunWithoutTerminal(const std::string& program, const std::string& arg,
                                 const std::string& dir) {
    return RunProgram({"/usr/bin/env", "-u", "TERM", program, arg}, dir);
}
} // namespace

TEST(ProgramOptions, HelpAndVersionAnswerOnStandardOutputAndTouchNothing) {
    for (const char* program : Programs) {
        std::string name = BaseName(program);
        TempDir work;
        ProgramResult help = RunWithoutTerminal(program, "--help", work.Path);
        EXPECT_EQ(help.ExitCode, 0) << name << ": " << help.Err;
        EXPECT_TRUE(help.Out.starts_with("usage: " + name)) << help.Out;
        EXPECT_NE(help.Out.find("--version"), std::string::npos) << help.Out;
        EXPECT_EQ(help.Err, "") << name;

        ProgramResult version = RunWithoutTerminal(program, "--version", work.Path);
        EXPECT_EQ(version.ExitCode, 0) << name;
        EXPECT_EQ(version.Out, name + " " + QMX_VERSION + "\n");
        EXPECT_EQ(EntriesIn(work.Path), 0) << name << " wrote into its directory";
    }
}

// "--" ends the options: after it --help is an argument, which these programs take none of.
TEST(ProgramOptions, TwoDashesEndTheOptions) {
    for (const char* program : {QMX_BINARY, QMXCONV_BINARY}) {
        std::string name = BaseName(program);
        TempDir work;
        ProgramResult run =
            RunProgram({"/usr/bin/env", "-u", "TERM", program, "--", "--help"}, work.Path);
        EXPECT_EQ(run.ExitCode, 2) << name;
        EXPECT_TRUE(run.Err.starts_with(name + ": takes no arguments, not --help\n")) << run.Err;
    }
    // Alone it is no argument: qmx goes on to look for its terminal.
    TempDir work;
    ProgramResult qmx = RunWithoutTerminal(QMX_BINARY, "--", work.Path);
    EXPECT_EQ(qmx.ExitCode, 78) << qmx.Err;
    EXPECT_TRUE(qmx.Err.starts_with("qmx: TERM is not set")) << qmx.Err;
}

TEST(ProgramOptions, AnUnknownOptionGivesTheUsageOnStandardErrorAndExitCode2) {
    for (const char* program : Programs) {
        std::string name = BaseName(program);
        TempDir work;
        ProgramResult run = RunWithoutTerminal(program, "--bogus", work.Path);
        EXPECT_EQ(run.ExitCode, 2) << name;
        EXPECT_EQ(run.Out, "") << name;
        EXPECT_TRUE(run.Err.starts_with(name + ": unknown option --bogus\nusage: " + name))
            << run.Err;
        EXPECT_EQ(EntriesIn(work.Path), 0) << name;
    }
}
