/*
 * Splits a wait into short slices with ServeEvents run before each, and sends every tone through
 * Sound, which serves events and presents the screen before the speaker starts.
 */
#include "foundation/timing.h"

#include <algorithm>
#include <string_view>

#include "foundation/keyboard.h"
#include "foundation/ui.h"
#include "platform/music_macro.h"

namespace tabry {

namespace {
// Function keys are served at least this often during a pause.
constexpr double PauseSlice = 0.05;
constexpr std::string_view AttentionTuneMacro = "L32DADADADA";
}  // namespace

void Pause(Ui& ui, double seconds) {
    ui.Present();
    // A pause of 0.12 s sleeps 0.05, 0.05 and about 0.02; time spent in ServeEvents is not
    // subtracted, so it lengthens the pause.
    while (seconds > 0) {
        ServeEvents(ui);
        const double slice = std::min(seconds, PauseSlice);
        ui.clock.Sleep(slice);
        seconds -= slice;
    }
}

void Sound(Ui& ui, double hz, double ticks) {
    ServeEvents(ui);
    ui.Present();
    ui.speaker.Tone(hz, TicksToSeconds(ticks));
}

void SoundEffect(Ui& ui, double hz, double ticks) {
    if (ui.SoundPrompts()) Sound(ui, hz, ticks);
}

void AttentionTune(Ui& ui) {
    for (const MacroTone& tone : ParseMusicMacro(AttentionTuneMacro))
        Sound(ui, tone.hz, tone.seconds * TicksPerSecond);
}

}  // namespace tabry
