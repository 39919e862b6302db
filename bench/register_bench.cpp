// Start-up on a full register, and walking it from the first entry to the last and back.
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
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace {
constexpr int Entries = 32767;

std::string Repeat(const std::string& key, int n) {
    std::string keys;
    for (int i = 0; i < n; ++i)
        keys += key;
    return keys;
}
} // namespace

int main() {
    std::string dir = MakeBenchRegister(Entries);
    double startup = MedianRun(dir, "", 7);
    // From the new-entry line: Up onto the last entry and on to the first, then Down
    // back to the last.
    double up = MedianRun(dir, Repeat("{Up}", Entries), 5);
    double upDown = MedianRun(dir, Repeat("{Up}", Entries) + Repeat("{Down}", Entries - 1), 5);
    double downOnly = upDown - up;
    std::printf("register of %d entries\n", Entries);
    std::printf("start-up to the new-entry prompt: %8.3f ms\n", startup * 1e3);
    std::printf("Up from the last entry to the first: %8.3f ms (%.2f us a step)\n",
                (up - startup) * 1e3, (up - startup) / Entries * 1e6);
    std::printf("Down from the first entry to the last: %8.3f ms (%.2f us a step)\n",
                downOnly * 1e3, downOnly / (Entries - 1) * 1e6);
    std::filesystem::remove_all(dir);
}
