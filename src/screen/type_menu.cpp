#include "foundation/keyboard.h"
#include "foundation/tables.h"
#include "foundation/ui.h"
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

LabelType TypeMenu(Ui& ui, const BuiltInTables& tables, LabelType& preset) {
    PromptBeep(ui);
    PaintBox(ui.screen, {5, 43, 16, 67}, 0);
    ui.screen.ShowCursor(false);
    WriteHeading(ui, 4, 45, TypeHeading);
    ui.screen.Locate(BoxRow, BoxCol);
    SetMenuFieldColours(ui);
    // A preset type is taken without showing the menu, on the first pass only.
    if (preset != LabelType::None) {
        const LabelType type = preset;
        preset = LabelType::None;
        return type;
    }
    return LabelTypeOf(
        CursorMenu(ui, MenuField(BoxRow, BoxCol, MenuWidth), MenuItems(tables.typeItems)));
}

}  // namespace tabry
