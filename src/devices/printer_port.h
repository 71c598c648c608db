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
    void SetWaitingHook(const PrinterWaitingHook& hook) override;

  private:
    void Open();
    std::string path_;
    std::chrono::milliseconds timeout_;
    UniqueFd fd_;
    PrinterWaitingHook whileWaiting_;
};

// Where the error output of a print command goes: nowhere (the full-screen program, whose
// terminal is the screen) or to the program's own standard error (a run without a screen).
enum class CommandErrors { Discarded, Passed };

// The bytes piped to `/bin/sh -c command`, whose output goes to /dev/null. The command runs
// from the moment the port opens, in a process group of its own; its exit status is part of
// the output: one that ends with an error or by a signal has failed, and one that ends with
// bytes left unread has lost them. Closing the port closes
// the pipe and waits for the command to finish, at most the time-out (not at all once a write
// has given up on it); a command still running then is ended, with SIGTERM and, when that is
// not enough, SIGKILL, and has failed. Destroying the port closes it: no command outlives it.
class CommandPrinterPort : public PrinterPort {
  public:
    CommandPrinterPort(const std::string& command, std::chrono::milliseconds timeout = PortTimeout,
                       CommandErrors errors = CommandErrors::Discarded);
    ~CommandPrinterPort() override;
    CommandPrinterPort(const CommandPrinterPort&) = delete;
    CommandPrinterPort& operator=(const CommandPrinterPort&) = delete;
    std::size_t Write(std::string_view bytes) override;
    void SetWaitingHook(const PrinterWaitingHook& hook) override;
    bool HasFailed() override;
    std::size_t BytesLost() override;
    bool Close() override;

  private:
    std::size_t Unread() const;
    bool Exited(bool reap);
    bool AwaitExit(std::chrono::milliseconds within, bool serveHook);
    void End();
    void Reap();

    std::chrono::milliseconds timeout_;
    UniqueFd fd_;
    UniqueFd exitFd_;  // becomes readable when the command ends (none: polled)
    pid_t child_ = -1;
    bool reaped_ = false;
    bool succeeded_ = false;
    bool ended_ = false;           // ended by the port, whatever its status said then
    std::size_t lostAtClose_ = 0;  // what the command had left unread when the port closed
    bool stalled_ = false;         // the last write gave up waiting: the command no longer reads
    PrinterWaitingHook whileWaiting_;
};

// What a TABRY_LPT1 value (null when unset) names; `exists` tells whether a path exists. An
// empty value counts as unset.
std::string ResolvePrinterSetting(const char* setting,
                                  const std::function<bool(const std::string&)>& exists);

// The port for a resolved setting: "|command", "cups:QUEUE", else a path that is a device unless it
// is a regular file or does not exist yet.
std::unique_ptr<PrinterPort> OpenPrinterPort(const std::string& setting,
                                             std::chrono::milliseconds timeout = PortTimeout,
                                             CommandErrors errors = CommandErrors::Discarded);

// What the environment names as the printer (TABRY_LPT1 resolved as above).
std::string PrinterSetting();

// The port the environment asks for; opened once at program start and kept across restarts.
std::unique_ptr<PrinterPort> OpenPrinterPort();

}  // namespace tabry
