#pragma once
// The settings' function keys and the status indicators on rows 23 and 24. F8 plays
// AttentionTune (foundation/timing.h).

namespace tabry {

struct Context;

// F2..F10 as start-up arms them.
void ArmFunctionKeys(Context& ctx);
// F6 with the date toggle again.
void ArmDateKey(Context& ctx);

void RefreshStatus(Context& ctx);     // F2
void ToggleMonochrome(Context& ctx);  // F3
void ToggleEga(Context& ctx);         // F4
void ToggleSound(Context& ctx);       // F5
void ToggleDate(Context& ctx);        // F6
void ToggleSort(Context& ctx);        // F7
void Restart(Context& ctx);           // F9
void Exit(Context& ctx);              // F10

// The palette of the current DisplayMode: default for Cga, remapped for Ega and Mono.
void ApplyDisplayPalette(Context& ctx);

}  // namespace tabry
