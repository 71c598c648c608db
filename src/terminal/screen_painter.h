#pragma once
// How the terminal is brought from what it shows to what the screen model wants, in as few
// bytes as its strings allow: rows that moved as a whole are scrolled there when that is
// shorter, a run of one blank is erased where that is shorter than writing it, unchanged cells
// between changed ones are written again where that is shorter than moving over them, and
// every other changed cell is written once.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/screen_model.h"
#include "terminal/terminal_cell.h"
#include "terminal/terminal_output.h"

namespace tabry {

// The bytes of one cell's glyph: UTF-8, or where the locale's character set is not UTF-8 a
// letter of the terminal's line-drawing set (acs) or the nearest ASCII character.
struct CellText {
    std::array<char, 4> bytes{};
    std::uint8_t size = 0;
    bool acs = false;
    std::string_view View() const { return {bytes.data(), size}; }
};

// A scroll of the lines top..bottom (from 0) by `count` lines down (count > 0) or up.
struct ScrollMove {
    int top = 0;
    int bottom = 0;
    int count = 0;
    bool operator==(const ScrollMove&) const = default;
};

class ScreenPainter {
  public:
    ScreenPainter(TerminalOutput& out, bool utf8);

    CellText Text(const TerminalCell& cell) const;

    // Brings the terminal from `shown` to `wanted`; `shown` is `wanted` afterwards.
    void Paint(Frame& shown, const Frame& wanted);
    // Clears the terminal, whatever it showed, and draws `wanted` (which `shown` then is).
    void Repaint(Frame& shown, const Frame& wanted);

    // The scroll that brings most changed rows of `shown` to where `wanted` has them, when at
    // least two rows would come right by it.
    static std::optional<ScrollMove> FindScroll(const Frame& shown, const Frame& wanted);

  private:
    void PaintRows(Frame& shown, const Frame& wanted);
    void PaintRow(int row, Frame& shown, const Frame& wanted);
    // Puts the cursor at (row, col), writing the unchanged cells before it again where that
    // is shorter than a move.
    void Reach(int row, int col, const Frame& wanted);
    void ApplyScroll(Frame& shown, const ScrollMove& move, const Look& erased) const;

    TerminalOutput& out_;
    bool utf8_;
};

}  // namespace tabry
