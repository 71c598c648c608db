#pragma once
// The curtains over the main window's panel (rows 3 to 19, columns 9 to 74): filled or cleared
// one row at a time, each step shown for a moment so that the curtain is seen to move.
// Function keys act meanwhile, as in any animation.

namespace tabry {

class Ui;

struct PanelArea {
    static constexpr int Top = 3;
    static constexpr int Left = 9;
    static constexpr int Bottom = 19;
    static constexpr int Right = 74;
    static constexpr int Height = Bottom - Top + 1;
};

// Where the help and information curtains leave the cursor after each step.
enum class CurtainCursor { Untouched, Placed, PlacedAndShown };

// Fills the panel with black on white from the top.
void CurtainDown(Ui& ui, CurtainCursor cursor);
// Clears the panel to black on cyan from the bottom.
void CurtainUp(Ui& ui);

}  // namespace tabry
