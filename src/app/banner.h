#pragma once
// The block-letter banner of the exit sequence.

namespace tabry {

struct Context;

void ShowBanner(Context& ctx);

}  // namespace tabry
