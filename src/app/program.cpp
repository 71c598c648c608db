#include "app/program.h"

#include <memory>

#include "app/context.h"
#include "app/exit_sequence.h"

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

int RunProgram(Platform& platform, const std::function<void(Context&)>& onStart) {
    for (;;) {
        auto ctx = std::make_unique<Context>(platform);
        if (onStart) onStart(*ctx);
        try {
            return RunOnce(*ctx);
        } catch (const Unwind& unwind) {
            if (unwind.reason == Unwind::Reason::End) return unwind.status;
            // Restart: every open file is closed and all state dropped; start-up runs again.
        }
    }
}

}  // namespace tabry
