#pragma once
// The background of the dialogs: the blue margins, the black gaps beside the panel (white in
// monochrome) and the cyan panel, painted across the screen with ScrollWindow.

namespace tabry {

class Ui;

// Scrolls each band of rows top..bottom up by `lines` (the whole height blanks it).
void PaintDialogBands(Ui& ui, int top, int bottom, int lines);

}  // namespace tabry
