// Dying at the Nth file operation of a forked child.
#include "support/nth_kill.h"

#include "platform/files.h"

#include <csignal>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Forks a child, swaps the entries of its system-call table for counting wrappers, and runs the
// body there until the chosen call is reached. The parent waits and turns the child's exit status
// into the result. The wrappers are static functions without an object, so the saved table, the
// count and the limit live in these globals.
OsCallTable Real;
long Counter;
long DieAt;

// Every entry of the table counts, then makes the real call.
template <auto Member> struct Dying;
// The member pointer supplies the return and argument types, so each wrapper has its entry's exact
// signature.
template <typename R, typename... A, OsCall<R(A...)> OsCallTable::*Member> struct Dying<Member> {
    static R Call(A... args) {
        // The count rises before the test, so with n = 3 two calls go through and the third never
        // reaches the system; n = 0 never matches.
        if (++Counter == DieAt) kill(getpid(), SIGKILL);
        return (Real.*Member)(args...);
    }
};
// close, a plain function of the table.
template <typename R, typename... A, R (*OsCallTable::*Member)(A...)> struct Dying<Member> {
    static R Call(A... args) {
        if (++Counter == DieAt) kill(getpid(), SIGKILL);
        return (Real.*Member)(args...);
    }
};

void DieBeforeCall(long n) {
    // Must come before the entries are replaced, or the wrappers would call themselves without
    // end.
    Real = OsCalls;
    Counter = 0;
    DieAt = n;
    OsCalls.Open = Dying<&OsCallTable::Open>::Call;
    OsCalls.PRead = Dying<&OsCallTable::PRead>::Call;
    OsCalls.PWrite = Dying<&OsCallTable::PWrite>::Call;
    OsCalls.FTruncate = Dying<&OsCallTable::FTruncate>::Call;
    OsCalls.FDataSync = Dying<&OsCallTable::FDataSync>::Call;
    OsCalls.FStat = Dying<&OsCallTable::FStat>::Call;
    OsCalls.Close = Dying<&OsCallTable::Close>::Call;
    OsCalls.Rename = Dying<&OsCallTable::Rename>::Call;
    OsCalls.RenameNoReplace = Dying<&OsCallTable::RenameNoReplace>::Call;
    OsCalls.FSync = Dying<&OsCallTable::FSync>::Call;
    OsCalls.Flock = Dying<&OsCallTable::Flock>::Call;
    OsCalls.Stat = Dying<&OsCallTable::Stat>::Call;
    OsCalls.Unlink = Dying<&OsCallTable::Unlink>::Call;
    OsCalls.LStat = Dying<&OsCallTable::LStat>::Call;
    OsCalls.ReadLink = Dying<&OsCallTable::ReadLink>::Call;
    OsCalls.FChmod = Dying<&OsCallTable::FChmod>::Call;
    OsCalls.FChown = Dying<&OsCallTable::FChown>::Call;
}
} // namespace

bool RunKilledBeforeCall(long n, const std::function<void()>& body) {
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // Done after the fork, so the parent's table stays as it was.
        DieBeforeCall(n);
        body();
        // Leaves without running the exit handlers and static destructors inherited from the
        // parent.
        _exit(0);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) throw std::runtime_error("waitpid failed");
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return true;
    // A body making three calls gives true for n = 3 and false for n = 4.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return false;
    throw std::runtime_error("the child ended otherwise, status " + std::to_string(status));
}
