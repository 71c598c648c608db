#include "app/program.h"

#include <deque>
#include <memory>

#include "app/exit_sequence.h"
#include "foundation/context.h"

namespace tabry {

namespace {

// One start of the program: start-up, the main loop and, when they lead there, the exit
// sequence. Returns the exit status; a restart unwinds out of it.
int RunOnce(Context& ctx) {
    try {
        StartUp(ctx);
        MainLoop(ctx);
    } catch (const Unwind& unwind) {
        if (unwind.reason != Unwind::Reason::ExitSequence) throw;
    }
    ctx.exitSequenceRunning = true;
    ExitSequence(ctx);
    return 0;
}

}  // namespace

ProgramEnd RunProgram(Platform& platform, const std::function<void(Context&)>& onStart) {
    // Keys typed ahead belong to the keyboard, not to the program: a restart keeps them.
    std::deque<Key> typedAhead;
    for (;;) {
        auto ctx = std::make_unique<Context>(platform);
        ctx->pendingKeys = std::move(typedAhead);
        if (onStart) onStart(*ctx);
        try {
            return {RunOnce(*ctx), {}};
        } catch (const Unwind& unwind) {
            if (unwind.reason == Unwind::Reason::End) return {unwind.status, unwind.note};
            // Restart: every open file is closed and all state dropped; start-up runs again.
            typedAhead = std::move(ctx->pendingKeys);
        }
    }
}

}  // namespace tabry
