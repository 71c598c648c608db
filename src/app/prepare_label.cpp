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
    s.menu.TableRow = TableRowOf(s.settings.PrinterModel, s.menu.LabelSize);
    s.menu.LogoSpan = Capacity(t.LogoTable, s.menu.TableRow, s.menu.LabelType);
    s.menu.NoteLineCount = Capacity(t.NoteTable, s.menu.TableRow, s.menu.LabelType);
    s.menu.FileRowCount = Capacity(t.FileRowTable, s.menu.TableRow, s.menu.LabelType);
    s.menu.MaxFiles = s.menu.FileRowCount * FilesPerRow(s.menu.LabelSize);
    s.label.CapacitySummary = BuildCapacitySummary(s.menu.LabelType, s.menu.LabelSize,
                                                   s.menu.NoteLineCount, s.menu.MaxFiles);
    s.label.VolumeLabel = std::string(VolumeLabelField, ' ');
    GetVol(disk, std::string(1, catalogue.Drive), s.label.VolumeLabel);
    if (s.label.VolumeLabel == std::string(VolumeLabelField, ' '))
        s.label.VolumeLabel = UnnamedDisk;
    s.label.LabelTitle = s.label.VolumeLabel;
    s.label.DefaultLibraryCode = catalogue.NoteLines[10].substr(0, 6);
    s.label.LibraryCode = s.label.DefaultLibraryCode;
}

void PrepareLabel(Context& ctx) {
    PrepareLabelContent(ctx.state, ctx.tables, ctx.platform.disk, ctx.catalogue);
    ctx.ui.KeepColours(theme::Panel);
    ArmHelpKey(ctx);
}

}  // namespace tabry
