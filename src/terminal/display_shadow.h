#pragma once
// What the terminal shows, kept beside it, and what the screen model wants it to show: the
// model's cells through the cell looks of the current palette (a palette change changes the
// looks of the cells it touches, so those cells are to be written again) and its cursor.

#include "platform/screen_model.h"
#include "terminal/terminal_cell.h"

namespace tabry {

struct CursorView {
    int row = 1;  // 1-based, within the screen
    int col = 1;
    bool visible = false;
    CursorShape shape = CursorShape::Normal;
    bool operator==(const CursorView&) const = default;
};

class DisplayShadow {
  public:
    explicit DisplayShadow(colour::ColourDepth depth);

    colour::ColourDepth Depth() const { return looks_.Depth(); }
    // The cells the model wants the terminal to show (kept until the next call).
    const Frame& Want(const Screen& screen);
    // What the terminal shows, which whoever writes to it keeps up to date.
    Frame& Shown() { return shown_; }
    const TerminalCell& At(int row, int col) const;  // shown, 1-based
    // Whether the terminal shows what Shown() holds: not before the first screen, nor after
    // something else drew on it.
    bool Valid() const { return valid_; }
    void Validate() { valid_ = true; }
    void Invalidate() { valid_ = false; }
    const CursorView& Cursor() const { return cursor_; }
    void SetCursor(const CursorView& cursor) { cursor_ = cursor; }

  private:
    CellLooks looks_;
    Frame shown_{};
    Frame wanted_{};
    CursorView cursor_;
    bool valid_ = false;
};

// Where the model's cursor shows: a cursor past the last column stays on the last one; a
// hidden cursor has no position or shape.
CursorView CursorOf(const Screen& screen);

}  // namespace tabry
