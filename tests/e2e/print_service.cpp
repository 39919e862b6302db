// The private print service: configuration, start, queues, the kept jobs, the stop.
#include "e2e/print_service.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
const char* const Daemon = "/usr/sbin/cupsd";
const char* const PdfDriver = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";

// The backend behind every queue: it copies each job's bytes into the directory its
// device URI names ("keep:/dir"), under a temporary name first, so a job file is whole
// once it appears. cupsd runs it as root because only its owner may read it.
const char* const KeepBackend = R"(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct keep "Unknown" "Job keeper"'; exit 0; fi
dir=${DEVICE_URI#keep:}
if [ -n "$6" ]; then cat "$6"; else cat; fi > "$dir/.job-$1" || exit 1
mv "$dir/.job-$1" "$dir/job-$1"
)";

// Binds to port 0 on the loopback address so that the kernel picks an unused port, then asks which
// one it was. The socket is closed again because cupsd has to bind the port itself.
int FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // getsockname reads the buffer size from len and writes the address size back, so it must be
    // set first.
    socklen_t len = sizeof addr;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("no free port: " + std::string(std::strerror(errno)));
    int port = ntohs(addr.sin_port);
    close(fd);
    return port;
}

// A bare connection attempt with nothing sent: success means that something listens on the port.
bool Accepts(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    if (fd >= 0) close(fd);
    return ok;
}

// Runs argv with CUPS_SERVER set; a failure is thrown with what it printed.
void Run(const std::vector<std::string>& argv, const std::string& server) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid == 0) {
        // Output and errors share one pipe, so the exception text holds both in the order they
        // were written.
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        // Set after the fork, so the test process keeps its own environment.
        setenv("CUPS_SERVER", server.c_str(), 1);
        std::vector<char*> args;
        // execvp wants non-const pointers but does not write through them. They point into argv,
        // which outlives the call.
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when execvp fails. _exit skips the exit handlers and stream buffers copied
        // from the test process, and the parent sees status 127 as a failure.
        _exit(127);
    }
    // The parent's write end must go, or the read loop would never see end of file.
    close(pipeFds[1]);
    std::string out;
    char buf[1024];
    ssize_t n;
    // Drain the pipe before waiting: a child blocked on a full pipe would never exit. A read
    // interrupted by a signal is tried again.
    while ((n = read(pipeFds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) out.append(buf, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Death by a signal counts as failure too, since WIFEXITED is then false.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(argv[0] + " failed: " + out);
}

// Gives an empty string when the file cannot be opened.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
} // namespace

PrintService::PrintService() {
    if (access(Daemon, X_OK) != 0 || access("/usr/sbin/lpadmin", X_OK) != 0)
        throw std::runtime_error(
            "no print service to test with: install cups-daemon, cups-client and "
            "cups-ipp-utils (./dev test does)");
    // mkdtemp overwrites the X characters in place, so the string must be writable and is the
    // directory's name afterwards.
    std::string pattern = (fs::temp_directory_path() / "qmx-e2e-cups-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    Dir = pattern;
    for (const char* sub : {"bin/backend", "spool", "cache", "state", "log", "jobs"})
        fs::create_directories(Dir + "/" + sub);
    // ServerBin can name just one directory, so the system's helper directories are linked in
    // beside the private backend directory. The system's backends are left out, and a helper
    // directory that is absent is skipped.
    for (const char* sub : {"filter", "daemon", "cgi-bin", "notifier", "monitor"})
        if (fs::exists(std::string("/usr/lib/cups/") + sub))
            fs::create_symlink(std::string("/usr/lib/cups/") + sub, Dir + "/bin/" + sub);
    std::string backend = Dir + "/bin/backend/keep";
    std::ofstream(backend) << KeepBackend;
    // Replacing the mode leaves 0700, with nothing for group or others, which is what makes cupsd
    // run the backend as root.
    fs::permissions(backend, fs::perms::owner_all, fs::perm_options::replace);

    int port = FreePort();
    Server_ = "127.0.0.1:" + std::to_string(port);
    // It listens on the loopback address and on a socket inside Dir. The policy asks for no login,
    // so the commands sent through Admin need no password.
    std::ofstream(Dir + "/cupsd.conf") << "Listen " << Server_ << "\n"
                                       << "Listen " << Dir << "/cups.sock\n"
                                       << "LogLevel warn\n"
                                          "Browsing No\n"
                                          "BrowseLocalProtocols none\n"
                                          "WebInterface No\n"
                                          "DefaultAuthType None\n"
                                          "<Location />\n  Order allow,deny\n  Allow all\n"
                                          "</Location>\n"
                                          "<Policy default>\n  <Limit All>\n"
                                          "    Order deny,allow\n  </Limit>\n</Policy>\n";
    // Spool, cache, state and logs all lie under Dir, so removing that one tree cleans up after
    // the service.
    std::ofstream(Dir + "/cups-files.conf") << "ServerRoot " << Dir << "\n"
                                            << "ServerBin " << Dir << "/bin\n"
                                            << "RequestRoot " << Dir << "/spool\n"
                                            << "TempDir " << Dir << "/spool\n"
                                            << "CacheDir " << Dir << "/cache\n"
                                            << "StateDir " << Dir << "/state\n"
                                            << "ErrorLog " << Dir << "/log/error_log\n"
                                            << "AccessLog " << Dir << "/log/access_log\n"
                                            << "PageLog " << Dir << "/log/page_log\n"
                                            << "User lp\nGroup lp\nSystemGroup root\n";
    Pid = fork();
    if (Pid == 0) {
        // In a session of its own the daemon does not get an interrupt typed at the test's
        // terminal; the destructor stops it.
        setsid();
        int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        // With -f cupsd stays in the foreground, so Pid is the daemon itself and not a parent that
        // has already exited. waitpid and kill depend on that.
        execl(Daemon, Daemon, "-f", "-c", (Dir + "/cupsd.conf").c_str(), "-s",
              (Dir + "/cups-files.conf").c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    auto until = std::chrono::steady_clock::now() + 15s;
    // The constructor returns only once the port answers, so queues can be added straight away.
    while (!Accepts(port)) {
        int status;
        // waitpid gives 0 while the daemon runs and Pid once it has ended. It is then reaped, so
        // Pid goes back to -1 and no longer names a process.
        if (waitpid(Pid, &status, WNOHANG) == Pid) {
            Pid = -1;
            throw std::runtime_error("cupsd ended at start: " + ReadAll(Dir + "/log/error_log"));
        }
        if (std::chrono::steady_clock::now() > until)
            throw std::runtime_error("cupsd does not answer on " + Server_);
        std::this_thread::sleep_for(50ms);
    }
}

// The daemon has to be gone before its directory is removed, since it still writes there. It gets
// 10 seconds to end on SIGTERM, then SIGKILL.
PrintService::~PrintService() {
    if (Pid > 0) {
        kill(Pid, SIGTERM);
        auto until = std::chrono::steady_clock::now() + 10s;
        int status;
        while (waitpid(Pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                kill(Pid, SIGKILL);
                // This wait may block, because SIGKILL cannot be ignored, and it reaps the
                // process.
                waitpid(Pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(20ms);
        }
    }
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::error_code ec;
    fs::remove_all(Dir, ec);
}

// Passing Server_ directs the command at this service and not at the machine's own.
void PrintService::Admin(const std::vector<std::string>& argv) {
    Run(argv, Server_);
}

void PrintService::AddQueue(const std::string& name, bool makeDefault) {
    // The backend does not create its target directory, so it must exist before a job arrives. For
    // a queue named "a" the device is keep: followed by Dir/jobs/a.
    fs::create_directories(Dir + "/jobs/" + name);
    // Raw queues still work in CUPS 2.4, with a warning on stderr.
    Admin({"/usr/sbin/lpadmin", "-p", name, "-E", "-v", "keep:" + Dir + "/jobs/" + name, "-m",
           "raw"});
    if (makeDefault) Admin({"/usr/sbin/lpadmin", "-d", name});
}

void PrintService::AddPdfQueue(const std::string& name) {
    // The driver is checked here and not in the constructor, so tests with raw queues alone run
    // without cups-filters.
    if (access(PdfDriver, R_OK) != 0)
        throw std::runtime_error(std::string("no ") + PdfDriver +
                                 ": install cups-filters (./dev test does)");
    fs::create_directories(Dir + "/jobs/" + name);
    Admin({"/usr/sbin/lpadmin", "-p", name, "-E", "-v", "keep:" + Dir + "/jobs/" + name, "-P",
           PdfDriver});
}

void PrintService::SetPaper(const std::string& name, const std::string& paper) {
    Admin({"/usr/sbin/lpadmin", "-p", name, "-o", "PageSize=" + paper});
}

void PrintService::RefuseUser(const std::string& name, const std::string& user) {
    Admin({"/usr/sbin/lpadmin", "-p", name, "-u", "deny:" + user});
}

// "allow:all" turns the queue's list of users off.
void PrintService::AllowUsers(const std::string& name) {
    Admin({"/usr/sbin/lpadmin", "-p", name, "-u", "allow:all"});
}

void PrintService::Disable(const std::string& name) {
    Admin({"/usr/sbin/cupsdisable", name});
}

void PrintService::Enable(const std::string& name) {
    Admin({"/usr/sbin/cupsenable", name});
}

// Reads the files the backend left for this queue. A queue without a directory gives an empty
// list, not an exception.
std::vector<std::string> PrintService::Jobs(const std::string& name) {
    std::vector<std::pair<int, std::string>> jobs;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(Dir + "/jobs/" + name, ec)) {
        std::string file = e.path().filename().string();
        // The prefix must stand at the start, which passes over ".job-12", still being written.
        // For "job-12" the number taken is 12.
        if (file.rfind("job-", 0) == 0)
            jobs.push_back({std::stoi(file.substr(4)), ReadAll(e.path())});
    }
    // Sorts by job number as an integer, so job 9 comes before job 10; sorted as file names they
    // would be the other way round.
    std::sort(jobs.begin(), jobs.end());
    std::vector<std::string> bytes;
    for (auto& job : jobs)
        bytes.push_back(std::move(job.second));
    return bytes;
}

// Polls every 50 ms, and more jobs than count also satisfy it. The jobs are looked at before the
// clock, so even a zero timeout checks once.
bool PrintService::WaitForJobs(const std::string& name, size_t count,
                               std::chrono::milliseconds timeout) {
    auto until = std::chrono::steady_clock::now() + timeout;
    while (Jobs(name).size() < count) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}
