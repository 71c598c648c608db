#include <array>
#include <string>

#include "foundation/keyboard.h"
#include "foundation/printer_tables.h"
#include "foundation/tables.h"
#include "foundation/timing.h"
#include "foundation/ui.h"
#include "screen/cursor_menu.h"
#include "screen/kit.h"
#include "screen/menu_drawing.h"
#include "screen/selection_menus.h"
#include "screen/theme.h"
#include "screen/window.h"

namespace tabry {

namespace {

constexpr std::string_view ProgramTitle =
    "Tabry  - Labels for 5.25 in. disks on dot-matrix printers";
constexpr int TitleRow = 18;
constexpr int TitleCol = 13;
constexpr Heading SizeHeading = {" Use CURSOR & ENTER ", "   Keys to Select   ",
                                 "   Desired  Label   "};
constexpr std::string_view EscapePressed = "   Escape was pressed    ";
constexpr double EscapePause = 0.5;

// The menu frame: rows 8 to 13, columns 15 to 34, with its shadow below and to the left.
constexpr int BoxRow = 8;
constexpr int BoxCol = 15;
constexpr int MenuWidth = 18;
constexpr int BoxWidth = MenuWidth + 2;
constexpr int BoxHeight = 6;
constexpr Rect Box = Rect::Sized(BoxRow, BoxCol, BoxWidth, BoxHeight);

struct Scroll {
    Rect window;
    int lines, attr;
};
// After the choice: the box and its highlighted item move up four rows and the emblem of
// the main window is wiped, in this order.
constexpr std::array<Scroll, 3> MoveAway = {{
    {{4, 11, 14, 41}, 4, 0x30},
    {{4, 36, 14, 41}, 4, 0x30},
    {{6, 42, 17, 71}, 11, 0x30},
}};

void DrawTitleAndHeading(Ui& ui) {
    Screen& screen = ui.screen;
    PaintBox(screen, {6, 13, 14, 32}, 0);
    screen.ShowCursor(false);
    screen.SelectColours(ui.Monochrome() ? theme::Plain : theme::Panel);
    screen.PrintAt(TitleRow, TitleCol, ProgramTitle);
    WriteHeading(ui, 5, 15, SizeHeading);
    WriteHint(screen, EscHint);
}

// A preset size shows only the empty frame; otherwise the user chooses (None after Esc).
LabelSize ChooseSize(Ui& ui, const BuiltInTables& tables, LabelSize preset) {
    if (preset != LabelSize::None) {
        ScrollWindow(ui.screen, Box, BoxHeight, 0x70);
        DrawBox(ui, Box);
        return preset;
    }
    return LabelSizeOf(
        CursorMenu(ui, MenuField(BoxRow, BoxCol, MenuWidth), MenuItems(tables.sizeNames)));
}

void ShowEscapePressed(Ui& ui) {
    ui.screen.SelectColours(theme::Menu);
    ui.screen.PrintAt(23, 27, EscapePressed);
    Pause(ui, EscapePause);
}

void MoveChosenBoxAway(Ui& ui, const BuiltInTables& tables, LabelSize size) {
    Screen& screen = ui.screen;
    screen.SelectColours(theme::Chosen);
    screen.PrintAt(BoxRow + Number(size), BoxCol + 1, std::string(tables.SizeName(size)) + ' ');
    for (const Scroll& w : MoveAway) ScrollWindow(screen, w.window, w.lines, w.attr);
    // The shadow drops from one row below the box's top line, as a shadow does.
    screen.SelectColours(theme::Panel);
    screen.PrintAt(4, 13, "  ");
}

}  // namespace

LabelSize SizeMenu(Ui& ui, const BuiltInTables& tables, LabelSize& preset) {
    PromptBeep(ui);
    DrawTitleAndHeading(ui);
    SelectMenuColours(ui);
    const LabelSize size = ChooseSize(ui, tables, preset);
    preset = LabelSize::None;
    if (size == LabelSize::None) {
        ShowEscapePressed(ui);
        return size;
    }
    MoveChosenBoxAway(ui, tables, size);
    return size;
}

}  // namespace tabry
