#pragma once
// The one object that a program run owns: its state, catalogue, tables, screen, snapshots,
// the screens' view (keys, function keys, screen context, help page), and the platform it runs
// on. Only the program's own steps take it; a screen is handed the view and what it edits.
// Nothing else is global, so several programs can run side by side.

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "foundation/disk_catalogue.h"
#include "foundation/events.h"
#include "foundation/program_state.h"
#include "foundation/tables.h"
#include "foundation/ui.h"
#include "platform/platform.h"
#include "platform/screen_model.h"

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

struct Context {
    explicit Context(Platform& p) : platform(p) {}
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    Platform& platform;
    ProgramState state;
    DiskCatalogue catalogue;
    LogoLines logoLines;
    BuiltInTables tables;
    Screen screen;
    Snapshot BaseSnapshot{};
    Snapshot ScanSnapshot{};
    Snapshot HelpSnapshot{};

    // What the screens are handed.
    Ui ui{screen, platform, state.settings};
    // The view's keys, by their old names.
    std::deque<Key>& pendingKeys = ui.pendingKeys;
    FunctionKeys& functionKeys = ui.functionKeys;
    bool exitSequenceRunning = false;
    PrinterJobState printerJob;

    // The keyboard, timing and drawing operations take the view.
    operator Ui&() { return ui; }

    bool Monochrome() const { return ui.Monochrome(); }
    void Present() { ui.Present(); }
};

}  // namespace tabry
