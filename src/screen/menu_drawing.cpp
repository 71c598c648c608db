/*
 * Supplies the selection menus with shared colours and text placement, keeping apart the colours
 * kept in Ui for fields and those selected on the screen for printing.
 */
#include "screen/menu_drawing.h"

#include "foundation/ui.h"
#include "screen/theme.h"

namespace tabry {

namespace {

constexpr Colours HeadingColours = theme::SheetAccent;
constexpr Colours MonoHeadingColours = theme::Sheet;

}  // namespace

void WriteHeading(Ui& ui, int row, int col, const Heading& heading) {
    const Colours colours = ui.Monochrome() ? MonoHeadingColours : HeadingColours;
    ui.screen.SelectColours(colours.fg, colours.bg);
    for (std::size_t i = 0; i < heading.size(); ++i)
        ui.screen.PrintAt(row + static_cast<int>(i), col, heading[i]);
}

void WriteHint(Screen& screen, const PlacedText& hint) {
    Show(screen, hint, theme::Hint);
}

// Leaves the screen's selected colours alone; SelectMenuColours adds that step.
void SetMenuFieldColours(Ui& ui) {
    ui.KeepColours(theme::Menu);
}

void SelectMenuColours(Ui& ui) {
    SetMenuFieldColours(ui);
    ui.screen.SelectColours(theme::Menu);
}

// The colours are given explicitly because CursorMenu takes a pair of zeros as white on black.
EntryField MenuField(int row, int col, int width) {
    return {row, col, width, theme::Menu};
}

}  // namespace tabry
