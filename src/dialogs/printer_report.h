#pragma once
// Sending a step's bytes as one printer job, and telling the user when the printer did not
// take them.

#include <functional>

namespace tabry {

struct Context;

enum class JobKind { SetUp, Labels };

// Runs `send` as one printer job. When the printer was off for part of it, a notice that names
// the printer stands on row 25 for about two seconds; then the row is as it was.
void SendAsJob(Context& ctx, JobKind kind, const std::function<void()>& send);

}  // namespace tabry
