#include <array>
#include <string>

#include "foundation/context.h"
#include "foundation/events.h"
#include "foundation/keyboard.h"
#include "foundation/printer_tables.h"
#include "foundation/timing.h"
#include "screen/cursor_menu.h"
#include "screen/kit.h"
#include "screen/menu_drawing.h"
#include "screen/selection_menus.h"
#include "screen/window.h"

namespace tabry {

namespace {

constexpr std::string_view ProgramTitle =
    "Tabry  - Labels for 5.25 in. disks on dot-matrix printers";
constexpr int TitleRow = 18;
constexpr int TitleCol = 13;
constexpr Heading SizeHeading = {" Use CURSOR & ENTER ", "   Keys to Select   ",
                                 "   Desired  Label   "};
constexpr std::string_view EscHint = "Press Esc to Quit";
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

void DrawTitleAndHeading(Context& ctx) {
    Screen& screen = ctx.screen;
    PaintBox(screen, {6, 13, 14, 32}, 0);
    screen.ShowCursor(false);
    if (ctx.Monochrome()) {
        screen.SelectColours(7, 0);
    } else {
        screen.SelectColours(0, 3);
    }
    screen.PrintAt(TitleRow, TitleCol, ProgramTitle);
    WriteHeading(ctx, 5, 15, SizeHeading);
    WriteHint(screen, EscHint);
}

// A preset size shows only the empty frame; otherwise the user chooses (None after Esc).
LabelSize ChooseSize(Context& ctx) {
    ProgramState& s = ctx.state;
    if (s.presets.PresetSize != LabelSize::None) {
        ScrollWindow(ctx.screen, Box, BoxHeight, 0x70);
        DrawBox(ctx, Box);
        return s.presets.PresetSize;
    }
    ctx.screen.Locate(BoxRow, BoxCol);
    return LabelSizeOf(CursorMenu(ctx, MenuItems(ctx.tables.SizeNames), MenuWidth));
}

[[noreturn]] void EscapeFromSizeMenu(Context& ctx) {
    ctx.screen.SelectColours(8, 7);
    ctx.screen.PrintAt(23, 27, EscapePressed);
    Pause(ctx, EscapePause);
    throw Unwind{Unwind::Reason::ExitSequence};
}

void MoveChosenBoxAway(Context& ctx) {
    Screen& screen = ctx.screen;
    const LabelSize size = ctx.state.menu.LabelSize;
    screen.SelectColours(7, 4);
    screen.PrintAt(BoxRow + Number(size), BoxCol + 1, std::string(ctx.tables.SizeName(size)) + ' ');
    for (const Scroll& w : MoveAway) ScrollWindow(screen, w.window, w.lines, w.attr);
    // The shadow drops from one row below the box's top line, as a shadow does.
    screen.SelectColours(0, 3);
    screen.PrintAt(4, 13, "  ");
}

}  // namespace

void SizeMenu(Context& ctx) {
    ProgramState& s = ctx.state;
    PromptBeep(ctx);
    DrawTitleAndHeading(ctx);
    SelectMenuColours(ctx);
    s.menu.LabelSize = ChooseSize(ctx);
    s.presets.PresetSize = LabelSize::None;
    if (s.menu.LabelSize == LabelSize::None) EscapeFromSizeMenu(ctx);
    MoveChosenBoxAway(ctx);
    // The 4.0 x 1.5 label keeps the width that the size step set.
    if (s.menu.LabelSize != LabelSize::In40x15) s.menu.LabelWidth = LabelWidthOf(s.menu.LabelSize);
}

}  // namespace tabry
