#include "app/timing.h"

#include <algorithm>

#include "app/context.h"
#include "entry/keyboard.h"

namespace tabry {

namespace {
// Function keys are served at least this often during a pause.
constexpr double PauseSlice = 0.05;
}  // namespace

void Pause(Context& ctx, double seconds) {
    ctx.Present();
    while (seconds > 0) {
        ServeEvents(ctx);
        const double slice = std::min(seconds, PauseSlice);
        ctx.platform.clock.Sleep(slice);
        seconds -= slice;
    }
}

void Sound(Context& ctx, double hz, double ticks) {
    ServeEvents(ctx);
    ctx.Present();
    ctx.platform.speaker.Tone(hz, TicksToSeconds(ticks));
}

void SoundEffect(Context& ctx, double hz, double ticks) {
    if (ctx.state.SoundPrompts) Sound(ctx, hz, ticks);
}

}  // namespace tabry
