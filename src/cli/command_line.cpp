// --help, --version and usage errors, the same in every program of the package.
#include "cli/command_line.h"

#include <cstdio>
#include <cstdlib>

#ifndef QMX_VERSION
#error "QMX_VERSION comes from the CMake project's VERSION"
#endif

// Builds the version and usage texts and answers the standard options with them. Requested text
// goes to standard output with exit code 0, while mistakes go through UsageError to standard error
// with code 2.
std::string VersionLine(const ProgramUsage& usage) {
    return std::string(usage.Name) + " " + QMX_VERSION;
}

std::string UsageText(const ProgramUsage& usage) {
    std::string name = usage.Name;
    // An empty synopsis adds no trailing space after the name.
    std::string synopsis = *usage.Synopsis ? name + " " + usage.Synopsis : name;
    return "usage: " + synopsis + "\n       " + name + " --help | --version\n\n" + usage.Summary +
           "\n\n  --help     show this text and exit\n  --version  show the version and exit\n";
}

void AnswerOption(const std::string& option, const ProgramUsage& usage) {
    if (option == "--help" || option == "-h") {
        std::fputs(UsageText(usage).c_str(), stdout);
        std::exit(0);
    }
    if (option == "--version") {
        std::printf("%s\n", VersionLine(usage).c_str());
        std::exit(0);
    }
    UsageError(usage, "unknown option " + option);
}

// Returns only when there are no arguments or a single "--"; anything else ends the process at the
// first such argument.
void TakeNoArguments(int argc, char** argv, const ProgramUsage& usage) {
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // "--" ends the options, as in every GNU program; what follows is an argument.
        if (options && arg == "--") {
            options = false;
            continue;
        }
        // A lone "-" counts as an argument, not an option. After "--", even "--help" falls through
        // to the usage error below.
        if (options && arg.size() > 1 && arg[0] == '-') AnswerOption(arg, usage);
        UsageError(usage, "takes no arguments, not " + arg);
    }
}

void UsageError(const ProgramUsage& usage, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n%s", usage.Name, message.c_str(), UsageText(usage).c_str());
    std::exit(2);
}
