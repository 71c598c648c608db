#include "screen/kit.h"

#include <algorithm>
#include <cstddef>

namespace tabry {

namespace {

// Calls f(row, col) for every on-screen cell of the rectangle, row by row.
template <typename F>
void ForEachCell(int top, int left, int bottom, int right, F f) {
    for (int r = std::max(top, 1); r <= std::min(bottom, Screen::Rows); ++r)
        for (int c = std::max(left, 1); c <= std::min(right, Screen::Cols); ++c) f(r, c);
}

}  // namespace

void ScrnSave(const Screen& screen, int top, int left, int bottom, int right, Snapshot& buffer) {
    std::size_t i = 0;
    ForEachCell(top, left, bottom, right, [&](int r, int c) { buffer[i++] = screen.At(r, c); });
}

void ScrnRest(Screen& screen, int top, int left, int bottom, int right, const Snapshot& buffer) {
    std::size_t i = 0;
    ForEachCell(top, left, bottom, right, [&](int r, int c) { screen.At(r, c) = buffer[i++]; });
}

void PaintBox(Screen& screen, int top, int left, int bottom, int right, int attr) {
    ForEachCell(top, left, bottom, right,
                [&](int r, int c) { screen.At(r, c).attr = static_cast<std::uint8_t>(attr); });
}

void LScroll(Screen& screen, int top, int left, int bottom, int right, int n) {
    if (n <= 0) return;
    for (int r = std::max(top, 1); r <= std::min(bottom, Screen::Rows); ++r) {
        for (int c = left; c <= right; ++c) {
            if (Screen::Inside(r, c - n) && Screen::Inside(r, c))
                screen.At(r, c - n) = screen.At(r, c);
        }
        for (int c = std::max(right - n + 1, left); c <= right; ++c)
            if (Screen::Inside(r, c)) screen.At(r, c).ch = ' ';
    }
}

void RScroll(Screen& screen, int top, int left, int bottom, int right, int n) {
    if (n <= 0) return;
    for (int r = std::max(top, 1); r <= std::min(bottom, Screen::Rows); ++r) {
        for (int c = right; c >= left; --c) {
            if (Screen::Inside(r, c + n) && Screen::Inside(r, c))
                screen.At(r, c + n) = screen.At(r, c);
        }
        for (int c = left; c <= std::min(left + n - 1, right); ++c)
            if (Screen::Inside(r, c)) screen.At(r, c).ch = ' ';
    }
}

}  // namespace tabry
