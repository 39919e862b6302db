// Running a program to its end, as a shell would: its output, error output and exit code.
#pragma once

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Starts a child with a pipe on each of its three standard streams, then serves all three from one
// poll loop and collects the exit code once both output pipes have ended. Feeding input and
// draining output in the same loop matters: if either were finished first, parent and child could
// each wait on a full pipe. The parent also closes its copies of the child's ends right after the
// start, since a write end left open here would keep the end of output from ever showing.
extern char** environ;

struct ProgramResult {
    int ExitCode = -1; // -1 when it could not be started or did not exit normally
    std::string Out;
    std::string Err;
};

// Runs argv[0] (found on PATH) in workDir ("" for the current directory) with input on its
// standard input.
inline ProgramResult RunProgram(const std::vector<std::string>& argv,
                                const std::string& workDir = "", const std::string& input = "") {
    ProgramResult result;
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    // The child keeps only the copies on 0, 1 and 2. With in[1] left open in the child, it would
    // never see its own input end.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (spawned != 0) {
        close(in[1]);
        close(out[0]);
        close(err[0]);
        result.Err = "cannot start " + argv[0];
        return result;
    }
    size_t written = 0;
    // A blocking write of more than the pipe can hold would stop the loop here while the child
    // waits for its output to be read.
    fcntl(in[1], F_SETFL, O_NONBLOCK);
    // Closing at once gives the child an immediate end of input; poll skips an entry whose
    // descriptor is negative.
    if (input.empty()) {
        close(in[1]);
        in[1] = -1;
    }
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        if (poll(fds, 3, -1) < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            // When the writer is gone, POLLHUP can come without POLLIN, and read must still be
            // called to get the 0 that closes this side.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[65536];
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                (i == 0 ? result.Out : result.Err).append(buffer, size_t(n));
            } else if (n == 0 || errno != EINTR) {
                close(fds[i].fd);
                fds[i].fd = -1;
            }
        }
        if (fds[2].fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR))) {
            ssize_t n = write(fds[2].fd, input.data() + written, input.size() - written);
            if (n > 0) written += size_t(n);
            if (n < 0 || written == input.size()) {
                close(fds[2].fd);
                fds[2].fd = -1;
            }
        }
    }
    if (fds[2].fd >= 0) close(fds[2].fd);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) result.ExitCode = WEXITSTATUS(status);
    return result;
}
