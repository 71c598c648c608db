#pragma once
// What lasts on a printer port from one printer job to the next (port_job.h).

#include <string>

namespace tabry {

// Whether the last job failed, and the reason the port gave when a print run could not be
// sent.
struct PortHistory {
    bool lastFailed = false;
    std::string reason;
};

}  // namespace tabry
