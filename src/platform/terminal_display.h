#pragma once
// The screen model shown on the terminal. Each Present rewrites only the cells whose glyph or
// look changed since the last one (the shadow knows what the terminal shows), so a keystroke
// costs a few bytes, not a screen.

#include "platform/colour_pairs.h"
#include "platform/display_shadow.h"
#include "platform/platform.h"
#include "platform/terminal.h"

namespace tabry {

class TerminalDisplay : public Display {
  public:
    explicit TerminalDisplay(Terminal& terminal);

    void Present(const Screen& screen) override;
    bool IsMonochrome() const override { return shadow_.Depth() == colour::ColourDepth::Mono; }
    // Draws the whole screen again from what was last presented (after a size change).
    void Repaint();

  private:
    // Sends the plan's cells and cursor; false when the colour pairs ran out (unless the
    // default pair may stand in).
    bool Apply(const RenderPlan& plan, bool defaultPairAllowed);
    bool Put(const CellWrite& write, bool defaultPairAllowed);
    void PlaceCursor(const CursorView& cursor, bool changed);

    Terminal& terminal_;
    DisplayShadow shadow_;
    ColourPairs pairs_;
    int cursorMode_ = -1;  // what curs_set was last given
};

}  // namespace tabry
