#include <fcntl.h>
#include <unistd.h>

#include "devices/printer_port.h"
#include "devices/printer_port_io.h"

namespace tabry {

FilePrinterPort::FilePrinterPort(std::string path) : path_(std::move(path)) {
    Open();
}

void FilePrinterPort::Open() {
    // Never emptied: what the file held stays, and each session's bytes follow it, beginning
    // with the printer's set-up, so the file stays one stream a printer or the preview can take.
    fd_.Reset(::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY, 0666));
}

std::size_t FilePrinterPort::Write(std::string_view bytes) {
    if (!fd_.Valid()) Open();
    if (!fd_.Valid()) return 0;
    return WriteBlocking(fd_.Get(), bytes).written;
}

}  // namespace tabry
