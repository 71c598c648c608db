// The printer-readiness prompt: the user lines the labels up, with F8 feeding the paper in
// small steps, and switches the printer on.

#include <string>
#include <string_view>

#include "dialogs/label_count.h"
#include "foundation/keyboard.h"
#include "foundation/timing.h"
#include "foundation/ui.h"

namespace tabry {

namespace {

constexpr int PromptCol = 25;
constexpr int FirstPromptRow = 16;

constexpr int ReminderRow = 17;
constexpr int ReminderFg = 31;  // blinking bright white
constexpr std::string_view ReminderText = "      Turn Your Printer ON";

constexpr Colours PromptColours{30, 4};  // blinking yellow on red
constexpr std::string_view PromptLines[] = {
    "  If the labels are lined up  ",
    "     and the printer is ON    ",
    "    Hit ANY KEY to continue   ",
};
constexpr std::size_t PromptWidth = 30;

// The rising sweep once the user goes on: SweepTones tones from SweepFromHz up by SweepStepHz.
constexpr int SweepTones = 24;
constexpr double SweepFromHz = 50;
constexpr double SweepStepHz = 20;
constexpr double SweepToneTicks = 0.125;

void ShowPrompt(Ui& ui) {
    int row = FirstPromptRow;
    for (const std::string_view line : PromptLines)
        ui.screen.PrintAt(row++, PromptCol, PromptColours, line);
    ui.screen.SelectColours(ui.KeptColours());
}

void ClearPrompt(Screen& screen) {
    const std::string blank(PromptWidth, ' ');
    for (int k = 0; k < static_cast<int>(std::size(PromptLines)); ++k) {
        screen.Locate(FirstPromptRow + k, PromptCol);
        screen.Print(blank);
    }
}

// The key that ends the prompt, taken without echo; F8 and the other function keys act while
// it waits.
EntryResult WaitForGoAhead(Ui& ui) {
    const Key key = ReadKey(ui, [&] { ui.screen.ShowCursor(false); });
    return key.IsChar(keys::Esc) ? EntryResult::Escape : EntryResult::Forward;
}

void PlaySweep(Ui& ui) {
    for (int k = 0; k < SweepTones; ++k) Sound(ui, SweepFromHz + SweepStepHz * k, SweepToneTicks);
}

}  // namespace

EntryResult AskPrinterReady(Ui& ui, const ReadyPrinter& printer) {
    Screen& screen = ui.screen;
    screen.ShowCursor(false);
    screen.PrintAt(ReminderRow, PromptCol, {ReminderFg, ui.KeptColours().bg}, ReminderText);
    ui.Present();  // on view while the printer may hold the write up
    printer.paperOutOff();
    ui.functionKeys.Arm(FunctionKey::F8, printer.feed);
    ShowPrompt(ui);

    const EntryResult result = WaitForGoAhead(ui);
    ClearPrompt(screen);
    if (result == EntryResult::Escape) {
        ui.functionKeys.Disarm(FunctionKey::F8);
        return EntryResult::Escape;
    }
    if (ui.SoundPrompts()) PlaySweep(ui);
    FlushKeys(ui);
    ui.functionKeys.Disarm(FunctionKey::F8);
    printer.bodyMode();
    return EntryResult::Forward;
}

}  // namespace tabry
