#pragma once
// The screen utility kit: whole-screen snapshots, attribute painting and sideways shifts of
// rectangles (Rect). None of these reports an error; parts of a rectangle outside the screen are
// ignored.

#include <array>

#include "platform/screen_model.h"
#include "screen/rect.h"

namespace tabry {

inline constexpr Rect WholeScreen{1, 1, Screen::Rows, Screen::Cols};

// Copies the box's cells into the buffer row by row, left to right.
void ScrnSave(const Screen& screen, Rect box, Snapshot& buffer);
// Writes the buffer back into the rectangle in the same order.
void ScrnRest(Screen& screen, Rect box, const Snapshot& buffer);
// Sets the attribute of every cell of the rectangle; characters stay.
void PaintBox(Screen& screen, Rect box, int attr);
// Moves the rectangle's cells n columns left (right); the n vacated columns at the right (left)
// end of the rectangle keep their attributes and become spaces.
void LScroll(Screen& screen, Rect box, int n);
void RScroll(Screen& screen, Rect box, int n);

}  // namespace tabry
