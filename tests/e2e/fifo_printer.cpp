/*
 * Creates a named pipe, keeps its read end open without blocking, and lets a test either leave
 * bytes in it until the writer stalls or drain them into one growing record.
 */
#include "e2e/fifo_printer.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace tabry::e2e {

namespace {

constexpr int OnePage = 4096;
constexpr int LongestLine = 100;
constexpr auto PollInterval = std::chrono::milliseconds(20);

}  // namespace

FifoPrinter::FifoPrinter() : path_(scratch_.Path() + "/lpt1.fifo") {
    if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
    // Without O_NONBLOCK this open would wait for a writer, and Drain would block on an empty pipe
    // instead of returning.
    fd_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) throw std::runtime_error("cannot open the pipe for reading");
    // The kernel may round the size up, so the value it returns is kept, not the one requested.
    capacity_ = ::fcntl(fd_, F_SETPIPE_SZ, OnePage);
    if (capacity_ < 0) throw std::runtime_error("cannot shrink the pipe");
}

FifoPrinter::~FifoPrinter() {
    if (fd_ >= 0) ::close(fd_);
}

const std::string& FifoPrinter::Drain() {
    char buffer[OnePage];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n > 0) {
            received_.append(buffer, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return received_;  // empty for now (EAGAIN), or no writer yet (0)
        }
    }
}

int FifoPrinter::Unread() const {
    int unread = 0;
    if (::ioctl(fd_, FIONREAD, &unread) != 0) return 0;
    return unread;
}

bool FifoPrinter::WaitUntilHeldUp() const {
    for (int polls = 0; polls < MostPolls; ++polls) {
        // With a capacity of 4096 this holds from 3997 unread bytes, when at most 99 are free.
        if (Unread() > capacity_ - LongestLine) return true;
        Nap();
    }
    return false;
}

void FifoPrinter::Nap() {
    std::this_thread::sleep_for(PollInterval);
}

}  // namespace tabry::e2e
