#pragma once
// Window clearing and scrolling, and the double-line frame.

#include "platform/screen_model.h"
#include "screen/rect.h"

namespace tabry {

class Ui;

// Clears or scrolls the window (rows top..bottom, columns left..right). lines 0 blanks it;
// 1..255 moves the content up by that many rows; 256 + k moves it down by k rows. Freed rows
// become spaces in attr; a count of the window's height or more blanks it. Cells outside the
// window, the cursor and the current colours are never touched.
void ScrollWindow(Screen& screen, Rect window, int lines, int attr);

// Double-line frame in the current colours along the box's edges (its width and height count
// the corner cells). The inside is not touched. Keeps each row's left edge as the screen
// context's place while it draws, and leaves the lower-left corner kept.
void DrawBox(Ui& ui, Rect box);

}  // namespace tabry
