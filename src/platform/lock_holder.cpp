// The holder of a flock, from /proc/locks and /proc/PID/comm.
//
// /proc/locks names each lock's process and the device and inode of its file; a lock held
// in another PID namespace, or a system without /proc, gives no name.
#include "platform/lock_holder.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {
std::string CommandName(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}
} // namespace

FlockHolderInfo FlockHolder(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return {};
    // "1: FLOCK  ADVISORY  WRITE 4242 fe:00:10954594 0 EOF"; a waiter's line has "->" after
    // its number and is no holder.
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string number, kind, advisory, mode, file;
        long pid = 0;
        if (!(fields >> number >> kind >> advisory >> mode >> pid >> file) || kind != "FLOCK")
            continue;
        unsigned major = 0, minor = 0;
        unsigned long long inode = 0;
        if (std::sscanf(file.c_str(), "%x:%x:%llu", &major, &minor, &inode) != 3) continue;
        if (major == ::major(st.st_dev) && minor == ::minor(st.st_dev) && inode == st.st_ino &&
            pid > 0)
            return {CommandName(pid), pid};
    }
    return {};
}
