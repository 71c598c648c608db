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
#include "foundation/printer_view.h"
#include "foundation/program_state.h"
#include "foundation/tables.h"
#include "foundation/ui.h"
#include "platform/platform.h"
#include "platform/screen_model.h"

namespace tabry {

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
    Snapshot baseSnapshot{};
    Snapshot scanSnapshot{};
    Snapshot helpSnapshot{};

    // What the screens are handed.
    Ui ui{screen, platform, state.settings};
    // The view's keys, by their old names.
    std::deque<Key>& pendingKeys = ui.pendingKeys;
    FunctionKeys& functionKeys = ui.functionKeys;
    bool exitSequenceRunning = false;
    PrinterJobState printerJob;
    // What the printer steps are handed.
    PrinterView printer{ui, platform.printer, printerJob, tables, state, exitSequenceRunning};

    bool Monochrome() const { return ui.Monochrome(); }
    void Present() { ui.Present(); }
};

}  // namespace tabry
