#pragma once
// The one object that a program run owns: its state, catalogue, tables, screen, snapshots,
// pending keys and function keys, and the platform it runs on. Every operation takes it by
// reference; nothing else is global, so several programs can run side by side.

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "foundation/disk_catalogue.h"
#include "foundation/events.h"
#include "foundation/program_state.h"
#include "foundation/tables.h"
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

    // Keys taken from the keyboard and not yet read; function keys never stay here.
    std::deque<Key> pendingKeys;
    FunctionKeys functionKeys;
    // Counts the function-key actions run, so a waiting screen can tell that one ran.
    unsigned actionsServed = 0;
    bool exitSequenceRunning = false;
    PrinterJobState printerJob;

    // Every screen chooses its colours by this.
    bool Monochrome() const { return state.settings.DisplayMode == DisplayMode::Mono; }

    // Shows the screen model on the display.
    void Present() { platform.display.Present(screen); }
};

}  // namespace tabry
