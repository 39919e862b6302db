// The qmxexport program: its arguments, the export written whole, and its way of failing.
#include "cli/command_line.h"
#include "export/csv_table.h"
#include "export/export_entries.h"
#include "export/ledger_journal.h"
#include "folder/data_folder.h"
#include "platform/host.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {
// Turns the command line into a format, a commodity and a list of directories, reads each
// directory into memory, builds the export as one string and writes that string last. A failure
// while reading or building therefore leaves standard output empty. Both kinds of exception and
// the HostExit callback end in Fail, with a message on standard error and status 1. Warnings go to
// standard error as well, but do not stop the export.
const ProgramUsage Usage = {
    "qmxexport", "[--format ledger|csv] [--commodity SYM] [DIR...]",
    "Writes the registers of the qmx data directories DIR... (by default the one qmxUSERS.DTA\n"
    "of the current directory names) on standard output, as one ledger journal or CSV table.\n\n"
    "  --format ledger|csv  the form of the export (ledger by default)\n"
    "  --commodity SYM      the journal's amounts in SYM, such as $ or EUR (ledger shows two\n"
    "                       decimals only for a commodity)"};

[[noreturn]] void Fail(int code, const std::string& message) {
    std::fprintf(stderr, "qmxexport: %s\n", message.c_str());
    std::exit(code);
}

// One write may take fewer bytes than it is offered, as on a pipe: if 4096 of 10000 are taken,
// done becomes 4096 and the next call offers the other 5904.
void WriteAll(const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        // A signal that arrives before a byte is written gives EINTR; done has not moved, so the
        // same bytes are offered again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) Fail(1, std::string("cannot write the export: ") + std::strerror(errno));
        done += size_t(n);
    }
}
} // namespace

// A failed file operation: the system's report, and nothing on standard output.
void HostExit(int, const std::string& message) {
    Fail(1, "cannot read the data files: " + message);
}

int main(int argc, char** argv) {
    std::string format = "ledger";
    std::vector<std::string> dirs;
    std::string commodity;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // After the first "--" each argument is a directory, even one that begins with a dash or
        // is "--" again.
        if (options && arg == "--") {
            options = false;
        } else if (options && arg == "--format") {
            // The increment also consumes the value, so the loop does not take it for a directory;
            // reaching argc means the option came last.
            if (++i == argc) UsageError(Usage, "--format needs ledger or csv");
            format = argv[i];
        } else if (options && arg.starts_with("--format=")) {
            format = arg.substr(9);
        } else if (options && arg == "--commodity") {
            if (++i == argc) UsageError(Usage, "--commodity needs a symbol, such as $ or EUR");
            commodity = argv[i];
        } else if (options && arg.starts_with("--commodity=")) {
            commodity = arg.substr(12);
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            // Has to follow the named options, which begin with a dash too. A lone "-" has size 1
            // and is taken as a directory.
            AnswerOption(arg, Usage);
        } else {
            dirs.push_back(arg);
        }
    }
    // Checked after the loop, so of a repeated option only the last value counts.
    if (format != "ledger" && format != "csv")
        UsageError(Usage, "the format is ledger or csv, not " + format);
    // A symbol the peers would read as part of a number, a comment or a second field.
    if (commodity.find_first_of("0123456789.,-+ \t;\"@*()=") != std::string::npos)
        UsageError(Usage, "a commodity is a symbol such as $ or EUR, without digits, blanks or "
                          "signs, not " +
                              commodity);
    try {
        // Inside the try because DefaultDataDir can throw FolderFailure too.
        if (dirs.empty()) dirs.push_back(DefaultDataDir());
        std::vector<DataFolder> folders;
        // One directory that cannot be read ends the whole export, since its exception leaves the
        // loop.
        for (const std::string& dir : dirs)
            folders.push_back(ReadDataFolder(dir));
        std::string out = format == "csv" ? CsvTable(folders, SystemDate())
                                          : LedgerJournal(folders, SystemDate(), commodity);
        // The folder's own warnings from reading come first, then those added here; all are
        // printed before the first byte of the export.
        for (DataFolder& folder : folders) {
            for (const std::string& warning : DateWarnings(folder, format == "csv"))
                folder.Warnings.push_back(warning);
            for (const std::string& warning : RepeatedCodeWarnings(folder))
                folder.Warnings.push_back(warning);
            for (const std::string& warning : folder.Warnings)
                std::fprintf(stderr, "qmxexport: warning: %s\n", warning.c_str());
        }
        WriteAll(out);
    } catch (const FolderFailure& failure) {
        Fail(1, failure.Message);
    } catch (const ExportFailure& failure) {
        Fail(1, failure.Message);
    }
    return 0;
}
