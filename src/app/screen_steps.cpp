#include "app/screen_steps.h"

#include "app/printer_jobs.h"
#include "dialogs/colour_setup.h"
#include "dialogs/help_screens.h"
#include "dialogs/label_count.h"
#include "dialogs/notes_dialog.h"
#include "dialogs/title_dialog.h"
#include "foundation/context.h"
#include "foundation/printer_tables.h"
#include "printing/primitives.h"
#include "screen/selection_menus.h"

namespace tabry {

void RunSizeMenu(Context& ctx) {
    MenuChoices& menu = ctx.state.menu;
    menu.LabelSize = SizeMenu(ctx.ui, ctx.tables, ctx.state.presets.PresetSize);
    if (menu.LabelSize == LabelSize::None) throw Unwind{Unwind::Reason::ExitSequence};
    if (menu.LabelSize != LabelSize::In40x15) menu.LabelWidth = LabelWidthOf(menu.LabelSize);
}

void RunDriveMenu(Context& ctx) {
    ctx.state.menu.DriveChoice = DriveMenu(ctx.ui, ctx.tables, ctx.state.presets.PresetDrive);
}

void RunTypeMenu(Context& ctx) {
    ctx.state.menu.LabelType = TypeMenu(ctx.ui, ctx.tables, ctx.state.presets.PresetLabelType);
}

EntryResult RunTitleDialog(Context& ctx) {
    ProgramState& s = ctx.state;
    const TitleFacts facts{ctx.tables.SizeName(s.menu.LabelSize),
                           ctx.tables.TypeItem(s.menu.LabelType), ctx.catalogue.Drive,
                           s.label.VolumeLabel};
    return TitleDialog(ctx.ui, facts, {s.label.LabelTitle, s.label.LibraryCode});
}

EntryResult RunNotesDialog(Context& ctx) {
    const ProgramState& s = ctx.state;
    const NotesFacts facts{ctx.catalogue.Drive, s.label.LabelTitle, s.label.LibraryCode,
                           s.menu.LabelSize,    s.menu.LabelWidth,  s.menu.NoteLineCount};
    return NotesDialog(ctx.ui, facts, ctx.catalogue.NoteLines);
}

EntryResult RunLabelCount(Context& ctx) {
    ProgramState& s = ctx.state;
    const LabelCountFacts facts{s.label.CapacitySummary, ctx.catalogue.FileCount - s.menu.MaxFiles};
    return AskLabelCount(ctx.ui, facts, s.print,
                         [&s](bool master) { s.print.MasterLabel = master; });
}

EntryResult RunPrinterReady(Context& ctx) {
    const ReadyPrinter printer{
        [&ctx] {
            SendAsJob(ctx, JobKind::SetUp, [&ctx] { SendCode(ctx, PrinterCode::PaperOutOff); });
        },
        [&ctx] { SendAsJob(ctx, JobKind::SetUp, [&ctx] { AlignmentFeed(ctx); }); },
        // The body mode opens the print run: the two are one printer job.
        [&ctx] { SendAsLead(ctx, [&ctx] { SetBodyMode(ctx); }); },
    };
    return AskPrinterReady(ctx.ui, printer);
}

void RunInformationScreen(Context& ctx) {
    InformationScreen(ctx.ui, ctx.BaseSnapshot);
}

void RunFileViewer(Context& ctx) {
    FileViewer(ctx.ui, ctx.catalogue.FileLines, ctx.state.menu.LabelSize, ctx.ScanSnapshot);
}

void RunSpecialSetups(Context& ctx) {
    RunSpecialSetups(ctx.ui, ctx.tables, ctx.state.settings);
}

void ArmHelpKey(Context& ctx) {
    ctx.functionKeys.Arm(FunctionKey::F1, [&ctx] { HelpScreen(ctx.ui, ctx.HelpSnapshot); });
}

}  // namespace tabry
