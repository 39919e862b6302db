// The reconciliation on a full register: reading and sorting the outstanding entries
// and showing the list, and writing every mark back with F10.
//
// Each measurement runs the whole program in a child process (the program's state
// exists once per process), with the scripted host, on a register of 32,767 entries.
#include "app/qmx.h"
#include "bench_data.h"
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

// Seconds a run with these keys takes until it waits for the next key.
double TimeRun(const std::string& dir, const std::string& keys) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        std::filesystem::current_path(dir);
        ScriptKeys(" " + keys); // the title page first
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

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The median of runs, each on the register as it was before the first.
double Median(const std::string& dir, const std::string& keys, int trials) {
    std::string entries = ReadAll(dir + "/qmxENTRY.DTA");
    std::vector<double> times;
    for (int i = 0; i < trials; ++i) {
        std::ofstream(dir + "/qmxENTRY.DTA", std::ios::binary | std::ios::trunc) << entries;
        times.push_back(TimeRun(dir, keys));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Every entry an outstanding check of one number and date: the sort's equal keys.
void MakeAllEqual(const std::string& dir) {
    std::string bytes = ReadAll(dir + "/qmxENTRY.DTA");
    for (size_t at = 0; at + sizeof(EntryRec) <= bytes.size(); at += sizeof(EntryRec)) {
        EntryRec e;
        std::memcpy(&e, bytes.data() + at, sizeof e);
        if (EntryKind(e) == DeletedMark) continue;
        e.Item.Set("1001");
        e.Date.Set("03-15-26");
        std::memcpy(bytes.data() + at, &e, sizeof e);
    }
    std::ofstream(dir + "/qmxENTRY.DTA", std::ios::binary | std::ios::trunc) << bytes;
}

void Report(const char* what, const std::string& dir) {
    double onEntry = Median(dir, "{Up}", 5);
    double listed = Median(dir, "{Up}{F2}", 5);
    double written = Median(dir, "{Up}{F2}{F10}", 5);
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
