#pragma once
// What the printer steps are handed: the screens' view (the function keys act around each
// write and while a write waits), the printer port, the printer job under way, the tables and
// the program state whose settings and page length the writes follow.

#include "foundation/port_history.h"
#include "foundation/port_job.h"
#include "foundation/program_state.h"
#include "foundation/tables.h"
#include "foundation/ui.h"
#include "platform/platform.h"

namespace tabry {

// The printer jobs of the program: how deeply they are nested, the outermost one under way (its
// writes, labels and losses: foundation/port_job.h), what lasts from one to the next, and whether
// the next one starts off (its lead, sent as a job of its own, was lost) (printing/printer_job.h).
struct PrinterJobState {
    int depth = 0;
    PortJob* current = nullptr;
    PortHistory history;
    bool nextStartsOff = false;
};

struct PrinterView {
    Ui& ui;
    PrinterPort& port;
    PrinterJobState& job;
    const BuiltInTables& tables;
    const ProgramState& state;
    // While the exit sequence runs a waiting write serves no function keys: only the printer
    // is left to wait for.
    const bool& exitSequenceRunning;
};

}  // namespace tabry
