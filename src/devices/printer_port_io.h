#pragma once
// Low-level writes shared by the printer ports.

#include <chrono>
#include <csignal>
#include <cstddef>
#include <string_view>

#include "platform/platform.h"

namespace tabry {

// Keeps SIGPIPE from ending the program while a write goes to a pipe whose reader has gone:
// the signal is held back for the scope and a SIGPIPE raised within it is discarded (the
// write reports EPIPE instead).
class SigpipeGuard {
  public:
    SigpipeGuard();
    ~SigpipeGuard();
    SigpipeGuard(const SigpipeGuard&) = delete;
    SigpipeGuard& operator=(const SigpipeGuard&) = delete;

  private:
    sigset_t previousMask_{};
    bool wasPending_ = false;
};

struct WriteOutcome {
    std::size_t written = 0;
    bool broken = false;  // the descriptor failed (not merely slow): reopen before the next write
};

// Writes to a blocking descriptor (a regular file) until done or refused.
WriteOutcome WriteBlocking(int fd, std::string_view bytes);

// How long a wait for the printer goes between two calls of its waiting hook.
inline constexpr std::chrono::milliseconds WaitingSlice{40};

// Writes to a non-blocking descriptor, waiting for room at most `timeout` in all; `whileWaiting`
// (if any) is called before every slice of the wait and may end it.
WriteOutcome WriteWithin(int fd, std::string_view bytes, std::chrono::milliseconds timeout,
                         const PrinterWaitingHook& whileWaiting = {});

}  // namespace tabry
