// Another program's hand on a directory lock: a child process that takes the lock, or
// only tries to, as a second qmx or qmxconv would.
#pragma once

#include <string>
#include <sys/types.h>

// A child process holding the lock of a directory for the lifetime of the object, under the
// command name of the program it stands for.
class LockHolder {
  public:
    explicit LockHolder(const std::string& dir, const char* program = "qmx");
    ~LockHolder();
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // False when the child could not take the lock (someone holds it already).
    bool Holds() const { return holds_; }
    pid_t Process() const { return child_; }

  private:
    pid_t child_ = -1;
    bool holds_ = false;
};

// True when another process cannot lock dir now: this one (or a third) holds it.
bool LockedForOthers(const std::string& dir);
