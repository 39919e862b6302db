// The reconciliation on a full register: reading and sorting the outstanding entries
// and showing the list, and writing every mark back with F10.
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
    double listed = Median("{Up}{F2}", 5);
    double written = Median("{Up}{F2}{F10}", 5);
    std::printf("%s\n", what);
    std::printf("  F2 to the marking prompt (read, sort, show): %8.3f ms\n",
                (listed - onEntry) * 1e3);
    std::printf("  F10 writing every item and back on the register: %8.3f ms\n",
                (written - listed) * 1e3);
}
} // namespace

int main() {
    // Five kinds in six are outstanding (the sixth is deleted): 27,306 items.
    std::string dir = MakeBenchRegister(Entries);
    Report("register of 32767 entries, 27306 outstanding", dir);
    MakeAllEqual(dir);
    Report("register of 32767 entries, 27306 outstanding, all equal in year, Item and date", dir);
    std::filesystem::remove_all(dir);
}
