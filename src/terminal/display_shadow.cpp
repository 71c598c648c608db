/*
 * Translates the screen model into the cells and cursor the terminal should show, for comparison
 * with what it shows now.
 */
#include "terminal/display_shadow.h"

#include <algorithm>

namespace tabry {

DisplayShadow::DisplayShadow(colour::ColourDepth depth) : looks_(depth) {}

const Frame& DisplayShadow::Want(const Screen& screen) {
    // Must precede Resolve, which would otherwise use the looks of the previous palette.
    looks_.UsePalette(screen.CurrentPalette());
    const auto& model = screen.Cells();
    for (std::size_t i = 0; i < model.size(); ++i) wanted_[i] = looks_.Resolve(model[i]);
    return wanted_;
}

const TerminalCell& DisplayShadow::At(int row, int col) const {
    return shown_[static_cast<std::size_t>(row - 1) * Screen::Cols +
                  static_cast<std::size_t>(col - 1)];
}

CursorView CursorOf(const Screen& screen) {
    // Returning the default view makes all hidden cursors compare equal, wherever the model has
    // them.
    if (!screen.CursorVisible()) return CursorView{};
    return CursorView{screen.CursorRow(), std::min(screen.CursorCol(), Screen::Cols),
                      screen.CursorVisible(), screen.Shape()};
}

}  // namespace tabry
