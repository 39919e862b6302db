// The terminals qmx cannot use, and the converter's output where there is no terminal.
#include "convert/legacy_files.h"
#include "e2e/tmux_harness.h"
#include "export/program_run.h"

#include <algorithm>
#include <dirent.h>
#include <gtest/gtest.h>

namespace {
int EntriesIn(const std::string& dir) {
    int count = 0;
    DIR* d = opendir(dir.c_str());
    while (dirent* e = readdir(d))
        count += std::string(e->d_name) != "." && std::string(e->d_name) != "..";
    closedir(d);
    return count;
}
} // namespace

TEST(Terminal, ATerminalQmxCannotUseIsNamedOnOneLineWithExitCode78) {
    const struct {
        std::vector<std::string> Env;
        const char* Said;
    } cases[] = {
        {{"-u", "TERM"}, "qmx: TERM is not set"},
        {{"TERM="}, "qmx: TERM is not set"},
        {{"TERM=dumb"}, "qmx: TERM=dumb cannot place the cursor"},
        {{"TERM=no-such-terminal"}, "qmx: TERM=no-such-terminal names no terminal"},
    };
    for (const auto& c : cases) {
        TempDir work;
        std::vector<std::string> argv = {"/usr/bin/env"};
        argv.insert(argv.end(), c.Env.begin(), c.Env.end());
        argv.push_back(QMX_BINARY);
        ProgramResult run = RunProgram(argv, work.Path);
        EXPECT_EQ(run.ExitCode, 78) << c.Said;
        EXPECT_EQ(run.Out, "") << c.Said;
        EXPECT_TRUE(run.Err.starts_with(c.Said)) << run.Err;
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
        EXPECT_EQ(EntriesIn(work.Path), 0) << c.Said;
    }
}

TEST(Terminal, QmxconvWritesPlainLinesWhenItsOutputIsNoTerminal) {
    TempDir work;
    WriteRecords(work.Path + "/rvdentry.dta", std::vector<LegacyEntryRec>{LegacyEntry(
                                                  "101", "03-15-89", "Rent", 50000, "", ' ')});
    WriteRecords(work.Path + "/rvdaccts.dta",
                 std::vector<LegacyAccountRec>{LegacyAccount("Checking", 102, 100000)});
    ProgramResult run = RunProgram({QMXCONV_BINARY}, work.Path);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out.find('\x1b'), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("RVD to qmx file conversion program ver 1.0\n"), std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find("Converting record number :   1\n"), std::string::npos) << run.Out;
}
