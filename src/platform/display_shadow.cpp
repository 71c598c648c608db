/*
 * Resolves each model cell to its terminal look, compares it with the one remembered from the last
 * update and returns only the differences.
 */
#include "platform/display_shadow.h"

#include <algorithm>

namespace tabry {

DisplayShadow::DisplayShadow(colour::ColourDepth depth) : looks_(depth) {}

// The shadow changes while the plan is made, so a plan that is not drawn in full calls for
// Invalidate.
RenderPlan DisplayShadow::Update(const Screen& screen) {
    looks_.UsePalette(screen.CurrentPalette());
    RenderPlan plan;
    const auto& model = screen.Cells();
    for (std::size_t i = 0; i < model.size(); ++i) {
        const TerminalCell cell = looks_.Resolve(model[i]);
        if (valid_ && cell == cells_[i]) continue;
        cells_[i] = cell;
        plan.cells.push_back(CellWrite{static_cast<int>(i) / Screen::Cols + 1,
                                       static_cast<int>(i) % Screen::Cols + 1, cell});
    }
    const CursorView cursor = CursorOf(screen);
    if (!valid_ || cursor != cursor_) plan.cursor = cursor;
    cursor_ = cursor;
    valid_ = true;
    return plan;
}

// Both numbers count from 1 and are not checked.
const TerminalCell& DisplayShadow::At(int row, int col) const {
    return cells_[static_cast<std::size_t>(row - 1) * Screen::Cols + static_cast<std::size_t>(col - 1)];
}

CursorView CursorOf(const Screen& screen) {
    // A hidden cursor yields the same default view wherever it is, so moving it while hidden is no
    // change.
    if (!screen.CursorVisible()) return CursorView{};
    return CursorView{screen.CursorRow(), std::min(screen.CursorCol(), Screen::Cols),
                      screen.CursorVisible(), screen.Shape()};
}

}  // namespace tabry
