/*
 * Animates the panel rectangle by scrolling it one row per step through ScrollWindow, with a pause
 * after each step. Both loops run PanelArea::Height times (19 - 3 + 1 = 17), just enough for the
 * new attribute to reach the last row.
 */
#include "screen/curtain.h"

#include "foundation/timing.h"
#include "foundation/ui.h"
#include "screen/window.h"

namespace tabry {

namespace {

// ScrollWindow takes counts above 256 as downward, so 257 means 256 + 1 and the blank row enters
// at the top.
constexpr int OneRowDown = 257;
constexpr int OneRowUp = 1;
constexpr int CurtainAttr = 0x70;  // black on white
constexpr int PanelAttr = 0x30;    // black on cyan
constexpr int CursorRow = 3;
constexpr int CursorCol = 31;
constexpr double StepSeconds = 0.01;

void Step(Ui& ui, int lines, int attr) {
    ScrollWindow(ui.screen, {PanelArea::Top, PanelArea::Left, PanelArea::Bottom, PanelArea::Right},
                 lines, attr);
}

}  // namespace

void CurtainDown(Ui& ui, CurtainCursor cursor) {
    for (int i = 0; i < PanelArea::Height; ++i) {
        Step(ui, OneRowDown, CurtainAttr);
        // Set before the pause, so the cursor is in place while the step is shown.
        if (cursor != CurtainCursor::Untouched) ui.screen.Locate(CursorRow, CursorCol);
        if (cursor == CurtainCursor::PlacedAndShown) ui.screen.ShowCursor(true);
        Pause(ui, StepSeconds);
    }
}

void CurtainUp(Ui& ui) {
    for (int i = 0; i < PanelArea::Height; ++i) {
        Step(ui, OneRowUp, PanelAttr);
        Pause(ui, StepSeconds);
    }
}

}  // namespace tabry
