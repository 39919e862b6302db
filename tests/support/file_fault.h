// Fault injection for scripted runs: one kind of file operation on the files whose host
// path ends with a given name fails with an OS error, for the lifetime of the object.
#pragma once

#include "platform/files.h"

#include <string>

class FileFault {
  public:
    enum Call { Open, Stat, Write, Sync, Rename };
    // With Write, keepBytes > 0 first lets that many bytes through (a write cut short).
    FileFault(Call call, std::string nameSuffix, int error, int keepBytes = 0);
    ~FileFault();
    FileFault(const FileFault&) = delete;
    FileFault& operator=(const FileFault&) = delete;

  private:
    OsCallTable saved_;
};
