/*
 * Carries out the settings' function keys: a toggle flips its setting in the program state and
 * redraws its indicator, and the display toggles also load the palette again. ArmFunctionKeys
 * binds the keys to a Context by reference, so each new Context after a restart has to be armed
 * afresh, which StartUp does. Restart and Exit do not return normally when they act; they throw an
 * Unwind through whatever code was serving the key.
 */
#include "app/settings_keys.h"

#include <string_view>
#include <utility>

#include "foundation/context.h"
#include "foundation/timing.h"
#include "screen/theme.h"

namespace tabry {

namespace {

struct Indicator {
    int row;
    int col;
};
constexpr Indicator DisplayIndicator{23, 10};
constexpr Indicator SoundIndicator{24, 10};
constexpr Indicator SortIndicator{23, 65};
constexpr Indicator DateIndicator{24, 65};

// Colour number to EGA colour code, in the order applied.
constexpr std::pair<int, int> EgaRemap[] = {{1, 20}, {4, 33},  {3, 38}, {7, 35},
                                            {8, 41}, {14, 50}, {6, 54}};
constexpr std::pair<int, int> MonoRemap[] = {{1, 0}, {3, 7}, {4, 0}, {5, 0}, {8, 0}, {14, 15}};

// The three texts are equally long, so a new one fully covers the old. Cga leaves the switch and
// shares the final return, which also serves as the fallback.
std::string_view DisplayText(DisplayMode mode) {
    switch (mode) {
        case DisplayMode::Ega:
            return "EGA Colors";
        case DisplayMode::Mono:
            return "Monochrome";
        case DisplayMode::Cga:
            break;
    }
    return "CGA Colors";
}

// Writes one indicator in white on blue, then puts the field's colours and cursor back.
void ShowIndicator(Context& ctx, Indicator where, std::string_view text) {
    // A key can be pressed in the middle of an entry field, which is why the colours and cursor
    // must be put back afterwards.
    Screen& screen = ctx.screen;
    screen.SelectColours(theme::Field);
    screen.Locate(where.row, where.col);
    screen.Print(text);
    ctx.ui.RestoreContext();
}

template <std::size_t N>
void Remap(Context& ctx, const std::pair<int, int> (&table)[N]) {
    for (const auto& [colour, code] : table) ctx.screen.RemapColour(colour, code);
}

}  // namespace

void ApplyDisplayPalette(Context& ctx) {
    // The tables change only some colours, so the reset has to come first. Without it, going from
    // Ega back to Cga would leave colour 7 at code 35.
    ctx.screen.ResetPalette();
    if (ctx.state.settings.displayMode == DisplayMode::Ega) Remap(ctx, EgaRemap);
    if (ctx.Monochrome()) Remap(ctx, MonoRemap);
}

void RefreshStatus(Context& ctx) {
    const ProgramState& s = ctx.state;
    ShowIndicator(ctx, DisplayIndicator, DisplayText(s.settings.displayMode));
    // The space after "On" makes both texts the same length and wipes the last letter of "Off".
    ShowIndicator(ctx, SoundIndicator, s.settings.soundPrompts ? "Sound On " : "Sound Off");
    ShowIndicator(ctx, SortIndicator, s.settings.sortFiles ? "Sort On " : "Sort Off");
    ShowIndicator(ctx, DateIndicator, s.settings.printDate ? "Date On " : "Date Off");
    ApplyDisplayPalette(ctx);
}

// Cga is the middle state: this key switches between Cga and Mono, ToggleEga between Cga and Ega,
// and each ignores the other's mode. Getting from Mono to Ega therefore takes F3, then F4.
void ToggleMonochrome(Context& ctx) {
    DisplayMode& mode = ctx.state.settings.displayMode;
    if (mode == DisplayMode::Ega) return;
    mode = mode == DisplayMode::Cga ? DisplayMode::Mono : DisplayMode::Cga;
    ShowIndicator(ctx, DisplayIndicator, DisplayText(mode));
    ApplyDisplayPalette(ctx);
}

void ToggleEga(Context& ctx) {
    DisplayMode& mode = ctx.state.settings.displayMode;
    if (mode == DisplayMode::Mono) return;
    mode = mode == DisplayMode::Cga ? DisplayMode::Ega : DisplayMode::Cga;
    ShowIndicator(ctx, DisplayIndicator, DisplayText(mode));
    ApplyDisplayPalette(ctx);
}

void ToggleSound(Context& ctx) {
    bool& on = ctx.state.settings.soundPrompts;
    on = !on;
    ShowIndicator(ctx, SoundIndicator, on ? "Sound On " : "Sound Off");
}

void ToggleDate(Context& ctx) {
    bool& on = ctx.state.settings.printDate;
    on = !on;
    ShowIndicator(ctx, DateIndicator, on ? "Date On " : "Date Off");
}

// Changes only the setting and its indicator; file names already arranged are not sorted again
// here.
void ToggleSort(Context& ctx) {
    bool& on = ctx.state.settings.sortFiles;
    on = !on;
    ShowIndicator(ctx, SortIndicator, on ? "Sort On " : "Sort Off");
}

// RunOnce passes this reason on, and RunProgram then builds a new Context that keeps only the keys
// typed ahead.
void Restart(Context&) {
    throw Unwind{Unwind::Reason::Restart};
}

void Exit(Context& ctx) {
    // The exit sequence runs outside RunOnce's try block. A second ExitSequence unwind would reach
    // RunProgram, which ends only on End and would start the program again instead.
    if (ctx.exitSequenceRunning) return;
    throw Unwind{Unwind::Reason::ExitSequence};
}

// Separate from the other keys so that F6 alone can be given its date toggle again.
void ArmDateKey(Context& ctx) {
    ctx.functionKeys.Arm(FunctionKey::F6, [&ctx] { ToggleDate(ctx); });
}

void ArmFunctionKeys(Context& ctx) {
    FunctionKeys& keys = ctx.functionKeys;
    keys.Arm(FunctionKey::F2, [&ctx] { RefreshStatus(ctx); });
    keys.Arm(FunctionKey::F3, [&ctx] { ToggleMonochrome(ctx); });
    keys.Arm(FunctionKey::F4, [&ctx] { ToggleEga(ctx); });
    keys.Arm(FunctionKey::F5, [&ctx] { ToggleSound(ctx); });
    ArmDateKey(ctx);
    keys.Arm(FunctionKey::F7, [&ctx] { ToggleSort(ctx); });
    keys.Arm(FunctionKey::F8, [&ctx] { AttentionTune(ctx.ui); });
    keys.Arm(FunctionKey::F9, [&ctx] { Restart(ctx); });
    keys.Arm(FunctionKey::F10, [&ctx] { Exit(ctx); });
}

}  // namespace tabry
