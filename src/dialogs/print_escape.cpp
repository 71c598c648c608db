/*
 * Looks for a key between labels without holding up the run, and turns Esc into a result that the
 * caller must act on.
 */
#include "dialogs/print_escape.h"

#include <string_view>

#include "foundation/keyboard.h"
#include "foundation/timing.h"
#include "foundation/ui.h"
#include "screen/theme.h"

namespace tabry {

namespace {

constexpr std::string_view TerminatedMessage = " Printing Operation Terminated ";
constexpr int TerminatedRow = 18;
constexpr int TerminatedCol = 26;
constexpr double TerminatedPause = 2;

}  // namespace

EntryResult CheckForEscape(Ui& ui) {
    const auto key = TakeKey(ui);
    if (!key || !key->IsChar(keys::Esc)) return EntryResult::Forward;
    Screen& screen = ui.screen;
    screen.SelectColours(theme::Alert);
    screen.Locate(TerminatedRow, TerminatedCol);
    screen.Print(TerminatedMessage);
    // Presented before the tune and the pause, so that the message is on view while they run.
    ui.Present();
    if (ui.SoundPrompts()) AttentionTune(ui);
    Pause(ui, TerminatedPause);
    // F1 stays armed on the Forward path, as the run goes on there.
    ui.functionKeys.Disarm(FunctionKey::F1);
    return EntryResult::Escape;
}

}  // namespace tabry
