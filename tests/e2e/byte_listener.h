#pragma once
// A network printer of the test's own: listens on 127.0.0.1 at a free port, as an AppSocket
// (port 9100) printer does, and keeps every byte that arrives, one connection after another.
// It stops listening when it goes.

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace tabry::e2e {

class ByteListener {
  public:
    ByteListener();
    ~ByteListener();
    ByteListener(const ByteListener&) = delete;
    ByteListener& operator=(const ByteListener&) = delete;

    bool Listening() const { return fd_ >= 0; }
    int Port() const { return port_; }
    // Everything received so far, and how many connections have been closed.
    std::string Received() const;
    int ConnectionsClosed() const { return closed_; }
    // Waits until at least `bytes` have arrived and their connection has been closed; false
    // after `limit`.
    bool WaitFor(std::size_t bytes, std::chrono::seconds limit) const;

  private:
    void Serve();
    void Drain(int connection);

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> closed_{0};
    mutable std::mutex mutex_;
    std::string received_;
    std::thread thread_;
};

}  // namespace tabry::e2e
