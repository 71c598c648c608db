/*
 * Looks for one waiting key without holding up the run, and on Esc shows the message, plays the
 * tune if sound prompts are on, pauses, and disarms the help key before returning Escape.
 */
#include "dialogs/print_escape.h"

#include <string_view>

#include "foundation/context.h"
#include "foundation/keyboard.h"
#include "foundation/timing.h"

namespace tabry {

namespace {

constexpr std::string_view TerminatedMessage = " Printing Operation Terminated ";
constexpr int TerminatedRow = 18;
constexpr int TerminatedCol = 26;
constexpr int TerminatedFg = 14;  // yellow
constexpr int TerminatedBg = 4;   // red
constexpr double TerminatedPause = 2;
constexpr int HelpKey = 1;

}  // namespace

EntryResult CheckForEscape(Context& ctx) {
    const auto key = TakeKey(ctx);
    if (!key || !key->IsChar(keys::Esc)) return EntryResult::Forward;
    Screen& screen = ctx.screen;
    screen.SelectColours(TerminatedFg, TerminatedBg);
    screen.Locate(TerminatedRow, TerminatedCol);
    screen.Print(TerminatedMessage);
    // The message goes on display before the tune and the pause, so it can be read while they
    // last.
    ctx.Present();
    if (ctx.state.settings.SoundPrompts) AttentionTune(ctx);
    Pause(ctx, TerminatedPause);
    ctx.functionKeys.Disarm(HelpKey);
    return EntryResult::Escape;
}

}  // namespace tabry
