#pragma once
// One-key yes/no answer in the answer cell at the cursor position.

#include <string>

#include "app/state.h"

namespace tabry {

struct Context;

EntryResult AskYesNo(Context& ctx, std::string& answer);

}  // namespace tabry
