#pragma once
// The program from start-up to its end, restarts included.

#include <functional>
#include <string>

#include "platform/platform.h"

namespace tabry {

struct Context;

// Start-up steps 1 to 10: settings, display check, tables, printer reminder, logo file,
// function keys, command line and the main window.
// False when the logo is missing: the program is to end with MissingLogoStatus.
[[nodiscard]] bool StartUp(Context& ctx);
// The chain of steps from the size menu to the closing questions. Returns only when a blank
// disk asks for the program to start again; otherwise it is left by unwinding.
void MainLoop(Context& ctx);
struct ProgramEnd {
    int status = 0;
    std::string note;  // why it ended, to be told once the terminal is given back (may be empty)
};

// Runs the program until it ends; a restart begins with a new state on the same platform.
// `onStart` (may be empty) sees every new program state as it begins.
ProgramEnd RunProgram(Platform& platform, const std::function<void(Context&)>& onStart = {});

}  // namespace tabry
