#pragma once
// What the printer steps are handed: the screens' view (the function keys act around each
// write and while a write waits), the printer port, the printer job under way, the tables and
// the program state whose settings and page length the writes follow.

#include <cstddef>
#include <string>
#include <vector>

#include "foundation/program_state.h"
#include "foundation/tables.h"
#include "foundation/ui.h"
#include "platform/platform.h"

namespace tabry {

// The printer job under way: how deeply jobs are nested, whether the port has been off for
// part of the outermost one, how many labels of it went out whole and where, and whether its writes
// wait for the printer; whether the last job failed, and whether the next one starts off (its lead,
// sent as a job of its own, was lost) (printing/printer_job.h).
struct PrinterJobState {
    int depth = 0;
    bool off = false;
    int labelsCompleted = 0;
    std::size_t bytesSent = 0;           // the bytes of the job the port took
    std::vector<std::size_t> labelEnds;  // bytesSent as each completed label ended
    bool patient = true;
    bool lastFailed = false;
    bool nextStartsOff = false;
    std::string reason;  // why the port said the job was lost, when it said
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
