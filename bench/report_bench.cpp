// The two reports to a disk file on a full register: 32,767 entries, 250 definitions.
//
// Each measurement runs the whole program in a child process (the program's state exists
// once per process) with the scripted host: start-up, F4, the dialog filled in, F10, and
// the report written until its closing prompt waits for a key. A run that stops in the
// dialog just before F10 is timed too and taken off, leaving the report itself.
#include "app/qmx.h"
#include "bench_data.h"
#include "bench_run.h"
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

} // namespace

int main() {
    std::string dir = MakeBenchRegister(Entries);
    SpreadOverDefinitions(dir);
    // F4, a range that holds every entry (1969 to 2068), the kind,
    // the disk; F10 runs the report.
    auto dialog = [](const char* kind) {
        return std::string("{F4}010169{Enter}123168{Enter}") + kind + "{Enter}d";
    };
    // The report file of the run before is removed first.
    auto Median = [&](const std::string& keys, int trials) {
        return MedianRun(dir, keys, trials, [&] { std::filesystem::remove(dir + "/REPORT.TXT"); });
    };
    double totalsBase = Median(dialog("t"), 5);
    double totals = Median(dialog("t") + "{F10}", 5);
    auto size = [&] { return std::filesystem::file_size(dir + "/REPORT.TXT"); };
    uintmax_t totalsBytes = size();
    double detailBase = Median(dialog("d"), 5);
    double detail = Median(dialog("d") + "{F10}", 5);
    uintmax_t detailBytes = size();
    std::printf("register of %d entries, %d definitions, reports to a disk file\n", Entries,
                Definitions);
    std::printf("totals report: %8.3f ms (%ju bytes)\n", (totals - totalsBase) * 1e3, totalsBytes);
    std::printf("detail report: %8.3f ms (%ju bytes, %d passes over the entries)\n",
                (detail - detailBase) * 1e3, detailBytes, Definitions);
    std::filesystem::remove_all(dir);
}
