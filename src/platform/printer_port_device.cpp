#include <fcntl.h>
#include <unistd.h>

#include "platform/printer_port.h"
#include "platform/printer_port_io.h"

namespace tabry {

DevicePrinterPort::DevicePrinterPort(std::string path, std::chrono::milliseconds timeout)
    : path_(std::move(path)), timeout_(timeout) {
    Open();
}

DevicePrinterPort::~DevicePrinterPort() {
    Close();
}

void DevicePrinterPort::Open() {
    // Without O_NONBLOCK a named pipe would wait here for a reader and a printer port for the
    // printer; opening must never wait.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}

void DevicePrinterPort::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::size_t DevicePrinterPort::Write(std::string_view bytes) {
    if (fd_ < 0) Open();
    if (fd_ < 0) return 0;
    const WriteOutcome out = WriteWithin(fd_, bytes, timeout_);
    // A device that failed (a pipe whose reader left, an I/O error) is opened afresh at the
    // next write; one that was only slow keeps its descriptor.
    if (out.broken) Close();
    return out.written;
}

}  // namespace tabry
