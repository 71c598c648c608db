/*
 * Scrolls the panel one row at a time in the curtain's colour, with a pause after each step.
 * PanelArea::Height gives 17 steps for rows 3 to 19, just enough to replace every row. The pauses
 * add up to about 0.17 seconds.
 */
#include "screen/curtain.h"

#include "foundation/context.h"
#include "foundation/timing.h"
#include "screen/window.h"

namespace tabry {

namespace {

constexpr int OneRowDown = 257;
constexpr int OneRowUp = 1;
constexpr int CurtainAttr = 0x70;  // black on white
constexpr int PanelAttr = 0x30;    // black on cyan
constexpr int CursorRow = 3;
constexpr int CursorCol = 31;
constexpr double StepSeconds = 0.01;

void Step(Context& ctx, int lines, int attr) {
    ScrollWindow(ctx.screen, {PanelArea::Top, PanelArea::Left, PanelArea::Bottom, PanelArea::Right},
                 lines, attr);
}

}  // namespace

void CurtainDown(Context& ctx, CurtainCursor cursor) {
    for (int i = 0; i < PanelArea::Height; ++i) {
        Step(ctx, OneRowDown, CurtainAttr);
        // Placed again at each step and before the pause, so the cursor stands there while the
        // step is seen.
        if (cursor != CurtainCursor::Untouched) ctx.screen.Locate(CursorRow, CursorCol);
        if (cursor == CurtainCursor::PlacedAndShown) ctx.screen.ShowCursor(true);
        Pause(ctx, StepSeconds);
    }
}

void CurtainUp(Context& ctx) {
    for (int i = 0; i < PanelArea::Height; ++i) {
        Step(ctx, OneRowUp, PanelAttr);
        Pause(ctx, StepSeconds);
    }
}

}  // namespace tabry
