#pragma once
// The printer port: where the bytes for LPT1 go. TABRY_LPT1 names a device, a regular file,
// "|command" or a spooler queue ("cups:QUEUE", printer_port_cups.h); unset, the first of /dev/lp0
// and /dev/usb/lp0 that exists, else the file tabry-lpt1.prn in the current directory. A refused
// write stops at the refused byte and tells how many bytes went out; no write waits longer than the
// port's time-out.

#include <sys/types.h>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/unique_fd.h"

namespace tabry {

inline constexpr std::chrono::milliseconds PortTimeout{10'000};
inline constexpr std::string_view PrinterVariable = "TABRY_LPT1";
inline constexpr std::string_view FallbackPrinterFile = "tabry-lpt1.prn";

// A regular file, created when it is not there yet and appended to, never emptied: a file that
// held earlier sessions, or anything else, keeps it.
class FilePrinterPort : public PrinterPort {
  public:
    explicit FilePrinterPort(std::string path);
    std::size_t Write(std::string_view bytes) override;

  private:
    void Open();
    std::string path_;
    UniqueFd fd_;
};

// A character device or a named pipe, opened without blocking. One that cannot be opened (a
// printer switched off, a pipe without a reader) is tried again at the next write; each write
// must complete within the time-out.
class DevicePrinterPort : public PrinterPort {
  public:
    DevicePrinterPort(std::string path, std::chrono::milliseconds timeout = PortTimeout);
    std::size_t Write(std::string_view bytes) override;

  private:
    void Open();
    std::string path_;
    std::chrono::milliseconds timeout_;
    UniqueFd fd_;
};

// The bytes piped to `/bin/sh -c command`, whose output goes to /dev/null. The command runs
// from the moment the port opens; destroying the port closes the pipe and waits for the
// command to finish, at most the time-out (a command still running then is left to finish on
// its own), and not at all when the command had stopped reading.
class CommandPrinterPort : public PrinterPort {
  public:
    CommandPrinterPort(const std::string& command, std::chrono::milliseconds timeout = PortTimeout);
    ~CommandPrinterPort() override;
    CommandPrinterPort(const CommandPrinterPort&) = delete;
    CommandPrinterPort& operator=(const CommandPrinterPort&) = delete;
    std::size_t Write(std::string_view bytes) override;

  private:
    std::chrono::milliseconds timeout_;
    UniqueFd fd_;
    pid_t child_ = -1;
    bool stalled_ = false;  // the last write timed out: the command no longer reads
};

// What a TABRY_LPT1 value (null when unset) names; `exists` tells whether a path exists. An
// empty value counts as unset.
std::string ResolvePrinterSetting(const char* setting,
                                  const std::function<bool(const std::string&)>& exists);

// The port for a resolved setting: "|command", "cups:QUEUE", else a path that is a device unless it
// is a regular file or does not exist yet.
std::unique_ptr<PrinterPort> OpenPrinterPort(const std::string& setting,
                                             std::chrono::milliseconds timeout = PortTimeout);

// What the environment names as the printer (TABRY_LPT1 resolved as above).
std::string PrinterSetting();

// The port the environment asks for; opened once at program start and kept across restarts.
std::unique_ptr<PrinterPort> OpenPrinterPort();

}  // namespace tabry
