// Child processes that take or try a directory's lock, as the programs do: flock, exclusive,
// without waiting.
#include "support/lock_holder.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// In the child: 0 when the lock was taken, 1 when another holds it, 2 for anything else.
int TryLock(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return 2;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
    return errno == EWOULDBLOCK ? 1 : 2;
}
} // namespace

LockHolder::LockHolder(const std::string& dir, const char* program) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    child_ = ::fork();
    if (child_ == 0) {
        // Copies of this process's descriptors would keep its locks alive in the child
        // after this process lets go of them.
        unsigned out = unsigned(ready[1]);
        ::close_range(3, out - 1, 0);
        ::close_range(out + 1, ~0U, 0);
        ::prctl(PR_SET_NAME, program);
        char answer = char(TryLock(dir));
        (void)::write(ready[1], &answer, 1);
        // Holds the lock until the parent ends it.
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char answer = 2;
    if (child_ > 0 && ::read(ready[0], &answer, 1) != 1) answer = 2;
    ::close(ready[0]);
    holds_ = answer == 0;
}

LockHolder::~LockHolder() {
    if (child_ <= 0) return;
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
}

bool LockedForOthers(const std::string& dir) {
    pid_t child = ::fork();
    if (child == 0) ::_exit(TryLock(dir));
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}
