/*
 * Builds pauses and tones on the platform clock and speaker, calling ServeEvents first so that
 * function keys act between slices and before tones.
 */
#include "foundation/timing.h"

#include <algorithm>
#include <string_view>

#include "foundation/context.h"
#include "foundation/keyboard.h"
#include "platform/music_macro.h"

namespace tabry {

namespace {
// Function keys are served at least this often during a pause.
constexpr double PauseSlice = 0.05;
constexpr std::string_view AttentionTuneMacro = "L32DADADADA";
}  // namespace

void Pause(Context& ctx, double seconds) {
    ctx.Present();
    // Time spent in an action is not subtracted, so it lengthens the pause. A pause of 0.12 sleeps
    // 0.05, 0.05 and about 0.02.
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
    if (ctx.state.settings.SoundPrompts) Sound(ctx, hz, ticks);
}

void AttentionTune(Context& ctx) {
    // Converted to ticks because Sound turns ticks back into seconds.
    for (const MacroTone& tone : ParseMusicMacro(AttentionTuneMacro))
        Sound(ctx, tone.hz, tone.seconds * TicksPerSecond);
}

}  // namespace tabry
