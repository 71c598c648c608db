/*
 * Holds the cells row by row and moves a cursor over them as text is printed. The cursor may rest
 * at column 81, just past a full row; the wrap waits until another character arrives, so filling a
 * row does not by itself move the cursor down.
 */
#include "platform/screen_model.h"

#include <algorithm>

namespace tabry {

Screen::Screen() {
    cells_.fill(Cell{});
}

int Screen::Index(int row, int col) {
    row = std::clamp(row, 1, Rows);
    col = std::clamp(col, 1, Cols);
    // Row 2, column 1 gives 80; the clamping keeps the index within 0 to 1999.
    return (row - 1) * Cols + (col - 1);
}

void Screen::Locate(int row, int col) {
    row_ = std::clamp(row, 1, Rows);
    col_ = std::clamp(col, 1, Cols + 1);
}

void Screen::Print(std::string_view text) {
    const std::uint8_t attr = CurrentAttr();
    for (const char c : text) {
        if (col_ > Cols) {
            if (row_ == Rows) return;
            ++row_;
            col_ = 1;
        }
        cells_[Index(row_, col_)] = Cell{static_cast<std::uint8_t>(c), attr};
        ++col_;
    }
}

void Screen::NewLine() {
    if (row_ < Rows) ++row_;
    col_ = 1;
}

void Screen::Clear() {
    cells_.fill(Cell{' ', CurrentAttr()});
    row_ = 1;
    col_ = 1;
}

std::string Screen::RowText(int row, int fromCol, int toCol) const {
    std::string out;
    for (int c = fromCol; c <= toCol; ++c) out.push_back(static_cast<char>(At(row, c).ch));
    return out;
}

}  // namespace tabry
