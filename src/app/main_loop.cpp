#include <string>

#include "app/closing.h"
#include "app/prepare_label.h"
#include "app/program.h"
#include "app/settings_keys.h"
#include "catalogue/scan_disk.h"
#include "dialogs/colour_setup.h"
#include "dialogs/help_screens.h"
#include "dialogs/label_count.h"
#include "dialogs/notes_dialog.h"
#include "dialogs/print_escape.h"
#include "dialogs/printer_report.h"
#include "dialogs/title_dialog.h"
#include "foundation/context.h"
#include "printing/primitives.h"
#include "printing/print_job.h"
#include "screen/kit.h"
#include "screen/selection_menus.h"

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
    s.menu.LabelWidth = 66;
    SizeMenu(ctx);
    s.menu.PageLength = static_cast<std::uint8_t>(PageLengthOf(s.menu.LabelSize));
    ctx.screen.Locate(6, 36);
    ctx.screen.Print("Turn printer ON");
    ctx.Present();
    SendAsJob(ctx, JobKind::SetUp, [&] {
        ResetPrinter(ctx);
        PrintLine(ctx, ctx.tables.Code(s.menu.DriveMenuEscaped == 0 ? PrinterCode::Spacing12
                                                                    : PrinterCode::Spacing2));
    });
    WholeScreenSave(ctx, ctx.BaseSnapshot);
    return Step::Drive;
}

Step DriveMenuEscaped(Context& ctx) {
    Screen& screen = ctx.screen;
    WholeScreenRest(ctx, ctx.BaseSnapshot);
    if (ctx.Monochrome()) {
        screen.SelectColours(7, 0);
    } else {
        screen.SelectColours(0, 3);
    }
    const std::string blank23(23, ' ');
    screen.Locate(4, 12);
    screen.Print(blank23);
    screen.Locate(5, 12);
    screen.Print(blank23);
    ctx.state.menu.DriveMenuEscaped = 1;
    screen.Locate(6, 36);
    screen.Print(std::string(15, ' '));
    return Step::Size;
}

Step DriveStep(Context& ctx) {
    ProgramState& s = ctx.state;
    for (int k = 1; k <= NoteLineTotal; ++k) ctx.catalogue.NoteLines[k].clear();
    ctx.screen.Locate(1, 1);
    ctx.screen.ShowCursor(false);
    s.input.HelpPage = 1;
    WholeScreenRest(ctx, ctx.BaseSnapshot);
    DriveMenu(ctx);
    switch (s.menu.DriveChoice) {
        case DriveChoice::None:
            return DriveMenuEscaped(ctx);
        case DriveChoice::Information:
            InformationScreen(ctx);
            return Step::Drive;
        case DriveChoice::SpecialSetups:
            RunSpecialSetups(ctx);
            return Step::Drive;
        case DriveChoice::DriveA:
        case DriveChoice::DriveB:
            break;
    }
    const std::string fileSpec = s.menu.DriveChoice == DriveChoice::DriveA ? "A:*.*" : "B:*.*";
    ctx.functionKeys.Disarm(7);
    ctx.screen.Locate(1, 1);
    if (ScanDisk(ctx, fileSpec) == ScanResult::Blank) return Step::Restart;
    WholeScreenSave(ctx, ctx.ScanSnapshot);
    return Step::Type;
}

Step TypeStep(Context& ctx) {
    TypeMenu(ctx);
    const LabelType type = ctx.state.menu.LabelType;
    if (type == LabelType::None) return Step::Drive;
    if (type == LabelType::ViewFiles) {
        FileViewer(ctx);
        return Step::Type;
    }
    PrepareLabel(ctx);
    return Step::Title;
}

Step TitleStep(Context& ctx) {
    if (TitleDialog(ctx) != EntryResult::Escape) return Step::Notes;
    ctx.functionKeys.Disarm(1);
    WholeScreenRest(ctx, ctx.ScanSnapshot);
    return Step::Type;
}

Step NotesStep(Context& ctx) {
    if (NotesDialog(ctx) != EntryResult::Escape) return Step::Count;
    ctx.state.input.HelpPage = 1;
    return Step::Title;
}

Step CountStep(Context& ctx) {
    ProgramState& s = ctx.state;
    s.input.HelpPage = 4;
    if (AskLabelCount(ctx) != EntryResult::Escape) return Step::Ready;
    s.input.HelpPage = 3;
    return Step::Notes;
}

Step ReadyStep(Context& ctx) {
    ctx.functionKeys.Disarm(6);
    if (AskPrinterReady(ctx) != EntryResult::Escape) return Step::Print;
    ctx.functionKeys.Arm(6, ToggleDate);
    return Step::Count;
}

Step PrintStep(Context& ctx) {
    EntryResult result = EntryResult::Forward;
    SendAsJob(ctx, JobKind::Labels, [&] { result = PrintRun(ctx, CheckForEscape); });
    if (result == EntryResult::Escape) return Step::Drive;
    ReportFilesLeftOff(ctx);
    return Step::Closing;
}

Step ClosingStep(Context& ctx) {
    switch (ClosingQuestions(ctx)) {
        case ClosingOutcome::MoreLabels:
            ctx.state.print.LabelsPrinted = 0;
            return Step::Count;
        case ClosingOutcome::DifferentDisk:
        case ClosingOutcome::Escape:
            return Step::Drive;
        case ClosingOutcome::Exit:
            break;
    }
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
