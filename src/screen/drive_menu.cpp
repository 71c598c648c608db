#include <array>
#include <string>

#include "foundation/keyboard.h"
#include "foundation/tables.h"
#include "foundation/ui.h"
#include "screen/cursor_menu.h"
#include "screen/kit.h"
#include "screen/menu_drawing.h"
#include "screen/selection_menus.h"
#include "screen/theme.h"
#include "screen/window.h"

namespace tabry {

namespace {

constexpr Heading DriveHeading = {"  Use CURSOR & ENTER   ", "    Keys to Select     ",
                                  "    Desired  Drive     "};

// The menu frame: rows 8 to 13, columns 33 to 55.
constexpr int BoxRow = 8;
constexpr int BoxCol = 33;
constexpr int MenuWidth = 21;
constexpr int BoxWidth = MenuWidth + 2;
constexpr int BoxHeight = 6;
constexpr Rect Box = Rect::Sized(BoxRow, BoxCol, BoxWidth, BoxHeight);

struct Shift {
    enum class Way { Left, Right } way;
    Rect box;
    int n;
};
using enum Shift::Way;
// After the choice, once the box has risen three rows: the headings vanish and the box, with
// its shadow, shrinks to columns 27 to 41, losing the items' first word. In this order.
constexpr std::array<Shift, 5> Shrink = {{
    {Left, {4, 33, 14, 71}, 2},
    {Left, {4, 31, 14, 71}, 4},
    {Left, {4, 37, 14, 71}, 8},
    {Left, {11, 23, 11, 37}, 2},
    {Right, {11, 25, 11, 45}, 2},
}};

void DrawHeadingAndFrame(Ui& ui) {
    Screen& screen = ui.screen;
    if (!ui.Monochrome()) {
        PaintBox(screen, {6, 31, 10, 51}, 0);
        PaintBox(screen, {11, 29, 14, 51}, 0);
    }
    PromptBeep(ui);
    screen.ShowCursor(false);
    WriteHeading(ui, 5, 33, DriveHeading);
    WriteHint(screen, F10Hint);
    SelectMenuColours(ui);
    ScrollWindow(screen, Box, BoxHeight, 0x70);
    DrawBox(ui, Box);
}

// The preset drive, or None when there is none.
DriveChoice PresetDriveChoice(const std::string& preset) {
    if (preset == "A" || preset == "a") return DriveChoice::DriveA;
    if (preset == "B" || preset == "b") return DriveChoice::DriveB;
    return DriveChoice::None;
}

void ShrinkChosenBox(Ui& ui, const BuiltInTables& tables, DriveChoice choice) {
    Screen& screen = ui.screen;
    screen.SelectColours(theme::Chosen);
    screen.Locate(BoxRow + Number(choice), BoxCol + 1);
    screen.Print(std::string(tables.DriveItem(choice)) + ' ');
    ScrollWindow(screen, {5, 31, 14, 71}, 3, 0x30);
    for (const Shift& s : Shrink) {
        if (s.way == Left) {
            LScroll(screen, s.box, s.n);
        } else {
            RScroll(screen, s.box, s.n);
        }
    }
}

}  // namespace

DriveChoice DriveMenu(Ui& ui, const BuiltInTables& tables, std::string& preset) {
    DrawHeadingAndFrame(ui);
    DriveChoice choice = PresetDriveChoice(preset);
    if (choice == DriveChoice::None) {
        choice = DriveChoiceOf(
            CursorMenu(ui, MenuField(BoxRow, BoxCol, MenuWidth), MenuItems(tables.driveItems)));
        // Esc: the preset, if any, waits for the next time.
        if (choice == DriveChoice::None) return choice;
    }
    preset.clear();
    ShrinkChosenBox(ui, tables, choice);
    return choice;
}

}  // namespace tabry
