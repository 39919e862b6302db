// The entry sort on a full register: reading, sorting, writing the new file and redrawing.
//
// Each measurement runs the whole program in a child process (the program's state
// exists once per process), with the scripted host, on a register of 32,767 entries.
#include "app/qmx.h"
#include "bench_data.h"
#include "bench_run.h"
#include "platform/scripted_host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace {
constexpr int Entries = 32767;

void Report(const char* what, const std::string& dir) {
    auto Median = RestoringRunner(dir);
    double onEntry = Median("{Up}", 5);
    double sorted = Median("{Up}{F9}y", 5);
    std::printf("%s\n", what);
    std::printf("  F9 to the register on its last entry: %8.3f ms\n", (sorted - onEntry) * 1e3);
}
} // namespace

int main() {
    // One entry in six is deleted: 27,306 remain.
    std::string dir = MakeBenchRegister(Entries);
    Report("register of 32767 entries, 5461 deleted, in no order", dir);
    MakeAllEqual(dir);
    Report("register of 32767 entries, 5461 deleted, all equal in year, date and Item", dir);
    std::filesystem::remove_all(dir);
}
