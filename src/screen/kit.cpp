/*
 * Copies, recolours and shifts rectangular blocks of screen cells. Saving, restoring and painting
 * share one clipped walk over the cells, so a restore must use the rectangle of its save: the
 * buffer holds no position, just cells in visiting order. The shifts run their own loops, because
 * the direction in which they walk the columns matters.
 */
#include "screen/kit.h"

#include <algorithm>
#include <cstddef>

namespace tabry {

namespace {

// Calls f(row, col) for every on-screen cell of the rectangle, row by row.
template <typename F>
void ForEachCell(Rect box, F f) {
    for (int r = std::max(box.top, 1); r <= std::min(box.bottom, Screen::Rows); ++r)
        for (int c = std::max(box.left, 1); c <= std::min(box.right, Screen::Cols); ++c) f(r, c);
}

}  // namespace

void ScrnSave(const Screen& screen, Rect box, Snapshot& buffer) {
    std::size_t i = 0;
    ForEachCell(box, [&](int r, int c) { buffer[i++] = screen.At(r, c); });
}

void ScrnRest(Screen& screen, Rect box, const Snapshot& buffer) {
    std::size_t i = 0;
    ForEachCell(box, [&](int r, int c) { screen.At(r, c) = buffer[i++]; });
}

void PaintBox(Screen& screen, Rect box, int attr) {
    ForEachCell(box, [&](int r, int c) { screen.At(r, c).attr = static_cast<std::uint8_t>(attr); });
}

void LScroll(Screen& screen, Rect box, int n) {
    if (n <= 0) return;
    for (int r = std::max(box.top, 1); r <= std::min(box.bottom, Screen::Rows); ++r) {
        // Ascending order reads a cell before a copy lands on it. Columns 10 to 20 with n = 2 land
        // on 8 to 18, so two columns left of the rectangle are overwritten too.
        for (int c = box.left; c <= box.right; ++c) {
            if (Screen::Inside(r, c - n) && Screen::Inside(r, c))
                screen.At(r, c - n) = screen.At(r, c);
        }
        for (int c = std::max(box.right - n + 1, box.left); c <= box.right; ++c)
            if (Screen::Inside(r, c)) screen.At(r, c).ch = ' ';
    }
}

void RScroll(Screen& screen, Rect box, int n) {
    if (n <= 0) return;
    for (int r = std::max(box.top, 1); r <= std::min(box.bottom, Screen::Rows); ++r) {
        // Right to left, since ascending order would carry the leftmost cells across the whole
        // row.
        for (int c = box.right; c >= box.left; --c) {
            if (Screen::Inside(r, c + n) && Screen::Inside(r, c))
                screen.At(r, c + n) = screen.At(r, c);
        }
        for (int c = box.left; c <= std::min(box.left + n - 1, box.right); ++c)
            if (Screen::Inside(r, c)) screen.At(r, c).ch = ' ';
    }
}

}  // namespace tabry
