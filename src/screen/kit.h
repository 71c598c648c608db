#pragma once
// The screen utility kit: whole-screen snapshots, attribute painting and sideways shifts of
// rectangles. Rectangles are upper-left row and column, lower-right row and column, 1-based and
// inclusive. None of these reports an error; parts of a rectangle outside the screen are ignored.

#include <array>

#include "platform/screen_model.h"

namespace tabry {

// Copies the rectangle's cells into the buffer row by row, left to right.
void ScrnSave(const Screen& screen, int top, int left, int bottom, int right, Snapshot& buffer);
// Writes the buffer back into the rectangle in the same order.
void ScrnRest(Screen& screen, int top, int left, int bottom, int right, const Snapshot& buffer);
// Sets the attribute of every cell of the rectangle; characters stay.
void PaintBox(Screen& screen, int top, int left, int bottom, int right, int attr);
// Moves the rectangle's cells n columns left (right); the n vacated columns at the right (left)
// end of the rectangle keep their attributes and become spaces.
void LScroll(Screen& screen, int top, int left, int bottom, int right, int n);
void RScroll(Screen& screen, int top, int left, int bottom, int right, int n);

}  // namespace tabry
