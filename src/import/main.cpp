// The qmximport program: its arguments, the statement read, the folder locked
// and settled, the import planned, written and reported, and its ways of
// failing.
#include "cli/command_line.h"
#include "folder/data_folder.h"
#include "import/import_apply.h"
#include "import/import_ids.h"
#include "import/import_plan.h"
#include "import/import_table.h"
#include "import/statement.h"
#include "platform/host.h"
#include "records/change_intent.h"
#include "records/record_file.h"
#include "records/run_error.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unistd.h>

namespace {
const ProgramUsage Usage = {
    "qmximport",
    "[--dry-run] [--rules FILE] [--days N] [--account ID] [--account-ok] STATEMENT [DIR]",
    "Reads the bank statement STATEMENT (.ofx or .qfx, or .csv as the rules "
    "file says) into the\n"
    "register of the qmx data directory DIR (by default the one qmxUSERS.DTA "
    "of the current\n"
    "directory names): a transaction that matches an entry marks it cleared, "
    "one that matches\n"
    "none is added, cleared, and one imported before is skipped. Prints what "
    "became of each.\n\n"
    "  --dry-run     print the same, and write nothing\n"
    "  --rules FILE  the TOML rules: how a CSV statement is read, which code a "
    "new entry gets\n"
    "  --days N      how far from the posted day a matched entry's date may be "
    "(7 by default)\n"
    "  --account ID  of an OFX file of several accounts, the one whose ACCTID is ID\n"
    "  --account-ok  take a statement of another bank account than the earlier "
    "imports"};

// What a failed file operation interrupted, for its message.
const char* Doing = "cannot read the data files";

// Ends the process with std::exit, which runs no destructors of local objects: called inside
// Import, it leaves without HeldLock's destructor. A failure thrown out of Import has unwound its
// locals before main's handler gets here.
[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "qmximport: %s\n", message.c_str());
    std::exit(1);
}

// Unlocks on a normal return and when an exception leaves Import. The object exists before
// LockDataFolder is called, so if that throws, UnlockDirectory still runs on whatever Lock then
// holds.
struct HeldLock {
    DirectoryLock Lock;
    ~HeldLock() { UnlockDirectory(Lock); }
};

// An empty Rules or Account means the option was not given. Dir needs DirGiven beside it, because
// an empty DIR argument is a directory of its own to Import and not a request for the default.
struct Arguments {
    std::string Statement;
    std::string Dir;
    bool DirGiven = false;
    std::string Rules;
    std::string Account; // --account: the ACCTID of the OFX statement to read
    bool DryRun = false;
    ImportOptions Options;
};

// The value of an option given as "--name VALUE" or "--name=VALUE"; false for
// another argument.
bool OptionValue(int argc, char** argv, int& i, const std::string& name, std::string& value) {
    std::string arg = argv[i];
    // The "=" is part of the prefix, so "--accounts=1" does not pass for "--account". "--days="
    // matches with an empty value, which the caller has to judge.
    if (arg.starts_with(name + "=")) {
        value = arg.substr(name.size() + 1);
        return true;
    }
    if (arg != name) return false;
    // Advances the caller's index, so its loop goes on after the value. The value is taken as it
    // stands, even with a leading dash: "--rules --dry-run" names a rules file. Without the check,
    // argv[argc], a null pointer, would be made into a string.
    if (++i == argc) UsageError(Usage, name + " needs a value");
    value = argv[i];
    return true;
}

Arguments ReadArguments(int argc, char** argv) {
    Arguments args;
    int positional = 0;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i], value;
        // From here on every argument is positional, so a statement whose name begins with a dash
        // can be given; a second "--" is itself taken as a name.
        if (options && arg == "--") {
            options = false;
        } else if (options && arg == "--dry-run") {
            args.DryRun = true;
        } else if (options && arg == "--account-ok") {
            args.Options.AccountOk = true;
        } else if (options && OptionValue(argc, argv, i, "--rules", value)) {
            args.Rules = value;
        } else if (options && OptionValue(argc, argv, i, "--account", value)) {
            if (value.empty()) UsageError(Usage, "--account takes an ACCTID");
            args.Account = value;
        } else if (options && OptionValue(argc, argv, i, "--days", value)) {
            // The number must fill the whole value: for "7x" reading stops at the x, so end falls
            // short and it is refused. The test for "-" turns away "-3", which a signed type would
            // accept, and error covers a number too large for Days.
            auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), args.Options.Days);
            if (value.empty() || value[0] == '-' || error != std::errc() ||
                end != value.data() + value.size())
                UsageError(Usage, "--days takes a number of days, not " + value);
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            // Has to come after the options above, since it takes whatever else begins with a
            // dash. A lone "-" has size 1 and falls through to the positional arguments.
            AnswerOption(arg, Usage);
        } else if (positional == 0) {
            args.Statement = arg;
            ++positional;
        } else if (positional == 1) {
            args.Dir = arg;
            args.DirGiven = true;
            ++positional;
        } else {
            UsageError(Usage, "one statement into one directory at a time");
        }
    }
    if (args.Statement.empty()) UsageError(Usage, "the statement to import is missing");
    return args;
}

enum class StatementForm { Ofx, Csv };

// Decides by the name's ending alone, before a file is opened, so a wrong combination of options
// is reported as a usage error. --rules is accepted with an OFX file too, as the rules also give
// new entries their codes.
StatementForm FormOf(const Arguments& args) {
    size_t dot = args.Statement.rfind('.');
    std::string ending = dot == std::string::npos ? "" : args.Statement.substr(dot);
    // Makes "JAN.OFX" count as ".ofx". The cast matters: tolower is undefined for the negative
    // values a char above 0x7F may have.
    for (char& c : ending)
        c = char(std::tolower(uint8_t(c)));
    if (ending == ".ofx" || ending == ".qfx") return StatementForm::Ofx;
    if (ending == ".csv" && !args.Account.empty())
        UsageError(Usage, "--account chooses among the accounts of an OFX file; a CSV "
                          "statement is of one");
    if (ending != ".csv")
        UsageError(Usage,
                   "a statement is named .ofx, .qfx or .csv, not " + ShownText(args.Statement));
    if (args.Rules.empty())
        UsageError(Usage, "a CSV statement needs --rules FILE, whose [csv] table says how to "
                          "read it");
    return StatementForm::Csv;
}

// One write may take only part of the text, so done moves on by what was taken. An interrupted
// call is repeated; a result of 0 ends the program, since looping on it might never finish.
void WriteAll(const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) Fail(std::string("cannot write the table: ") + std::strerror(errno));
        done += size_t(n);
    }
}

void Import(const Arguments& args, StatementForm form) {
    ImportRules rules;
    if (!args.Rules.empty()) rules = ReadImportRules(args.Rules);
    // Guards the dereference of rules.Csv below: a rules file may be valid and still lack that
    // table.
    if (form == StatementForm::Csv && !rules.Csv)
        Fail(ShownText(args.Rules) + " has no [csv] table to read a CSV statement by");
    Statement statement = form == StatementForm::Ofx
                              ? ReadOfxStatement(args.Statement, args.Account)
                              : ReadCsvStatement(args.Statement, *rules.Csv);
    std::string dir = args.DirGiven ? args.Dir : DefaultDataDir();

    // Locked only after rules and statement are read, so a bad statement fails without touching
    // the folder and a slow parse does not keep others out. The lock then lasts until the table is
    // printed, so the plan is applied to the files it was made from.
    HeldLock held;
    LockDataFolder(dir, held.Lock);
    if (!args.DryRun) {
        // Must precede the reading of the folder, or the plan would rest on a half-finished
        // change. A dry run may not write, so it stops at a pending intent instead.
        SettlePendingIntent(dir);
    } else if (DataFileExists(IntentFileName(dir))) {
        Fail((dir.empty() ? std::string("the current directory") : ShownText(dir)) +
             " holds a change that was not finished; a qmximport without "
             "--dry-run, or qmx, "
             "completes it");
    }
    // Read with room for every line to become an entry: the plan takes the register as read.
    DataFolder folder = ReadLockedDataFolder(dir, statement.Lines.size());
    ImportRecord record = ReadImportRecord(dir);
    // Takes over folder.Entries and record; neither is to be read after this call.
    ImportPlan plan = PlanImport(std::move(folder.Entries), folder.Account, folder.Definitions,
                                 statement, std::move(record), rules, args.Options);
    for (const std::string& warning : plan.Warnings)
        std::fprintf(stderr, "qmximport: %s\n", warning.c_str());
    if (!args.DryRun && plan.Changes) {
        // Set just before the write because HostExit, called from deep inside file operations, has
        // only this text to tell what was interrupted.
        Doing = "cannot write the import (the folder holds the files as they were, "
                "or the next "
                "qmx or qmximport there completes them)";
        ApplyImport(dir, plan);
    }
    if (args.DryRun) WriteAll("Dry run: nothing is written.\n");
    // Printed after ApplyImport has returned, so a failed write shows no table of results. A plan
    // without changes still gets its table.
    WriteAll(ImportTable(statement, plan));
}
} // namespace

// A failed file operation: the system's report, and what it interrupted.
void HostExit(int, const std::string& message) {
    // The exit code passed in is dropped: the program ends with 1, as for its other failures.
    Fail(std::string(Doing) + ": " + message);
}

int main(int argc, char** argv) {
    Arguments args = ReadArguments(argc, argv);
    StatementForm form = FormOf(args);
    try {
        Import(args, form);
    } catch (const StatementFailure& failure) {
        Fail(failure.Message);
    } catch (const FolderFailure& failure) {
        Fail(failure.Message);
    } catch (const ImportRefusal& refusal) {
        // The statement's name is added here because the refusal comes without it; the messages of
        // a StatementFailure are printed as thrown.
        Fail(ShownText(args.Statement) + ": " + refusal.Message + "; nothing was written");
    } catch (const std::bad_alloc&) {
        // Before anything is written, or while the intent makes the change whole again.
        Fail(std::string("not enough memory to import ") + ShownText(args.Statement) +
             "; nothing was written");
    }
    return 0;
}
