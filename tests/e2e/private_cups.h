#pragma once
// A print spooler of the test's own: CUPS's daemon with its configuration, spool, state and
// logs in a temporary directory, listening on a free port of 127.0.0.1 only, with no
// authentication, so that the test can add a queue and print to it as any user would. The
// daemon goes when the object goes, and goes too if the test process dies.

#include <gtest/gtest.h>

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tabry::e2e {

class PrivateCups {
  public:
    PrivateCups() = default;
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    // Which of cupsd, lpadmin and lp is not installed; "" when all are.
    static std::string Missing();

    // Starts the daemon and waits until it listens; false when it never does (Log says why).
    bool Start();
    // Adds an enabled raw queue printing to the device `uri`.
    ::testing::AssertionResult AddRawQueue(const std::string& queue, const std::string& uri) const;
    // Runs one of the spooler's administration programs on this daemon: {"cupsdisable", queue},
    // {"lpadmin", "-d", queue}.
    ::testing::AssertionResult Administer(const std::vector<std::string>& command) const;
    // The command that prints its standard input through the queue, unchanged.
    std::string RawPrintCommand(const std::string& queue) const;
    // Where the daemon listens, as CUPS_SERVER names it for a client.
    std::string Server() const;
    // The end of the daemon's error log and of its own output.
    std::string Log() const;

  private:
    bool StartOnce();
    void Stop();
    void WriteConfiguration() const;
    bool WaitUntilListening();

    std::filesystem::path directory_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace tabry::e2e
