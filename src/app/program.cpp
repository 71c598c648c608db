#include "app/program.h"

#include <deque>
#include <memory>
#include <optional>

#include "app/exit_sequence.h"
#include "catalogue/text_files.h"
#include "foundation/context.h"

namespace tabry {

namespace {

// One start of the program: start-up, the main loop and, when they lead there, the exit
// sequence. Returns how the program ends, or nothing when a blank disk starts it again; F9
// unwinds out of it.
std::optional<ProgramEnd> RunOnce(Context& ctx) {
    try {
        if (!StartUp(ctx)) return ProgramEnd{MissingLogoStatus, std::string(MissingLogoNote)};
        MainLoop(ctx);
        return std::nullopt;
    } catch (const Unwind& unwind) {
        if (unwind.reason != Unwind::Reason::ExitSequence) throw;
    }
    ctx.exitSequenceRunning = true;
    ExitSequence(ctx);
    return ProgramEnd{0, {}};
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
            if (auto end = RunOnce(*ctx)) return *end;
        } catch (const Unwind& unwind) {
            if (unwind.reason == Unwind::Reason::End) return {unwind.status, unwind.note};
        }
        // Restart: every open file is closed and all state dropped; start-up runs again.
        typedAhead = std::move(ctx->pendingKeys);
    }
}

}  // namespace tabry
