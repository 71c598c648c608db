/*
 * Runs the full-screen program as a chain of steps: each step function does its screen's work and
 * returns the step that comes next, and the loop calls them until one returns Restart. Esc mostly
 * leads one step back, and a finished screen leads one step on. The steps share the context: the
 * size step saves the base screen that the drive step puts back, and the drive step saves the
 * screen after the scan that the title step puts back. Leaving the program for good is done by an
 * exception, not by a step.
 */
#include <string>

#include "app/closing.h"
#include "app/prepare_label.h"
#include "app/printer_jobs.h"
#include "app/program.h"
#include "app/screen_steps.h"
#include "app/settings_keys.h"
#include "catalogue/scan_disk.h"
#include "foundation/context.h"
#include "printing/primitives.h"
#include "printing/print_job.h"
#include "screen/kit.h"
#include "screen/theme.h"

namespace tabry {

namespace {

// Restart: the program starts again (after the blank-disk notice).
enum class Step { Size, Drive, Type, Title, Notes, Count, Ready, Print, Closing, Restart };

void WholeScreenSave(Context& ctx, Snapshot& snapshot) {
    ScrnSave(ctx.screen, WholeScreen, snapshot);
}
void WholeScreenRest(Context& ctx, const Snapshot& snapshot) {
    ScrnRest(ctx.screen, WholeScreen, snapshot);
}

Step SizeStep(Context& ctx) {
    ProgramState& s = ctx.state;
    s.menu.labelWidth = 66;
    RunSizeMenu(ctx);
    // Worked out from the size just chosen, so it has to follow the size menu.
    s.menu.pageLength = static_cast<std::uint8_t>(PageLengthOf(s.menu.labelSize));
    ctx.screen.Locate(6, 36);
    ctx.screen.Print("Turn printer ON");
    ctx.Present();
    SendAsJob(ctx, JobKind::SetUp, [&] {
        ResetPrinter(ctx.printer);
        // While driveMenuEscaped is 0 the printer gets Spacing12; once Esc in the drive menu has
        // set it to 1, coming back through this step sends Spacing2.
        PrintLine(ctx.printer,
                  ctx.tables.Code(s.menu.driveMenuEscaped == 0 ? PrinterCode::Spacing12
                                                               : PrinterCode::Spacing2));
    });
    // The snapshot includes the "Turn printer ON" line, so each restore of it brings that line
    // back.
    WholeScreenSave(ctx, ctx.baseSnapshot);
    return Step::Drive;
}

Step DriveMenuEscaped(Context& ctx) {
    Screen& screen = ctx.screen;
    WholeScreenRest(ctx, ctx.baseSnapshot);
    screen.SelectColours(ctx.Monochrome() ? theme::Plain : theme::Panel);
    const std::string blank23(23, ' ');
    screen.Locate(4, 12);
    screen.Print(blank23);
    screen.Locate(5, 12);
    screen.Print(blank23);
    ctx.state.menu.driveMenuEscaped = 1;
    screen.Locate(6, 36);
    // Fifteen blanks cover the fifteen characters of "Turn printer ON", which the restored base
    // screen has just shown again.
    screen.Print(std::string(15, ' '));
    return Step::Size;
}

Step DriveStep(Context& ctx) {
    ProgramState& s = ctx.state;
    // Note lines count from 1. They are cleared on every entry, also on the way back from the
    // information screen, so one disk's notes don't reach the next.
    for (int k = 1; k <= NoteLineTotal; ++k) ctx.catalogue.noteLines[k].clear();
    ctx.screen.Locate(1, 1);
    ctx.screen.ShowCursor(false);
    ctx.ui.helpPage = HelpPage::Title;
    // This step is entered from several others, so whatever they left on the screen goes before
    // the menu is drawn.
    WholeScreenRest(ctx, ctx.baseSnapshot);
    RunDriveMenu(ctx);
    switch (s.menu.driveChoice) {
        case DriveChoice::None:
            return DriveMenuEscaped(ctx);
        case DriveChoice::Information:
            RunInformationScreen(ctx);
            return Step::Drive;
        case DriveChoice::SpecialSetups:
            RunSpecialSetups(ctx);
            return Step::Drive;
        case DriveChoice::DriveA:
        case DriveChoice::DriveB:
            break;
    }
    const std::string fileSpec = s.menu.driveChoice == DriveChoice::DriveA ? "A:*.*" : "B:*.*";
    ctx.functionKeys.Disarm(FunctionKey::F7);
    ctx.screen.Locate(1, 1);
    // A blank disk ends the loop here, before the scan snapshot is taken.
    if (RunScan(ctx, fileSpec) == ScanResult::Blank) return Step::Restart;
    WholeScreenSave(ctx, ctx.scanSnapshot);
    return Step::Type;
}

Step TypeStep(Context& ctx) {
    RunTypeMenu(ctx);
    const LabelType type = ctx.state.menu.labelType;
    if (type == LabelType::None) return Step::Drive;
    if (type == LabelType::ViewFiles) {
        RunFileViewer(ctx);
        return Step::Type;
    }
    // Needs both the scanned catalogue and the chosen type. It runs again each time a type is
    // chosen, which sets the title back to the volume label.
    PrepareLabel(ctx);
    return Step::Title;
}

Step TitleStep(Context& ctx) {
    if (RunTitleDialog(ctx) != EntryResult::Escape) return Step::Notes;
    ctx.functionKeys.Disarm(FunctionKey::F1);
    WholeScreenRest(ctx, ctx.scanSnapshot);
    return Step::Type;
}

Step NotesStep(Context& ctx) {
    if (RunNotesDialog(ctx) != EntryResult::Escape) return Step::Count;
    // The help page has to match the dialog that Esc returns to, as that step doesn't set it
    // itself.
    ctx.ui.helpPage = HelpPage::Title;
    return Step::Title;
}

Step CountStep(Context& ctx) {
    ctx.ui.helpPage = HelpPage::Printing;
    if (RunLabelCount(ctx) != EntryResult::Escape) return Step::Ready;
    ctx.ui.helpPage = HelpPage::Notes;
    return Step::Notes;
}

Step ReadyStep(Context& ctx) {
    ctx.functionKeys.Disarm(FunctionKey::F6);
    if (RunPrinterReady(ctx) != EntryResult::Escape) return Step::Print;
    ArmDateKey(ctx);
    return Step::Count;
}

Step PrintStep(Context& ctx) {
    EntryResult result = EntryResult::Forward;
    // The lambda may write to the local result because the job runs it before SendAsJob returns. A
    // printer that fails is told of there; only Esc changes where this step leads.
    SendAsJob(ctx, JobKind::Labels, [&] { result = PrintRun(ctx, EscapeBetweenLabels); });
    if (result == EntryResult::Escape) return Step::Drive;
    ReportFilesLeftOff(ctx);
    return Step::Closing;
}

Step ClosingStep(Context& ctx) {
    switch (ClosingQuestions(ctx)) {
        case ClosingOutcome::MoreLabels:
            // The same label is run again with its scan, title and notes kept, so only the tally
            // of printed labels starts over.
            ctx.state.print.labelsPrinted = 0;
            return Step::Count;
        case ClosingOutcome::DifferentDisk:
        case ClosingOutcome::Escape:
            return Step::Drive;
        case ClosingOutcome::Exit:
            break;
    }
    // Passes through RunStep and MainLoop to whoever called them, so a normal return from MainLoop
    // means Restart alone.
    throw Unwind{Unwind::Reason::ExitSequence};
}

Step RunStep(Context& ctx, Step step) {
    switch (step) {
        case Step::Size:
            return SizeStep(ctx);
        case Step::Drive:
            return DriveStep(ctx);
        case Step::Type:
            return TypeStep(ctx);
        case Step::Title:
            return TitleStep(ctx);
        case Step::Notes:
            return NotesStep(ctx);
        case Step::Count:
            return CountStep(ctx);
        case Step::Ready:
            return ReadyStep(ctx);
        case Step::Print:
            return PrintStep(ctx);
        case Step::Closing:
            return ClosingStep(ctx);
        case Step::Restart:
            break;
    }
    return Step::Size;
}

}  // namespace

void MainLoop(Context& ctx) {
    for (Step step = Step::Size; step != Step::Restart;) step = RunStep(ctx, step);
}

}  // namespace tabry
