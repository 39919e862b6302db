// Who holds a lock taken with flock, as the system tells it in /proc.
#pragma once

#include <string>

struct FlockHolderInfo {
    std::string Program; // its command name; "" when the system does not say
    long Process = 0;
};

// The holder of the exclusive flock on the file or directory at path.
FlockHolderInfo FlockHolder(const std::string& path);
