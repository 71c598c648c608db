#pragma once
// What each screen of the main loop is handed from the program's state, and where its answer
// goes: the one place where the screens meet the composition root.

#include "foundation/program_state.h"

namespace tabry {

struct Context;

// Sets LabelSize and LabelWidth (the 4.0 x 1.5 label keeps the width the size step set); Esc
// leads to the exit sequence (does not return).
void RunSizeMenu(Context& ctx);
// Sets DriveChoice (None after Esc).
void RunDriveMenu(Context& ctx);
// Sets LabelType (None after Esc).
void RunTypeMenu(Context& ctx);

// Edits LabelTitle and LibraryCode.
[[nodiscard]] EntryResult RunTitleDialog(Context& ctx);
// Edits the disk's NoteLines.
[[nodiscard]] EntryResult RunNotesDialog(Context& ctx);
// Sets the print counters and, at the master question, the title line.
[[nodiscard]] EntryResult RunLabelCount(Context& ctx);
[[nodiscard]] EntryResult RunPrinterReady(Context& ctx);

void RunInformationScreen(Context& ctx);
void RunFileViewer(Context& ctx);
void RunSpecialSetups(Context& ctx);

// Arms F1 with the help screen.
void ArmHelpKey(Context& ctx);

}  // namespace tabry
