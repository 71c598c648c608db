/*
 * Pushes bytes into a descriptor, resuming after short writes and interruptions, and reports how
 * far it got. The timed form alternates write attempts with short polls under one deadline, inside
 * a guard that turns a vanished reader into an ordinary write error. The plain form sets neither
 * guard nor deadline.
 */
#include "devices/printer_port_io.h"

#include <poll.h>
#include <pthread.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>

namespace tabry {

namespace {

sigset_t SigpipeOnly() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    return set;
}

bool SigpipePending() {
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    return sigismember(&pending, SIGPIPE) == 1;
}

int MillisecondsLeft(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Clamped at 0 because poll takes a negative timeout as no limit; a remainder under 1 ms also
    // becomes 0.
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

SigpipeGuard::SigpipeGuard() {
    const sigset_t set = SigpipeOnly();
    pthread_sigmask(SIG_BLOCK, &set, &previousMask_);
    wasPending_ = SigpipePending();
}

SigpipeGuard::~SigpipeGuard() {
    // A SIGPIPE already pending beforehand is left alone. A newer one must be consumed before the
    // old mask returns, or unblocking would deliver it.
    if (!wasPending_ && SigpipePending()) {
        const sigset_t set = SigpipeOnly();
        const timespec now{};
        while (sigtimedwait(&set, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

WriteOutcome WriteBlocking(int fd, std::string_view bytes) {
    WriteOutcome out;
    while (out.written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + out.written, bytes.size() - out.written);
        if (n > 0) {
            out.written += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // A write that returns 0 also ends here, so the loop cannot spin without progress.
            out.broken = true;
            break;
        }
    }
    return out;
}

WriteOutcome WriteWithin(int fd, std::string_view bytes, std::chrono::milliseconds timeout,
                         const PrinterWaitingHook& whileWaiting) {
    const SigpipeGuard guard;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    WriteOutcome out;
    while (out.written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + out.written, bytes.size() - out.written);
        if (n > 0) {
            out.written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            out.broken = true;
            break;
        }
        // No room now: wait for it until the deadline; past it the rest of the write is dropped.
        const int left = MillisecondsLeft(deadline);
        // Checked only after a write found no room, so even a zero timeout gets one attempt;
        // `broken` stays false.
        if (left == 0) break;
        if (whileWaiting && !whileWaiting()) break;
        pollfd p{fd, POLLOUT, 0};
        // With 100 ms left the waits are at most 40, 40 and 20 ms.
        const int ready = ::poll(&p, 1, std::min(left, static_cast<int>(WaitingSlice.count())));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) break;
    }
    return out;
}

}  // namespace tabry
