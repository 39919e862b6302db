// Start-up on a full register, and walking it from the first entry to the last and back.
//
// Each measurement runs the whole program in a child process (the program's state
// exists once per process), with the scripted host, on a register of 32,767 entries.
#include "app/qmx.h"
#include "bench_data.h"
#include "platform/scripted_host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace {
constexpr int Entries = 32767;

// Seconds a run with these keys takes until it waits for the next key.
double TimeRun(const std::string& dir, const std::string& keys) {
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

std::string Repeat(const std::string& key, int n) {
    std::string keys;
    for (int i = 0; i < n; ++i)
        keys += key;
    return keys;
}
} // namespace

int main() {
    std::string dir = MakeBenchRegister(Entries);
    double startup = Median(dir, "", 7);
    // From the new-entry line: Up onto the last entry and on to the first, then Down
    // back to the last.
    double up = Median(dir, Repeat("{Up}", Entries), 5);
    double upDown = Median(dir, Repeat("{Up}", Entries) + Repeat("{Down}", Entries - 1), 5);
    double downOnly = upDown - up;
    std::printf("register of %d entries\n", Entries);
    std::printf("start-up to the new-entry prompt: %8.3f ms\n", startup * 1e3);
    std::printf("Up from the last entry to the first: %8.3f ms (%.2f us a step)\n",
                (up - startup) * 1e3, (up - startup) / Entries * 1e6);
    std::printf("Down from the first entry to the last: %8.3f ms (%.2f us a step)\n",
                downOnly * 1e3, downOnly / (Entries - 1) * 1e6);
    std::filesystem::remove_all(dir);
}
