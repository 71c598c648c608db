#pragma once
// The printer kind for the system's spooler: TABRY_LPT1=cups:QUEUE, or cups: for the default
// destination. A spooler prints a job only once the job is complete, so the port holds the
// bytes and sends each print run as one raw job when the run ends: the set-up bytes written
// since the last job, then the labels. Set-up bytes that no run follows (the reset at the exit)
// go as one last job when the port goes, and only when a run went to the spooler: a session
// that printed nothing leaves the queue alone.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace tabry {

inline constexpr std::string_view CupsPrefix = "cups:";

class CupsPrinterPort : public PrinterPort {
  public:
    // Sends one job; empty when the spooler took it, else why it did not.
    using SendJob = std::function<std::string(std::string_view bytes)>;

    CupsPrinterPort(std::string queue, std::chrono::milliseconds timeout);
    explicit CupsPrinterPort(SendJob send);
    ~CupsPrinterPort() override;
    CupsPrinterPort(const CupsPrinterPort&) = delete;
    CupsPrinterPort& operator=(const CupsPrinterPort&) = delete;

    // Every byte is taken: it waits for the end of the run.
    std::size_t Write(std::string_view bytes) override;
    // The held bytes as one job; a job that fails is dropped, as a printer that is off drops it.
    std::string EndRun() override;

  private:
    SendJob send_;
    std::string held_;
    bool runSent_ = false;
};

}  // namespace tabry
