#include "foundation/port_job.h"

#include <algorithm>
#include <string>
#include <utility>

namespace tabry {

PortJob::PortJob(PrinterPort& port, PortHistory& history, bool patientAfterFailure,
                 std::function<void()> whileWaiting)
    : port_(port),
      history_(history),
      patient_(patientAfterFailure || !history.lastFailed),
      whileWaiting_(std::move(whileWaiting)) {
    history_.reason.clear();
    port_.SetWaitingHook([this] {
        if (whileWaiting_) whileWaiting_();
        return patient_;
    });
}

PortJob::~PortJob() {
    port_.SetWaitingHook({});
    history_.lastFailed = off_ || port_.HasFailed();
}

void PortJob::Write(std::string_view bytes) {
    if (off_) return;
    std::size_t written = 0;
    try {
        written = port_.Write(bytes);
    } catch (...) {
        // The wait for the printer was ended: the write did not go whole.
        off_ = true;
        throw;
    }
    bytesSent_ += written;
    if (written < bytes.size()) off_ = true;
}

void PortJob::LabelEnded() {
    if (off_) return;
    ++labelsCompleted_;
    labelEnds_.push_back(bytesSent_);
}

void PortJob::RunEnded() {
    std::string failure = port_.EndRun();
    if (failure.empty()) return;
    off_ = true;
    labelsCompleted_ = 0;  // the run as a whole went nowhere
    history_.reason = std::move(failure);
}

void PortJob::Close() {
    if (!port_.Close()) off_ = true;
}

bool PortJob::Lost() {
    if (port_.HasFailed()) {
        // What the printer took is not known to have been printed.
        off_ = true;
        labelsCompleted_ = 0;
    } else if (const std::size_t lost = port_.BytesLost(); lost > 0) {
        // The labels that ended before the bytes the printer never took.
        off_ = true;
        const std::size_t taken = bytesSent_ - std::min(bytesSent_, lost);
        labelsCompleted_ = static_cast<int>(std::count_if(
            labelEnds_.begin(), labelEnds_.end(), [&](std::size_t end) { return end <= taken; }));
    }
    return off_;
}

}  // namespace tabry
