/*
 * Hands each screen the parts of the state it works on and puts the answer back, so that the
 * dialogs are called with a few facts instead of the whole Context. The order of the steps
 * matters: the title, notes and scan steps read the size, type or width that the menu steps wrote,
 * and the notes step shows the title as last edited. Entry steps return their result for the
 * caller to act on, while Esc in the size menu leaves by an exception.
 */
#include "app/screen_steps.h"

#include "app/printer_jobs.h"
#include "dialogs/colour_setup.h"
#include "dialogs/help_screens.h"
#include "dialogs/label_count.h"
#include "dialogs/notes_dialog.h"
#include "dialogs/title_dialog.h"
#include "foundation/context.h"
#include "foundation/printer_tables.h"
#include "label/file_list.h"
#include "printing/primitives.h"
#include "screen/selection_menus.h"

namespace tabry {

void RunSizeMenu(Context& ctx) {
    MenuChoices& menu = ctx.state.menu;
    menu.labelSize = SizeMenu(ctx.ui, ctx.tables, ctx.state.presets.presetSize);
    // labelSize already holds None when this is thrown. RunOnce catches it and goes on to the exit
    // sequence.
    if (menu.labelSize == LabelSize::None) throw Unwind{Unwind::Reason::ExitSequence};
    if (menu.labelSize != LabelSize::In40x15) menu.labelWidth = LabelWidthOf(menu.labelSize);
}

// Esc returns normally here, unlike in the size menu, so the caller has to look for None in
// driveChoice.
void RunDriveMenu(Context& ctx) {
    ctx.state.menu.driveChoice = DriveMenu(ctx.ui, ctx.tables, ctx.state.presets.presetDrive);
}

void RunTypeMenu(Context& ctx) {
    ctx.state.menu.labelType = TypeMenu(ctx.ui, ctx.tables, ctx.state.presets.presetLabelType);
}

EntryResult RunTitleDialog(Context& ctx) {
    ProgramState& s = ctx.state;
    const TitleFacts facts{ctx.tables.SizeName(s.menu.labelSize),
                           ctx.tables.TypeItem(s.menu.labelType), ctx.catalogue.drive,
                           s.label.volumeLabel};
    return TitleDialog(ctx.ui, facts, {s.label.labelTitle, s.label.libraryCode});
}

EntryResult RunNotesDialog(Context& ctx) {
    const ProgramState& s = ctx.state;
    const NotesFacts facts{ctx.catalogue.drive, s.label.labelTitle, s.label.libraryCode,
                           s.menu.labelSize,    s.menu.labelWidth,  s.menu.noteLineCount};
    return NotesDialog(ctx.ui, facts, ctx.catalogue.noteLines);
}

EntryResult RunLabelCount(Context& ctx) {
    ProgramState& s = ctx.state;
    // The second fact is how many files exceed maxFiles: 130 files against 100 give 30, and zero
    // or less means that none do.
    const LabelCountFacts facts{s.label.capacitySummary, ctx.catalogue.fileCount - s.menu.maxFiles};
    return AskLabelCount(ctx.ui, facts, s.print,
                         [&s](bool master) { s.print.masterLabel = master; });
}

EntryResult RunPrinterReady(Context& ctx) {
    // These are callbacks, so nothing is sent until AskPrinterReady calls one. The first two go
    // out as set-up jobs, apart from the print run.
    const ReadyPrinter printer{
        [&ctx] {
            SendAsJob(ctx, JobKind::SetUp,
                      [&ctx] { SendCode(ctx.printer, PrinterCode::PaperOutOff); });
        },
        [&ctx] { SendAsJob(ctx, JobKind::SetUp, [&ctx] { AlignmentFeed(ctx.printer); }); },
        // The body mode opens the print run: the two are one printer job.
        [&ctx] { SendAsLead(ctx, [&ctx] { SetBodyMode(ctx.printer); }); },
    };
    return AskPrinterReady(ctx.ui, printer);
}

ScanResult RunScan(Context& ctx, std::string_view fileSpec, VolumeObserver* observer) {
    const DiskScan scan{ctx.platform.disk, FileListChoicesOf(ctx.state), ctx.state.menu.labelWidth,
                        ctx.catalogue};
    return ScanDisk(ctx.ui, scan, fileSpec, observer);
}

void RunInformationScreen(Context& ctx) {
    InformationScreen(ctx.ui, ctx.baseSnapshot);
}

void RunFileViewer(Context& ctx) {
    FileViewer(ctx.ui, ctx.catalogue.fileLines, ctx.state.menu.labelSize, ctx.scanSnapshot);
}

void RunSpecialSetups(Context& ctx) {
    // Calls the dialog's overload with three arguments, not this function again.
    RunSpecialSetups(ctx.ui, ctx.tables, ctx.state.settings);
}

void ArmHelpKey(Context& ctx) {
    // ArmFunctionKeys leaves F1 out, so help works only once this has run.
    ctx.functionKeys.Arm(FunctionKey::F1, [&ctx] { HelpScreen(ctx.ui, ctx.helpSnapshot); });
}

}  // namespace tabry
