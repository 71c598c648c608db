#pragma once
// A pane as `tmux capture-pane -p -e -N` prints it, read back into cells: the UTF-8 glyph of
// each cell (cells of the line-drawing set as the terminal draws them) and the colours and
// attributes that the escape sequences gave it.

#include <string>
#include <string_view>
#include <vector>

namespace tabry::e2e {

struct PaneCell {
    static constexpr int DefaultColour = -1;
    std::string glyph = " ";
    int fg = DefaultColour;  // 0..255
    int bg = DefaultColour;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
};

// How many cells a UTF-8 text fills (one for each character).
int CellCount(std::string_view utf8);

class PaneCapture {
  public:
    static PaneCapture Parse(std::string_view printed, int columns);

    int Rows() const { return static_cast<int>(rows_.size()); }
    // Rows and columns count from 1; a cell outside the capture is a default blank.
    const PaneCell& At(int row, int col) const;
    // The glyphs of `length` cells from (row, col), as UTF-8.
    std::string Text(int row, int col, int length) const;
    std::string Row(int row) const;

  private:
    std::vector<std::vector<PaneCell>> rows_;
    int columns_ = 0;
};

}  // namespace tabry::e2e
