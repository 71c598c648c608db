#pragma once
// One raw job for a queue of the system's spooler (CUPS, reached as its client settings say:
// CUPS_SERVER, client.conf, the local socket). The queue name goes to the spooler only as an
// argument of libcups's calls.

#include <chrono>
#include <string>
#include <string_view>

namespace tabry {

// Sends `bytes` unchanged (document format raw) as one job to `queue`, or to the default
// destination when `queue` is empty. A queue that does not exist, is stopped or refuses the
// job fails it at once; no exchange with the spooler waits longer than `timeout`. Empty when
// the spooler took the job, else why it did not.
std::string SendSpoolerJob(const std::string& queue, std::string_view bytes,
                           std::chrono::milliseconds timeout);

}  // namespace tabry
