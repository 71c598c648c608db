#pragma once
// The read-only screens: the F1 help, the two-page information screen and the file viewer.

#include "foundation/disk_catalogue.h"
#include "foundation/menu_choices.h"
#include "platform/screen_model.h"

namespace tabry {

class Ui;

using FileLines = NumberedLines<FileLineCount>;

// F1: the page for the view's help page over whatever is shown (kept in `helpSnapshot` while
// it stands); returns to exactly where the user was.
void HelpScreen(Ui& ui, Snapshot& helpSnapshot);
// Program Information; ends by replaying BaseSnapshot (the caller goes to the drive step).
void InformationScreen(Ui& ui, const Snapshot& baseSnapshot);
// View Files: the first file lines as the label size shows them; ends by replaying
// ScanSnapshot (the caller goes to the type step).
void FileViewer(Ui& ui, const FileLines& lines, LabelSize labelSize, const Snapshot& scanSnapshot);

}  // namespace tabry
