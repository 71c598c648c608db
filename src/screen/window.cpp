/*
 * Scrolls, blanks and frames rectangles of the screen model. ScrollWindow clips its window and
 * then writes the cells directly through Screen::At, while DrawBox goes through Locate and Print,
 * so it draws in the selected colours and moves the cursor.
 */
#include "screen/window.h"

#include <algorithm>
#include <string>

#include "codepage/cp437.h"
#include "foundation/ui.h"

namespace tabry {

namespace {

void BlankRow(Screen& screen, int row, int left, int right, int attr) {
    for (int c = left; c <= right; ++c)
        screen.At(row, c) = Cell{' ', static_cast<std::uint8_t>(attr)};
}

void CopyRow(Screen& screen, int from, int to, int left, int right) {
    for (int c = left; c <= right; ++c) screen.At(to, c) = screen.At(from, c);
}

}  // namespace

void ScrollWindow(Screen& screen, Rect window, int lines, int attr) {
    // Clipping comes before the height is taken, so the count below is compared with the visible
    // rows only.
    const int top = std::max(window.top, 1);
    const int left = std::max(window.left, 1);
    const int bottom = std::min(window.bottom, Screen::Rows);
    const int right = std::min(window.right, Screen::Cols);
    if (top > bottom || left > right) return;
    const int height = bottom - top + 1;
    // For example, 257 gives down with count 1, while 256 itself is not down and its count of 256
    // blanks the window.
    const bool down = lines > 256;
    const int count = down ? lines - 256 : lines;
    if (count <= 0 || count >= height) {
        for (int r = top; r <= bottom; ++r) BlankRow(screen, r, left, right, attr);
        return;
    }
    if (down) {
        // Copies from the bottom up so that each source row is read before it is overwritten; the
        // upward scroll runs the other way for the same reason.
        for (int r = bottom; r >= top + count; --r) CopyRow(screen, r - count, r, left, right);
        for (int r = top; r < top + count; ++r) BlankRow(screen, r, left, right, attr);
    } else {
        for (int r = top; r <= bottom - count; ++r) CopyRow(screen, r + count, r, left, right);
        for (int r = bottom - count + 1; r <= bottom; ++r) BlankRow(screen, r, left, right, attr);
    }
}

void DrawBox(Ui& ui, Rect box) {
    Screen& screen = ui.screen;
    const int top = box.top, left = box.left, width = box.Width(), height = box.Height();
    // The lower limit of 0 matters: a negative width cast to size_t would ask for an enormous
    // string.
    const std::string bar(static_cast<std::size_t>(std::max(width - 2, 0)),
                          cp437::DoubleHorizontal);
    ui.KeepPlace(top, left);
    screen.Locate(top, left);
    screen.Print(std::string(1, cp437::DoubleTopLeft) + bar + cp437::DoubleTopRight);
    for (int r = top + 1; r <= top + height - 2; ++r) {
        ui.KeepPlace(r, left);
        screen.Locate(r, left);
        screen.Print(std::string(1, cp437::DoubleVertical));
        screen.Locate(r, left + width - 1);
        screen.Print(std::string(1, cp437::DoubleVertical));
    }
    ui.KeepPlace(top + height - 1, left);
    screen.Locate(top + height - 1, left);
    screen.Print(std::string(1, cp437::DoubleBottomLeft) + bar + cp437::DoubleBottomRight);
}

}  // namespace tabry
