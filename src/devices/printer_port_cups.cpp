/*
 * Collects written bytes and passes them to a send function as one job at the end of a run.
 */
#include "devices/printer_port_cups.h"

#include <utility>

#include "devices/spooler_job.h"

namespace tabry {

CupsPrinterPort::CupsPrinterPort(std::string queue, std::chrono::milliseconds timeout)
    : send_([queue = std::move(queue), timeout](std::string_view bytes) {
          return SendSpoolerJob(queue, bytes, timeout);
      }) {}

CupsPrinterPort::CupsPrinterPort(SendJob send) : send_(std::move(send)) {}

CupsPrinterPort::~CupsPrinterPort() {
    // A destructor has no way to return a failure, so the result is dropped.
    if (runSent_ && !held_.empty()) (void)send_(held_);
}

std::size_t CupsPrinterPort::Write(std::string_view bytes) {
    held_.append(bytes);
    return bytes.size();
}

std::string CupsPrinterPort::EndRun() {
    if (held_.empty()) return {};
    std::string failure = send_(held_);
    // Cleared after a failure too, so the next run does not resend these bytes.
    held_.clear();
    if (failure.empty()) runSent_ = true;
    return failure;
}

}  // namespace tabry
