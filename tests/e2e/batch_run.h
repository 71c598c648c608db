#pragma once
// The built tabry run as a command, without a terminal: in a directory of its own (which holds
// a WIDELOGO.TXT), standard input from /dev/null, standard output and standard error kept
// apart, the printer going to a file there unless the test names another.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tabry::e2e {

struct CommandRun {
    int status = -1;  // the exit status, or -1 when it did not exit normally in time
    std::string out;
    std::string err;
};

class TabryCommand {
  public:
    // `logo`: the WIDELOGO.TXT of the directory (nothing: none).
    explicit TabryCommand(std::optional<std::string> logo);
    ~TabryCommand();
    TabryCommand(const TabryCommand&) = delete;
    TabryCommand& operator=(const TabryCommand&) = delete;

    // Runs tabry with `arguments`; the environment holds PATH, TZ=UTC0, LC_ALL=C.UTF-8,
    // TABRY_LPT1 (the printer file, unless `environment` sets it) and `environment`.
    CommandRun Run(const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment = {}) const;
    // Files the runs write may grow to `bytes` at most (as under ulimit -f).
    void LimitFileSize(std::uint64_t bytes) { fileSizeLimit_ = bytes; }
    std::string PrinterBytes() const;
    const std::filesystem::path& Directory() const { return directory_; }
    std::filesystem::path PrinterFile() const { return directory_ / "printer.prn"; }

  private:
    std::filesystem::path directory_;
    std::optional<std::uint64_t> fileSizeLimit_;
};

}  // namespace tabry::e2e
