// The options every qmx program takes: --help and --version, answered before the
// program touches the terminal or any file.
#pragma once

#include <string>

struct ProgramUsage {
    const char* Name;     // "qmxconv"
    const char* Synopsis; // what follows the name on the usage line: "[--format ledger|csv] [DIR]"
    const char* Summary;  // one or more lines telling what the program does
};

// "qmxconv 1.2.0": the name and the package's version.
std::string VersionLine(const ProgramUsage& usage);
// The usage line, the summary, and the two standard options.
std::string UsageText(const ProgramUsage& usage);

// Answers an option the program does not take itself: --help (usage on standard output)
// and --version, each with exit code 0; any other gives the usage on standard error and
// exit code 2.
[[noreturn]] void AnswerOption(const std::string& option, const ProgramUsage& usage);
// For a program that takes no arguments: every argument is one of the standard options,
// or a usage error.
void TakeNoArguments(int argc, char** argv, const ProgramUsage& usage);
// Usage on standard error after "name: message", exit code 2.
[[noreturn]] void UsageError(const ProgramUsage& usage, const std::string& message);
