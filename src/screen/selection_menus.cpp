/*
 * Takes the label size, drive and label type from a preset when a usable one exists, and otherwise
 * from a cursor menu. The choices are numbers counted from 1, with 0 for no choice. A preset that
 * is taken is cleared, so it serves one call.
 */
#include "screen/selection_menus.h"

#include "app/context.h"
#include "app/events.h"
#include "printing/printer_tables.h"
#include "screen/cursor_menu.h"

namespace tabry {

namespace {
// Entry 0 of a table is left out, so that menu item 1 is table entry 1.
std::vector<std::string_view> Items(const auto& table) {
    return std::vector<std::string_view>(table.begin() + 1, table.end());
}
}  // namespace

void SizeMenu(Context& ctx) {
    auto& s = ctx.state;
    s.LabelSize = s.PresetSize >= 1 && s.PresetSize <= 4 ? s.PresetSize
                                                         : CursorMenu(ctx, Items(ctx.tables.SizeNames), 18);
    s.PresetSize = 0;
    if (s.LabelSize == 0) throw Unwind{Unwind::Reason::ExitSequence};
    // Size 3 keeps the LabelWidth already in the state.
    if (s.LabelSize != 3) s.LabelWidth = LabelWidthOf(s.LabelSize);
}

void DriveMenu(Context& ctx) {
    auto& s = ctx.state;
    if (s.PresetDrive == "A" || s.PresetDrive == "a") {
        s.DriveChoice = 1;
    } else if (s.PresetDrive == "B" || s.PresetDrive == "b") {
        s.DriveChoice = 2;
    } else {
        s.DriveChoice = CursorMenu(ctx, Items(ctx.tables.DriveItems), 21);
        if (s.DriveChoice == 0) return;
    }
    s.PresetDrive.clear();
}

void TypeMenu(Context& ctx) {
    auto& s = ctx.state;
    if (s.PresetLabelType > 0) {
        s.LabelType = s.PresetLabelType;
        s.PresetLabelType = 0;
        return;
    }
    s.LabelType = CursorMenu(ctx, Items(ctx.tables.TypeItems), 23);
}

}  // namespace tabry
