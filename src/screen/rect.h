#pragma once
// A rectangle of the screen: upper-left row and column, lower-right row and column, 1-based and
// inclusive, as every kit operation and window takes it.

namespace tabry {

struct Rect {
    int top = 1;
    int left = 1;
    int bottom = 1;
    int right = 1;

    // The rectangle whose upper-left cell is (top, left), `width` columns by `height` rows.
    static constexpr Rect Sized(int top, int left, int width, int height) {
        return {top, left, top + height - 1, left + width - 1};
    }
    constexpr int Width() const { return right - left + 1; }
    constexpr int Height() const { return bottom - top + 1; }
};

}  // namespace tabry
