#include "devices/spooler_job.h"

#include <sys/socket.h>
#include <string_view>

#include "devices/cups_library.h"
#include "devices/printer_port_io.h"

namespace tabry {

namespace {

constexpr const char* JobTitle = "Tabry labels";
constexpr const char* DocumentName = "labels";
constexpr std::string_view StoppedState = "5";  // printer-state "stopped"
constexpr int LastDocument = 1;
constexpr int Blocking = 1;

// A wait on the spooler that reaches the time-out ends the exchange.
int GiveUp(http_t*, void*) {
    return 0;
}

// The spooler's own words for the last failure.
std::string SpoolerReason(const CupsLibrary& cups, std::string_view otherwise) {
    const char* text = cups.lastErrorString();
    return text != nullptr && *text != '\0' ? std::string(text) : std::string(otherwise);
}

// A connection to the spooler, closed when it goes.
class Connection {
  public:
    Connection(const CupsLibrary& cups, std::chrono::milliseconds timeout) : cups_(cups) {
        const int msec = static_cast<int>(timeout.count());
        http_ = cups.connect(cups.server(), cups.port(), nullptr, AF_UNSPEC, cups.encryption(),
                             Blocking, msec, nullptr);
        if (http_ != nullptr)
            cups.setTimeout(http_, static_cast<double>(msec) / 1000, GiveUp, nullptr);
    }
    ~Connection() {
        if (http_ != nullptr) cups_.close(http_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    http_t* Get() const { return http_; }

  private:
    const CupsLibrary& cups_;
    http_t* http_ = nullptr;
};

// The queue as the spooler describes it, with what it supports; freed when it goes.
class Destination {
  public:
    Destination(const CupsLibrary& cups, http_t* http, const std::string& queue) : cups_(cups) {
        dest_ = cups.getNamedDest(http, queue.empty() ? nullptr : queue.c_str(), nullptr);
        if (dest_ != nullptr) info_ = cups.copyDestInfo(http, dest_);
    }
    ~Destination() {
        if (info_ != nullptr) cups_.freeDestInfo(info_);
        if (dest_ != nullptr) cups_.freeDests(1, dest_);
    }
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;
    cups_dest_t* Dest() const { return dest_; }
    cups_dinfo_t* Info() const { return info_; }
    bool Stopped() const {
        const char* state = cups_.getOption("printer-state", dest_->num_options, dest_->options);
        return state != nullptr && state == StoppedState;
    }

  private:
    const CupsLibrary& cups_;
    cups_dest_t* dest_ = nullptr;
    cups_dinfo_t* info_ = nullptr;
};

// The job's one document, the bytes as they are. Empty when the spooler took it.
std::string SendDocument(const CupsLibrary& cups, http_t* http, const Destination& to, int job,
                         std::string_view bytes) {
    if (cups.startDestDocument(http, to.Dest(), to.Info(), job, DocumentName, CUPS_FORMAT_RAW, 0,
                               nullptr, LastDocument) != HTTP_STATUS_CONTINUE)
        return SpoolerReason(cups, "the spooler did not take the document");
    const bool written =
        cups.writeRequestData(http, bytes.data(), bytes.size()) == HTTP_STATUS_CONTINUE;
    const bool finished =
        cups.finishDestDocument(http, to.Dest(), to.Info()) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    if (written && finished) return {};
    return SpoolerReason(cups, "the spooler did not take the whole document");
}

}  // namespace

std::string SendSpoolerJob(const std::string& queue, std::string_view bytes,
                           std::chrono::milliseconds timeout) {
    const CupsLibrary* cups = LoadCupsLibrary();
    if (cups == nullptr) return "the spooler's library (libcups.so.2) is not installed";
    // A spooler that drops the connection must not end the program.
    const SigpipeGuard guard;
    const Connection connection(*cups, timeout);
    http_t* http = connection.Get();
    if (http == nullptr) return SpoolerReason(*cups, "the spooler cannot be reached");
    const Destination to(*cups, http, queue);
    if (to.Dest() == nullptr)
        return SpoolerReason(
            *cups, queue.empty() ? "there is no default destination" : "the queue does not exist");
    if (to.Stopped()) return "the queue is stopped";
    if (to.Info() == nullptr)
        return SpoolerReason(*cups, "the queue cannot be asked what it takes");
    int job = 0;
    if (cups->createDestJob(http, to.Dest(), to.Info(), &job, JobTitle, 0, nullptr) >
            IPP_STATUS_OK_EVENTS_COMPLETE ||
        job <= 0)
        return SpoolerReason(*cups, "the queue refused the job");
    std::string failure = SendDocument(*cups, http, to, job, bytes);
    // A job whose document did not arrive whole is not left to print.
    if (!failure.empty()) (void)cups->cancelDestJob(http, to.Dest(), job);
    return failure;
}

}  // namespace tabry
