/*
 * Fills in what the dialogs and the printing start from, out of the chosen type and size, the
 * built-in tables and the scanned disk. The table row comes first because the three capacities are
 * looked up with it, and the volume label is read before the title that copies it.
 */
#include "app/prepare_label.h"

#include <string>

#include "app/capacity_summary.h"
#include "app/screen_steps.h"
#include "foundation/context.h"
#include "foundation/printer_tables.h"
#include "label/get_vol.h"
#include "screen/theme.h"

namespace tabry {

namespace {
constexpr std::size_t VolumeLabelField = 12;
}  // namespace

void PrepareLabelContent(ProgramState& s, const BuiltInTables& t, DiskServices& disk,
                         const DiskCatalogue& catalogue) {
    s.menu.tableRow = TableRowOf(s.settings.printerModel, s.menu.labelSize);
    s.menu.logoSpan = Capacity(t.logoTable, s.menu.tableRow, s.menu.labelType);
    s.menu.noteLineCount = Capacity(t.noteTable, s.menu.tableRow, s.menu.labelType);
    s.menu.fileRowCount = Capacity(t.fileRowTable, s.menu.tableRow, s.menu.labelType);
    s.menu.maxFiles = s.menu.fileRowCount * FilesPerRow(s.menu.labelSize);
    s.label.capacitySummary = BuildCapacitySummary(s.menu.labelType, s.menu.labelSize,
                                                   s.menu.noteLineCount, s.menu.maxFiles);
    // Starts as twelve blanks, so a field still all blank after GetVol means no label was found.
    s.label.volumeLabel = std::string(VolumeLabelField, ' ');
    GetVol(disk, std::string(1, catalogue.drive), s.label.volumeLabel);
    if (s.label.volumeLabel == std::string(VolumeLabelField, ' '))
        s.label.volumeLabel = UnnamedDisk;
    s.label.labelTitle = s.label.volumeLabel;
    // At most six characters: a shorter note line gives a shorter code, and an empty one an empty
    // code.
    s.label.defaultLibraryCode = catalogue.noteLines[10].substr(0, 6);
    s.label.libraryCode = s.label.defaultLibraryCode;
}

void PrepareLabel(Context& ctx) {
    PrepareLabelContent(ctx.state, ctx.tables, ctx.platform.disk, ctx.catalogue);
    ctx.ui.KeepColours(theme::Panel);
    ArmHelpKey(ctx);
}

}  // namespace tabry
