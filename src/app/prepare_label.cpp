#include "app/prepare_label.h"

#include <string>

#include "app/capacity_summary.h"
#include "app/screen_steps.h"
#include "catalogue/get_vol.h"
#include "foundation/context.h"
#include "foundation/printer_tables.h"
#include "screen/theme.h"

namespace tabry {

void PrepareLabel(Context& ctx) {
    ProgramState& s = ctx.state;
    const BuiltInTables& t = ctx.tables;
    s.menu.TableRow = TableRowOf(s.settings.PrinterModel, s.menu.LabelSize);
    s.menu.LogoSpan = Capacity(t.LogoTable, s.menu.TableRow, s.menu.LabelType);
    s.menu.NoteLineCount = Capacity(t.NoteTable, s.menu.TableRow, s.menu.LabelType);
    s.menu.FileRowCount = Capacity(t.FileRowTable, s.menu.TableRow, s.menu.LabelType);
    s.menu.MaxFiles = s.menu.FileRowCount * FilesPerRow(s.menu.LabelSize);
    s.label.CapacitySummary = BuildCapacitySummary(s.menu.LabelType, s.menu.LabelSize,
                                                   s.menu.NoteLineCount, s.menu.MaxFiles);
    ctx.ui.KeepColours(theme::Panel);
    ArmHelpKey(ctx);
    s.label.VolumeLabel = std::string(12, ' ');
    GetVol(ctx, std::string(1, ctx.catalogue.Drive), s.label.VolumeLabel);
    if (s.label.VolumeLabel == std::string(12, ' ')) s.label.VolumeLabel = UnnamedDisk;
    s.label.LabelTitle = s.label.VolumeLabel;
    s.label.DefaultLibraryCode = ctx.catalogue.NoteLines[10].substr(0, 6);
    s.label.LibraryCode = s.label.DefaultLibraryCode;
}

}  // namespace tabry
