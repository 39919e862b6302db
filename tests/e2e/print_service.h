// A private print service for the printing tests: its own cupsd on a temporary
// configuration, port and socket, with queues whose printer keeps what it receives.
//
// Nothing of the machine's own print service is used or touched. The daemon runs as
// long as the object; a machine without cupsd (Debian's cups-daemon, cups-client and
// cups-ipp-utils, which ./dev installs) makes the constructor throw, and one without
// cups-filters makes AddPdfQueue throw, so a test that needs printing fails rather than
// passes without it.
#pragma once

#include <chrono>
#include <string>
#include <vector>

using namespace std::chrono_literals;

class PrintService {
  public:
    PrintService();
    ~PrintService();
    PrintService(const PrintService&) = delete;
    PrintService& operator=(const PrintService&) = delete;

    // The value of CUPS_SERVER that reaches this service.
    const std::string& Server() const { return Server_; }

    // Adds a raw queue, enabled and accepting, whose jobs are kept; optionally the
    // service's default queue.
    void AddQueue(const std::string& name, bool makeDefault = false);
    // Adds a queue with cups-filters' generic PDF driver, enabled and accepting, whose
    // printer keeps each job: a PDF behind the driver's PJL header.
    void AddPdfQueue(const std::string& name);
    // Sets the paper a driver queue prints on, by its driver's name of it ("Letter", "A4").
    void SetPaper(const std::string& name, const std::string& paper);
    // Makes the queue refuse the jobs of user while it still accepts jobs and is not
    // stopped, and lets every user print on it again.
    void RefuseUser(const std::string& name, const std::string& user);
    void AllowUsers(const std::string& name);
    // Stops or starts the queue, as cupsdisable and cupsenable do.
    void Disable(const std::string& name);
    void Enable(const std::string& name);

    // The bytes of every job the queue's printer received so far, in order.
    std::vector<std::string> Jobs(const std::string& name);
    // Waits until the queue's printer received count jobs; false when timeout passes.
    bool WaitForJobs(const std::string& name, size_t count,
                     std::chrono::milliseconds timeout = 15s);

  private:
    void Admin(const std::vector<std::string>& argv);

    std::string Dir;
    std::string Server_;
    int Pid = -1;
};
