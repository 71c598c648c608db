#pragma once
// The 25 x 80 text screen: the one truth of what the user sees. Cells hold a code page 437
// character byte and an attribute byte (16 x background + foreground, plus 128 for blinking).
// Rows and columns are 1-based, as everywhere in the program. The terminal adapter renders this
// model; tests read it back.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tabry {

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 7;
    bool operator==(const Cell&) const = default;
};

enum class CursorShape { Normal, Insert };

// Attribute byte for a colour pair as the program writes it: a foreground of 16 to 31 is the
// colour 16 less, blinking; a background of 8 to 15 shows as the colour 8 less.
constexpr std::uint8_t MakeAttr(int fg, int bg) {
    const int blink = (fg & 16) ? 128 : 0;
    return static_cast<std::uint8_t>(blink | ((bg & 7) << 4) | (fg & 15));
}

// A colour pair as the program selects it: foreground 0..31 (16 and up blink), background.
struct Colours {
    int fg;
    int bg;
};

// Palette: logical colour 0..15 to a 6-bit EGA colour code.
using Palette = std::array<std::uint8_t, 16>;
constexpr Palette DefaultPalette = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

class Screen {
  public:
    static constexpr int Rows = 25;
    static constexpr int Cols = 80;
    static constexpr int CellCount = Rows * Cols;

    Screen();

    // Cell access; out-of-range positions are clamped away by the callers' contracts, and an
    // out-of-range read gives a blank cell.
    Cell& At(int row, int col) { return cells_[Index(row, col)]; }
    const Cell& At(int row, int col) const { return cells_[Index(row, col)]; }
    static bool Inside(int row, int col) {
        return row >= 1 && row <= Rows && col >= 1 && col <= Cols;
    }

    // Current colours, as COLOR fg, bg selects them.
    void SelectColours(int fg, int bg) {
        fg_ = fg;
        bg_ = bg;
    }
    void SelectColours(Colours c) { SelectColours(c.fg, c.bg); }
    void Foreground(int fg) { fg_ = fg; }
    int Fg() const { return fg_; }
    int Bg() const { return bg_; }
    std::uint8_t CurrentAttr() const { return MakeAttr(fg_, bg_); }

    // Cursor: position, visibility and shape.
    void Locate(int row, int col);
    int CursorRow() const { return row_; }
    int CursorCol() const { return col_; }
    void ShowCursor(bool visible) { cursorVisible_ = visible; }
    bool CursorVisible() const { return cursorVisible_; }
    void SetCursorShape(CursorShape shape) { shape_ = shape; }
    CursorShape Shape() const { return shape_; }

    // Writes CP437 bytes at the cursor in the current colours; the cursor moves past the last
    // character. A text that runs past column 80 goes on at the start of the next row; nothing
    // is written below row 25.
    void Print(std::string_view text);
    // Locate, then Print; with colours, selects them first.
    void PrintAt(int row, int col, std::string_view text) {
        Locate(row, col);
        Print(text);
    }
    void PrintAt(int row, int col, Colours c, std::string_view text) {
        SelectColours(c);
        PrintAt(row, col, text);
    }
    // Ends the line: the cursor goes to column 1 of the next row (it stays on row 25).
    void NewLine();
    // Every cell becomes a space in the current colours; the cursor goes home.
    void Clear();

    Palette& CurrentPalette() { return palette_; }
    const Palette& CurrentPalette() const { return palette_; }
    void ResetPalette() { palette_ = DefaultPalette; }
    void RemapColour(int colour, int egaCode) {
        palette_[colour & 15] = static_cast<std::uint8_t>(egaCode & 63);
    }

    // Test and debugging views: the characters of a row (or part of it) as bytes.
    std::string RowText(int row, int fromCol = 1, int toCol = Cols) const;

    const std::array<Cell, CellCount>& Cells() const { return cells_; }

  private:
    static int Index(int row, int col);

    std::array<Cell, CellCount> cells_;
    int fg_ = 7;
    int bg_ = 0;
    int row_ = 1;
    int col_ = 1;
    bool cursorVisible_ = false;
    CursorShape shape_ = CursorShape::Normal;
    Palette palette_ = DefaultPalette;
};

// A copy of every cell of the screen, row by row.
using Snapshot = std::array<Cell, Screen::CellCount>;

}  // namespace tabry
