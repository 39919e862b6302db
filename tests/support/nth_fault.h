// Fault injection by count: the Nth file operation of a run (any call through the
// system-call table) fails with a chosen OS error; the others go through. With no
// failure asked for it only counts, so a test learns how many operations a run makes.
#pragma once

#include "platform/files.h"

#include <string>

class NthFault {
  public:
    // failAt 0 only counts.
    NthFault(long failAt, int error);
    ~NthFault();
    NthFault(const NthFault&) = delete;
    NthFault& operator=(const NthFault&) = delete;

    // The operations made so far, and the name of the one that failed ("" when none).
    long Count() const;
    std::string Failed() const;

  private:
    OsCallTable saved_;
};
