// peak_memory: runs a command and prints the peak resident memory of the process in KiB.
//
//   peak_memory [-C DIR] COMMAND [ARG...]
//
// The command's own output goes to /dev/null; its exit code is passed on.
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    int arg = 1;
    const char* dir = nullptr;
    if (argc > 2 && std::strcmp(argv[1], "-C") == 0) {
        dir = argv[2];
        arg = 3;
    }
    if (arg >= argc) {
        std::fputs("usage: peak_memory [-C DIR] COMMAND [ARG...]\n", stderr);
        return 2;
    }
    pid_t child = fork();
    if (child < 0) return 2;
    if (child == 0) {
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, 1);
        if (dir && chdir(dir) != 0) _exit(127);
        execvp(argv[arg], argv + arg);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return 2;
    std::printf("%ld\n", usage.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
