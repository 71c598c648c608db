// The printer-readiness prompt: the user lines the labels up, with F8 feeding the paper in
// small steps, and switches the printer on.

#include <string>
#include <string_view>

#include "dialogs/dialog_text.h"
#include "dialogs/label_count.h"
#include "dialogs/printer_report.h"
#include "foundation/context.h"
#include "foundation/keyboard.h"
#include "foundation/timing.h"
#include "printing/primitives.h"

namespace tabry {

namespace {

constexpr int FeedKey = 8;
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

void SelectCurrentColours(Context& ctx) {
    ctx.screen.SelectColours(ctx.state.input.CurrentFg, ctx.state.input.CurrentBg);
}

void ShowPrompt(Context& ctx) {
    int row = FirstPromptRow;
    for (const std::string_view line : PromptLines)
        ctx.screen.PrintAt(row++, PromptCol, PromptColours, line);
    SelectCurrentColours(ctx);
}

void ClearPrompt(Context& ctx) {
    const std::string blank(PromptWidth, ' ');
    for (int k = 0; k < static_cast<int>(std::size(PromptLines)); ++k) {
        ctx.screen.Locate(FirstPromptRow + k, PromptCol);
        ctx.screen.Print(blank);
    }
}

// The key that ends the prompt, taken without echo; F8 and the other function keys act while
// it waits.
EntryResult WaitForGoAhead(Context& ctx) {
    const Key key = ReadKey(ctx, [&] { ctx.screen.ShowCursor(false); });
    return key.IsChar(keys::Esc) ? EntryResult::Escape : EntryResult::Forward;
}

void PlaySweep(Context& ctx) {
    for (int k = 0; k < SweepTones; ++k) Sound(ctx, SweepFromHz + SweepStepHz * k, SweepToneTicks);
}

// F8 while the prompt waits: the labels fed a small step, as one job.
void FeedLabels(Context& ctx) {
    SendAsJob(ctx, JobKind::SetUp, [&] { AlignmentFeed(ctx); });
}

}  // namespace

EntryResult AskPrinterReady(Context& ctx) {
    Screen& screen = ctx.screen;
    screen.ShowCursor(false);
    ctx.screen.PrintAt(ReminderRow, PromptCol, {ReminderFg, ctx.state.input.CurrentBg},
                       ReminderText);
    ctx.Present();  // on view while the printer may hold the write up
    SendAsJob(ctx, JobKind::SetUp, [&] { SendCode(ctx, PrinterCode::PaperOutOff); });
    ctx.functionKeys.Arm(FeedKey, FeedLabels);
    ShowPrompt(ctx);

    const EntryResult result = WaitForGoAhead(ctx);
    ClearPrompt(ctx);
    if (result == EntryResult::Escape) {
        ctx.functionKeys.Disarm(FeedKey);
        return EntryResult::Escape;
    }
    if (ctx.state.settings.SoundPrompts) PlaySweep(ctx);
    FlushKeys(ctx);
    ctx.functionKeys.Disarm(FeedKey);
    // The body mode opens the print run: the two are one printer job.
    SendAsLead(ctx, [&] { SetBodyMode(ctx); });
    return EntryResult::Forward;
}

}  // namespace tabry
