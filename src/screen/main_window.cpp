/*
 * Builds the main window in layers: PaintBox recolours the shadow and panel areas, then the emblem
 * is printed over the panel in colours that depend on the display.
 */
#include "screen/main_window.h"

#include <array>
#include <string_view>

#include "foundation/ui.h"
#include "screen/curtain.h"
#include "screen/kit.h"

namespace tabry {

namespace {

// The emblem of the main window, rows 8 to 12 from column 42: the name in block letters.
constexpr std::array<std::string_view, 5> Emblem = {
    "\xDB\xDB\xDB\xDB\xDB \xDC\xDB\xDB\xDB\xDC \xDB\xDB\xDB\xDB\xDC \xDB\xDB\xDB\xDB\xDC \xDB   "
    "\xDB",
    "  \xDB   \xDB   \xDB \xDB\xDC\xDC\xDB\xDF \xDB\xDC\xDC\xDB\xDF \xDF\xDC \xDC\xDF",
    "  \xDB   \xDB\xDF\xDF\xDF\xDB \xDB   \xDB \xDB  \xDF\xDC   \xDB  ",
    "  \xDF   \xDF   \xDF \xDF\xDF\xDF\xDF  \xDF   \xDF   \xDF  ",
    "  labels for floppy disks    ",
};
constexpr int EmblemRow = 8;
constexpr int EmblemCol = 42;

}  // namespace

void DrawMainWindow(Ui& ui) {
    Screen& screen = ui.screen;
    const bool mono = ui.Monochrome();
    // The shadow goes first because the panel covers most of it; in colour, columns 7 and 8 and
    // row 20 stay black. In monochrome the larger 0x70 box replaces it entirely.
    PaintBox(screen, {4, 7, 20, 72}, 0);
    if (mono) PaintBox(screen, {2, 7, 20, 76}, 0x70);
    PaintBox(screen, {PanelArea::Top, PanelArea::Left, PanelArea::Bottom, PanelArea::Right}, 0x30);
    for (std::size_t i = 0; i < Emblem.size(); ++i) {
        // The last emblem line is ordinary text and gets its own foreground, apart from the block
        // letters.
        const bool textLine = i == Emblem.size() - 1;
        if (mono) {
            screen.SelectColours(textLine ? 15 : 7, 0);
        } else {
            screen.SelectColours(textLine ? 0 : 9, 3);
        }
        screen.Locate(EmblemRow + static_cast<int>(i), EmblemCol);
        screen.Print(Emblem[i]);
    }
}

}  // namespace tabry
