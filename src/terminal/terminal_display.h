#pragma once
// The screen model shown on the terminal. Each Present sends only what changed since the last
// one (the shadow knows what the terminal shows, the painter how to get there in the fewest
// bytes), so a keystroke costs a byte or a few, not a screen.

#include "platform/platform.h"
#include "terminal/display_shadow.h"
#include "terminal/screen_painter.h"
#include "terminal/terminal.h"

namespace tabry {

class TerminalDisplay : public Display {
  public:
    explicit TerminalDisplay(Terminal& terminal);

    void Present(const Screen& screen) override;
    bool IsMonochrome() const override { return shadow_.Depth() == colour::ColourDepth::Mono; }
    // Draws the whole screen again from what was last presented (after a size change or a
    // stop).
    void Repaint();

  private:
    // Brings the terminal to `wanted` and the cursor to `cursor`, and sends it.
    void Show(const Frame& wanted, const CursorView& cursor);

    Terminal& terminal_;
    DisplayShadow shadow_;
    ScreenPainter painter_;
};

}  // namespace tabry
