#include "printing/print_job.h"

#include "app/context.h"
#include "app/function_keys.h"
#include "app/timing.h"
#include "entry/keyboard.h"
#include "printing/label_blocks.h"
#include "printing/primitives.h"

namespace tabry {

namespace {

constexpr std::string_view TerminatedMessage = " Printing Operation Terminated ";
constexpr int TerminatedRow = 18;
constexpr int TerminatedCol = 26;
constexpr int TerminatedFg = 14;  // yellow
constexpr int TerminatedBg = 4;   // red
constexpr double TerminatedPause = 2;
constexpr int HelpKey = 1;
// Every label after the first of a run is marked as a copy.
constexpr std::string_view CopyMarkerEnd = "* ";

// Takes one waiting key, if any; anything but Esc is dropped. On Esc the run is abandoned
// with a message.
EntryResult CheckForEscape(Context& ctx) {
    const auto key = TakeKey(ctx);
    if (!key || !key->IsChar(keys::Esc)) return EntryResult::Forward;
    Screen& screen = ctx.screen;
    screen.Color(TerminatedFg, TerminatedBg);
    screen.Locate(TerminatedRow, TerminatedCol);
    screen.Print(TerminatedMessage);
    ctx.Present();
    if (ctx.state.SoundPrompts) AttentionTune(ctx);
    Pause(ctx, TerminatedPause);
    ctx.functionKeys.Disarm(HelpKey);
    return EntryResult::Escape;
}

// The header: an 18-unit blank line, the title line, the summary between two rules.
void PrintHeader(Context& ctx) {
    SetBodyMode(ctx);
    CancelScript(ctx);
    PrintLine(ctx, "");
    SetHeaderMode(ctx);
    PrintTitleLine(ctx);
    SetHeaderMode(ctx);
    PrintLine(ctx, RuleLine(ctx));
    PrintSummaryLine(ctx);
    PrintLine(ctx, RuleLine(ctx));
}

// One label and its continuation labels, with the two checks for Esc.
EntryResult PrintLabel(Context& ctx) {
    PrintHeader(ctx);
    PrintLogo(ctx);
    SetBodyMode(ctx);
    PrintNotes(ctx);
    PrintFileRows(ctx);
    CancelScript(ctx);
    if (CheckForEscape(ctx) == EntryResult::Escape) return EntryResult::Escape;
    PrintLine(ctx, ctx.tables.PrinterCodes[FormFeed]);
    if (ctx.state.ContinuationLabels) PrintContinuationLabels(ctx);
    return CheckForEscape(ctx);
}

void MarkAsCopy(std::string& title) {
    if (title.size() >= CopyMarkerEnd.size())
        title.replace(title.size() - CopyMarkerEnd.size(), CopyMarkerEnd.size(), CopyMarkerEnd);
}

}  // namespace

EntryResult PrintRun(Context& ctx) {
    ProgramState& s = ctx.state;
    while (s.LabelsRequested > s.LabelsPrinted) {
        ++s.LabelsPrinted;
        if (PrintLabel(ctx) == EntryResult::Escape) return EntryResult::Escape;
        MarkAsCopy(s.LabelTitle);
    }
    return EntryResult::Forward;
}

}  // namespace tabry
