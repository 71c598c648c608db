#include "screen/menu_drawing.h"

#include "app/context.h"

namespace tabry {

namespace {

struct Colours {
    int fg;
    int bg;
};
constexpr Colours HeadingColours{4, 7};
constexpr Colours MonoHeadingColours{0, 7};
constexpr Colours HintColours{14, 1};
constexpr Colours MenuColours{8, 7};
constexpr int HintRow = 25;
constexpr int HintCol = 31;

}  // namespace

void WriteAt(Screen& screen, int row, int col, std::string_view text) {
    screen.Locate(row, col);
    screen.Print(text);
}

void WriteHeading(Context& ctx, int row, int col, const Heading& heading) {
    const Colours colours =
        ctx.state.DisplayMode == DisplayMode::Mono ? MonoHeadingColours : HeadingColours;
    ctx.screen.Color(colours.fg, colours.bg);
    for (std::size_t i = 0; i < heading.size(); ++i)
        WriteAt(ctx.screen, row + static_cast<int>(i), col, heading[i]);
}

void WriteHint(Screen& screen, std::string_view hint) {
    screen.Color(HintColours.fg, HintColours.bg);
    WriteAt(screen, HintRow, HintCol, hint);
}

void SetMenuFieldColours(Context& ctx) {
    ctx.state.CurrentFg = MenuColours.fg;
    ctx.state.CurrentBg = MenuColours.bg;
}

void SelectMenuColours(Context& ctx) {
    SetMenuFieldColours(ctx);
    ctx.screen.Color(MenuColours.fg, MenuColours.bg);
}

}  // namespace tabry
