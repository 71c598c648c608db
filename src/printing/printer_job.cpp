#include "printing/printer_job.h"

#include "foundation/context.h"

namespace tabry {

PrinterJob::PrinterJob(Context& ctx) : ctx_(ctx) {
    if (ctx_.printerJob.depth++ == 0) {
        ctx_.printerJob.off = false;
        ctx_.printerJob.reason.clear();
    }
}

PrinterJob::~PrinterJob() {
    --ctx_.printerJob.depth;
}

bool PrinterJob::Lost() const {
    return ctx_.printerJob.off;
}

}  // namespace tabry
