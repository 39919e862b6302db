// The scripted-run harness.
#include "support/scripted_run.h"

#include "app/qmx.h"
#include "records/records.h"
#include "settings/settings.h"
#include "tools/help_viewer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

// Gives a test a current directory of its own, puts data files in it and runs the program, or a
// given body, on queued keys. RunScript turns the two exceptions that stop a run into a
// RunOutcome. It looks for the settings file by relative name, so the TempDir must exist and be
// filled before the run, and must outlive any reading of the results.
TempDir::TempDir() {
    std::string pattern = std::string(TempDirPrefix) + "XXXXXX";
    // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Steps out before the directory is removed; the error codes keep the destructor from
    // throwing.
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void TempDir::Write(const std::string& name, const Bytes& bytes) const {
    std::ofstream out(path_ + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

Bytes TempDir::Read(const std::string& name) const {
    std::ifstream in(path_ + "/" + name, std::ios::binary);
    // Throws so that a missing file is not mistaken for an empty one.
    if (!in) throw std::runtime_error("no file " + name);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempDir::Exists(const std::string& name) const {
    return std::filesystem::exists(path_ + "/" + name);
}

namespace {
// A qmx installed on this machine must not lend the tests its help file; a test of the
// installed copy names one itself.
const bool NoInstalledHelp = (InstalledHelpFile = "", true);
} // namespace

RunOutcome RunScript(const std::string& keys, const std::function<void()>& body) {
    // Keys an earlier run left unread would otherwise be typed into this one.
    ScriptDiscardKeys();
    // The title page follows the settings question of a first start, which the test answers.
    if (!body && std::filesystem::is_regular_file("qmxUSERS.DTA")) ScriptKeys(" ");
    ScriptKeys(keys);
    RunOutcome outcome;
    try {
        if (body)
            body();
        else
            RunQmx();
    } catch (const ProgramExit& e) {
        outcome.Ended = true;
        outcome.ExitCode = e.Code;
        outcome.Message = e.Message;
    } catch (const ScriptEnd&) {
        // ExitCode stays -1 here, as it does when body simply returns; exceptions of other types
        // pass on to the caller.
        outcome.Ended = false;
    }
    return outcome;
}

void WriteStandardFiles(const TempDir& dir, double balanceCents, double nextCheck) {
    dir.Write("qmxUSERS.DTA", BytesOf(DefaultSettings()));

    ExpenseDef undefined{};
    undefined.Definition.Set(" Undefined ");
    dir.Write("qmxEXPEN.DTA", BytesOf(undefined));

    AccountRec account{};
    account.AccountName.Set("Checking");
    // The amount is in cents: 12345 stands for 123.45.
    account.Balance = ToReal6(balanceCents);
    account.NextCheck = ToReal6(nextCheck);
    dir.Write("qmxACCTS.DTA", BytesOf(account));
}
