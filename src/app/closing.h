#pragma once
// The two closing questions after a print run.

namespace tabry {

struct Context;

enum class ClosingOutcome { MoreLabels, DifferentDisk, Escape, Exit };

ClosingOutcome ClosingQuestions(Context& ctx);

}  // namespace tabry
