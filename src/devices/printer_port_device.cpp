#include <fcntl.h>
#include <unistd.h>

#include "devices/printer_port.h"
#include "devices/printer_port_io.h"

namespace tabry {

DevicePrinterPort::DevicePrinterPort(std::string path, std::chrono::milliseconds timeout)
    : path_(std::move(path)), timeout_(timeout) {
    Open();
}

void DevicePrinterPort::Open() {
    // Without O_NONBLOCK a named pipe would wait here for a reader and a printer port for the
    // printer; opening must never wait.
    fd_.Reset(::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
}

void DevicePrinterPort::SetWaitingHook(const PrinterWaitingHook& hook) {
    whileWaiting_ = hook;
}

std::size_t DevicePrinterPort::Write(std::string_view bytes) {
    if (!fd_.Valid()) Open();
    if (!fd_.Valid()) return 0;
    const WriteOutcome out = WriteWithin(fd_.Get(), bytes, timeout_, whileWaiting_);
    // A device that failed (a pipe whose reader left, an I/O error) is opened afresh at the
    // next write; one that was only slow keeps its descriptor.
    if (out.broken) fd_.Reset();
    return out.written;
}

}  // namespace tabry
