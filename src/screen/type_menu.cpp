#include "foundation/context.h"
#include "foundation/keyboard.h"
#include "screen/cursor_menu.h"
#include "screen/kit.h"
#include "screen/menu_drawing.h"
#include "screen/selection_menus.h"

namespace tabry {

namespace {

constexpr Heading TypeHeading = {"   Use CURSOR & ENTER    ", "     Keys to Select      ",
                                 "  Type of Label Desired  "};
// The menu frame: rows 7 to 15, columns 45 to 69.
constexpr int BoxRow = 7;
constexpr int BoxCol = 45;
constexpr int MenuWidth = 23;

}  // namespace

void TypeMenu(Context& ctx) {
    ProgramState& s = ctx.state;
    PromptBeep(ctx);
    PaintBox(ctx.screen, {5, 43, 16, 67}, 0);
    ctx.screen.ShowCursor(false);
    WriteHeading(ctx, 4, 45, TypeHeading);
    ctx.screen.Locate(BoxRow, BoxCol);
    SetMenuFieldColours(ctx);
    // A preset type is taken without showing the menu, on the first pass only.
    if (s.presets.PresetLabelType != LabelType::None) {
        s.menu.LabelType = s.presets.PresetLabelType;
        s.presets.PresetLabelType = LabelType::None;
        return;
    }
    s.menu.LabelType = LabelTypeOf(CursorMenu(ctx, MenuItems(ctx.tables.TypeItems), MenuWidth));
}

}  // namespace tabry
