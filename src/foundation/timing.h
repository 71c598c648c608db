#pragma once
// Waits and tones. Both show the screen first and serve function keys while they last, so a
// pause or an animation step is also a moment where F1..F10 act.

namespace tabry {

class Ui;

// The PC timer ticks 18.2 times a second; tone lengths are given in ticks.
inline constexpr double TicksPerSecond = 18.2;
constexpr double TicksToSeconds(double ticks) {
    return ticks / TicksPerSecond;
}

// Waits `seconds`, serving function keys meanwhile.
void Pause(Ui& ui, double seconds);
// Sounds `hz` for `ticks` clock ticks, whatever SoundPrompts says.
void Sound(Ui& ui, double hz, double ticks);
// The same, only when SoundPrompts is on: the program's sound effects.
void SoundEffect(Ui& ui, double hz, double ticks);
// The attention tune (F8, and the end of an abandoned print run).
void AttentionTune(Ui& ui);

}  // namespace tabry
