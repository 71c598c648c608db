/*
 * Accepts loopback TCP connections on a background thread and gathers their bytes for a test to
 * inspect. The constructor starts the thread; Serve takes one connection at a time and Drain reads
 * it into the mutex-guarded string. Two atomics link the threads: one asks the loops to stop, the
 * other counts finished connections for WaitFor.
 */
#include "e2e/byte_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tabry::e2e {

namespace {

constexpr int PollMilliseconds = 50;
constexpr auto WaitInterval = std::chrono::milliseconds(50);

}  // namespace

ByteListener::ByteListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;  // a free one
    socklen_t length = sizeof address;
    // Any failure leaves the descriptor at -1 and no thread running, which Listening() reports as
    // false. The last call replaces port 0 with the one the kernel chose.
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd_, 4) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        return;
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

ByteListener::~ByteListener() {
    // The join comes before the close, so the thread can't still be polling a closed descriptor.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
}

void ByteListener::Serve() {
    while (!stop_) {
        pollfd listening{fd_, POLLIN, 0};
        if (::poll(&listening, 1, PollMilliseconds) <= 0) continue;
        const int connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        Drain(connection);
        ::close(connection);
        // Counted only after Drain has stored the connection's bytes, the order WaitFor relies on.
        ++closed_;
    }
}

// Reads one connection to its end (or until the listener stops).
void ByteListener::Drain(int connection) {
    char buffer[65536];
    while (!stop_) {
        pollfd readable{connection, POLLIN, 0};
        if (::poll(&readable, 1, PollMilliseconds) <= 0) continue;
        const ssize_t n = ::read(connection, buffer, sizeof buffer);
        // Zero is the peer's end of stream, a negative value an error; both keep what was read so
        // far.
        if (n <= 0) return;
        const std::lock_guard lock(mutex_);
        received_.append(buffer, static_cast<std::size_t>(n));
    }
}

std::string ByteListener::Received() const {
    const std::lock_guard lock(mutex_);
    return received_;
}

bool ByteListener::WaitFor(std::size_t bytes, std::chrono::seconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const int closed = closed_;  // read before the bytes: they are all in by then
        if (closed > 0 && Received().size() >= bytes) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(WaitInterval);
    }
}

}  // namespace tabry::e2e
