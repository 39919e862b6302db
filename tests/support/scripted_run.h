// Scripted runs: the real program against a fresh temporary directory and the scripted host.
//
// A test writes any files the directory should start with, queues keys and runs
// RunQmx; the run stops when the program ends or waits for a key the queue does not
// have. The test then reads the screen, the tones, the exit code and the files.
#pragma once

#include "platform/scripted_host.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// The start of every TempDir's path.
constexpr const char* TempDirPrefix = "/tmp/qmx-test-";

// A fresh temporary directory that is the current directory for its lifetime.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    void Write(const std::string& name, const Bytes& bytes) const;
    Bytes Read(const std::string& name) const;
    bool Exists(const std::string& name) const;

  private:
    std::string path_;
    std::string previous_;
};

struct RunOutcome {
    bool Ended = false; // false: the program was waiting for a key
    int ExitCode = -1;
    std::string Message;
};

// Runs body with the keys queued and catches how it stopped. Without a body it runs
// RunQmx, and when the directory has a settings file it first types the one key that
// the start-up's title page waits for; a first start's test types it after its answer
// to the settings question.
RunOutcome RunScript(const std::string& keys, const std::function<void()>& body = {});

// Puts the program's state back as a new process starts it, in the same directory, so that
// one test can compare two runs.
void StartAfresh();

// The bytes of a record or any trivially copyable value.
template <typename T> Bytes BytesOf(const T& value) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&value);
    return Bytes(p, p + sizeof value);
}

// Files a first start creates when every question is answered yes, for tests that
// start from an existing data directory: default settings, the " Undefined " expense
// definition and a "Checking" account with the balance and next check given.
void WriteStandardFiles(const TempDir& dir, double balanceCents = 0, double nextCheck = 0);
