#pragma once
// Screen fixtures shared by the screen and entry tests: a screen where every cell differs from
// its neighbours, so that any cell moved, lost or touched by mistake shows.

#include <string>

#include "platform/screen_model.h"

namespace tabry::test {

// The cell that FillPattern puts at (row, col): printable characters and attributes that
// change from cell to cell and from row to row.
inline Cell PatternCell(int row, int col) {
    return Cell{static_cast<std::uint8_t>(33 + (row * 80 + col) % 90),
                static_cast<std::uint8_t>((row * 5 + col * 3) % 128)};
}

inline void FillPattern(Screen& screen) {
    for (int r = 1; r <= Screen::Rows; ++r)
        for (int c = 1; c <= Screen::Cols; ++c) screen.At(r, c) = PatternCell(r, c);
}

// The attribute every cell of the rectangle holds, or -1 when they differ.
inline int UniformAttr(const Screen& screen, int top, int left, int bottom, int right) {
    const int attr = screen.At(top, left).attr;
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c)
            if (screen.At(r, c).attr != attr) return -1;
    return attr;
}

// True when every cell outside the rectangle still holds its pattern cell.
inline bool PatternOutside(const Screen& screen, int top, int left, int bottom, int right) {
    for (int r = 1; r <= Screen::Rows; ++r)
        for (int c = 1; c <= Screen::Cols; ++c) {
            const bool inside = r >= top && r <= bottom && c >= left && c <= right;
            if (!inside && !(screen.At(r, c) == PatternCell(r, c))) return false;
        }
    return true;
}

inline std::string Repeat(char ch, int n) {
    return std::string(static_cast<std::size_t>(n), ch);
}

}  // namespace tabry::test
