#pragma once
// What the terminal shows, kept beside it, so that presenting the screen model sends only what
// changed. Update compares the model (through the cell looks of the current palette) with the
// shadow and returns the render operations that bring the terminal up to date: the cells to
// rewrite, in row order, and the cursor when it changed. A palette change changes the looks of
// the cells it touches, so those cells are rewritten too.

#include <array>
#include <optional>
#include <vector>

#include "platform/screen_model.h"
#include "platform/terminal_cell.h"

namespace tabry {

struct CursorView {
    int row = 1;  // 1-based, within the screen
    int col = 1;
    bool visible = false;
    CursorShape shape = CursorShape::Normal;
    bool operator==(const CursorView&) const = default;
};

struct CellWrite {
    int row = 1;  // 1-based
    int col = 1;
    TerminalCell cell;
    bool operator==(const CellWrite&) const = default;
};

struct RenderPlan {
    std::vector<CellWrite> cells;
    std::optional<CursorView> cursor;
};

class DisplayShadow {
  public:
    explicit DisplayShadow(colour::ColourDepth depth);

    colour::ColourDepth Depth() const { return looks_.Depth(); }
    RenderPlan Update(const Screen& screen);
    // The terminal no longer shows what the shadow holds: the next update rewrites everything.
    void Invalidate() { valid_ = false; }
    const TerminalCell& At(int row, int col) const;
    const CursorView& Cursor() const { return cursor_; }

  private:
    CellLooks looks_;
    std::array<TerminalCell, Screen::CellCount> cells_{};
    CursorView cursor_;
    bool valid_ = false;
};

// Where the model's cursor shows: a cursor past the last column stays on the last one; a
// hidden cursor has no position or shape.
CursorView CursorOf(const Screen& screen);

}  // namespace tabry
