#pragma once
// Window clearing and scrolling, and the double-line frame.

#include "platform/screen_model.h"
#include "screen/rect.h"

namespace tabry {

struct Context;

// Clears or scrolls the window (rows top..bottom, columns left..right). lines 0 blanks it;
// 1..255 moves the content up by that many rows; 256 + k moves it down by k rows. Freed rows
// become spaces in attr; a count of the window's height or more blanks it. Cells outside the
// window, the cursor and the current colours are never touched.
void ScrollWindow(Screen& screen, Rect window, int lines, int attr);

// Double-line frame in the current colours along the box's edges (its width and height count
// the corner cells). The inside is not touched. Writes through InputRow/InputCol and leaves them
// at the lower-left corner.
void DrawBox(Context& ctx, Rect box);

}  // namespace tabry
