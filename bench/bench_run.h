// Timing whole runs of qmx: each in a child process, since the program's state exists
// once per process, so every run starts as a fresh qmx would.
#pragma once

#include "app/qmx.h"
#include "platform/scripted_host.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Seconds a run in dir takes until it ends or waits for a key the script lacks; the key
// the title page waits for is typed before keys.
inline double TimeRun(const std::string& dir, const std::string& keys) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        std::filesystem::current_path(dir);
        ScriptKeys(" " + keys);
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

// The median of trials runs; before, when given, puts the folder back before each run.
inline double MedianRun(const std::string& dir, const std::string& keys, int trials,
                        const std::function<void()>& before = {}) {
    std::vector<double> times;
    for (int i = 0; i < trials; ++i) {
        if (before) before();
        times.push_back(TimeRun(dir, keys));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A runner for scenarios that change the entry file: each run starts from the file as
// it was when the runner was made.
inline std::function<double(const std::string&, int)> RestoringRunner(const std::string& dir) {
    std::string entries = ReadAll(dir + "/qmxENTRY.DTA");
    return [dir, entries](const std::string& keys, int trials) {
        return MedianRun(dir, keys, trials, [&] {
            std::ofstream(dir + "/qmxENTRY.DTA", std::ios::binary | std::ios::trunc) << entries;
        });
    };
}
