/*
 * Writes menu headings and key hints in fixed colours and sets the colours for the items. The
 * heading and hint writers leave their own colours selected on the screen, so a caller that wants
 * the menu colours selects them afterwards.
 */
#include "screen/menu_drawing.h"

#include "foundation/context.h"

namespace tabry {

namespace {

constexpr Colours HeadingColours{4, 7};
constexpr Colours MonoHeadingColours{0, 7};
constexpr Colours HintColours{14, 1};
constexpr Colours MenuColours{8, 7};
constexpr int HintRow = 25;
constexpr int HintCol = 31;

}  // namespace

void WriteHeading(Context& ctx, int row, int col, const Heading& heading) {
    const Colours colours = ctx.Monochrome() ? MonoHeadingColours : HeadingColours;
    ctx.screen.SelectColours(colours.fg, colours.bg);
    // With row 5 the three lines go to rows 5, 6 and 7.
    for (std::size_t i = 0; i < heading.size(); ++i)
        ctx.screen.PrintAt(row + static_cast<int>(i), col, heading[i]);
}

void WriteHint(Screen& screen, std::string_view hint) {
    screen.SelectColours(HintColours.fg, HintColours.bg);
    screen.PrintAt(HintRow, HintCol, hint);
}

void SetMenuFieldColours(Context& ctx) {
    ctx.state.input.CurrentFg = MenuColours.fg;
    ctx.state.input.CurrentBg = MenuColours.bg;
}

void SelectMenuColours(Context& ctx) {
    SetMenuFieldColours(ctx);
    ctx.screen.SelectColours(MenuColours.fg, MenuColours.bg);
}

}  // namespace tabry
