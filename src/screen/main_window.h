#pragma once
// The main window: its shadow, the cyan panel and the emblem, as the program starts with it.

namespace tabry {

class Ui;

// Paints the window over what is shown (characters stay) and writes the emblem.
void DrawMainWindow(Ui& ui);

}  // namespace tabry
