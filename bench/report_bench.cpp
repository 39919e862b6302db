// The two reports to a disk file on a full register: 32,767 entries, 250 definitions.
//
// Each measurement runs the whole program in a child process (the program's state exists
// once per process) with the scripted host: start-up, F4, the dialog filled in, F10, and
// the report written until its closing prompt waits for a key. A run that stops in the
// dialog just before F10 is timed too and taken off, leaving the report itself.
#include "app/qmx.h"
#include "bench_data.h"
#include "platform/scripted_host.h"
#include "settings/settings.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {
constexpr int Entries = 32767;
constexpr int Definitions = 250;

// The default page layout; 25 families of 10 definitions, and every entry's code one
// of theirs, in turn.
void SpreadOverDefinitions(const std::string& dir) {
    UserSettings settings = DefaultSettings();
    std::ofstream(dir + "/qmxUSERS.DTA", std::ios::binary)
        .write(reinterpret_cast<const char*>(&settings), sizeof settings);
    std::vector<ExpenseDef> defs(Definitions);
    for (int i = 0; i < Definitions; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "F%02d", i / 10);
        defs[size_t(i)].Family.Set(text);
        std::snprintf(text, sizeof text, "C%03d", i);
        defs[size_t(i)].IdCode.Set(text);
        std::snprintf(text, sizeof text, "Definition %03d", Definitions - i);
        defs[size_t(i)].Definition.Set(text);
    }
    std::ofstream(dir + "/qmxEXPEN.DTA", std::ios::binary)
        .write(reinterpret_cast<const char*>(defs.data()),
               std::streamsize(defs.size() * sizeof(ExpenseDef)));
    std::vector<EntryRec> entries(Entries);
    std::ifstream(dir + "/qmxENTRY.DTA", std::ios::binary)
        .read(reinterpret_cast<char*>(entries.data()),
              std::streamsize(entries.size() * sizeof(EntryRec)));
    for (int i = 0; i < Entries; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "C%03d", (i * 7) % Definitions);
        entries[size_t(i)].Code.Set(code);
    }
    std::ofstream(dir + "/qmxENTRY.DTA", std::ios::binary)
        .write(reinterpret_cast<const char*>(entries.data()),
               std::streamsize(entries.size() * sizeof(EntryRec)));
}

// Seconds a run with these keys takes until it waits for the next key; the report file
// of the run before is removed first.
double TimeRun(const std::string& dir, const std::string& keys) {
    std::filesystem::remove(dir + "/REPORT.TXT");
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        std::filesystem::current_path(dir);
        ScriptKeys(keys);
        auto start = std::chrono::steady_clock::now();
        try {
            RunQmx();
        } catch (const ScriptEnd&) {
        } catch (const ProgramExit&) {
        }
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (write(fds[1], &seconds, sizeof seconds) != sizeof seconds) _exit(1);
        _exit(0);
    }
    close(fds[1]);
    double seconds = -1;
    if (read(fds[0], &seconds, sizeof seconds) != sizeof seconds) seconds = -1;
    close(fds[0]);
    waitpid(child, nullptr, 0);
    return seconds;
}

double Median(const std::string& dir, const std::string& keys, int trials) {
    std::vector<double> times;
    for (int i = 0; i < trials; ++i)
        times.push_back(TimeRun(dir, keys));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
} // namespace

int main() {
    std::string dir = MakeBenchRegister(Entries);
    SpreadOverDefinitions(dir);
    // The title page's key, F4, a range that holds every entry (1969 to 2068), the kind,
    // the disk; F10 runs the report.
    auto dialog = [](const char* kind) {
        return std::string(" {F4}010169{Enter}123168{Enter}") + kind + "{Enter}d";
    };
    double totalsBase = Median(dir, dialog("t"), 5);
    double totals = Median(dir, dialog("t") + "{F10}", 5);
    auto size = [&] { return std::filesystem::file_size(dir + "/REPORT.TXT"); };
    uintmax_t totalsBytes = size();
    double detailBase = Median(dir, dialog("d"), 5);
    double detail = Median(dir, dialog("d") + "{F10}", 5);
    uintmax_t detailBytes = size();
    std::printf("register of %d entries, %d definitions, reports to a disk file\n", Entries,
                Definitions);
    std::printf("totals report: %8.3f ms (%ju bytes)\n", (totals - totalsBase) * 1e3, totalsBytes);
    std::printf("detail report: %8.3f ms (%ju bytes, %d passes over the entries)\n",
                (detail - detailBase) * 1e3, detailBytes, Definitions);
    std::filesystem::remove_all(dir);
}
