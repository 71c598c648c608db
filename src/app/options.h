#pragma once
// The command-line option string: single characters at fixed places after the first "/".

#include <string_view>

#include "foundation/program_state.h"

namespace tabry {

struct Context;

// Applies the options of a command tail to the settings and presets.
void ApplyOptions(std::string_view tail, ProgramState& state);
// Reads the platform's command tail and applies it.
void ReadCommandLine(Context& ctx);

}  // namespace tabry
