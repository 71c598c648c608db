#pragma once
// The exit sequence: the wipe, the banner, the closing screen, the printer reset and the
// curtain. The program ends after it.

namespace tabry {

struct Context;

void ExitSequence(Context& ctx);

}  // namespace tabry
